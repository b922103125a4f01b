// The bot plays a small level to the end, and a seed replays a fight exactly.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "kit/aim_assist.hpp"
#include "kit/enemy_soldier.hpp"
#include "kit/player_bot.hpp"
#include "kit/training_ground.hpp"

#include "kit_fixture.hpp"

namespace kittest {
namespace {

struct Outcome {
    double seconds = 0;
    int soldiersLeft = 0;
    int zombiesLeft = 0;
    bool playerAlive = false;
    std::string summary;
};

// Removed bodies read as empty references.
int alive(const auto& enemies) {
    int n = 0;
    for (const auto& e : enemies) n += e && !e->dead ? 1 : 0;
    return n;
}

std::string hex(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%a", static_cast<double>(v));
    return buffer;
}

// Plays the training ground with the bot in a fresh engine until every enemy is dead,
// the player is, or `limit` seconds have passed. The summary holds the exact bits of every
// fighter's place and HP, so two runs compare byte for byte.
Outcome play(std::uint64_t seed, const kit::TrainingGroundOptions& options, double limit) {
    engine::VirtualClock clock;
    auto engine = std::make_unique<engine::Engine>(clock);
    engine->random().seed(seed);
    kit::TrainingGround ground;
    engine->addScene("Yard", 0, [&](engine::Engine& e) { ground = kit::buildTrainingGround(e, options); });
    engine->startScene("Yard");
    ground.player->object().addComponent<kit::PlayerBot>();
    Outcome o;
    auto finished = [&] {
        return !ground.player->alive || alive(ground.soldiers) + alive(ground.zombies) == 0;
    };
    while (!finished() && o.seconds < limit) {
        clock.advance(1.0 / 30);
        engine->frame();
        o.seconds += 1.0 / 30;
    }
    o.soldiersLeft = alive(ground.soldiers);
    o.zombiesLeft = alive(ground.zombies);
    o.playerAlive = ground.player->alive;
    const kit::PlayerCharacter* p = ground.player.get();
    o.summary = "t " + std::to_string(engine->time().frameCount) + " player " + hex(p->hp) + " " +
                hex(p->position().x) + " " + hex(p->position().z);
    for (const auto& w : p->weapons) o.summary += " " + std::to_string(w->totalBullets());
    for (const auto& s : ground.soldiers) {
        o.summary +=
            s ? " | " + hex(s->hp) + " " + hex(s->position().x) + " " + hex(s->position().z) + " " + s->state
              : std::string(" | removed");
    }
    engine->shutdown();
    return o;
}

class BotTest : public KitTest {};

TEST_F(BotTest, TheBotClearsTheSmallLevelForEverySeed) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        const Outcome o = play(seed, {}, 180);
        EXPECT_EQ(o.soldiersLeft, 0) << "seed " << seed << ": " << o.summary;
        EXPECT_TRUE(o.playerAlive) << "seed " << seed << ": " << o.summary;
        EXPECT_LT(o.seconds, 120) << "seed " << seed;
    }
}

TEST_F(BotTest, TheBotClearsABusierLevelWithZombies) {
    kit::TrainingGroundOptions options;
    options.size = 60;
    options.soldiers = 8;
    options.zombies = 3;
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        const Outcome o = play(seed, options, 400);
        EXPECT_EQ(o.soldiersLeft + o.zombiesLeft, 0) << "seed " << seed << ": " << o.summary;
        EXPECT_TRUE(o.playerAlive) << "seed " << seed << ": " << o.summary;
    }
}

TEST_F(BotTest, ASeedReplaysTheSameFightByteForByte) {
    kit::TrainingGroundOptions options;
    options.soldiers = 4;
    const Outcome a = play(11, options, 30);
    const Outcome b = play(11, options, 30);
    const Outcome c = play(12, options, 30);
    EXPECT_EQ(a.summary, b.summary);
    EXPECT_NE(a.summary, c.summary) << "the seed matters";
}

TEST_F(BotTest, TheBotLetsGoWhenSwitchedOffAndSwapsAwayFromAnEmptyWeapon) {
    kit::TrainingGround ground;
    start([&](engine::Engine& e) { ground = kit::buildTrainingGround(e); });
    auto& bot = ground.player->object().addComponent<kit::PlayerBot>();
    ground.player->weapons[0]->magazineBullets = 0;
    ground.player->weapons[0]->reserveBullets = 0;
    std::vector<int> asked;
    ground.player->weaponSwapHook = [&](kit::PlayerCharacter& p, int i) {
        asked.push_back(i);
        if (i == 2) p.swapTo(i);  // only the M4 is allowed
    };
    seconds(1);
    EXPECT_EQ(ground.player->currentWeapon, 2);
    EXPECT_THAT(asked, ::testing::ElementsAre(1, 2));
    seconds(2);
    EXPECT_GT(kit::flatDistance(ground.player->position(), Vector3{-17, 0, -17}), 1.0f) << "it set off";
    bot.setEnabled(false);
    const Vector3 stopped = ground.player->position();
    seconds(1);
    EXPECT_EQ(ground.player->position(), stopped);
}

TEST_F(BotTest, BetweenItsThoughtsTheBotsAimStaysOnAMovingTarget) {
    kit::Arena::setAutonomous(false);  // the soldier only goes where the test puts it
    kit::PlayerCharacter* me = nullptr;
    kit::EnemySoldier* runner = nullptr;
    start([&](engine::Engine& e) {
        me = &player(e, {0, 0, 0});
        runner = &soldier(e, {-6, 0, 12});
    });
    runner->hp = runner->maxHp = 1e9f;
    me->object().addComponent<kit::PlayerBot>();
    const double step = engine.time().fixedDeltaTime;
    frames(10, step);
    ASSERT_TRUE(me->aimDirection().z > 0.5f) << "engaged";
    // Across the player's front at 7.5 m/s, one physics step per frame: a bot that aimed
    // only when it thinks (every fifth step) would trail by up to 0.6 m, 3 degrees.
    float worst = 1;
    for (int i = 0; i < 80; ++i) {
        runner->placeAt(runner->position() + Vector3{0.15f, 0, 0});
        frames(1, step);
        const Vector3 want = kit::flatNormalized(runner->position() - me->position());
        const Vector3 aim = kit::flatNormalized(me->aimDirection());
        worst = std::min(worst, want.x * aim.x + want.z * aim.z);
    }
    EXPECT_GT(worst, kit::cosDegrees(1.0f))
        << "the aim fell " << std::acos(worst) * 57.3f << " degrees behind";
}

}  // namespace
}  // namespace kittest
