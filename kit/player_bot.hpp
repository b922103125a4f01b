// A bot that plays the player character: it hunts the nearest live enemy along paths
// around the walls, stops to shoot when it sees one within its weapon's reach, reloads,
// and swaps to another weapon when the drawn one is empty (through the swap request, so
// the game's hook decides what it may draw). Its aim is the kit's aim assist, as a player's
// aim key would be: pointed the way of the hunted enemy, it takes the nearest enemy in
// sight that way and follows it step by step while shooting. It knows where every enemy is (it plays to
// finish a level, not to be fair) and uses nothing the game sells: no health kits, no
// grenades.
//
// Add it to the player's object (or set `player`) and enable it; disabling it lets go of
// the controls. It acts whether or not the kit is autonomous: it was asked to play.
#pragma once

#include <array>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/reflection.hpp"
#include "kit/aim_assist.hpp"
#include "kit/geometry.hpp"

namespace kit {

class Enemy;
class PlayerCharacter;

class PlayerBot : public engine::Behaviour {
public:
    engine::Ref<PlayerCharacter> player;
    // The enemy being hunted.
    engine::Ref<engine::Object> target;
    // Shoots from within this share of the drawn weapon's range.
    float engageShare = 0.8f;
    // Runs (and so does not shoot) toward an enemy out of sight farther than this.
    float runBeyond = 18.0f;

    [[nodiscard]] const std::vector<Vector3>& path() const { return path_; }

    static void reflect(engine::TypeBuilder<PlayerBot>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void onFixedUpdate() override;

private:
    void think(PlayerCharacter& p);
    [[nodiscard]] Enemy* pickTarget(PlayerCharacter& p);
    void manageWeapon(PlayerCharacter& p);
    void letGo();

    AimAssist aim_;
    std::vector<Vector3> path_;
    std::size_t pathIndex_ = 0;
    Vector3 planned_ = engine::kVectorZero;
    float replanAt_ = 0;
    bool engaging_ = false;
    float clock_ = 0;
    float thinkLeft_ = 0;
    Vector3 progressFrom_ = engine::kVectorZero;
    float progressAt_ = 0;
    int stuckCount_ = 0;
    Vector3 nudge_ = engine::kVectorZero;
    float nudgeUntil_ = 0;
    std::array<float, 8> refusedUntil_{};
    float unseenFor_ = 0;
    engine::Ref<engine::Object> shunned_;
    float shunnedUntil_ = 0;
};

}  // namespace kit
