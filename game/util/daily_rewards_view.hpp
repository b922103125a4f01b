// The daily-reward calendar's panel in the main menu: one card per day with what it
// gives, a mark on the days of the streak already claimed, a mark on the day on offer,
// the time until the next claim, and the claim control (ClaimPrize, which asks the
// platform's calendar to claim).
//
// While the panel is enabled, OnClaimPrize hears every claim the calendar makes and
// grants the day: day 1 adds the calendar's amount for day 1 to "cash", days 2 to 7 set
// the owned flag of a fixed gun or wardrobe item, each with its toast; any other day
// grants nothing. Only owned flags are written: the worn items and "currentGun" stay.
#pragma once

#include <cstdint>

#include "engine/engine.hpp"
#include "engine/errors.hpp"
#include "engine/widgets.hpp"

class DailyRewardsView : public engine::Behaviour {
public:
    // Scene data, one entry per card, day 1 first.
    engine::Array<engine::Ref<engine::Text>> rewardTexts;
    engine::Array<engine::Ref<engine::Object>> claimedMarks;
    engine::Array<engine::Ref<engine::Object>> offeredMarks;
    engine::Ref<engine::Button> claimBtn;
    engine::Ref<engine::Text> timerTxt;
    static inline engine::Ref<DailyRewardsView> instance;

    // The claim control: claims the day on offer, if a claim is open.
    void ClaimPrize();
    // The claim handler: grants `day` (1-based) and shows its toast.
    void OnClaimPrize(int day);
    // Redraws the cards, the countdown and the control from the calendar.
    void Refresh();

    static void reflect(engine::TypeBuilder<DailyRewardsView>& t);

protected:
    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;

private:
    std::uint64_t subscription_ = 0;
};
