#include "game/stores/store_script.hpp"

#include "engine/math.hpp"
#include "engine/prefs_store.hpp"
#include "kit/presentation.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/menu/main_menu.hpp"
#include "game/progress/keys.hpp"
#include "game/progress/stored_index.hpp"

using engine::PrefsStore;

namespace {

// The children of a gun button that say it is locked: the label and the lock.
constexpr int kLockedLabelChild = 2;
constexpr int kLockChild = 3;
constexpr int kLastGun = 7;

bool owned(int gun) { return PrefsStore::getInt(progress::ownedKey(progress::kGuns, gun)) == 1; }

engine::Object& buttonChild(const engine::Ref<engine::Image>& button, int child) {
    return button->object().child(child);
}

}  // namespace

std::string stores::lockedLabel(int k) {
    const int videos = PrefsStore::getInt(progress::videosKey(progress::kGuns, k));
    return "(" + std::to_string(videos) + ") G" + std::to_string(kGuns.at(static_cast<std::size_t>(k)).price);
}

void Store_Script::reflect(engine::TypeBuilder<Store_Script>& t) {
    VH_FIELD(t, Guns);
    VH_FIELD(t, startBtn);
    VH_FIELD(t, buyBtn);
    VH_FIELD(t, GunName);
    VH_FIELD(t, MainCanvas);
    VH_FIELD(t, ButtonImgs);
    VH_FIELD(t, SelectedImg);
    VH_FIELD(t, DisableImg);
    VH_FIELD(t, power);
    VH_FIELD(t, capacity);
    VH_FIELD(t, damage);
    VH_FIELD(t, powerImg);
    VH_FIELD(t, capacityImg);
    VH_FIELD(t, damageImg);
    VH_FIELD(t, num);

    VH_OP(t, Select_Gun);
    VH_OP(t, onNext);
    VH_OP(t, onPrev);
    VH_OP(t, onPurchase);
    VH_OP(t, OnVideoBtnClick);
    VH_OP(t, OnVideoReward);
    VH_OP(t, hideGuns);
    VH_OP(t, Highlight_SelectedGun);
    VH_OP(t, ChangeGun_Name);
}

// [SECTION] Opening, closing, the frame

// The panel opens on the current gun with the start button, and the bars head for the
// opening stats whichever gun that is.
void Store_Script::onEnable() {
    hideGuns();
    const int c =
        progress::storedIndex(engine(), "Store_Script", "onEnable", progress::kCurrentGun, Guns.size(), 0);
    Guns[c]->setActive(true);
    ChangeGun_Name(c);
    setTargets(stores::kOpeningStats);
    num = c;
    buyBtn->setActive(false);
    startBtn->setActive(true);
}

void Store_Script::onDisable() { hideGuns(); }

void Store_Script::onUpdate() {
    const float t = engine().time().deltaTime * stores::kBarEasing;
    powerImg->setFillAmount(engine::lerp(powerImg->fillAmount(), power, t));
    capacityImg->setFillAmount(engine::lerp(capacityImg->fillAmount(), capacity, t));
    damageImg->setFillAmount(engine::lerp(damageImg->fillAmount(), damage, t));
}

// [SECTION] The buttons

void Store_Script::hideGuns() {
    for (const auto& gun : Guns) gun->setActive(false);
    refreshGunButtons();
}

// Owned guns lose their label and lock; every other gun's label shows its counter as
// the store holds it now.
void Store_Script::refreshGunButtons() {
    for (int i = 0; i < Guns.size(); ++i) {
        if (owned(i)) {
            buttonChild(ButtonImgs[i], kLockedLabelChild).setActive(false);
            buttonChild(ButtonImgs[i], kLockChild).setActive(false);
        } else if (i >= 1 && i <= kLastGun) {
            buttonChild(ButtonImgs[i], kLockedLabelChild).getComponent<engine::Text>()->text =
                stores::lockedLabel(i);
        }
    }
    Highlight_SelectedGun();
}

void Store_Script::Highlight_SelectedGun() {
    for (const auto& button : ButtonImgs) button->sprite = DisableImg;
    const int current = progress::storedIndex(engine(), "Store_Script", "Highlight_SelectedGun",
                                              progress::kCurrentGun, ButtonImgs.size(), progress::kNoIndex);
    if (current != progress::kNoIndex) ButtonImgs[current]->sprite = SelectedImg;
}

