// A second listener of the daily-reward calendar, beside the panel's grants: while its
// object is enabled, every claim adds the day's amount (as the calendar's record holds
// it) to the running total "MY_REWARD_KEY" and writes the save out at once.
#pragma once

#include <cstdint>

#include "engine/engine.hpp"

class IntegrationDailyRewards : public engine::Behaviour {
public:
    void OnClaimPrizeDailyRewards(int day);

    static void reflect(engine::TypeBuilder<IntegrationDailyRewards>& t) {
        VH_OP(t, OnClaimPrizeDailyRewards);
    }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::uint64_t subscription_ = 0;
};
