// The daily-reward grants: the panel's claim handler and the running total, as the
// calendar's notification reaches them.
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/prefs_store.hpp"
#include "engine/widgets.hpp"
#include "game/util/daily_rewards_view.hpp"
#include "game/util/integration_daily_rewards.hpp"

#include "tests/game/util_fixture.hpp"

namespace {

using engine::PrefsStore;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds the calendar panel for each test and sends it notifications through phone->calendar. A
// test must set starting save values and call startPanel itself, since the order of the two
// matters to some of them.
class DailyRewards : public utiltest::UtilTest {
protected:
    // The calendar panel with its view, its cards and, if asked, the running total.
    void startPanel(bool withTotal) {
        startWith([this, withTotal](engine::Engine& e) {
            panel = &e.createObject("DailyRewardPanel");
            view = &panel->addComponent<DailyRewardsView>();
            // Added after the view on purpose: on each notification the view's grant must be
            // written before the running total saves, or the last day's item would miss the save
            // that the disk test reads back.
            if (withTotal) panel->addComponent<IntegrationDailyRewards>();
            // One card per day of the week. The lists are filled in day order, so index 0 is day 1
            // and index 6 is day 7, and both marks start hidden so that only the view can show
            // them.
            for (int i = 0; i < 7; ++i) {
                engine::Object& card = e.createObject("Day" + std::to_string(i + 1), panel);
                view->rewardTexts.push_back(e.createObject("Reward", &card).addComponent<engine::Text>());
                engine::Object& claimed = e.createObject("Claimed", &card);
                claimed.setActive(false);
                view->claimedMarks.push_back(claimed);
                engine::Object& offered = e.createObject("Offered", &card);
                offered.setActive(false);
                view->offeredMarks.push_back(offered);
            }
            view->claimBtn = e.createObject("ClaimButton", panel).addComponent<engine::Button>();
            view->timerTxt = e.createObject("Countdown", panel).addComponent<engine::Text>();
        });
    }

    // Every key of the save with its value, to see that a claim wrote nothing.
    std::vector<std::pair<std::string, engine::SaveValue>> saved() { return store->entries(); }

