// Keeps Role::Unaffordable on a price (a price text, or a Buy button) while the balance it
// is paid from is below it, so a front end can show at a glance what the player cannot buy
// yet without knowing a price or a balance. The store classes decide what a purchase does;
// the scene, which placed the price, says what it costs and what it is paid from.
//
// The price is `price`, or, when `shown` is set, the price in `prices` of the first of
// those objects that is active (the gun store's one Buy button pays for the gun on show).
// A Buy button that can no longer be pressed (the item is owned) is not marked: there is
// nothing left to pay. The mark follows within the frame the balance changed in.
#pragma once

#include <string>

#include "engine/engine.hpp"
#include "engine/errors.hpp"
#include "engine/prefs_store.hpp"
#include "engine/widgets.hpp"

namespace scenes {

class PriceMark : public engine::Behaviour {
public:
    std::string balance;  // the store key the price is paid from: "gems", "cash"
    int price = 0;
    engine::Array<engine::Ref<engine::Object>> shown;
    engine::Array<int> prices;

    static void reflect(engine::TypeBuilder<PriceMark>& t) {
        t.field("balance", &PriceMark::balance);
        t.field("price", &PriceMark::price);
        t.field("shown", &PriceMark::shown);
        t.field("prices", &PriceMark::prices);
    }

protected:
    void onEnable() override {
        layout_ = object().getComponent<engine::Layout>();
        button_ = object().getComponent<engine::Button>();
        follow();
    }
    void onUpdate() override { follow(); }

private:
    [[nodiscard]] int priceNow() const {
        if (shown.empty()) return price;
        for (int i = 0; i < shown.size() && i < prices.size(); ++i) {
            if (const engine::Object* o = shown[i].get(); o && o->activeSelf()) return prices[i];
        }
        return 0;
    }

    void follow() {
        engine::Layout* layout = layout_.get();
        if (!layout) return;
        const engine::Button* button = button_.get();
        const int cost = priceNow();
        const bool owed =
            cost > 0 && (!button || button->interactable) && engine::PrefsStore::getInt(balance) < cost;
        layout->roles = owed ? layout->roles | engine::Role::Unaffordable
                             : layout->roles.without(engine::Role::Unaffordable);
    }

    engine::Ref<engine::Layout> layout_;
    engine::Ref<engine::Button> button_;
};

// Marks `object` while the balance under the key `balance` is below `price`.
inline PriceMark& markPrice(engine::Object& object, const std::string& balance, int price) {
    auto& mark = object.addComponent<PriceMark>();
    mark.balance = balance;
    mark.price = price;
    return mark;
}

}  // namespace scenes
