// The six wardrobe changers against their kind and price tables, written out here apart
// from the game's own, one row per kind, driven by name through reflection in the real
// menu scene: every priced index sells at its label and not a gem below, every first-run
// counter is on its card, and the last video unlocks with the kind's keys, toast and
// clicks.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/prefs_store.hpp"
#include "game/wardrobe/bottom_changer.hpp"
#include "game/wardrobe/cap_changer.hpp"
#include "game/wardrobe/glasses_changer.hpp"
#include "game/wardrobe/gloves_changer.hpp"
#include "game/wardrobe/shirt_changer.hpp"
#include "game/wardrobe/shoes_changer.hpp"

#include "tests/game/wardrobe_fixture.hpp"

namespace {

using engine::PrefsStore;

// One row describes one wardrobe kind and is the parameter of the four tests below, so each test
// runs once per changer. The strings are names looked up through reflection or parts of save keys,
// which means a wrong letter fails at run time, not at build time. The set-up opens the kind's
// panel and discards the clicks and toasts made on the way. The tests then call the changer's
// operations and compare the save, the cards, the models and the sounds with the row.
struct Kind {
    const char* changer;
    const char* showOp;
    const char* purchaseOp;
    const char* items;
    const char* ownedPrefix;
    const char* videoPrefix;
    const char* currentKey;
    const char* kindSwitch;  // the menu's handler that opens the kind's panel
    // Position i is item i here and in firstRunVideos, so the two lists must be equally long. The
    // length of this one also serves as the item count in the tests.
    std::vector<int> prices;
    std::vector<int> firstRunVideos;
    const char* toast;
    int unlockClicks;
};

// Names, keys, prices and counters as the game promises them, not copied from its tables.
const Kind kKinds[] = {
    {"ShirtChanger",
     "ShowShirt",
     "PurchaseShirt",
     "Shirts",
     "shirt",
     "shirt",
     "currentShirt",
     "OnShirtsBtnClick",
     {5, 10, 15, 25, 40, 50, 70, 100, 200, 400, 600, 800, 1000},
     {3, 5, 6, 7, 10, 10, 10, 10, 10, 10, 10, 10, 10},
     "New Shirt Unlocked Successfully",
     2},
    {"ShoesChanger",
     "ShowShoes",
     "PurchaseShoes",
     "shoes",
     "shoe",
     "shoe",
     "currentShoe",
     "OnShoesBtnClick",
     {5, 10, 15, 25, 40, 50, 70},
     {3, 5, 7, 10, 10, 10, 10},
     "New Shoes Unlocked Successfully",
     1},
    {"BottomChanger",
     "ShowBottom",
     "PurchaseBottom",
     "Bottoms",
     "bottom",
     "bottom",
     "currentBottom",
     "OnBottomsBtnClick",
     {5, 10, 15, 25, 40, 50, 70, 100, 200, 400, 600},
     {2, 3, 4, 5, 7, 9, 10, 10, 10, 10, 10},
     "New Bottom Unlocked Successfully",
     1},
    {"CapChanger",
     "ShowCap",
     "PurchaseCap",
     "caps",
     "cap",
     "cap",
     "currentCap",
     "OnCapsBtnClick",
     {5, 10, 15, 25, 40, 50, 70, 100, 200, 400, 600, 800},
     {1, 2, 3, 5, 7, 9, 10, 10, 10, 10, 10, 10},
     "New Hat Unlocked Successfully",
     1},
    {"GlassesChanger",
     "ShowGlasses",
     "PurchaseGlasses",
     "glasses",
     "glasses",
     "glasses",
     "currentGlasses",
     "OnGlassesBtnClick",
     {30, 70, 150, 300},
     {3, 5, 7, 10},
     "New Glasses Unlocked Successfully",
     1},
    {"GlovesChanger",
     "ShowGlobes",
     "PurchaseGloves",
     "Gloves",
     "Gloves",
     "gloves",
     "currentGloves",
     "OnGlovesBtnClick",
     {200},
     {5},
     "New Gloves Unlocked Successfully",
     1},
};

// Opens the costume screen and then the row's panel, so that the changer is live before a test
// calls it by name.
class ChangerTest : public wardrobetest::WardrobeTest, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        WardrobeTest::SetUp();
        startOnMainScreen();
        call("MainMenu", "OnCostumeButtonClick");
        call("MainMenu", GetParam().kindSwitch);
        frames(1);
        // A fatal failure here makes GoogleTest skip the test body, so a broken menu is reported
        // once and not as a string of wrong cards.
        ASSERT_EQ(game->log().errorCount(), 0);
        // Navigation may click and toast as well; dropping both here lets the tests count from
        // zero.
        takeClicks();
        takeToasts();
    }

    std::string owned(int i) const { return GetParam().ownedPrefix + std::to_string(i); }
    // The prefix is kept apart from the owned one because case matters: gloves are owned under
    // "Gloves0" but counted under "gloves0videos".
    std::string videos(int i) const { return GetParam().videoPrefix + std::to_string(i) + "videos"; }
    bool itemShown(int i) { return objectAt(GetParam().changer, GetParam().items, i).activeSelf(); }
};

