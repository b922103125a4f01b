// The gun store panel: shows one of the eight guns at a time on its stand with its name
// and three stat bars, lets the player choose an owned gun for the next mission
// ("currentGun"), and unlocks a locked gun for gems or, one rewarded video at a time,
// for free. The panel is opened from the mode and level choice and left through the
// main menu (BackFromStore, OnStorePlayBtnClick); its object is the menu's storePanel.
//
// Each gun button is an image whose child 2 is the locked label, "(" videos still
// needed ") G" gem price, and whose children 2 and 3 (label and lock) go once the gun
// is owned. Every refresh of the buttons rewrites the locked labels from the store, so
// the counts on screen are the ones a video or a purchase would work with.
//
// The bars' targets change when the panel opens (always gun 0's stats) and when next or
// previous steps to a gun; choosing with a gun button leaves them where they were.
#pragma once

#include <array>
#include <string>

#include "engine/engine.hpp"
#include "engine/errors.hpp"
#include "engine/widgets.hpp"

namespace stores {

// Targets of the three bars, 0 to 1.
struct GunStats {
    float power, capacity, damage;
};

struct GunRow {
    const char* name;
    int price;      // gems; gun 0 is never for sale
    GunStats next;  // when onNext brings the gun on show
    GunStats prev;  // when onPrev brings it on show
};

// By gun index. Next and previous disagree for guns 3 to 6.
inline constexpr std::array<GunRow, 8> kGuns{{
    {"MiniGun", 0, {0.5f, 0.4f, 0.3f}, {0.5f, 0.4f, 0.3f}},
    {"Sniper", 50, {0.4f, 0.5f, 0.4f}, {0.4f, 0.5f, 0.4f}},
    {"M4", 60, {0.6f, 0.7f, 0.5f}, {0.6f, 0.7f, 0.5f}},
    {"Machine Gun", 150, {0.55f, 0.6f, 0.75f}, {0.6f, 0.7f, 0.5f}},
    {"AK 47", 40, {0.8f, 0.9f, 1.0f}, {0.6f, 0.7f, 0.5f}},
    {"Aug", 100, {0.8f, 0.9f, 1.0f}, {0.6f, 0.7f, 0.5f}},
    {"Val", 80, {0.8f, 0.9f, 1.0f}, {0.55f, 0.6f, 0.75f}},
    {"Rifle", 120, {0.8f, 0.9f, 1.0f}, {0.8f, 0.9f, 1.0f}},
}};

// Whatever gun the panel opens on, the bars head for gun 0's stats.
inline constexpr GunStats kOpeningStats = kGuns[0].next;
// Each frame a bar closes this fraction, times the frame time, of its remaining gap.
inline constexpr float kBarEasing = 4;

// The text of gun k's locked label: "(10) G50" for gun 1 on a first run.
[[nodiscard]] std::string lockedLabel(int k);

}  // namespace stores

class Store_Script : public engine::Behaviour {
public:
    engine::Array<engine::Ref<engine::Object>> Guns;
    engine::Ref<engine::Object> startBtn;
    // The buy offer: the buy button and, beside it, the button that plays a video for
    // the gun on show.
    engine::Ref<engine::Object> buyBtn;
    engine::Ref<engine::Text> GunName;
    engine::Ref<engine::Canvas> MainCanvas;
    engine::Array<engine::Ref<engine::Image>> ButtonImgs;
    std::string SelectedImg;
    std::string DisableImg;
    float power = 0;
    float capacity = 0;
    float damage = 0;
    engine::Ref<engine::Image> powerImg;
    engine::Ref<engine::Image> capacityImg;
    engine::Ref<engine::Image> damageImg;
    int num = 0;

    void Select_Gun(int num2);
    void onNext();
    void onPrev();
    void onPurchase();
    // The store's watch-video button: asks for a video; the reward routing credits it to
    // the gun on show (OnVideoReward) when it completes.
    void OnVideoBtnClick();
    void OnVideoReward();
    void hideGuns();
    void Highlight_SelectedGun();
    void ChangeGun_Name(int num);

    static void reflect(engine::TypeBuilder<Store_Script>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    void step(int k, const stores::GunStats& stats);
    void setTargets(const stores::GunStats& stats);
    void refreshGunButtons();
};
