/*
 * Turns a mangled type name into a short readable one, falling back to the raw input when
 * demangling fails.
 */
#include "engine/errors.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string shortTypeName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Strip namespaces, but not those inside template arguments.
    const auto open = name.find('<');
    // Without a '<', open is npos and the whole name is searched; "a::B<c::D>" gives "B<c::D>".
    const auto colon = name.rfind("::", open);
    if (colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

}  // namespace engine