TEST_P(ChangerTest, CardsShowTheFirstRunPricesAndCounters) {
    const Kind& kind = GetParam();
    // Fatal, because the loop below indexes the cards by the row's length.
    ASSERT_EQ(type(kind.changer).findField(kind.items)->size(&live(kind.changer)),
              static_cast<int>(kind.prices.size()));
    for (std::size_t i = 0; i < kind.prices.size(); ++i) {
        const int index = static_cast<int>(i);
        EXPECT_EQ(PrefsStore::getInt(videos(index)), kind.firstRunVideos[i]) << videos(index);
        EXPECT_EQ(label(kind.changer, "Btns", index), std::to_string(kind.prices[i])) << index;
        EXPECT_EQ(label(kind.changer, "videoBtns", index), std::to_string(kind.firstRunVideos[i])) << index;
        EXPECT_FALSE(itemShown(index)) << "a new player wears nothing";
    }
}

TEST_P(ChangerTest, EveryPricedIndexSellsAtItsLabelAndNotAGemBelow) {
    const Kind& kind = GetParam();
    for (std::size_t i = 0; i < kind.prices.size(); ++i) {
        const int index = static_cast<int>(i);
        const int price = kind.prices[i];
        // One gem short first, then the exact price: shirt 0 is refused at 4 gems, and at 5 it
        // sells and leaves 0. Setting the gems anew for each item keeps the purchases independent
        // of one another.
        PrefsStore::setInt("gems", price - 1);
        call(kind.changer, kind.purchaseOp, index);
        EXPECT_EQ(PrefsStore::getInt("gems"), price - 1) << index;
        EXPECT_FALSE(PrefsStore::hasKey(owned(index))) << index;
        // From the second item on, the worn item is the one bought in the previous round, so this
        // index must be hidden again.
        EXPECT_FALSE(itemShown(index)) << "the refused preview gives way to the worn item";

        PrefsStore::setInt("gems", price);
        call(kind.changer, kind.purchaseOp, index);
        EXPECT_EQ(PrefsStore::getInt("gems"), 0) << index;
        EXPECT_EQ(PrefsStore::getInt(owned(index)), 1) << owned(index);
        EXPECT_EQ(PrefsStore::getInt(kind.currentKey), index);
        // No frame has run since the call: a purchase shows its item at once, unlike the video
        // unlock tested below.
        EXPECT_TRUE(itemShown(index));
        EXPECT_EQ(label(kind.changer, "Btns", index), "Purchased");
        EXPECT_EQ(label(kind.changer, "videoBtns", index), "Claimed");
        EXPECT_FALSE(interactable(kind.changer, "Btns", index));
        EXPECT_FALSE(interactable(kind.changer, "videoBtns", index));
        EXPECT_EQ(PrefsStore::getInt(videos(index)), kind.firstRunVideos[i])
            << "bought items keep their count";
    }
    // Two clicks per item, as the refused attempt sounds like the sale: 26 for the 13 shirts.
    EXPECT_EQ(takeClicks(), 2 * static_cast<int>(kind.prices.size()));
    EXPECT_EQ(game->log().errorCount(), 0);
}

