// The simulation's own random numbers: splitmix64, the same on every machine and library
// (the standard distributions are not), so a seed gives the same players everywhere.
#pragma once

#include <cstdint>

namespace sim {

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    bool chance(double share) { return uniform() < share; }

private:
    std::uint64_t state_;
};

// The seed of one player of a run: the same whichever worker or shard plays it.
inline std::uint64_t playerSeed(std::uint64_t runSeed, std::int64_t index) {
    Random r(runSeed ^ (static_cast<std::uint64_t>(index) * 0xD1B54A32D192ED03ULL));
    r.next();
    return r.next();
}

}  // namespace sim
