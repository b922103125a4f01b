// The wardrobe's share of the rewarded-video routing: when a video reports its reward
// in the main menu, the changer of the open wardrobe panel gets the credit. The panels
// are tried in the routing's order (shirts, bottoms, gloves, caps, glasses, shoes); a
// panel counts as open when its own active flag is set, whatever its parents show.
//
// The ad service calls this after its own check that the main menu is the active scene,
// and goes on with the rest of its routing (the main panel, the shop) only when no
// wardrobe panel took the reward.
#pragma once

namespace wardrobe {

// True when an open wardrobe panel took the reward (its changer's RewardForMobile ran).
// False when no panel is open or no main menu is live.
bool routeWardrobeReward();

}  // namespace wardrobe
