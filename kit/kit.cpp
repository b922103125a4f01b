/*
 * Forwards to the KitTypes list, keeping the component headers out of kit.hpp.
 */
#include "kit/kit.hpp"

#include "kit/kit_types.hpp"

namespace kit {

void registerTypes() { KitTypes::registerTypes(); }

}  // namespace kit
