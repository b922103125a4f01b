// The daily-reward calendar: the streak on the local clock, its records, its listeners,
// and the state it keeps in the save.
#include "platform/calendar.hpp"

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"

namespace {

using engine::PrefsStore;
using platform::Calendar;
using platform::DailyReward;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs the calendar against a real save file in a temporary directory and a clock the tests set by
// hand. The helper at() moves the local time and runs a frame, after which a test claims, reads
// the state or looks at the stored values. Calendar, engine and store are connected in the
// constructor, and the engine is released before the store it points to. Streak and tamper cases
// reuse this fixture with a table of moments or stored values.
class CalendarTest : public ::testing::Test {
protected:
    CalendarTest() {
        // mkdtemp() replaces the six X's in place, so it needs a writable string; afterwards the
        // string holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "vornhelm-calendar-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir = pattern;
        store = engine::SaveStore::open(file());
        game = std::make_unique<engine::Engine>(clock);
        // The engine gets a plain pointer and the fixture keeps ownership, so the store has to
        // stay alive as long as the engine.
        game->setStore(store.get());
        calendar.connect(*game);
    }
    ~CalendarTest() override {
        // The engine goes first because it still points to the store. The directory is removed
        // last, once the save file has been let go.
        game.reset();
        store.reset();
        // With an error code remove_all() reports failure without throwing, which matters in a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    [[nodiscard]] std::filesystem::path file() const { return dir / "save.sqlite3"; }

    // The phone's clock shows `when` from the next frame on.
    void at(const std::string& when) {
        // The parse result is used unchecked, so the text must be a valid local date and time.
        clock.setLocalTime(*engine::parseLocalDateTime(when));
        clock.advance(0.1);
        game->frame();
    }

    // The day each claim took, 0 for a refused one.
    int claimed() {
        // Relies on a listener that appends to heard, so a test must subscribe one before it calls
        // this.
        const std::size_t before = heard.size();
        if (!calendar.claim()) return 0;
        // An accepted claim must notify the listener exactly once. Otherwise the result is -1,
        // which matches no row and fails the test.
        return heard.size() == before + 1 ? heard.back() : -1;
    }

    std::filesystem::path dir;
    // Declared before the engine, which is built on this clock.
    engine::VirtualClock clock;
    std::unique_ptr<engine::SaveStore> store;
    std::unique_ptr<engine::Engine> game;
    Calendar calendar;
    std::vector<int> heard;
};

TEST_F(CalendarTest, ShipsASevenDayWeekWithCashOnDayOne) {
    EXPECT_EQ(calendar.days(), 7);
    EXPECT_EQ(calendar.getReward(1), (DailyReward{"Cash", 500}));
    for (int day = 2; day <= 7; ++day) EXPECT_EQ(calendar.getReward(day).amount, 1) << day;
    // Days count from 1, so with seven days both 0 and 8 are out of range.
    EXPECT_THROW((void)calendar.getReward(0), engine::IndexError);
    EXPECT_THROW((void)calendar.getReward(8), engine::IndexError);
}

TEST_F(CalendarTest, ARecordPastTheLastDayMakesTheCalendarThatLong) {
    calendar.setAmount(1, 750);
    // Setting day 9 on a seven-day calendar stretches it to nine days. Day 8, which nobody set,
    // gets an empty reward.
    calendar.setAmount(9, 40);
    EXPECT_EQ(calendar.getReward(1), (DailyReward{"Cash", 750}));
    EXPECT_EQ(calendar.days(), 9);
    EXPECT_EQ(calendar.getReward(8), (DailyReward{}));
    EXPECT_EQ(calendar.getReward(9).amount, 40);
    calendar.extendTo(5);
    EXPECT_EQ(calendar.days(), 9) << "extending never shortens";
    EXPECT_THROW(calendar.setAmount(0, 1), engine::IndexError);
}

// One claim per calendar day: each row is a moment and the day a claim then takes (0: refused).
struct Press {
    const char* when;
    int day;
};

// The presses of one case share a calendar and build on each other; each case starts with a new
// save.
struct StreakCase {
    const char* name;
    std::vector<Press> presses;
};

// Lets the test framework print the case by name in its messages instead of dumping its bytes.
void PrintTo(const StreakCase& c, std::ostream* os) { *os << c.name; }

class CalendarStreak : public CalendarTest, public ::testing::WithParamInterface<StreakCase> {};

TEST_P(CalendarStreak, ClaimsTheDaysItShould) {
    // claimed() learns the day from this listener, so it must be in place before the first press.
    calendar.subscribe("Test", "listener", [this](int day) { heard.push_back(day); });
    for (const Press& p : GetParam().presses) {
        at(p.when);
        EXPECT_EQ(claimed(), p.day) << "at " << p.when;
    }
}

// The date decides, not the hours passed: a claim at 12:00:00 blocks 23:59:59 of the same day, yet
// one second later day 2 opens. Going from the 2nd to the 4th skips a date, so the streak returns
// to 1, and so does the day after day 7.
INSTANTIATE_TEST_SUITE_P(
    Days, CalendarStreak,
    ::testing::Values(
        StreakCase{"OncePerCalendarDay",
                   {{"2030-01-01 12:00:00", 1},
                    {"2030-01-01 12:00:01", 0},
                    {"2030-01-01 23:59:59", 0},
                    {"2030-01-02 00:00:00", 2},
                    {"2030-01-02 23:59:59", 0},
                    {"2030-01-03 23:59:59", 3}}},
        StreakCase{"AMissedDayStartsAgain",
                   {{"2030-01-01 08:00:00", 1}, {"2030-01-02 08:00:00", 2}, {"2030-01-04 08:00:00", 1}}},
        StreakCase{"AFullWeekStartsAgainAtDayOne",
                   {{"2030-01-01 09:00:00", 1},
                    {"2030-01-02 09:00:00", 2},
                    {"2030-01-03 09:00:00", 3},
                    {"2030-01-04 09:00:00", 4},
                    {"2030-01-05 09:00:00", 5},
                    {"2030-01-06 09:00:00", 6},
                    {"2030-01-07 09:00:00", 7},
                    {"2030-01-08 09:00:00", 1}}},
        StreakCase{"AcrossTheEndOfAYear", {{"2030-12-31 23:59:59", 1}, {"2031-01-01 00:00:01", 2}}},
        // Setting the clock back to before the last claim opens nothing, and neither does
        // coming forward again to that same day.
        StreakCase{"AClockSetBackOpensNoExtraClaim",
                   {{"2030-01-05 10:00:00", 1},
                    {"2030-01-04 10:00:00", 0},
                    {"2030-01-01 10:00:00", 0},
                    {"2030-01-05 11:00:00", 0},
                    {"2030-01-06 10:00:00", 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalendarTest, TheStateShowsTheStreakTheOfferAndTheWait) {
    at("2030-01-01 12:00:00");
    // With nothing claimed yet, the offer is day 1 and no day is marked.
    auto s = calendar.state();
    EXPECT_TRUE(s.available);
    EXPECT_EQ(s.nextDay, 1);
    EXPECT_EQ(s.claimedDays, 0);

    ASSERT_TRUE(calendar.claim());
    s = calendar.state();
    EXPECT_FALSE(s.available);
    EXPECT_EQ(s.claimedDays, 1);
    EXPECT_EQ(s.nextDay, 2);
    // From noon to midnight is 12 * 3600 = 43200 seconds; the wait ends at the change of date, not
    // 24 hours after the claim.
    EXPECT_EQ(s.secondsToNext, 12 * 3600);
    EXPECT_EQ(platform::formatCountdown(s.secondsToNext), "12:00:00");
    EXPECT_EQ(PrefsStore::getInt(Calendar::kLastRewardKey), 1);
    EXPECT_EQ(PrefsStore::getString(Calendar::kLastRewardTimeKey), "2030-01-01 12:00:00");

    // Just 18.5 hours after the claim, but on the next date, so day 2 is open and the wait is 0.
    at("2030-01-02 06:30:00");
    s = calendar.state();
    EXPECT_TRUE(s.available);
    EXPECT_EQ(s.claimedDays, 1);
    EXPECT_EQ(s.nextDay, 2);
    EXPECT_EQ(s.secondsToNext, 0);

    // A day missed: the marks of the old streak go.
    at("2030-01-03 06:30:00");
    // The last claim was on the 1st and the 2nd went by without one, so the offer falls back to
    // day 1.
    s = calendar.state();
    EXPECT_EQ(s.claimedDays, 0);
    EXPECT_EQ(s.nextDay, 1);
}

TEST(CalendarCountdown, CountsHoursPastADay) {
    EXPECT_EQ(platform::formatCountdown(0), "00:00:00");
    EXPECT_EQ(platform::formatCountdown(59), "00:00:59");
    // 25 hours plus 61 seconds gives 25:01:01, as the hours do not wrap at 24. A negative wait
    // shows as zero.
    EXPECT_EQ(platform::formatCountdown(25 * 3600 + 61), "25:01:01");
    EXPECT_EQ(platform::formatCountdown(-5), "00:00:00");
}

TEST_F(CalendarTest, TheDebugOffsetMovesItsClockAndIsKept) {
    at("2030-01-01 12:00:00");
    const engine::LocalSeconds before = calendar.now();
    ASSERT_TRUE(calendar.claim());
    // Adds 86400 seconds to the calendar's own offset. The test clock stays where it is, so the
    // new day comes from the offset alone.
    calendar.nextDay();
    EXPECT_EQ(PrefsStore::getInt(Calendar::kDebugTimeKey), 86400);
    EXPECT_EQ(calendar.now(), before + 86400);
    EXPECT_EQ(calendar.state().nextDay, 2);
    EXPECT_TRUE(calendar.state().available);
    ASSERT_TRUE(calendar.claim());
    EXPECT_EQ(PrefsStore::getString(Calendar::kLastRewardTimeKey), "2030-01-02 12:00:00")
        << "claims are recorded on the calendar's own clock";

    // Half the 64-bit range leaves room to add the existing 86400 without overflow, yet it is far
    // beyond what a 32-bit setting holds. The stored offset must stop at the 32-bit maximum.
    calendar.moveClock(std::numeric_limits<std::int64_t>::max() / 2);
    EXPECT_EQ(PrefsStore::getInt(Calendar::kDebugTimeKey), std::numeric_limits<std::int32_t>::max());
}

TEST_F(CalendarTest, ListenersHearTheDayBeforeTheClaimIsRecorded) {
    at("2030-01-01 12:00:00");
    std::vector<std::string> order;
    // Reads the stored day from inside the notification. It still finds 0 while being told day 1,
    // which shows that recording comes after the listeners.
    calendar.subscribe("First", "listener", [&](int day) {
        order.push_back("first " + std::to_string(day) + " sees LastReward " +
                        std::to_string(PrefsStore::getInt(Calendar::kLastRewardKey)));
    });
    const auto second = calendar.subscribe(
        "Second", "listener", [&](int day) { order.push_back("second " + std::to_string(day)); });
    ASSERT_TRUE(calendar.claim());
    EXPECT_THAT(order, ElementsAre("first 1 sees LastReward 0", "second 1"));

    order.clear();
    calendar.unsubscribe(second);
    // notify() tells the listeners about day 4 without claiming it, so the stored day is still 1.
    calendar.notify(4);
    EXPECT_THAT(order, ElementsAre("first 4 sees LastReward 1"));
    EXPECT_EQ(calendar.listenerCount(), 1u);
}

TEST_F(CalendarTest, AFailingListenerIsLoggedAndTheOthersStillHear) {
    at("2030-01-01 12:00:00");
    // The two names given here come back joined in the log line, which is how a failing listener
    // can be traced.
    calendar.subscribe("Broken", "OnClaim", [](int) { throw engine::NullReferenceError("no panel"); });
    calendar.subscribe("Test", "listener", [this](int day) { heard.push_back(day); });
    ASSERT_TRUE(calendar.claim());
    EXPECT_THAT(heard, ElementsAre(1));
    EXPECT_EQ(game->log().errorCount(), 1);
    EXPECT_THAT(game->log().lines().back(), HasSubstr("Broken.OnClaim"));
    // The failure does not undo the claim: the day is recorded even though a listener threw.
    EXPECT_EQ(PrefsStore::getInt(Calendar::kLastRewardKey), 1);
}

TEST_F(CalendarTest, AListenerMayLeaveOrPressAgainWhileItIsTold) {
    at("2030-01-01 12:00:00");
    // Declared ahead of the listener, which captures it by reference. It holds the real handle by
    // the time a claim calls the listener.
    Calendar::Subscription self = 0;
    // Starts as true so that the later false can only come from the nested claim.
    bool pressedAgain = true;
    self = calendar.subscribe("Test", "listener", [&](int day) {
        heard.push_back(day);
        pressedAgain = calendar.claim();
        // Leaves while the notification is still going on, so the calendar must cope with its list
        // changing at that moment.
        calendar.unsubscribe(self);
    });
    ASSERT_TRUE(calendar.claim());
    EXPECT_FALSE(pressedAgain) << "a second claim from inside the notification";
    EXPECT_THAT(heard, ElementsAre(1));
    EXPECT_EQ(calendar.listenerCount(), 0u);
}

// The claim is on disk when claim() returns: a crash before the frame ends cannot offer
// a granted day again.
TEST_F(CalendarTest, AClaimSurvivesACrashRightAfterIt) {
    at("2030-01-01 12:00:00");
    ASSERT_TRUE(calendar.claim());
    // The engine is let go before the store it points to is replaced.
    game.reset();
    // Plays the crash. The file is then opened afresh, so the values below are those that had
    // reached the disk.
    store->abandon();
    store = engine::SaveStore::open(file());
    EXPECT_EQ(store->getInt(Calendar::kLastRewardKey), 1);
    EXPECT_EQ(store->getString(Calendar::kLastRewardTimeKey), "2030-01-01 12:00:00");
}

// The two stored values as a damaged save might hold them, followed by the offer the calendar
// should make from them.
struct TamperCase {
    const char* name;
    int lastReward;
    const char* lastRewardTime;
    bool available;
    int nextDay;
};

void PrintTo(const TamperCase& c, std::ostream* os) { *os << c.name; }

class CalendarTampered : public CalendarTest, public ::testing::WithParamInterface<TamperCase> {};

TEST_P(CalendarTampered, ReadsAsANewOrFinishedStreak) {
    const TamperCase& c = GetParam();
    at("2030-01-01 12:00:00");
    // Written straight to the preferences, past claim(), to put in values that the calendar would
    // not record itself.
    PrefsStore::setInt(Calendar::kLastRewardKey, c.lastReward);
    PrefsStore::setString(Calendar::kLastRewardTimeKey, c.lastRewardTime);
    const auto s = calendar.state();
    EXPECT_EQ(s.available, c.available);
    EXPECT_EQ(s.nextDay, c.nextDay);
    // A stored day of 99 must not mark more days than the calendar has.
    EXPECT_LE(s.claimedDays, calendar.days());
}

// Today is 2030-01-01 in each case. Day 99 dated today counts as claimed, so nothing is open and
// day 1 is next; dated yesterday it is a finished week, and day 1 is open at once. A bad date, or
// a day of 0 or less, reads as a new streak.
INSTANTIATE_TEST_SUITE_P(
    Saves, CalendarTampered,
    ::testing::Values(TamperCase{"NotADate", 3, "yesterday", true, 1},
                      TamperCase{"NoDay", 0, "2030-01-01 08:00:00", true, 1},
                      TamperCase{"NegativeDay", -4, "2029-12-31 08:00:00", true, 1},
                      TamperCase{"DayPastTheWeekToday", 99, "2030-01-01 08:00:00", false, 1},
                      TamperCase{"DayPastTheWeekYesterday", 99, "2029-12-31 08:00:00", true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
