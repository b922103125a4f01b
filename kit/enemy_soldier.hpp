// An enemy soldier: an Enemy with a rifle. It shoots at the player from within its
// attack range, while it sees the player and faces them, and reloads when its magazine
// runs dry.
//
// [SECTION] Hook points
// The game counts and pays for soldiers (not zombies) through two hooks. Each runs in
// place of the kit's own handling when set; the kit's handling stays public so the hook
// can run it where the game's rules say so:
//
//   entering the death state (once per death)  -> deathHook(soldier);   default kitDeathHandling()
//   a head-hit report (every player bullet on
//   the head, also on a dead body until it is
//   removed; and `kit headshot` in scripts)    -> headHitHook(soldier); default kitHeadHit()
//
// A template that builds soldiers (a spawner's) sets the hooks on each one it builds.
#pragma once

#include <functional>

#include "kit/enemy.hpp"

namespace kit {

class EnemySoldier : public Enemy {
public:
    float damage = 7.0f;
    float fireRate = 2.5f;
    float spread = 0.06f;
    float bulletSpeed = 70.0f;
    float range = 30.0f;
    int magazineSize = 30;
    int magazineBullets = 30;
    float reloadSeconds = 2.5f;

    std::function<void(EnemySoldier&)> deathHook;
    std::function<void(EnemySoldier&)> headHitHook;

    static void reflect(engine::TypeBuilder<EnemySoldier>& t);

protected:
    void onDeathState() override;
    void onHeadHitReport() override;
    void attack(PlayerCharacter& target, float dt) override;

private:
    float cooldown_ = 0;
    float reloadLeft_ = 0;
};

}  // namespace kit