    // Both point into the running game and are null until startPanel; they must not be used after
    // a test resets the game.
    engine::Object* panel = nullptr;
    DailyRewardsView* view = nullptr;
};

struct GrantCase {
    int day;
    const char* key;
    const char* toast;
};

void PrintTo(const GrantCase& c, std::ostream* os) { *os << "day " << c.day; }

class DailyRewardGrant : public DailyRewards, public ::testing::WithParamInterface<GrantCase> {};

// The worn items and the chosen gun are set beforehand: a grant writes owned flags only.
TEST_P(DailyRewardGrant, SetsTheDaysFlagAndShowsItsToast) {
    const GrantCase& c = GetParam();
    // None of these values equals the number of an item granted in the cases below, so a grant
    // that also put its item on would show up as a changed value.
    PrefsStore::setInt("currentGun", 2);
    PrefsStore::setInt("currentShirt", 5);
    PrefsStore::setInt("currentCap", -1);
    PrefsStore::setInt("currentBottom", 3);
    startPanel(false);
    phone->calendar.notify(c.day);
    EXPECT_EQ(PrefsStore::getInt(c.key), 1);
    EXPECT_THAT(toasts(), ElementsAre(c.toast));
    EXPECT_EQ(PrefsStore::getInt("currentGun"), 2);
    EXPECT_EQ(PrefsStore::getInt("currentShirt"), 5);
    EXPECT_EQ(PrefsStore::getInt("currentCap"), -1);
    EXPECT_EQ(PrefsStore::getInt("currentBottom"), 3);
    EXPECT_EQ(PrefsStore::getInt("cash"), 0);
    // The handler logs the bare day number as a line of its own.
    EXPECT_THAT(game->log().lines(), ::testing::Contains(std::to_string(c.day)));
    EXPECT_EQ(game->log().errorCount(), 0);
}

// Day 1 is left out because it pays cash instead of setting a flag; it has its own test below.
INSTANTIATE_TEST_SUITE_P(Days, DailyRewardGrant,
                         ::testing::Values(GrantCase{2, "gun4", "New Gun Unlocked"},
                                           GrantCase{3, "shirt1", "New Shirt Unlocked"},
                                           GrantCase{4, "cap4", "New Hat Unlocked"},
                                           GrantCase{5, "bottom8", "New Bottom Unlocked"},
                                           GrantCase{6, "shirt9", "New Shirt Unlocked"},
                                           GrantCase{7, "gun7", "New Gun Unlocked"}),
                         [](const auto& info) { return "Day" + std::to_string(info.param.day); });

TEST_F(DailyRewards, AnItemAlreadyOwnedStaysOwnedAndStillShowsItsToast) {
    PrefsStore::setInt("shirt1", 1);
    startPanel(false);
    phone->calendar.notify(3);
    EXPECT_EQ(PrefsStore::getInt("shirt1"), 1);
    EXPECT_THAT(toasts(), ElementsAre("New Shirt Unlocked"));
}

TEST_F(DailyRewards, DayOneAddsTheCalendarsAmountToCash) {
    PrefsStore::setInt("cash", 40);
    startPanel(false);
    phone->calendar.notify(1);
    // 40 plus the calendar's 500 for day 1. The amount is read at each notification, so after
    // setAmount the second grant adds 1250 and gives 1790.
    EXPECT_EQ(PrefsStore::getInt("cash"), 540);
    phone->calendar.setAmount(1, 1250);
    phone->calendar.notify(1);
    EXPECT_EQ(PrefsStore::getInt("cash"), 1790);
    EXPECT_THAT(toasts(), ElementsAre("500 Cash Received", "1250 Cash Received"));
}

// The balance is a 32-bit key: a grant past the top leaves it at the top, not negative.
TEST_F(DailyRewards, CashStopsAtTheTopOfItsRange) {
    // Only 100 below the limit, so the 500 of day 1 would overshoot by 400 and wrap to a negative
    // balance if it were added in 32 bits.
    PrefsStore::setInt("cash", std::numeric_limits<std::int32_t>::max() - 100);
    startPanel(false);
    phone->calendar.notify(1);
    EXPECT_EQ(PrefsStore::getInt("cash"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(game->log().errorCount(), 0);
}

TEST_F(DailyRewards, DaysPastTheWeekGrantNothing) {
    startPanel(true);
    phone->calendar.setAmount(8, 30);
    phone->calendar.setAmount(12, 60);
    // Lets start-up finish before the snapshot, so that anything written then is not mistaken for
    // a grant.
    frames(1);
    const auto before = saved();
    // Day 9 has no amount set here and adds nothing, so the total is 30 + 0 + 60 = 90.
    for (int day : {8, 9, 12}) phone->calendar.notify(day);
    // The running total still counts them: it adds whatever the record holds.
    EXPECT_EQ(PrefsStore::getInt("MY_REWARD_KEY"), 90);
    auto after = saved();
    // The total is the one key allowed to change; with it removed, the rest of the save must match
    // the snapshot entry for entry.
    std::erase_if(after, [](const auto& kv) { return kv.first == "MY_REWARD_KEY"; });
    EXPECT_EQ(after, before);
    EXPECT_THAT(toasts(), IsEmpty());
    EXPECT_EQ(game->log().errorCount(), 0);
}

TEST_F(DailyRewards, GrantsOnlyWhileThePanelIsEnabled) {
    startPanel(false);
    // Only the view listens here, as the running total was not added; with it the count would
    // differ.
    EXPECT_EQ(phone->calendar.listenerCount(), 1u);
    panel->setActive(false);
    EXPECT_EQ(phone->calendar.listenerCount(), 0u);
    phone->calendar.notify(2);
    EXPECT_EQ(PrefsStore::getInt("gun4"), 0);
    panel->setActive(true);
    phone->calendar.notify(2);
    EXPECT_EQ(PrefsStore::getInt("gun4"), 1);
    // Disabling the component alone, with its panel still active, must also end the subscription.
    view->setEnabled(false);
    phone->calendar.notify(7);
    EXPECT_EQ(PrefsStore::getInt("gun7"), 0);
}

TEST_F(DailyRewards, TheRunningTotalAddsEveryDaysAmountAndIsSavedAtOnce) {
    startPanel(true);
    phone->calendar.setAmount(3, 25);
    int expected = 0;
    for (int day = 1; day <= 7; ++day) {
        phone->calendar.notify(day);
        // The expected sum is read from the calendar's own records, and the literal sum after the
        // loop (530) guards against those records being wrong in the same way.
        expected += phone->calendar.getReward(day).amount;
        EXPECT_EQ(PrefsStore::getInt("MY_REWARD_KEY"), expected) << "day " << day;
    }
    EXPECT_EQ(expected, 500 + 1 + 25 + 1 + 1 + 1 + 1);
    EXPECT_THAT(game->log().lines(), ::testing::Contains("Cash 500"));
    EXPECT_THAT(game->log().lines(), ::testing::Contains("Shirt 25"));

    // No frame has ended since: only the explicit save can have put it on disk, and it
    // took the grants written before it with it.
    phone->android.waitIdle();
    game.reset();
    // The old store is given up before the file is opened again, so the values below come from
    // disk and not from memory. Finding gun7 there shows that the day 7 grant was written before
    // the last save.
    store->abandon();
    store = engine::SaveStore::open(file());
    EXPECT_EQ(store->getInt("MY_REWARD_KEY"), expected);
    EXPECT_EQ(store->getInt("gun7"), 1);
    EXPECT_EQ(store->getInt("cash"), 500);
}

TEST_F(DailyRewards, TheCardsShowTheStreakTheOfferAndTheWait) {
    // Eight in the evening leaves exactly four hours to local midnight, which gives the 04:00:00
    // expected after the claim.
    clock.setLocalTime({2030, 1, 1, 20, 0, 0});
    startPanel(false);
    frames(1);
    EXPECT_EQ(view->rewardTexts[0]->text, "500 Cash");
    // Day 2 has an amount of 1, and its card shows the unit alone, while day 1 shows the number as
    // well.
    EXPECT_EQ(view->rewardTexts[1]->text, "Gun");
    EXPECT_TRUE(view->offeredMarks[0]->activeSelf());
    EXPECT_FALSE(view->claimedMarks[0]->activeSelf());
    EXPECT_TRUE(view->claimBtn->interactable);

    view->ClaimPrize();
    EXPECT_EQ(PrefsStore::getInt("cash"), 500);
    EXPECT_TRUE(view->claimedMarks[0]->activeSelf());
    EXPECT_FALSE(view->offeredMarks[0]->activeSelf());
    // Claiming day 1 does not offer day 2 yet; that waits for midnight.
    EXPECT_FALSE(view->offeredMarks[1]->activeSelf());
    EXPECT_FALSE(view->claimBtn->interactable);
    EXPECT_EQ(view->timerTxt->text, "Next reward in 04:00:00");
    // Three frames of a third of a second move the clock on by one second.
    frames(3, 1.0 / 3);
    EXPECT_EQ(view->timerTxt->text, "Next reward in 03:59:59") << "it counts down with the panel open";

    // Pressed again the same day: nothing.
    view->ClaimPrize();
    EXPECT_EQ(PrefsStore::getInt("cash"), 500);

    // Midnight opens day 2 while the panel is open.
    clock.setLocalTime({2030, 1, 2, 0, 0, 0});
    frames(1);
    EXPECT_TRUE(view->offeredMarks[1]->activeSelf());
    EXPECT_TRUE(view->claimedMarks[0]->activeSelf());
    EXPECT_TRUE(view->claimBtn->interactable);
    EXPECT_EQ(view->timerTxt->text, "Your reward is ready");
    view->ClaimPrize();
    EXPECT_EQ(PrefsStore::getInt("gun4"), 1);
    EXPECT_TRUE(view->claimedMarks[1]->activeSelf());
}

TEST_F(DailyRewards, TheViewHandsItsClaimControlToTheCalendarWhileEnabled) {
    startPanel(false);
    EXPECT_EQ(phone->calendar.claimControl().get(), view->claimBtn.get());
    panel->setActive(false);
    // Switching the panel off takes the button back, so the calendar is not left holding a control
    // on a hidden panel.
    EXPECT_EQ(phone->calendar.claimControl().get(), nullptr);
}

}  // namespace