void Store_Script::ChangeGun_Name(int gun) {
    if (gun >= 0 && gun <= kLastGun) GunName->text = stores::kGuns[static_cast<std::size_t>(gun)].name;
}

// A gun button shows the gun and chooses it when owned; the bars stay as they are.
void Store_Script::Select_Gun(int num2) {
    num = num2;
    MainMenu::instance->ClickBtnSound();
    hideGuns();
    Guns[num2]->setActive(true);
    ChangeGun_Name(num2);
    if (owned(num2)) {
        PrefsStore::setInt(progress::kCurrentGun, num2);
        Highlight_SelectedGun();
        startBtn->setActive(true);
        buyBtn->setActive(false);
    } else {
        buyBtn->setActive(true);
        startBtn->setActive(false);
    }
}

// [SECTION] Stepping through the guns

void Store_Script::onNext() {
    const int k = num < kLastGun ? num + 1 : 0;
    step(k, stores::kGuns[static_cast<std::size_t>(k)].next);
}

void Store_Script::onPrev() {
    const int k = num > 0 ? num - 1 : kLastGun;
    step(k, stores::kGuns[static_cast<std::size_t>(k)].prev);
}

// The name is left alone, and the highlight is refreshed before "currentGun" changes,
// so it still marks the gun chosen before the step.
void Store_Script::step(int k, const stores::GunStats& stats) {
    MainMenu::instance->ClickBtnSound();
    if (k == 0) {
        // Gun 0 is everyone's from the first run; its key is not read.
        hideGuns();
        Guns[0]->setActive(true);
        setTargets(stats);
        buyBtn->setActive(false);
        startBtn->setActive(true);
        PrefsStore::setInt(progress::kCurrentGun, 0);
    } else {
        hideGuns();
        Guns[k]->setActive(true);
        setTargets(stats);
        if (owned(k)) {
            buyBtn->setActive(false);
            startBtn->setActive(true);
            PrefsStore::setInt(progress::kCurrentGun, k);
        } else {
            buyBtn->setActive(true);
            startBtn->setActive(false);
            buttonChild(ButtonImgs[k], kLockedLabelChild).getComponent<engine::Text>()->text =
                stores::lockedLabel(k);
        }
    }
    num = k;
}

void Store_Script::setTargets(const stores::GunStats& stats) {
    power = stats.power;
    capacity = stats.capacity;
    damage = stats.damage;
}

// [SECTION] Unlocking

// Too few gems: only the click. Select_Gun at the end clicks a second time.
void Store_Script::onPurchase() {
    MainMenu::instance->ClickBtnSound();
    if (num < 1 || num > kLastGun) return;
    // A gun already owned is not paid for twice (a second press, or a direct call).
    if (owned(num)) return;
    const int price = stores::kGuns[static_cast<std::size_t>(num)].price;
    const int gems = PrefsStore::getInt(progress::kGems);
    if (gems < price) return;
    buyBtn->setActive(false);
    PrefsStore::setInt(progress::ownedKey(progress::kGuns, num), 1);
    PrefsStore::setInt(progress::kGems, gems - price);
    kit::raiseFact(engine(), kit::FactKind::PurchaseMade, static_cast<float>(price), progress::kGems);
    startBtn->setActive(true);
    PrefsStore::setInt(progress::kCurrentGun, num);
    Select_Gun(num);
}

void Store_Script::OnVideoBtnClick() {
    MainMenu::instance->ClickBtnSound();
    AdsManager::Instance->ShowRewardedVideoAd();
}

// A counter at 0 takes no more credits, so an unlocked gun is never unlocked twice.
// The gun's button follows at once: the new count, or, on the last video, no label and
// lock and the highlight on the newly chosen gun.
void Store_Script::OnVideoReward() {
    const std::string key = progress::videosKey(progress::kGuns, num);
    const int videos = PrefsStore::getInt(key);
    if (videos < 1) return;
    PrefsStore::setInt(key, videos - 1);
    if (videos - 1 > 0) {
        refreshGunButtons();
        return;
    }
    buyBtn->setActive(false);
    PrefsStore::setInt(progress::ownedKey(progress::kGuns, num), 1);
    startBtn->setActive(true);
    PrefsStore::setInt(progress::kCurrentGun, num);
    refreshGunButtons();
}
