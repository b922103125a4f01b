// The game's one source of random numbers: a seedable generator whose output is the same on
// every machine, compiler and standard library, so one seed and one script replay a run
// exactly. That rules out the std distributions (their algorithms are left to each library);
// the generator (xoshiro128**, seeded through splitmix64) and the mapping of its bits to ints,
// floats and points are written out here with integer arithmetic and single IEEE operations.
//
// The ranges follow the usual component-engine calls: range(int, int) excludes the top,
// range(float, float) includes both ends.
#pragma once

#include <array>
#include <cstdint>

#include "engine/math.hpp"

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seedValue = 0) { seed(seedValue); }

    void seed(std::uint64_t seedValue);

    // The raw 32-bit output; everything else is built on it.
    std::uint32_t nextU32();

    // Uniform in [minInclusive, maxExclusive) without modulo bias. An empty range
    // (max <= min) returns min without drawing.
    int range(int minInclusive, int maxExclusive);
    // Uniform in [min, max], both ends reachable. With max < min the arguments simply swap
    // roles: the result still lies between them.
    float range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends reachable (24 bits of resolution).
    float value();
    // Uniform in the ball of radius 1.
    Vector3 insideUnitSphere();

private:
    std::array<std::uint32_t, 4> state_{};
};

}  // namespace engine
