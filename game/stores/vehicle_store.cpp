#include "game/stores/vehicle_store.hpp"

#include "engine/prefs_store.hpp"
#include "kit/presentation.hpp"
#include "game/menu/main_menu.hpp"
#include "game/progress/keys.hpp"

using engine::PrefsStore;
using namespace progress;

void Vehicle_Store::reflect(engine::TypeBuilder<Vehicle_Store>& t) {
    VH_FIELD(t, vehicles);
    VH_FIELD(t, startBtn);
    VH_FIELD(t, buyBtn);
    VH_FIELD(t, price);
    VH_FIELD(t, priceImg);
    VH_FIELD(t, num);
    VH_OP(t, onNext);
    VH_OP(t, onPrev);
    VH_OP(t, onPurchase);
    VH_OP(t, hidevehicles);
}

// "currentVehicle" only ever holds an available vehicle, so its availability is not
// read again here.
void Vehicle_Store::onEnable() {
    hidevehicles();
    const int c = PrefsStore::getInt(kCurrentVehicle);
    vehicles[c]->setActive(true);
    num = c;
    buyBtn->setActive(false);
    priceImg->setActive(false);
    startBtn->setActive(true);
}

void Vehicle_Store::onDisable() { hidevehicles(); }

void Vehicle_Store::hidevehicles() {
    vehicles[0]->setActive(false);
    vehicles[1]->setActive(false);
}

// With two vehicles, next and previous both toggle between them.
void Vehicle_Store::onNext() {
    MainMenu::instance->ClickBtnSound();
    if (num == 0) {
        showVehicle(1);
    } else if (num == 1) {
        showVehicle(0);
    }
    num = num < 1 ? num + 1 : 0;
}

void Vehicle_Store::onPrev() {
    MainMenu::instance->ClickBtnSound();
    if (num == 0) {
        showVehicle(1);
    } else if (num == 1) {
        showVehicle(0);
    }
    num = num > 0 ? num - 1 : 1;
}

// Showing the locked vehicle leaves "currentVehicle" as it was.
void Vehicle_Store::showVehicle(int vehicle) {
    hidevehicles();
    vehicles[vehicle]->setActive(true);
    if (vehicle == 0 || PrefsStore::getInt(kVehicle1) == 1) {
        buyBtn->setActive(false);
        priceImg->setActive(false);
        startBtn->setActive(true);
        PrefsStore::setInt(kCurrentVehicle, vehicle);
    } else {
        buyBtn->setActive(true);
        priceImg->setActive(true);
        startBtn->setActive(false);
        price->text = stores::kVehiclePriceLabel;
    }
}

void Vehicle_Store::onPurchase() {
    MainMenu::instance->ClickBtnSound();
    if (num != 1) return;
    // The vehicle already owned is not paid for twice (a second press, or a direct call).
    if (PrefsStore::getInt(kVehicle1) == 1) return;
    const int gems = PrefsStore::getInt(kGems);
    if (gems < stores::kVehiclePrice) return;
    buyBtn->setActive(false);
    priceImg->setActive(false);
    PrefsStore::setInt(kVehicle1, 1);
    PrefsStore::setInt(kGems, gems - stores::kVehiclePrice);
    kit::raiseFact(engine(), kit::FactKind::PurchaseMade, static_cast<float>(stores::kVehiclePrice), kGems);
    startBtn->setActive(true);
    PrefsStore::setInt(kCurrentVehicle, 1);
}
