/*
 * Opens the host window and its fonts as a pair, then runs a play session in that window and hands
 * back its exit status. openWindow must have succeeded first, because playInWindow uses the host
 * and fonts without testing them. The session, sound and display are locals, and their nesting
 * sets the order in which they are torn down.
 */
#include "frontend/window/window_play.hpp"

#include <SDL.h>

#include <cstdio>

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
    frontend::FrontEnd front;
    front.name = "window";
    front.startDetail = " in a window (" + window.host->rendererName() + ")";
    SDL_GetWindowSize(window.host->sdlWindow(), &front.width, &front.height);
    frontend::PlaySession play(game, options, recording, std::move(front));

    Sound sound;
    std::string soundWhy;
    if (window.host->audioStarted() && !sound.open(soundWhy)) play.log().write("SOUND: " + soundWhy);
    {
        // The inner block ends the display's life before the sound it was given is closed and
        // before the session is finished.
        WindowDisplay display(*window.host, *window.fonts);
        display.setSound(&sound);
        frontend::PlayHooks hooks;
        hooks.ready = [&](frontend::PlayLoop& loop) {
            display.attach(play.session(), play.ui(), loop.mission());
        };
        hooks.closed = [&display] { return display.closed(); };
        frontend::playOn(display, play, hooks);
    }
    sound.close();
    if (Host::displayLost()) {
        play.log().write("PLAY: the display went away");
        std::fprintf(stderr, "vornhelm: the display went away, so the game ended\n");
    }
    return play.finish();
}

}  // namespace window
