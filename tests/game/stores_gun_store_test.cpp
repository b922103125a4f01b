// The gun store's stat triples, stepped into from both sides for every gun: the table a
// player sees on the bars, checked against the numbers the game's rules give (next and
// previous disagree for guns 3 to 6).
#include <array>

#include "tests/game/stores_fixture.hpp"

namespace storestest {
namespace {

struct Stats {
    float power, capacity, damage;
};

// By gun index: the bars' targets when reached by next, and when reached by previous.
constexpr std::array<Stats, 8> kNext{{{0.5f, 0.4f, 0.3f},
                                      {0.4f, 0.5f, 0.4f},
                                      {0.6f, 0.7f, 0.5f},
                                      {0.55f, 0.6f, 0.75f},
                                      {0.8f, 0.9f, 1.0f},
                                      {0.8f, 0.9f, 1.0f},
                                      {0.8f, 0.9f, 1.0f},
                                      {0.8f, 0.9f, 1.0f}}};
constexpr std::array<Stats, 8> kPrev{{{0.5f, 0.4f, 0.3f},
                                      {0.4f, 0.5f, 0.4f},
                                      {0.6f, 0.7f, 0.5f},
                                      {0.6f, 0.7f, 0.5f},
                                      {0.6f, 0.7f, 0.5f},
                                      {0.6f, 0.7f, 0.5f},
                                      {0.55f, 0.6f, 0.75f},
                                      {0.8f, 0.9f, 1.0f}}};

void expectTargets(const Store_Script& store, const Stats& stats) {
    EXPECT_FLOAT_EQ(store.power, stats.power);
    EXPECT_FLOAT_EQ(store.capacity, stats.capacity);
    EXPECT_FLOAT_EQ(store.damage, stats.damage);
}

using GunStoreTest = StoresTest;

TEST_F(GunStoreTest, EveryGunHasItsTriplesFromBothSides) {
    menu().SelectMode2();
    Store_Script& store = gunStore();
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE("gun " + std::to_string(k));
        store.num = (k + 7) % 8;
        store.onNext();
        EXPECT_EQ(store.num, k);
        EXPECT_TRUE(store.Guns[k]->activeSelf());
        expectTargets(store, kNext[static_cast<std::size_t>(k)]);

        store.num = (k + 1) % 8;
        store.onPrev();
        EXPECT_EQ(store.num, k);
        EXPECT_TRUE(store.Guns[k]->activeSelf());
        expectTargets(store, kPrev[static_cast<std::size_t>(k)]);
    }
    EXPECT_EQ(game->log().errorCount(), 0);
}

}  // namespace
}  // namespace storestest
