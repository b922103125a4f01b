// One gun of the player character: a child object of the player, active only while it is
// the drawn weapon. Its tag (the object's tag) names the gun and selects its icon; the
// numbers come from the gun table (gun_table.hpp) when prefabs build it.
#pragma once

#include <string>

#include "engine/behaviour.hpp"
#include "engine/reflection.hpp"
#include "kit/gun_table.hpp"

namespace kit {

class Weapon : public engine::Behaviour {
public:
    std::string icon;
    int magazineSize = 30;
    int magazineBullets = 30;
    int reserveBullets = 90;
    float fireRate = 8;
    float damage = 30;
    float spread = 0.04f;
    float scopedSpread = 0.02f;
    float range = 50;
    float bulletSpeed = 90;
    float reloadSeconds = 2;
    bool firstPersonScope = false;

    // Sets the numbers (and the object's name and tag) from a row of the gun table, with
    // a full magazine.
    void configure(const GunSpec& gun);

    [[nodiscard]] const std::string& tag() const;
    [[nodiscard]] int totalBullets() const { return magazineBullets + reserveBullets; }
    [[nodiscard]] bool canReload() const { return magazineBullets < magazineSize && reserveBullets > 0; }
    // Moves bullets from the reserve into the magazine.
    void refill();

    static void reflect(engine::TypeBuilder<Weapon>& t);
};

}  // namespace kit
