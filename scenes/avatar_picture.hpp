// Keeps a profile picture's Layout::item on the avatar its image shows. The menu's code
// changes the sprite alone (the player picks another avatar), and a front end draws the
// avatar by its number, never by its sprite's name; the scene, which names the sprites,
// turns one into the other. The item follows within the frame the sprite changed in.
#pragma once

#include <string>

#include "engine/engine.hpp"
#include "engine/widgets.hpp"

namespace scenes {

inline std::string avatarSprite(int i) { return "avatar_" + std::to_string(i); }

class AvatarPicture : public engine::Behaviour {
public:
    int count = 0;  // avatars there are

    static void reflect(engine::TypeBuilder<AvatarPicture>& t) { VH_FIELD(t, count); }

protected:
    void onEnable() override {
        image_ = object().getComponent<engine::Image>();
        layout_ = object().getComponent<engine::Layout>();
        follow();
    }
    void onUpdate() override { follow(); }

private:
    // An unchanged sprite costs one string comparison: this runs every frame of the menu.
    void follow() {
        engine::Image* image = image_.get();
        engine::Layout* layout = layout_.get();
        if (!image || !layout || image->sprite == seen_) return;
        seen_ = image->sprite;
        layout->item = -1;
        for (int i = 0; i < count; ++i) {
            if (seen_ == avatarSprite(i)) layout->item = i;
        }
    }

    engine::Ref<engine::Image> image_;
    engine::Ref<engine::Layout> layout_;
    std::string seen_ = "\n";  // no sprite is named so: the first look always reads
};

}  // namespace scenes
