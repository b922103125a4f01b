// The behaviour behind the six wardrobe changers of the costume studio (ShirtChanger,
// ShoesChanger, BottomChanger, CapChanger, GlassesChanger, GlovesChanger). A changer
// previews the items of its kind on the studio's costume model, shows each item's gem
// price and the rewarded videos it still needs, buys an item with gems or unlocks it
// after its last video, and records the worn item of the kind.
//
// The six kinds behave the same; what differs is data, one ChangerKind table per kind,
// kept next to its class (game/wardrobe/shirt_changer.hpp and its siblings). Each
// named class derives from WardrobeChanger<Self, kKind> and adds only what carries its
// own name: its item array (Shirts, shoes, ...), its Show and Purchase operations
// (ShowShirt / PurchaseShirt, ..., ShowGlobes / PurchaseGloves) and, for the gloves, the
// single LockImg. Its reflect lists the fields and operations under those names.
//
// What the scene provides for every item index i: Btns[i] and videoBtns[i] carry a
// button; child 0 of each carries a text (price label / videos still needed), child 1
// is switched off once the item is owned; the parent of videoBtns[i] (the item's card)
// has a child 3 (its lock) that goes off once owned, except for the gloves, whose one
// LockImg goes off instead.
#pragma once

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/engine.hpp"
#include "engine/errors.hpp"
#include "engine/prefs_store.hpp"
#include "engine/widgets.hpp"
#include "kit/presentation.hpp"
#include "game/progress/keys.hpp"
#include "game/progress/stored_index.hpp"

namespace wardrobe {

// One cell of the price table: the gem price of an item index and the first-run value
// of its video counter.
struct Price {
    int gems;
    int firstRunVideos;
};

struct ChangerKind {
    // The owned flag and video counter prefixes and the number of item indexes.
    const progress::ItemFamily* family;
    // The key of the worn item's index, -1 for none.
    const char* currentKey;
    // By item index from 0; an index past the end has no price and is never sold.
    std::span<const Price> prices;
    const char* unlockToast;
    // The shirt plays the click once more when its last video unlocks it.
    bool clickOnVideoUnlock;
    // The gloves: one lock image (the changer's LockImg) instead of a lock on each card.
    bool singleLockImage;
    // The gloves: the refresh labels and marks the first card only.
    bool firstCardOnly;
};

// The price table's first-run column and the counters the menu's first run writes are
// two copies of one list; each kind's header checks they agree.
constexpr bool matchesFirstRun(const ChangerKind& kind) {
    for (const progress::FirstRunCounters& row : progress::kFirstRunCounters) {
        // By prefix, not by address: comparing the addresses of two distinct tables is not
        // a constant expression under the sanitizer builds.
        if (std::string_view(row.family->ownedPrefix) != kind.family->ownedPrefix) continue;
        if (row.firstIndex != 0 || row.count != static_cast<int>(kind.prices.size())) return false;
        for (std::size_t i = 0; i < kind.prices.size(); ++i) {
            if (row.videos[i] != kind.prices[i].firstRunVideos) return false;
        }
        return true;
    }
    return false;
}

// A button of the scene: a scene object carrying a button widget (five kinds), or the
// widget itself (the gloves).
template <class Widget>
concept ButtonSlot = std::is_same_v<Widget, engine::Object> || std::is_same_v<Widget, engine::Button>;

namespace detail {

// What a changer asks of the menu, the ads and the main thread, defined in
// wardrobe_changer.cpp so that a change to those does not rebuild every changer.
void clickSound();
void askForRewardedVideo();
void onMainThread(std::function<void()> job);
void toast(const std::string& text);

// A widget the scene must have put on the object; its absence is the same kind of
// scene error as an empty reference.
template <class T>
T& widgetOn(engine::Object& object) {
    T* widget = object.getComponent<T>();
    if (!widget) {
        throw engine::NullReferenceError("\"" + object.name + "\" has no " +
                                         engine::shortTypeName(typeid(T).name()) + " widget");
    }
    return *widget;
}

inline engine::Object& objectOf(const engine::Ref<engine::Object>& slot) { return *slot; }
inline engine::Object& objectOf(const engine::Ref<engine::Button>& slot) { return slot->object(); }
inline engine::Button& buttonOf(const engine::Ref<engine::Object>& slot) {
    return widgetOn<engine::Button>(*slot);
}
inline engine::Button& buttonOf(const engine::Ref<engine::Button>& slot) { return *slot; }

}  // namespace detail

template <class Derived, const ChangerKind& Kind, ButtonSlot Widget = engine::Object>
class WardrobeChanger : public engine::Behaviour {
public:
    using Items = engine::Array<engine::Ref<engine::Object>>;

    engine::Array<engine::Ref<Widget>> Btns;
    engine::Array<engine::Ref<Widget>> videoBtns;
    int indexNum = 0;
    static inline engine::Ref<Derived> instance;

    // Shows the worn item and sets every card's labels and buttons from the store.
    // Nothing here re-enables a button or turns a child back on: owned is for good.
    void UpdateInfo() {
        HideAll();
        const int current = wornIndex("UpdateInfo");
        if (current != -1) items()[current]->setActive(true);
        const int cards = Kind.firstCardOnly ? std::min(1, items().size()) : items().size();
        for (int i = 0; i < cards; ++i) {
            if (engine::PrefsStore::getInt(ownedKey(i)) != 0) {
                markOwned(i);
            } else if (isPriced(i)) {
                labelOf(Btns[i]).text = std::to_string(Kind.prices[static_cast<std::size_t>(i)].gems);
                labelOf(videoBtns[i]).text = std::to_string(engine::PrefsStore::getInt(videosKey(i)));
            }
        }
    }

