// The vehicle store panel: shows one of the two vehicles at a time. Vehicle 0 is
// everyone's; vehicle 1 costs 500 gems and, once owned ("vehicle1"), is placed in every
// mission. "currentVehicle" follows the last available vehicle shown, so leaving while
// the locked vehicle is on show keeps the earlier choice. The panel is the menu's
// Vehicle_Selection_Panel, opened and left through the main menu
// (OnVehicleButtonClick, BackFromVehicleStore).
#pragma once

#include "engine/engine.hpp"
#include "engine/errors.hpp"
#include "engine/widgets.hpp"

namespace stores {

inline constexpr int kVehiclePrice = 500;
inline constexpr const char* kVehiclePriceLabel = "500";

}  // namespace stores

class Vehicle_Store : public engine::Behaviour {
public:
    engine::Array<engine::Ref<engine::Object>> vehicles;
    engine::Ref<engine::Object> startBtn;
    engine::Ref<engine::Object> buyBtn;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Object> priceImg;
    int num = 0;

    void onNext();
    void onPrev();
    void onPurchase();
    void hidevehicles();

    static void reflect(engine::TypeBuilder<Vehicle_Store>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void showVehicle(int vehicle);
};
