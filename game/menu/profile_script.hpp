// The profile panel: the player types a name and picks an avatar. The pick is stored
// at once; the name only when the panel's confirming control runs SaveData. MainMenu
// opens and leaves the panel and shows the result on the main screen.
#pragma once

#include <string>

#include "engine/engine.hpp"
#include "engine/errors.hpp"
#include "engine/widgets.hpp"

class Profile_Script : public engine::Behaviour {
public:
    engine::Array<engine::Ref<engine::Object>> ShineImgs;
    engine::Array<std::string> Avatars;  // sprite names, in the order of MainMenu.avatars
    engine::Ref<engine::Image> SelectedImg;
    engine::Ref<engine::InputField> Inpt;

    void HideShines();
    void SelectAvatar(int num);
    void SaveData();

    static void reflect(engine::TypeBuilder<Profile_Script>& t);

protected:
    void onEnable() override;
};