TEST_P(ChangerTest, TheLastVideoUnlocksWithTheKindsKeysToastAndClicks) {
    const Kind& kind = GetParam();
    const int last = static_cast<int>(kind.prices.size()) - 1;
    const int needed = kind.firstRunVideos.back();
    // RewardForMobile takes no index, so this request is what points the credits at the last item.
    call(kind.changer, "OnVideoBtnClick", last);
    EXPECT_EQ(takeClicks(), 1);
    // Stops one credit short of the unlock. For gloves, with 5 needed, four credits leave 4, 3, 2
    // and 1, and the item stays unowned throughout.
    for (int left = needed - 1; left > 0; --left) {
        call(kind.changer, "RewardForMobile");
        EXPECT_EQ(PrefsStore::getInt(videos(last)), left);
        EXPECT_EQ(label(kind.changer, "videoBtns", last), std::to_string(left));
        EXPECT_FALSE(PrefsStore::hasKey(owned(last)));
    }
    EXPECT_EQ(takeClicks(), 0);
    // Gives a toast queued by mistake the chance to appear before the list is checked.
    frames(1);
    EXPECT_TRUE(takeToasts().empty());

    call(kind.changer, "RewardForMobile");
    // The save and the card are already complete before the next frame; only the model and the
    // toast are looked for after it.
    EXPECT_EQ(PrefsStore::getInt(videos(last)), 0);
    EXPECT_EQ(PrefsStore::getInt(owned(last)), 1) << owned(last);
    EXPECT_EQ(PrefsStore::getInt(kind.currentKey), last);
    EXPECT_EQ(label(kind.changer, "Btns", last), "Purchased");
    EXPECT_EQ(label(kind.changer, "videoBtns", last), "Claimed");
    // Counts the final credit alone, since the request's click was taken earlier. Shirts make two
    // here and the other kinds one.
    EXPECT_EQ(takeClicks(), kind.unlockClicks);
    EXPECT_FALSE(itemShown(last)) << "the item comes on through the job queue";
    frames(1);
    EXPECT_TRUE(itemShown(last));
    EXPECT_EQ(takeToasts(), std::vector<std::string>{kind.toast});

    // The counter is spent: a further credit changes nothing.
    call(kind.changer, "RewardForMobile");
    // The frame matters: a second unlock would bring its toast through the queue, and without it
    // the empty list would prove nothing.
    frames(1);
    EXPECT_EQ(PrefsStore::getInt(videos(last)), 0);
    EXPECT_TRUE(takeToasts().empty());
    EXPECT_EQ(takeClicks(), 0);
    EXPECT_EQ(game->log().errorCount(), 0);
}

// Tries the owned flag absent, then 2, then 1. The middle case catches a test for "not zero",
// which would wear an item on a flag that does not mean owned.
TEST_P(ChangerTest, ShowWearsOnlyAnItemWhoseFlagIsExactlyOne) {
    const Kind& kind = GetParam();
    call(kind.changer, kind.showOp, 0);
    // -1 means nothing worn; 0 would be the first item.
    EXPECT_EQ(PrefsStore::getInt(kind.currentKey), -1);
    PrefsStore::setInt(owned(0), 2);
    call(kind.changer, kind.showOp, 0);
    EXPECT_EQ(PrefsStore::getInt(kind.currentKey), -1);
    PrefsStore::setInt(owned(0), 1);
    call(kind.changer, kind.showOp, 0);
    EXPECT_EQ(PrefsStore::getInt(kind.currentKey), 0);
    frames(1);
    EXPECT_TRUE(itemShown(0));
    // Each of the three calls clicks, whether or not it wears the item.
    EXPECT_EQ(takeClicks(), 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChangerTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             // GoogleTest needs these suffixes to be unique and made of letters,
                             // digits or underscores, so a new row needs a changer name of its
                             // own.
                             return std::string(info.param.changer);
                         });

}  // namespace