    // The worn item of the kind on the model, or none.
    void ShowCurrentItem() {
        HideAll();
        const int current = wornIndex("ShowCurrentItem");
        if (current != -1) items()[current]->setActive(true);
    }

    void HideAll() {
        for (const auto& item : items()) item->setActive(false);
    }

    // Only asks for a video: the counter moves when the routing reports it watched.
    void OnVideoBtnClick(int num) {
        detail::clickSound();
        indexNum = num;
        detail::askForRewardedVideo();
    }

    // One watched video for item indexNum; the last one needed unlocks and wears it.
    void RewardForMobile() {
        const int i = indexNum;
        const std::string counter = videosKey(i);
        const int left = engine::PrefsStore::getInt(counter);
        if (left < 1) return;
        engine::PrefsStore::setInt(counter, left - 1);
        if (left - 1 > 0) {
            labelOf(videoBtns[i]).text = std::to_string(left - 1);
            return;
        }
        // The grant is written before the card is touched: the counter is already 0 and
        // takes no more credits, so a card the scene got wrong must not cost the player
        // the item the videos paid for.
        engine::PrefsStore::setInt(ownedKey(i), 1);
        engine::PrefsStore::setInt(Kind.currentKey, i);
        if (Kind.clickOnVideoUnlock) detail::clickSound();
        markOwned(i);
        show(i);
        detail::toast(Kind.unlockToast);
    }

protected:
    // The kind's Show operation: previews item num, and wears it when it is owned. The
    // item comes on through the main-thread queue, since a reward may lead here from
    // outside a frame; until the queue drains no item of the kind is shown.
    void show(int num) {
        detail::clickSound();
        HideAll();
        detail::onMainThread(
            [changer = engine::Ref<Derived>(self()), num] { (*changer).items()[num]->setActive(true); });
        if (engine::PrefsStore::getInt(ownedKey(num)) == 1) engine::PrefsStore::setInt(Kind.currentKey, num);
    }

    // The kind's Purchase operation. A balance below the price, an index without a
    // price, or an item already owned writes nothing; the refresh then puts the worn
    // item back in place of the preview.
    void purchase(int num) {
        detail::clickSound();
        HideAll();
        items()[num]->setActive(true);
        if (isPriced(num) && engine::PrefsStore::getInt(ownedKey(num)) == 0) {
            const int price = Kind.prices[static_cast<std::size_t>(num)].gems;
            const int gems = engine::PrefsStore::getInt(progress::kGems);
            if (gems >= price) {
                engine::PrefsStore::setInt(progress::kGems, gems - price);
                kit::raiseFact(engine(), kit::FactKind::PurchaseMade, static_cast<float>(price),
                               progress::kGems);
                engine::PrefsStore::setInt(ownedKey(num), 1);
                engine::PrefsStore::setInt(Kind.currentKey, num);
            }
        }
        UpdateInfo();
    }

    void onStart() override { instance = &self(); }

    // The fields and operations every kind shares, in the order of the kind's own
    // fields: the named class lists its item array first, then calls this.
    static void reflectShared(engine::TypeBuilder<Derived>& t) {
        VH_FIELD(t, Btns);
        VH_FIELD(t, videoBtns);
        if constexpr (Kind.singleLockImage) VH_FIELD(t, LockImg);
        VH_FIELD(t, indexNum);
        VH_INSTANCE(t, instance);
        VH_OP(t, UpdateInfo);
        VH_OP(t, ShowCurrentItem);
        VH_OP(t, HideAll);
        VH_OP(t, OnVideoBtnClick);
        VH_OP(t, RewardForMobile);
    }

private:
    // The worn index, or none when the save holds one outside the kind's items.
    int wornIndex(const char* operation) {
        return progress::storedIndex(engine(), type().name, operation, Kind.currentKey, items().size(),
                                     progress::kNoIndex);
    }

    Derived& self() { return static_cast<Derived&>(*this); }
    Items& items() { return self().itemArray(); }

    static bool isPriced(int i) { return i >= 0 && static_cast<std::size_t>(i) < Kind.prices.size(); }
    static std::string ownedKey(int i) { return progress::ownedKey(*Kind.family, i); }
    static std::string videosKey(int i) { return progress::videosKey(*Kind.family, i); }
    static engine::Text& labelOf(const engine::Ref<Widget>& slot) {
        return detail::widgetOn<engine::Text>(detail::objectOf(slot).child(0));
    }

    // Card i as an owned item shows it: lock off, both buttons disabled with their
    // second child off, "Claimed" and "Purchased".
    void markOwned(int i) {
        engine::Object& video = detail::objectOf(videoBtns[i]);
        engine::Object& buy = detail::objectOf(Btns[i]);
        if constexpr (Kind.singleLockImage) {
            self().LockImg->setActive(false);
        } else {
            engine::Object* card = video.parent();
            if (!card) throw engine::NullReferenceError("video button \"" + video.name + "\" is on no card");
            card->child(3).setActive(false);
        }
        detail::buttonOf(videoBtns[i]).interactable = false;
        video.child(1).setActive(false);
        buy.child(1).setActive(false);
        detail::buttonOf(Btns[i]).interactable = false;
        labelOf(videoBtns[i]).text = "Claimed";
        labelOf(Btns[i]).text = "Purchased";
    }
};

}  // namespace wardrobe
