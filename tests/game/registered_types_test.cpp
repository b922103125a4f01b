// The type lists against the sources: every class that describes itself to the engine
// (a reflect function taking its TypeBuilder) in game/, scenes/ or kit/ is on the game's
// or the kit's list, so scripts can name it, and its statics are captured, before its
// first instance exists. The sources are read from the tree the build was configured in.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "kit/kit_types.hpp"
#include "scenes/game_types.hpp"

namespace {

namespace fs = std::filesystem;

// Class name (without its namespace) -> the file that describes it.
std::map<std::string, std::string> describedClasses() {
    const std::regex reflect(R"(\breflect\s*\(\s*(?:engine::)?TypeBuilder<\s*([A-Za-z_][\w:]*)\s*>)");
    std::map<std::string, std::string> found;
    for (const char* folder : {"game", "scenes", "kit"}) {
        const fs::path root = fs::path(VORNHELM_SOURCE_DIR) / folder;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".hpp" && extension != ".cpp")) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), reflect), end; it != end; ++it) {
                std::string name = (*it)[1].str();
                if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
                found.emplace(name, fs::relative(entry.path(), VORNHELM_SOURCE_DIR).string());
            }
        }
    }
    return found;
}

TEST(RegisteredTypes, EveryDescribedClassIsOnATypeList) {
    ASSERT_TRUE(fs::is_directory(fs::path(VORNHELM_SOURCE_DIR) / "game")) << VORNHELM_SOURCE_DIR;
    const std::map<std::string, std::string> described = describedClasses();
    // The scan itself must see the classes it is meant to: a screen, a changer written
    // through the shared template, a class in a namespace, and a kit class.
    for (const char* known : {"MainMenu", "ShirtChanger", "AutoFireSwitch", "Arena"}) {
        EXPECT_TRUE(described.contains(known)) << known << " was not found in the sources";
    }

    std::set<std::string> listed;
    for (const std::string& name : scenes::GameTypes::names()) listed.insert(name);
    for (const std::string& name : kit::KitTypes::names()) listed.insert(name);
    for (const auto& [name, file] : described) {
        EXPECT_TRUE(listed.contains(name)) << name << " (" << file
                                           << ") has a reflect function but is on no type list: add it to "
                                              "scenes/game_types.hpp or kit/kit_types.hpp";
    }
}

}  // namespace
