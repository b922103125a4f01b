/*
 * Enabling subscribes and disabling unsubscribes, so the id in subscription_ links the two, and
 * each claim heard in between is logged, added to the stored total, raised as a fact and saved, in
 * that order.
 */
#include "game/util/integration_daily_rewards.hpp"

#include <string>

#include "engine/prefs_store.hpp"
#include "kit/presentation.hpp"
#include "platform/platform.hpp"
#include "game/progress/keys.hpp"
#include "game/util/clamped_add.hpp"

using engine::PrefsStore;

void IntegrationDailyRewards::onEnable() {
    const engine::Ref<IntegrationDailyRewards> self(this);
    // Keep the returned id: onDisable needs it to end this subscription.
    subscription_ = platform::Platform::current().calendar.subscribe(
        "IntegrationDailyRewards", "OnClaimPrizeDailyRewards",
        [self](int day) { self->OnClaimPrizeDailyRewards(day); });
}

void IntegrationDailyRewards::onDisable() {
    // At the end of a run the platform may already be gone, and its listeners with it.
    if (platform::Platform* phone = platform::Platform::find()) phone->calendar.unsubscribe(subscription_);
    subscription_ = 0;
}

void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
    const platform::DailyReward& reward = platform::Platform::current().calendar.getReward(day);
    engine().log().write(reward.unit + " " + std::to_string(reward.amount));
    // The sum goes through clampedAdd because a plain int addition that overflows is undefined.
    PrefsStore::setInt(progress::kMyRewardKey,
                       util::clampedAdd(PrefsStore::getInt(progress::kMyRewardKey), reward.amount));
    // Carries this claim's amount, not the new total, which is already stored by now.
    kit::raiseFact(engine(), kit::FactKind::RewardCredited, static_cast<float>(reward.amount),
                   progress::kMyRewardKey);
    PrefsStore::save();
}
