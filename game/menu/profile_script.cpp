#include "game/menu/profile_script.hpp"

#include "engine/prefs_store.hpp"
#include "game/progress/keys.hpp"
#include "game/progress/stored_index.hpp"

using engine::PrefsStore;
using namespace progress;

void Profile_Script::reflect(engine::TypeBuilder<Profile_Script>& t) {
    VH_FIELD(t, ShineImgs);
    VH_FIELD(t, Avatars);
    VH_FIELD(t, SelectedImg);
    VH_FIELD(t, Inpt);
    VH_OP(t, HideShines);
    VH_OP(t, SelectAvatar);
    VH_OP(t, SaveData);
}

// The stored avatar in the large picture, but no highlight until the player picks one;
// the name field is left as it is.
void Profile_Script::onEnable() {
    SelectedImg->sprite = Avatars[progress::storedIndex(engine(), "Profile_Script", "onEnable", kProfileImg,
                                                        Avatars.size(), 0)];
    HideShines();
}

void Profile_Script::HideShines() {
    for (const auto& shine : ShineImgs) shine->setActive(false);
}

void Profile_Script::SelectAvatar(int num) {
    HideShines();
    SelectedImg->sprite = Avatars[num];
    ShineImgs[num]->setActive(true);
    PrefsStore::setInt(kProfileImg, num);
}

// An empty field keeps the stored name; anything else is stored exactly as typed.
void Profile_Script::SaveData() {
    if (Inpt->text().empty()) {
        PrefsStore::setString(kName, PrefsStore::getString(kName));
    } else {
        PrefsStore::setString(kName, Inpt->text());
    }
}
