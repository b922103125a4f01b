#include "engine/random.hpp"

#include <algorithm>

namespace engine {

namespace {

std::uint64_t splitMix64(std::uint64_t& counter) {
    std::uint64_t z = (counter += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::seed(std::uint64_t seedValue) {
    // splitmix64 spreads any seed, 0 included, over the whole state; two consecutive outputs
    // are never both zero, so the all-zero state xoshiro cannot leave is never reached.
    std::uint64_t counter = seedValue;
    const std::uint64_t a = splitMix64(counter);
    const std::uint64_t b = splitMix64(counter);
    state_ = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
              static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
}

std::uint32_t Random::nextU32() {
    const std::uint32_t result = rotl(state_[1] * 5u, 7) * 9u;
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 11);
    return result;
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Lemire's multiply-and-reject: the high word of x * span is uniform once the few low
    // words that would overrepresent some results are redrawn.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    std::uint64_t product = static_cast<std::uint64_t>(nextU32()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(nextU32()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(product >> 32));
}

float Random::range(float minInclusive, float maxInclusive) {
    const float result = minInclusive + (maxInclusive - minInclusive) * value();
    // a + (b - a) * 1 can round a hair past b; keep the promise that both ends bound it.
    return std::clamp(result, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float Random::value() {
    // 24 bits fit a float exactly, and a true division by 2^24 - 1 maps the top draw to
    // exactly 1 (multiplying by a rounded reciprocal would not).
    return static_cast<float>(nextU32() >> 8) / 16777215.0f;
}

Vector3 Random::insideUnitSphere() {
    // Rejection from the cube keeps to exact arithmetic (no sin/cos/cbrt, whose last bit
    // differs between maths libraries). Each try is accepted with chance pi/6, so 64 failures
    // in a row (about 1 in 10^20) never happens in practice; the bound only keeps the loop finite.
    constexpr int kMaxTries = 64;
    for (int i = 0; i < kMaxTries; ++i) {
        const Vector3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) {
            return p;
        }
    }
    return kVectorZero;
}

}  // namespace engine
