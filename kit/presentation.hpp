// What a display needs to know of a mission and of the game besides the scene's widgets:
// the facts of what just happened, the player's activity in a word, and how long a short
// cue stays. The places that know a fact raise it as it happens: the kit's objects (a hit
// taken, a headshot, low ammo and low health by the kit's own rules, a refused control and
// its word, getting into or out of a vehicle, and what may be heard: shots, enemies hurt,
// a blast, a reload) and the game (a purchase paid, a reward credited, a health kit used).
// A display reads them and decides how to show or sound them, knowing no game class and
// guessing nothing from balances, hit points, list lengths or captions.
//
// Facts are kept by the running scene's event hub (event_hub.hpp), each scene its own: a
// scene the kit plays no part in has no hub and keeps none. One reader takes them after
// every frame (FactFeed, the play loop's) and hands that frame's facts to every part of
// its display; a run nobody watches (a script) keeps only the last kKept. A fact raised
// between two frames (a click the display handled) is taken with the next frame's.
//
// Lasting states (low health now, the cue of the last hit) are read from the player
// character itself (player_character.hpp, "Cues for a HUD"), with cueShown() below.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/ref.hpp"

namespace engine {
class Engine;
}

namespace kit {

class EventHub;
class PlayerCharacter;

// [SECTION] Facts

enum class FactKind : std::uint8_t {
    PurchaseMade,    // the game took a price: amount the price, word the balance ("gems")
    RewardCredited,  // the game credited a balance: amount what was added, word the balance
    HitTaken,        // the player character was hurt: amount the hit points it took
    Headshot,        // a head hit on an enemy was reported
    LowAmmo,         // the drawn weapon went onto its last magazine (PlayerCharacter::lowAmmo)
    LowHealth,       // the player's hit points fell to the low share (PlayerCharacter::lowHealth)
    Refusal,         // a control did nothing for a reason the player can act on: word says it
    VehicleEntered,  // the player got into a vehicle
    VehicleLeft,     // the player got out of the one driven
    // What a display may sound.
    PlayerShot,     // the player fired a round: item the gun's place in its weapons
    EnemyShot,      // an enemy fired a round
    EnemyHit,       // an enemy was hurt: amount the hit points it took
    Explosion,      // a grenade went off
    ReloadStarted,  // the player began to reload
    HealthKitUsed,  // the game used up a health kit on the player: amount the hit points it gives
};

struct Fact {
    FactKind kind = FactKind::Refusal;
    float amount = 0;
    // Text with a static lifetime: a balance's key or one of the refusal words below.
    std::string_view word;
    int item = -1;  // PlayerShot: the gun's place
    double at = 0;  // the engine's scaled time when it was raised
};

// Why a control did nothing, as a display may show it.
inline constexpr std::string_view kTooClose = "Too close";         // a grenade would land in its own blast
inline constexpr std::string_view kNoVehicle = "No vehicle near";  // nothing to get into within reach
inline constexpr std::string_view kNoHealthKit = "No health kit";  // none left to use
inline constexpr std::string_view kGunLocked = "Gun locked";       // a gun the player does not own
inline constexpr std::string_view kNoSuchGun = "No such gun";      // a weapon key past the player's guns

// The facts of one scene not taken yet, oldest first, in a ring: raising one costs the
// same however long nobody takes them.
class PresentationFacts {
public:
    static constexpr std::size_t kKept = 256;

    void raise(const Fact& fact);
    // Moves the facts not taken yet into `into` (emptied first, its storage reused, so a
    // steady stream of frames allocates nothing).
    void takeInto(std::vector<Fact>& into);
    [[nodiscard]] std::size_t size() const { return count_; }

private:
    std::array<Fact, kKept> ring_{};
    std::size_t first_ = 0;  // the oldest
    std::size_t count_ = 0;
};

// Raises a fact on the running scene's hub, stamped with the scaled time. In a scene
// without a hub nothing is kept and no hub is made (the scene's objects stay as built).
void raiseFact(engine::Engine& engine, FactKind kind, float amount = 0, std::string_view word = {});

// The play loop's reader: the facts raised since its last call, found again on the hub of
// each new scene (looked for at most once a frame while a scene has none).
class FactFeed {
public:
    // The facts taken, valid until the next call.
    const std::vector<Fact>& take(engine::Engine& engine);

private:
    engine::Ref<EventHub> hub_;
    std::int64_t searched_ = -1;
    std::vector<Fact> taken_;
};

// [SECTION] Cues and words

// How long a short cue (a hit, a headshot, a refusal) stays, in scaled seconds.
inline constexpr double kCueSeconds = 1.2;

// The `item` of the mission's engine::Role::Supply controls: which supply each uses up.
inline constexpr int kSupplyHealthKits = 0;
inline constexpr int kSupplyGrenades = 1;

// Whether a cue raised at `at` (negative: never) is still on at `now`.
[[nodiscard]] constexpr bool cueShown(double at, double now, double seconds = kCueSeconds) {
    return at >= 0 && now >= at && now - at < seconds;
}

// What the player character is busy with, the first that holds in this order.
enum class Activity : std::uint8_t { None, Down, Driving, Reloading, Swapping, Throwing, Unarmed };

[[nodiscard]] Activity activityOf(const PlayerCharacter& player);
// "Down", "Driving", "Reloading", "Swapping", "Throwing", "Unarmed"; "" for None.
[[nodiscard]] std::string_view activityWord(Activity activity);

}  // namespace kit
