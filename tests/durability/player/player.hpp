// The durability harness's player: a scripted session of the real game that plays until it
// is killed. It starts the game, claims the daily reward, watches the shop's gem videos and
// spends the gems in the gun store, the vehicle store, the wardrobe and the shop, fiddles
// with the settings and now and then quits and starts again, all through the game's own
// buttons (by the references scenario scripts use) and the ad network stand-in, which it
// answers itself as a script's `ad primary` lines do.
//
// After every frame it acknowledges the frame on a pipe with the keys the frame changed (see
// tests/durability/common/protocol.hpp), and before the next it writes the next frame's
// number into the save, so the number travels in the same transaction as the frame's writes.
// It checks its own books after every frame (tests/durability/common/ledger.hpp): a game
// that paid a video twice or sold an item at the wrong price stops the player with a
// message, before any kill could be blamed.
//
// Time is a virtual clock advanced 1/30 s per frame, a quarter of a second while the splash
// screen loads (a phone busy loading): the game's waits (the splash screen's five seconds,
// the studio's exit) cost frames, not wall-clock seconds, so the player spends its life in
// frames that flush, restarts are quick, and one seed gives the same choices on every machine.
// Each start of the game is two days after the one before (a day missed), so every start may
// claim day 1 of the daily reward again.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/clock.hpp"
#include "platform/primary_network.hpp"
#include "frontend/session.hpp"

#include "tests/durability/common/protocol.hpp"

namespace durability {

// The player gave up: the game did not do what the session expects of it.
class PlayerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Faults the player can commit on purpose, to show the harness catches them.
enum class Fault {
    None,
    // A purchase spread over two frames, the player killed between them.
    SplitPurchase,
    // A frame acknowledged before it was played, the player killed before playing it.
    EarlyAck,
};

struct PlayerOptions {
    std::uint64_t seed = 1;
    Fault fault = Fault::None;
};

class Player {
public:
    static constexpr double kFrameSeconds = 1.0 / 30;
    static constexpr double kSplashFrameSeconds = 0.25;

    Player(frontend::Session& session, engine::VirtualClock& clock, FlushWatch& watch, int ackFd,
           PlayerOptions options);

    // Plays until killed; returns only by throwing.
    [[noreturn]] void play();

private:
    // [SECTION] Frames and acknowledgements
    void frame();
    void frames(int n);
    void acknowledge();
    void beginStep();
    void send(const std::string& bytes) const;

    // [SECTION] Input
    [[nodiscard]] engine::Object& object(const std::string& ref) const;
    void click(const std::string& ref);
    [[nodiscard]] bool shown(const std::string& ref) const;
    [[nodiscard]] bool boolField(const std::string& ref) const;
    void adEvent(platform::AdEvent event);
    [[nodiscard]] int storedInt(const std::string& key) const;
    void framesUntilShown(const std::string& ref, double seconds);

    // [SECTION] The session
    void startGame();
    void claimDailyReward();
    void earnGems(int videos);
    bool buySomething();
    void buyWardrobeItem(std::size_t kind, int index, int price);
    void buyGun(int gun, int price);
    void buyVehicle();
    void buyPack(int which);
    void changeQuality();
    void restartInOrder();
    [[noreturn]] void commitFault();

    int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }

    frontend::Session& session_;
    engine::VirtualClock& clock_;
    FlushWatch& watch_;
    int ackFd_;
    PlayerOptions options_;
    std::mt19937_64 rng_;
    std::int32_t frame_ = 0;  // the frame being played, as the save will hold it
    std::int64_t stepStartNs_ = 0;
    // The save as the last acknowledgement left it, sorted by key.
    std::vector<std::pair<std::string, engine::SaveValue>> sent_;
    // The rowid of the frame number's row in the save, once a step has shown it.
    std::optional<std::int64_t> frameRow_;
    std::string gameError_;
    std::string today_;
};

}  // namespace durability
