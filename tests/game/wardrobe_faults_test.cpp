// Where the wardrobe does better than the plain steps would: an unlock paid for with
// videos survives a card the scene got wrong, a purchase never charges for an item
// already owned, and the main screen's character, hidden and shown at every panel
// change, does not collect one more endless re-dressing each time.
#include <gtest/gtest.h>

#include "engine/prefs_store.hpp"
#include "game/wardrobe/player_costume_handler.hpp"
#include "game/wardrobe/shirt_changer.hpp"

#include "tests/game/wardrobe_fixture.hpp"

namespace {

using engine::PrefsStore;

class WardrobeFaultTest : public wardrobetest::WardrobeTest {
protected:
    void SetUp() override {
        WardrobeTest::SetUp();
        startOnMainScreen();
    }
};

// The counter reaches 0 before the card is marked; the card's fault must not leave the
// item unowned with a counter that takes no more credits.
TEST_F(WardrobeFaultTest, UnlockIsKeptWhenTheCardIsBroken) {
    menu().OnCostumeButtonClick();
    ShirtChanger& shirts = *ShirtChanger::instance;
    PrefsStore::setInt("shirt0videos", 1);
    // A video button without the children the card needs.
    const engine::Ref<engine::Object> intact = shirts.videoBtns[0];
    shirts.videoBtns[0] = game->createObject("LoneVideoButton");
    shirts.indexNum = 0;
    call("ShirtChanger", "RewardForMobile");
    EXPECT_EQ(game->log().errorCount(), 1);
    EXPECT_EQ(PrefsStore::getInt("shirt0videos"), 0);
    EXPECT_EQ(PrefsStore::getInt("shirt0"), 1);
    EXPECT_EQ(PrefsStore::getInt("currentShirt"), 0);

    // Once the scene is put right, the card shows the item owned.
    shirts.videoBtns[0] = intact;
    shirts.UpdateInfo();
    EXPECT_EQ(label("ShirtChanger", "Btns", 0), "Purchased");
}

TEST_F(WardrobeFaultTest, PurchaseOfAnOwnedItemChargesNothing) {
    menu().OnCostumeButtonClick();
    PrefsStore::setInt("shirt2", 1);
    PrefsStore::setInt("currentShirt", 5);
    PrefsStore::setInt("gems", 100);
    call("ShirtChanger", "PurchaseShirt", 2);
    EXPECT_EQ(PrefsStore::getInt("gems"), 100);
    EXPECT_EQ(PrefsStore::getInt("currentShirt"), 5);
    EXPECT_TRUE(ShirtChanger::instance->Shirts[5]->activeSelf()) << "the worn shirt is back";
    EXPECT_FALSE(ShirtChanger::instance->Shirts[2]->activeSelf());
    EXPECT_EQ(game->log().errorCount(), 0);
}

// Each showing of the model starts the twice-a-second re-dressing; earlier ones end.
// Counted by taking the worn shirt off every frame and seeing how often it comes back.
TEST_F(WardrobeFaultTest, ShowingTheModelAgainDoesNotPileUpRedressings) {
    PlayerCostumeHandler& handler = *menu().Player->getComponent<PlayerCostumeHandler>();
    PrefsStore::setInt("currentShirt", 1);
    for (int i = 0; i < 40; ++i) {
        menu().Player->setActive(false);
        menu().Player->setActive(true);
        frames(1);
    }
    engine::Object& shirt = *handler.Shirts[1];
    int dressings = 0;
    for (int frame = 0; frame < 120; ++frame) {
        shirt.setActive(false);
        frames(1);
        if (shirt.activeSelf()) ++dressings;
    }
    // Two seconds at one re-dressing per half second.
    EXPECT_GE(dressings, 3);
    EXPECT_LE(dressings, 5);
}

}  // namespace
