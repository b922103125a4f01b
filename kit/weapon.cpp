/*
 * Fills a weapon from its gun table entry and moves bullets from the reserve into the magazine.
 */
#include "kit/weapon.hpp"

#include <algorithm>

#include "engine/object.hpp"

namespace kit {

// Leaves bulletSpeed alone, so that keeps its earlier value. The magazine starts full, in addition
// to the reserve.
void Weapon::configure(const GunSpec& gun) {
    object().name = std::string(gun.name);
    object().tag = std::string(gun.tag);
    icon = std::string(gun.icon);
    magazineSize = gun.magazineSize;
    magazineBullets = gun.magazineSize;
    reserveBullets = gun.reserveBullets;
    fireRate = gun.fireRate;
    damage = gun.damage;
    spread = gun.spread;
    scopedSpread = gun.scopedSpread;
    range = gun.range;
    reloadSeconds = gun.reloadSeconds;
    firstPersonScope = gun.firstPersonScope;
}

const std::string& Weapon::tag() const { return object().tag; }

// Moves what fits or what is left, whichever is less: with 12 of 30 loaded and 10 in reserve,
// min(18, 10) gives 22 loaded and 0 left.
void Weapon::refill() {
    const int moved = std::min(magazineSize - magazineBullets, reserveBullets);
    if (moved <= 0) return;
    magazineBullets += moved;
    reserveBullets -= moved;
}

void Weapon::reflect(engine::TypeBuilder<Weapon>& t) {
    VH_FIELD(t, icon);
    VH_FIELD(t, magazineSize);
    VH_FIELD(t, magazineBullets);
    VH_FIELD(t, reserveBullets);
    VH_FIELD(t, fireRate);
    VH_FIELD(t, damage);
    VH_FIELD(t, spread);
    VH_FIELD(t, scopedSpread);
    VH_FIELD(t, range);
    VH_FIELD(t, bulletSpeed);
    VH_FIELD(t, reloadSeconds);
    VH_FIELD(t, firstPersonScope);
}

}  // namespace kit
