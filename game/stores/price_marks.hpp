// Keeps Role::Unaffordable on the prices of a store panel (a price text, or a Buy button)
// while the balance they are paid from is below them, so a front end can show at a glance
// what the player cannot buy yet without knowing a price or a balance. The store classes
// decide what a purchase does; the scene, which placed the prices, says what each costs
// and what it is paid from.
//
// It sits on the panel, so it runs only while the panel is shown, and reads the balance
// once a frame for all of the panel's prices. A price may count only while an object is
// active (the gun store's one Buy button pays for the gun on show: one price per gun, each
// counting while its gun stands on the stand). A Buy button that can no longer be pressed
// (the item is owned) is not marked: there is nothing left to pay. The marks follow within
// the frame the balance changed in.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/errors.hpp"
#include "engine/prefs_store.hpp"
#include "engine/widgets.hpp"

namespace stores {

class PriceMarks : public engine::Behaviour {
public:
    std::string balance;  // the store key the prices are paid from: "gems", "cash"
    // Per price: what shows it, what it costs, and the object it counts for (unset: always).
    engine::Array<engine::Ref<engine::Object>> marked;
    engine::Array<int> prices;
    engine::Array<engine::Ref<engine::Object>> shownWith;

    static void reflect(engine::TypeBuilder<PriceMarks>& t) {
        VH_FIELD(t, balance);
        VH_FIELD(t, marked);
        VH_FIELD(t, prices);
        VH_FIELD(t, shownWith);
    }

    // One more price: `object` is marked while the balance is below `price` (and, with
    // `with`, while that object is active).
    void add(engine::Object& object, int price, engine::Object* with = nullptr) {
        marked.push_back(engine::Ref<engine::Object>(&object));
        prices.push_back(price);
        shownWith.push_back(engine::Ref<engine::Object>(with));
    }

protected:
    void onEnable() override { follow(); }
    void onUpdate() override { follow(); }

private:
    struct Target {
        engine::Ref<engine::Layout> layout;
        engine::Ref<engine::Button> button;
    };

    void follow() {
        const int count = std::min({marked.size(), prices.size(), shownWith.size()});
        if (static_cast<int>(targets_.size()) != count) {
            targets_.clear();
            for (int i = 0; i < count; ++i) {
                engine::Object* o = marked[i].get();
                targets_.push_back(
                    {engine::Ref<engine::Layout>(o ? o->getComponent<engine::Layout>() : nullptr),
                     engine::Ref<engine::Button>(o ? o->getComponent<engine::Button>() : nullptr)});
            }
        }
        const int have = engine::PrefsStore::getInt(balance);
        for (const Target& t : targets_) {
            if (engine::Layout* layout = t.layout.get())
                layout->roles = layout->roles.without(engine::Role::Unaffordable);
        }
        for (int i = 0; i < count; ++i) {
            const Target& t = targets_[static_cast<std::size_t>(i)];
            engine::Layout* layout = t.layout.get();
            if (!layout || prices[i] <= have) continue;
            if (const engine::Object* with = shownWith[i].get(); with && !with->activeSelf()) continue;
            if (const engine::Button* button = t.button.get(); button && !button->interactable) continue;
            layout->roles |= engine::Role::Unaffordable;
        }
    }

    std::vector<Target> targets_;
};

// The price marks of `panel` paid from `balance`, made on first use.
inline PriceMarks& priceMarks(engine::Object& panel, const std::string& balance) {
    if (auto* marks = panel.getComponent<PriceMarks>()) return *marks;
    auto& marks = panel.addComponent<PriceMarks>();
    marks.balance = balance;
    return marks;
}

}  // namespace stores
