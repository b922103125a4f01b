/*
 * Prints to stderr the average wall-clock time, in milliseconds, of ten toMission calls for
 * missions 0 to 9, without checking it against a limit.
 */
#include <chrono>
#include <cstdio>
#include "tests/game/mission_fixture.hpp"
namespace missiontest { namespace {
class TmpTiming : public MissionTest {};
TEST_F(TmpTiming, Build) {
    returningPlayer();
    toMenu();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) toMission(i);
    auto t1 = std::chrono::steady_clock::now();
    std::fprintf(stderr, "per load %.1f ms\n", std::chrono::duration<double, std::milli>(t1 - t0).count() / 10);
}
}}
