// Keeps Role::Unaffordable on the prices of a store panel (a price text, or a Buy button)
// while the balance they are paid from is below them, so a front end can show at a glance
// what the player cannot buy yet without knowing a price or a balance. The store classes
// decide what a purchase does; the scene, which placed the prices, says what each costs
// and what it is paid from.
//
// It sits on the panel, so it runs only while the panel is shown, and reads the balance for
// all of the panel's prices at once, again only when the save store has changed. A price may count only while
// an object is active (the gun store's one Buy button pays for the gun on show: one price per gun, each
// counting while its gun stands on the stand). A Buy button that can no longer be pressed
// (the item is owned) is not marked: there is nothing left to pay. The marks follow within
// the frame the balance changed in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/errors.hpp"
#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"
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
    // A price as it is checked each frame: the object's layout and button found once.
    struct Entry {
        engine::Ref<engine::Layout> layout;
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Object> with;
        int price = 0;
    };

    void follow() {
        const int count = std::min({marked.size(), prices.size(), shownWith.size()});
        if (static_cast<int>(entries_.size()) != count) {
            entries_.clear();
            for (int i = 0; i < count; ++i) {
                engine::Object* o = marked[i].get();
                entries_.push_back({o ? o->getComponent<engine::Layout>() : nullptr,
                                    o ? o->getComponent<engine::Button>() : nullptr, shownWith[i],
                                    prices[i]});
            }
        }
        // The balance is read again only when the store has changed.
        if (const std::uint64_t changes = engine::SaveStore::changes(); changes != seen_ || !read_) {
            have_ = engine::PrefsStore::getInt(balance);
            seen_ = changes;
            read_ = true;
        }
        // The prices of one object come one after another (the gun store's Buy: one a gun).
        for (std::size_t i = 0; i < entries_.size();) {
            engine::Layout* layout = entries_[i].layout.get();
            bool owed = false;
            std::size_t j = i;
            for (; j < entries_.size() && entries_[j].layout.get() == layout; ++j) {
                const Entry& e = entries_[j];
                if (owed || e.price <= have_) continue;
                if (const engine::Object* with = e.with.get(); with && !with->activeSelf()) continue;
                if (const engine::Button* button = e.button.get(); button && !button->interactable) continue;
                owed = true;
            }
            if (layout && layout->roles.has(engine::Role::Unaffordable) != owed) {
                layout->roles = owed ? layout->roles | engine::Role::Unaffordable
                                     : layout->roles.without(engine::Role::Unaffordable);
            }
            i = j;
        }
    }

    std::vector<Entry> entries_;
    std::uint64_t seen_ = 0;
    bool read_ = false;
    int have_ = 0;
};

// The price marks of `panel` paid from `balance`, made on first use.
inline PriceMarks& priceMarks(engine::Object& panel, const std::string& balance) {
    if (auto* marks = panel.getComponent<PriceMarks>()) return *marks;
    auto& marks = panel.addComponent<PriceMarks>();
    marks.balance = balance;
    return marks;
}

}  // namespace stores
