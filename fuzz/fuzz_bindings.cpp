// keys.conf is the player's to write, with any editor and any typo. Whatever it holds, the
// game starts with a usable set of keys: either every line applied and no key doing two
// things in one context, or the defaults and a list of mistakes naming the file. A key
// the file binds is shown on the help overlay by its name, and that name reads back as
// the same key, so the help never tells the player a key the game would not accept.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/view/bindings.hpp"

#include "fuzz_report.hpp"
namespace {

[[noreturn]] void broken(const std::string& what) { fuzzreport::broken("fuzz_bindings", what); }

void checkNameReadsBack(const view::KeyPress& key) {
    const std::string name = view::keyName(key);
    const auto again = view::parseKey(name);
    if (!again || !(*again == key)) broken("the key named '" + name + "' does not read back as itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const view::LoadedBindings loaded = view::parseBindings(text, "keys.conf");
    const view::Bindings defaults = view::Bindings::defaults();

    // Each problem names the file and its line; past the first few, one line counts the rest.
    for (std::size_t i = 0; i < loaded.errors.size(); ++i) {
        const std::string& error = loaded.errors[i];
        const bool count = i + 1 == loaded.errors.size() && error.rfind("and ", 0) == 0 &&
                           error.size() > 13 && error.compare(error.size() - 13, 13, " in keys.conf") == 0;
        if (!count && error.rfind("keys.conf:", 0) != 0)
            broken("a mistake that does not name the file: " + error);
    }
    for (const view::ActionInfo& info : view::actionTable()) {
        const auto& keys = loaded.bindings.keys(info.action);
        if (!loaded.errors.empty() && keys != defaults.keys(info.action))
            broken("a file with mistakes was half applied to " + std::string(info.name));
        for (const view::KeyPress& key : keys) {
            checkNameReadsBack(key);
            // With no two actions of a context sharing a key, each key does what it is bound to.
            if (loaded.bindings.lookup(info.context, key) != info.action)
                broken("'" + view::keyName(key) + "' does not do " + std::string(info.name));
        }
    }
    if (loaded.errors.empty() && !loaded.bindings.conflicts().empty()) broken("conflicts were applied");

    // Every line of the file as one key name, as the help and the errors quote them.
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (const auto key = view::parseKey(text.substr(start, end - start))) checkNameReadsBack(*key);
        start = end + 1;
    }
    return 0;
}
