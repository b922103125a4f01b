/*
 * Finds a gun's icon by exact tag match over kGuns.
 */
#include "kit/gun_table.hpp"

namespace kit {

std::string_view iconForTag(std::string_view tag) {
    for (const GunSpec& gun : kGuns) {
        if (gun.tag == tag) return gun.icon;
    }
    return {};
}

}  // namespace kit
