// PlayerCostumeHandler and the dressing rule on a small model of their own: once per
// enabling in the mission scene, twice a second elsewhere; kinds dressed in the rule's
// order; -1 is none and 0 an item; nothing is ever taken off.
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/prefs_store.hpp"
#include "engine/reflection.hpp"
#include "engine/save_store.hpp"
#include "game/wardrobe/player_costume_handler.hpp"
#include "scenes/install.hpp"

#include "tests/game/menu_fixture.hpp"

namespace {

using engine::PrefsStore;

constexpr int kItemsPerKind = 3;

class CostumeHandlerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { scenes::registerTypes(); }

    void SetUp() override {
        store = engine::SaveStore::open(save.file());
        game.setStore(store.get());
        for (const char* key : {"currentShirt", "currentBottom", "currentCap", "currentShoe",
                                "currentGlasses", "currentGloves"}) {
            PrefsStore::setInt(key, -1);
        }
    }
    void TearDown() override {
        game.shutdown();
        engine::Registry::global().resetStatics();
    }

    // A scene holding one model, off, with three items of each kind, all off.
    void startScene(const std::string& name) {
        game.addScene(name, 7, [this](engine::Engine& e) {
            engine::Object& model = e.createObject("Model");
            model.setActive(false);
            handler = &model.addComponent<PlayerCostumeHandler>();
            for (wardrobe::ItemObjects* kind : {&handler->Shirts, &handler->Bottoms, &handler->Shoes,
                                                &handler->Caps, &handler->Glasses, &handler->Gloves}) {
                for (int i = 0; i < kItemsPerKind; ++i) {
                    engine::Object& item = e.createObject("Item" + std::to_string(i), &model);
                    item.setActive(false);
                    kind->push_back(item);
                }
            }
            this->model = &model;
        });
        game.startScene(name);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance(1.0 / 60);
            game.frame();
        }
    }

    gametest::ScratchSave save;
    std::unique_ptr<engine::SaveStore> store;
    engine::VirtualClock clock;
    engine::Engine game{clock};
    PlayerCostumeHandler* handler = nullptr;
    engine::Object* model = nullptr;
};

TEST_F(CostumeHandlerTest, InTheMissionTheModelIsDressedOncePerEnabling) {
    startScene("GamePlay");
    PrefsStore::setInt("currentShirt", 2);
    PrefsStore::setInt("currentGloves", 0);
    model->setActive(true);
    EXPECT_TRUE(handler->Shirts[2]->activeSelf()) << "dressed inside the enabling itself";
    EXPECT_TRUE(handler->Gloves[0]->activeSelf()) << "0 is the first item, not none";
    EXPECT_FALSE(handler->Caps[0]->activeSelf());

    handler->Shirts[2]->setActive(false);
    frames(120);
    EXPECT_FALSE(handler->Shirts[2]->activeSelf()) << "no re-dressing in the mission";

    model->setActive(false);
    model->setActive(true);
    EXPECT_TRUE(handler->Shirts[2]->activeSelf());
}

TEST_F(CostumeHandlerTest, ElsewhereTheModelFollowsTheKeysTwiceASecond) {
    startScene("MainMenu");
    PrefsStore::setInt("currentCap", 1);
    model->setActive(true);
    EXPECT_FALSE(handler->Caps[1]->activeSelf()) << "the first dressing comes a moment later";
    frames(1);
    EXPECT_TRUE(handler->Caps[1]->activeSelf());

    PrefsStore::setInt("currentCap", 2);
    frames(29);  // 0.5 s after the first dressing, less a frame
    EXPECT_FALSE(handler->Caps[2]->activeSelf());
    frames(2);
    EXPECT_TRUE(handler->Caps[2]->activeSelf());
    EXPECT_TRUE(handler->Caps[1]->activeSelf()) << "the cap no longer worn is not taken off";

    // The re-dressing goes on while the model is hidden, as delayed calls do.
    model->setActive(false);
    PrefsStore::setInt("currentShoe", 0);
    frames(31);
    EXPECT_TRUE(handler->Shoes[0]->activeSelf());
}

TEST_F(CostumeHandlerTest, NoItemWornActivatesNothing) {
    startScene("GamePlay");
    model->setActive(true);
    frames(60);
    for (const wardrobe::ItemObjects* kind : {&handler->Shirts, &handler->Bottoms, &handler->Shoes,
                                              &handler->Caps, &handler->Glasses, &handler->Gloves}) {
        for (const auto& item : *kind) EXPECT_FALSE(item->activeSelf());
    }
    EXPECT_EQ(game.log().errorCount(), 0);
}

// A cap index the model lacks (a save edited by hand) costs one logged error and no cap;
// the kinds after it are still dressed, and the re-dressing does not log it again.
TEST_F(CostumeHandlerTest, AnIndexTheModelLacksWearsNoneOfThatKindAndTheRestStillDress) {
    startScene("GamePlay");
    PrefsStore::setInt("currentShirt", 0);
    PrefsStore::setInt("currentBottom", 0);
    PrefsStore::setInt("currentCap", kItemsPerKind);
    PrefsStore::setInt("currentShoe", 0);
    model->setActive(true);
    EXPECT_TRUE(handler->Shirts[0]->activeSelf());
    EXPECT_TRUE(handler->Bottoms[0]->activeSelf());
    EXPECT_TRUE(handler->Shoes[0]->activeSelf());
    for (const auto& cap : handler->Caps) EXPECT_FALSE(cap->activeSelf());
    model->setActive(false);
    model->setActive(true);
    EXPECT_EQ(game.log().errorCount(), 1);
}

// The mission controller dresses its own model with the same rule.
TEST_F(CostumeHandlerTest, WearCurrentItemsDressesAnyArraysItIsGiven) {
    startScene("GamePlay");
    PrefsStore::setInt("currentGlasses", 1);
    PrefsStore::setInt("currentBottom", 2);
    wardrobe::wearCurrentItems(game, "test", "wear",
                               {.Shirts = handler->Shirts,
                                .Bottoms = handler->Bottoms,
                                .Shoes = handler->Shoes,
                                .Caps = handler->Caps,
                                .Glasses = handler->Glasses,
                                .Gloves = handler->Gloves});
    EXPECT_TRUE(handler->Glasses[1]->activeSelf());
    EXPECT_TRUE(handler->Bottoms[2]->activeSelf());
    EXPECT_FALSE(handler->Shirts[0]->activeSelf());
}

}  // namespace
