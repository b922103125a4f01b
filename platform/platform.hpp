// The phone the game runs on, as far as the game can see it: the stand-ins for the
// services that are not on this machine. One Platform lives as long as one run of the
// application; front ends make it, hand it to the game's install, and drive it (a
// script's platform events, the terminal's overlays).
#pragma once

namespace platform {

enum class Device { Android, Desktop };

struct Platform {
    Device device = Device::Android;
};

}  // namespace platform
