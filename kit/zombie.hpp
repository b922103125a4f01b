// A zombie: an Enemy that walks up to the player and strikes at arm's length. Its deaths
// are the kit's business only: a zombie has no game hooks, so the game does not count or
// pay for it.
#pragma once

#include "kit/enemy.hpp"

namespace kit {

class Zombie : public Enemy {
public:
    Zombie();

    float meleeDamage = 20.0f;
    float meleeInterval = 1.0f;
    float reach = 0.5f;  // beyond the two bodies' radii

    static void reflect(engine::TypeBuilder<Zombie>& t);

protected:
    void attack(PlayerCharacter& target, float dt) override;

private:
    float cooldown_ = 0;
};

}  // namespace kit
