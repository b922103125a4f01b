// The facts the game raises for the displays, where its own code spends, credits and
// refuses: a purchase only when gems are taken (not for a refused buy, a gun owned
// already, or a gun a video unlocks), a reward per credit with its amount and balance,
// a health kit used up, and the mission's refusals with their words (a locked gun, no
// health kit left).
#include <ostream>
#include <vector>

#include <gmock/gmock.h>

#include "engine/prefs_store.hpp"
#include "kit/presentation.hpp"
#include "game/progress/keys.hpp"
#include "game/stores/shop_manager.hpp"
#include "game/stores/shop_offers.hpp"

#include "tests/game/mission_fixture.hpp"
#include "tests/game/stores_fixture.hpp"

namespace {

using engine::PrefsStore;
using kit::Fact;
using kit::FactKind;
using ::testing::IsEmpty;

struct Seen {
    FactKind kind;
    float amount;
    std::string_view word;
    friend bool operator==(const Seen&, const Seen&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Seen& s) {
        return out << static_cast<int>(s.kind) << " " << s.amount << " " << s.word;
    }
};

std::vector<Seen> seen(kit::FactFeed& feed, engine::Engine& engine) {
    std::vector<Seen> out;
    for (const Fact& f : feed.take(engine)) out.push_back({f.kind, f.amount, f.word});
    return out;
}

class StoreFactsTest : public storestest::StoresTest {
protected:
    kit::FactFeed feed;
    std::vector<Seen> taken() { return seen(feed, *game); }
};

TEST_F(StoreFactsTest, AGunIsAPurchaseOnlyWhenItsGemsAreTaken) {
    Store_Script& store = gunStore();
    const int price = stores::kGuns[1].price;
    (void)taken();

    store.num = 1;
    PrefsStore::setInt(progress::kGems, price - 1);
    store.onPurchase();
    EXPECT_THAT(taken(), IsEmpty()) << "too few gems";

    PrefsStore::setInt(progress::kGems, price);
    store.onPurchase();
    EXPECT_EQ(taken(), (std::vector<Seen>{{FactKind::PurchaseMade, static_cast<float>(price), "gems"}}));
    EXPECT_EQ(PrefsStore::getInt(progress::kGems), 0);

    PrefsStore::setInt(progress::kGems, price);
    store.onPurchase();
    EXPECT_THAT(taken(), IsEmpty()) << "owned already";

    // The last video a gun needs unlocks it for nothing.
    store.num = 2;
    PrefsStore::setInt(progress::videosKey(progress::kGuns, 2), 1);
    store.OnVideoReward();
    ASSERT_EQ(PrefsStore::getInt(progress::ownedKey(progress::kGuns, 2)), 1);
    EXPECT_THAT(taken(), IsEmpty()) << "a free gun is no purchase";
}

TEST_F(StoreFactsTest, TheShopsOffersArePurchasesAndItsVideosRewards) {
    visitShop(stores::kItemTab);
    (void)taken();
    PrefsStore::setInt(progress::kGems, stores::kGrenadeOffer.gems - 1);
    menu().OnGrenadePurchase();
    EXPECT_THAT(taken(), IsEmpty()) << "too few gems";

    PrefsStore::setInt(progress::kGems, stores::kSmallCashOffer.gems);
    menu().OnCashPurchase(0);
    // The cash bought is the purchase's goods, not a reward.
    EXPECT_EQ(taken(), (std::vector<Seen>{{FactKind::PurchaseMade,
                                           static_cast<float>(stores::kSmallCashOffer.gems), "gems"}}));

    // A video on the shop's gem tab credits gems.
    menu().OnShopBtnClick(stores::kGemTab);
    frames(1);
    (void)taken();
    menu().RewardForMobile();
    EXPECT_EQ(taken(), (std::vector<Seen>{{FactKind::RewardCredited,
                                           static_cast<float>(stores::kGemTabVideo.amount), "gems"}}));
}

class MissionFactsTest : public missiontest::MissionTest {
protected:
    kit::FactFeed feed;

    void SetUp() override {
        MissionTest::SetUp();
        returningPlayer();
        toMenu();
        toMission(0);
        skipCutScene();
        (void)taken();
    }
    std::vector<Seen> taken() { return seen(feed, *game); }
};

TEST_F(MissionFactsTest, KillsAndHeadHitsAreCashRewards) {
    play().OnEnemyKill();
    EXPECT_EQ(taken(), (std::vector<Seen>{{FactKind::RewardCredited, 100, "cash"}}));
    kit::EnemySoldier& soldier = *level().enemy[0];
    soldier.reportHeadHit();
    EXPECT_EQ(taken(),
              (std::vector<Seen>{{FactKind::RewardCredited, 200, "cash"}, {FactKind::Headshot, 0, ""}}));
}

TEST_F(MissionFactsTest, ALockedGunAndAnEmptyKitBagAreRefusalsWithTheirWords) {
    kit::PlayerCharacter& me = player();
    PrefsStore::setInt(progress::ownedKey(progress::kGuns, 3), 0);
    me.swapWeapon(3);
    EXPECT_EQ(taken(), (std::vector<Seen>{{FactKind::Refusal, 0, kit::kGunLocked}}));

    // At full health the press uses no kit and says nothing; hurt, a kit is used; the
    // last one gone, the next press is refused.
    PrefsStore::setInt(progress::kHealth, 1);
    play().UpdateHealthInfo();
    me.useHealthKit();
    EXPECT_THAT(taken(), IsEmpty());
    ASSERT_EQ(PrefsStore::getInt(progress::kHealth), 1);
    me.hp = 100;
    me.useHealthKit();
    EXPECT_EQ(PrefsStore::getInt(progress::kHealth), 0);
    const std::vector<Seen> used = taken();
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].kind, FactKind::HealthKitUsed);
    EXPECT_GT(used[0].amount, 0);
    me.useHealthKit();
    EXPECT_EQ(taken(), (std::vector<Seen>{{FactKind::Refusal, 0, kit::kNoHealthKit}}));
}

}  // namespace
