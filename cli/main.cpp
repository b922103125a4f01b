// main(): the `vornhelm` command. `run` plays a scenario script headless on a virtual
// clock; `play` is the game in a terminal.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <CLI/CLI.hpp>

#include "engine/save_store.hpp"
#include "scenes/install.hpp"
#include "frontend/game.hpp"
#include "frontend/play.hpp"
#include "frontend/runner/runner.hpp"
#include "frontend/script/parser.hpp"

namespace {

constexpr const char* kVersion = "vornhelm " VORNHELM_VERSION;

frontend::Game vornhelm() { return frontend::Game{"Vornhelm", scenes::registerTypes, scenes::install}; }

// A fresh save for a run without --save, removed when the run ends.
class ThrowawaySave {
public:
    ThrowawaySave() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornhelm-run-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder for the save");
        dir_ = pattern;
    }
    ~ThrowawaySave() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ThrowawaySave(const ThrowawaySave&) = delete;
    ThrowawaySave& operator=(const ThrowawaySave&) = delete;
    [[nodiscard]] std::filesystem::path path() const { return dir_ / "save.sqlite3"; }

private:
    std::filesystem::path dir_;
};

int runScript(const std::string& file, const std::string& savePath, bool json) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "vornhelm: cannot read " << file << ": " << std::strerror(errno) << "\n";
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = script::parseScript(text.str(), file);
    if (auto* error = std::get_if<script::ParseError>(&parsed)) {
        std::cerr << error->toString() << "\n";
        return 2;
    }
    std::optional<ThrowawaySave> throwaway;
    std::filesystem::path save = savePath;
    if (save.empty()) {
        throwaway.emplace();
        save = throwaway->path();
    }
    frontend::Runner runner(vornhelm(), {save, json}, std::cout, std::cerr);
    return runner.run(std::get<script::Script>(parsed));
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Vornhelm: a commando shooter, played in a terminal or replayed from scenario scripts."};
    app.set_version_flag("--version", kVersion);
    app.require_subcommand(1);
    app.footer("Run 'vornhelm COMMAND --help' for the options of a command.");

    std::string file, savePath;
    bool json = false;
    auto* run =
        app.add_subcommand("run", "Play a scenario script headless on a virtual clock and report its checks");
    run->add_option("FILE", file, "The scenario script (see docs/scenario.md)")->required();
    run->add_option(
        "--save", savePath,
        "Use this save file, creating it if absent, and keep it (default: a fresh save thrown away)");
    run->add_flag("--json", json, "Make 'dump' print one JSON object per line");
    run->footer("Exit status: 0 every check held, 1 a check failed, 2 the script is malformed.");

    std::string playSave, scene;
    std::uint64_t seed = 0;
    bool noColor = false;
    auto* play = app.add_subcommand("play", "Play the game in this terminal");
    play->add_option("--save", playSave, "Use this save file instead of the player's own");
    auto* seedOption =
        play->add_option("--seed", seed, "Seed the game's random numbers (default: a fresh seed)");
    play->add_flag("--no-color", noColor, "Draw without colours (NO_COLOR is honoured too)");
    play->add_option("--scene", scene, "Open this scene first (AdTest: the developer ad screen)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "vornhelm: " << e.what() << " (see 'vornhelm --help')\n";
        return 2;
    }

    try {
        if (*run) return runScript(file, savePath, json);
        frontend::PlayOptions options;
        options.savePath = playSave;
        if (seedOption->count() > 0) options.seed = seed;
        options.noColor = noColor;
        if (!scene.empty()) options.scene = scene;
        return frontend::play(vornhelm(), options);
    } catch (const engine::SaveError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "vornhelm: " << e.what() << "\n";
        return 2;
    }
}
