/*
 * Builds the objects of the daily-reward panel and hands references to them to the behaviours that
 * run it. The view on the panel receives the day cards' marks and reward texts, the countdown and
 * the claim button; the reward texts and the countdown start out empty. A toggle swaps the week
 * for an explanation in the same place. Clicks are bound by method name to the menu or the view,
 * so renaming a bound method means changing its string here too.
 */
#include "scenes/calendar_panel.hpp"

#include <string>

#include "engine/widgets.hpp"
#include "game/menu/main_menu.hpp"
#include "game/util/daily_rewards_view.hpp"
#include "game/util/integration_daily_rewards.hpp"
#include "game/util/just_rotate.hpp"
#include "game/util/switch_panels.hpp"
#include "scenes/ui_builder.hpp"

namespace scenes {

namespace {

// Seven cards of 20 and six gaps of 1.5 take 149 units, which just fits the 150-wide week; a wider
// card or gap would run past its edge.
constexpr int kCards = 7;
constexpr float kCardWidth = 20;
constexpr float kCardGap = 1.5f;
// The offered day's star turns slowly behind its label.
constexpr float kStarSpeed = 45;

}  // namespace

engine::Object& buildCalendarPanel(engine::Engine& e, engine::Object& canvas, MainMenu& menu) {
    engine::Object& calendar = panel(e, &canvas, "DailyRewardPanel", kFullScreen, "Daily rewards", false);
    menu.DailyRewardPanel = calendar;
    // The grants first, then the running total, whose save then holds them too.
    auto& view = calendar.addComponent<DailyRewardsView>();
    calendar.addComponent<IntegrationDailyRewards>();
    text(e, calendar, "Title", {5, 2, 150, 8}, "Daily Rewards");

    engine::Object& week = placed(e, &calendar, "Week", {5, 13, 150, 40}, "This week");
    for (int i = 0; i < kCards; ++i) {
        const std::string day = "Day " + std::to_string(i + 1);
        const Rect rect{static_cast<float>(i) * (kCardWidth + kCardGap), 0, kCardWidth, 38};
        engine::Object& card =
            withRoles(panel(e, &week, "Day" + std::to_string(i + 1), rect, day), engine::Role::DayCard, i);
        engine::Image& star = icon(e, card, "Offered", {13, 1, 6, 6}, "star", "today", false);
        star.object().addComponent<JustRotate>().speed = kStarSpeed;
        // The three lists of the view grow once per pass, so index i means day i + 1 in
        // offeredMarks, rewardTexts and claimedMarks alike.
        view.offeredMarks.push_back(star.object());
        text(e, card, "DayLabel", {1, 1, 12, 6}, day);
        view.rewardTexts.push_back(text(e, card, "Reward", {1, 10, 18, 12}, ""));
        view.claimedMarks.push_back(
            icon(e, card, "Claimed", {2, 26, 16, 8}, "tick", "claimed", false).object());
    }

    // Shares the week's rectangle and starts hidden, so only one of the two shows at a time.
    engine::Object& help = placed(e, &calendar, "HowItWorks", {5, 13, 150, 40}, "How it works", false);
    text(e, help, "Explanation", {5, 5, 140, 24},
         "Come back every day to claim the next reward of the week. Miss a day and the week starts "
         "again from day 1.");

    // On: the week; off: how it works.
    engine::Object& switcher = placed(e, &calendar, "WeekToggle", {5, 56, 40, 8}, "Show the week");
    // Matches the state the panels were built in, week shown and help hidden, without raising a
    // change event.
    switcher.addComponent<engine::Toggle>().setIsOnWithoutNotify(true);
    auto& switchPanels = switcher.addComponent<SwitchPanels>();
    switchPanels.Menu = week;
    switchPanels.Panel = help;

    view.timerTxt = text(e, calendar, "Countdown", {50, 57, 70, 6}, "");
    engine::Button& claim =
        withRoles(button(e, calendar, "ClaimButton", {62, 66, 36, 10}, "Claim"), engine::Role::MainAction);
    claim.onClick.bind(menu, "ClickBtnSound");
    claim.onClick.bind(view, "ClaimPrize");
    view.claimBtn = claim;

    withRoles(button(e, calendar, "BackButton", kBackButtonRect, "Back"), engine::Role::Back)
        .onClick.bind(menu, "BackFromDailyReward");
    return calendar;
}

void addDailyRewardButton(engine::Engine& e, engine::Object& mainScreen, MainMenu& menu) {
    engine::Button& open = button(e, mainScreen, "DailyRewardButton", {2, 72, 26, 10}, "Daily Reward");
    icon(e, open.object(), "Icon", {1, 1, 8, 8}, "gift", "");
    open.onClick.bind(menu, "OnDailyRewardBtnClick");
}

}  // namespace scenes
