// Automatic fire: while on, the player character shoots by itself whenever a live enemy
// is under the aim. Lives on the player's object (or anywhere, with `player` set).
//
// [SECTION] Hook points
// Where the setting is kept is the game's: with useSavedData on, the setting is read
// through savedSettingHook when the component is created and when the kit's settings
// screen opens (openSettings); setAutoFire, the settings screen's switch, hands the new
// value to saveSettingHook. Without hooks the setting is just the autoFire field.
#pragma once

#include <functional>

#include "engine/behaviour.hpp"
#include "engine/reflection.hpp"

namespace kit {

class PlayerCharacter;

class AutoFire : public engine::Behaviour {
public:
    bool autoFire = false;
    bool useSavedData = true;
    engine::Ref<PlayerCharacter> player;

    std::function<bool()> savedSettingHook;
    std::function<void(bool)> saveSettingHook;

    void openSettings();
    void setAutoFire(bool on);

    static void reflect(engine::TypeBuilder<AutoFire>& t);

protected:
    void onCreate() override;
    void onFixedUpdate() override;

private:
    void readSetting();
};

}  // namespace kit
