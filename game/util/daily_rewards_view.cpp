/*
 * Shows the platform calendar's daily rewards and credits the claimed ones to the save store.
 * While enabled, the panel is subscribed to the calendar; pressing claim only asks the calendar,
 * and the grant is made in the listener, which receives a day number counted from 1. Cards, marks,
 * button and countdown are redrawn from the calendar's state every frame, so the panel keeps no
 * claim progress of its own.
 */
#include "game/util/daily_rewards_view.hpp"

#include <array>
#include <string>

#include "engine/prefs_store.hpp"
#include "kit/presentation.hpp"
#include "platform/platform.hpp"
#include "game/ads/show_toast.hpp"
#include "game/progress/keys.hpp"
#include "game/util/clamped_add.hpp"

using engine::PrefsStore;

namespace {

// Days 2 to 7: the item each one unlocks, whatever the calendar's own record says.
struct ItemGrant {
    const progress::ItemFamily* family;
    int index;
    const char* toast;
};

// Turns a day into an index of the table below: day 5 gives 5 - 2 = 3, the bottom with index 8.
// Reordering the rows therefore changes which day unlocks what.
constexpr int kFirstItemDay = 2;
constexpr std::array<ItemGrant, 6> kItemGrants{{
    {&progress::kGuns, 4, "New Gun Unlocked"},  // AK 47
    {&progress::kShirts, 1, "New Shirt Unlocked"},
    {&progress::kCaps, 4, "New Hat Unlocked"},
    {&progress::kBottoms, 8, "New Bottom Unlocked"},
    {&progress::kShirts, 9, "New Shirt Unlocked"},
    {&progress::kGuns, 7, "New Gun Unlocked"},  // Rifle
}};

platform::Calendar& calendar() { return platform::Platform::current().calendar; }

// An amount of 1 shows the unit alone; 1000 of a unit "Cash" reads "1000 Cash".
std::string cardText(const platform::DailyReward& reward) {
    if (reward.amount == 1) return reward.unit;
    return std::to_string(reward.amount) + " " + reward.unit;
}

}  // namespace

void DailyRewardsView::reflect(engine::TypeBuilder<DailyRewardsView>& t) {
    VH_FIELD(t, rewardTexts);
    VH_FIELD(t, claimedMarks);
    VH_FIELD(t, offeredMarks);
    VH_FIELD(t, claimBtn);
    VH_FIELD(t, timerTxt);
    VH_INSTANCE(t, instance);
    VH_OP(t, ClaimPrize);
    VH_OP(t, OnClaimPrize);
    VH_OP(t, Refresh);
}

void DailyRewardsView::onCreate() { instance = this; }

void DailyRewardsView::onEnable() {
    platform::Calendar& c = calendar();
    const engine::Ref<DailyRewardsView> self(this);
    subscription_ =
        c.subscribe("DailyRewardsView", "OnClaimPrize", [self](int day) { self->OnClaimPrize(day); });
    c.setClaimControl(claimBtn);
    Refresh();
}

// The countdown moves every second, and a claim opens at midnight with the panel open.
void DailyRewardsView::onUpdate() { Refresh(); }

void DailyRewardsView::onDisable() {
    // At the end of a run the platform may already be gone, and its listeners with it.
    if (platform::Platform* phone = platform::Platform::find()) {
        phone->calendar.unsubscribe(subscription_);
        phone->calendar.releaseClaimControl(claimBtn.get());
    }
    subscription_ = 0;
}

// Grants nothing itself; the refresh shows the calendar's new state without waiting for the next
// frame.
void DailyRewardsView::ClaimPrize() {
    calendar().claim();
    Refresh();
}

// Day 1 pays the amount in the calendar's record, while the item days ignore that record and set
// an ownership flag, so repeating one leaves the store unchanged.
void DailyRewardsView::OnClaimPrize(int day) {
    engine().log().write(std::to_string(day));
    const platform::DailyReward& reward = calendar().getReward(day);
    if (day == 1) {
        // Near the top the balance stops: 2147483000 + 1000 is stored as 2147483647.
        PrefsStore::setInt(progress::kCash,
                           util::clampedAdd(PrefsStore::getInt(progress::kCash), reward.amount));
        kit::raiseFact(engine(), kit::FactKind::RewardCredited, static_cast<float>(reward.amount),
                       progress::kCash);
        ShowToast::showToastMessage(std::to_string(reward.amount) + " Cash Received");
        return;
    }
    const int item = day - kFirstItemDay;
    // Day 0 gives -2 and day 8 gives 6, one past the last row; both grant nothing.
    if (item < 0 || item >= static_cast<int>(kItemGrants.size())) return;
    const ItemGrant& grant = kItemGrants[static_cast<std::size_t>(item)];
    // 1 is the value the gun store tests for ownership; the currently chosen gun is not changed.
    PrefsStore::setInt(progress::ownedKey(*grant.family, grant.index), 1);
    ShowToast::showToastMessage(grant.toast);
}

void DailyRewardsView::Refresh() {
    const platform::Calendar& c = calendar();
    const platform::CalendarState state = c.state();
    for (int i = 0; i < rewardTexts.size(); ++i) {
        // Cards count from 0 and days from 1. Texts beyond the calendar's length are left as they
        // are.
        if (i < c.days()) rewardTexts[i]->text = cardText(c.getReward(i + 1));
    }
    for (int i = 0; i < claimedMarks.size(); ++i) claimedMarks[i]->setActive(i < state.claimedDays);
    for (int i = 0; i < offeredMarks.size(); ++i) {
        // With day 4 next, card 3 is marked, and only while a claim is open.
        offeredMarks[i]->setActive(state.available && i == state.nextDay - 1);
    }
    claimBtn->interactable = state.available;
    // Assigned in place: the text keeps its buffer, so an idle frame on this panel allocates nothing.
    if (state.available) {
        timerTxt->text = "Your reward is ready";
    } else {
        timerTxt->text.assign("Next reward in ").append(platform::formatCountdown(state.secondsToNext));
    }
}
