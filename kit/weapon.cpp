#include "kit/weapon.hpp"

#include <algorithm>

#include "engine/object.hpp"

namespace kit {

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

void Weapon::refill() {
    const int moved = std::min(magazineSize - magazineBullets, reserveBullets);
    if (moved <= 0) return;
    magazineBullets += moved;
    reserveBullets -= moved;
}

void Weapon::reflect(engine::TypeBuilder<Weapon>& t) {
    t.field("icon", &Weapon::icon);
    t.field("magazineSize", &Weapon::magazineSize);
    t.field("magazineBullets", &Weapon::magazineBullets);
    t.field("reserveBullets", &Weapon::reserveBullets);
    t.field("fireRate", &Weapon::fireRate);
    t.field("damage", &Weapon::damage);
    t.field("spread", &Weapon::spread);
    t.field("scopedSpread", &Weapon::scopedSpread);
    t.field("range", &Weapon::range);
    t.field("bulletSpeed", &Weapon::bulletSpeed);
    t.field("reloadSeconds", &Weapon::reloadSeconds);
    t.field("firstPersonScope", &Weapon::firstPersonScope);
}

}  // namespace kit
