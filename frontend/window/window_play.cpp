#include "frontend/window/window_play.hpp"

#include <SDL.h>

#include <cstdio>
#include <iostream>
#include <random>

#include "frontend/terminal/signals.hpp"
#include "frontend/terminal/user_files.hpp"
#include "frontend/window/sound.hpp"
#include "frontend/window/window_display.hpp"

namespace window {

OpenWindow openWindow(const HostOptions& options, std::string& why) {
    OpenWindow w;
    w.host = Host::open(options, why);
    if (!w.host) return {};
    w.fonts = std::make_unique<Fonts>();
    if (!w.fonts->load(why)) return {};
    return w;
}

int playInWindow(const frontend::Game& game, const frontend::PlayOptions& options, OpenWindow window,
                 frontend::PlayRecording& recording) {
    terminal::LogFile log(terminal::stateFolder() / "vornhelm.log");
    log.write("PLAY: start in a window (" + window.host->rendererName() + ")");

    view::UiOptions uiOptions;
    const std::vector<std::string> keyErrors = frontend::loadKeyBindings(uiOptions);

    // A recorded session runs on a clock its recording can say again.
    frontend::Session session(game, recording.clock(), frontend::savePathOf(options));
    session.setLogListener([&log](const std::string& line) { log.write(line); });
    session.setKeepLog(false);
    const std::uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    session.setSeed(seed);
    session.setAutomaticAds(platform::AutoAds::forPlay());
    int width = 0, height = 0;
    SDL_GetWindowSize(window.host->sdlWindow(), &width, &height);
    recording.start(session, options, seed, "window", width, height);
    if (recording.recorder()) log.write("PLAY: recording to " + options.recordFile->string());

    view::Ui ui(uiOptions);
    frontend::tellKeyProblems(keyErrors, ui, log);
    if (!log.open()) ui.notices().toast(log.error());

    Sound sound;
    std::string soundWhy;
    if (window.host->audioStarted() && !sound.open(soundWhy)) log.write("SOUND: " + soundWhy);
    {
        WindowDisplay display(*window.host, *window.fonts);
        display.setSound(&sound);
        terminal::installSignalHandlers();
        frontend::PlayLoop loop(session, display, ui);
        loop.setRecorder(recording.recorder());  // F12 then saves a bug report's checks
        display.attach(session, ui, loop.mission());
        frontend::RealTimePacer pacer;
        loop.run(pacer, [&display] { return display.closed() || terminal::stopRequested(); });
        if (display.closed()) log.write("PLAY: the window was closed");
    }
    terminal::removeSignalHandlers();
    sound.close();
    if (terminal::stopRequested()) log.write("PLAY: quit by a signal");
    recording.end(session);
    session.quit();
    recording.report(std::cout, std::cerr);
    log.write("PLAY: end");
    // The window is gone: a loss is said on the terminal that started the game.
    if (!session.saveLoss().empty()) {
        std::fprintf(stderr, "vornhelm: %s\n", session.saveLoss().c_str());
        return 1;
    }
    return recording.failed() ? 1 : 0;
}

}  // namespace window
