// The game in a browser page: the window front end (its drawing, sound, mouse, keys and
// pads) on the page's canvas, driven by the same play session and loop as `vornhelm
// play`, one frame per animation frame of the page (emscripten_set_main_loop) instead of
// a loop that sleeps, since a page must hand control back to the browser every frame.
//
// The page (web/page/) mounts the save's folder on the browser's storage before this
// starts and syncs it whenever vhSaveChanged() is called: after every frame whose end
// wrote to the save, and when the page is hidden or closed.
#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include <sqlite3.h>

#include "engine/save_store.hpp"
#include "scenes/install.hpp"
#include "frontend/play.hpp"
#include "frontend/window/sound.hpp"
#include "frontend/window/window_display.hpp"
#include "frontend/window/window_play.hpp"

#include "web/look.hpp"

namespace {

// The page's side (browser_library.js).
extern "C" {
void vhSaveChanged();
void vhStopped(const char* why);
}

frontend::Game vornhelm() { return frontend::Game{"Vornhelm", scenes::registerTypes, scenes::install}; }

// One game in the page: what window_play.cpp holds on its stack, kept here between
// frames, in the order it is made (and the reverse order it goes).
struct BrowserGame {
    frontend::PlayOptions options;
    window::OpenWindow window;
    std::unique_ptr<frontend::PlayRecording> recording;
    std::unique_ptr<frontend::PlaySession> play;
    window::Sound sound;
    std::unique_ptr<window::WindowDisplay> display;
    std::unique_ptr<frontend::PlayLoop> loop;
    std::uint64_t savedChanges = 0;

    // Everything before the first frame; false with `why` set when the game cannot start.
    bool start(std::string& why) {
        window::HostOptions host;
        window = window::openWindow(host, why);
        if (!window.host) return false;
        recording = std::make_unique<frontend::PlayRecording>(options, frontend::savePathOf(options));
        frontend::FrontEnd front;
        front.name = "browser";
        front.startDetail = " in a browser (" + window.host->rendererName() + ")";
        front.width = host.width;
        front.height = host.height;
        play = std::make_unique<frontend::PlaySession>(vornhelm(), options, *recording, std::move(front));
        std::string soundWhy;
        if (window.host->audioStarted() && !sound.open(soundWhy)) play->log().write("SOUND: " + soundWhy);
        display = std::make_unique<window::WindowDisplay>(*window.host, *window.fonts);
        display->setSound(&sound);
        loop = std::make_unique<frontend::PlayLoop>(play->session(), *display, play->ui());
        loop->setRecorder(play->recorder());
        display->attach(play->session(), play->ui(), loop->mission());
        savedChanges = engine::SaveStore::changes();
        return true;
    }

    // One frame; false once the game has quit (its save written).
    bool frame() {
        const bool going = loop->step() && !display->closed();
        // The store writes what changed at the end of every frame: a frame that changed a
        // value has written it (or tried to) by now.
        if (engine::SaveStore::changes() != savedChanges) {
            savedChanges = engine::SaveStore::changes();
            vhSaveChanged();
        }
        return going;
    }

    int finish() {
        loop.reset();
        display.reset();
        sound.close();
        const int status = play->finish();
        vhSaveChanged();
        return status;
    }
};

BrowserGame* game = nullptr;

void stepFrame() {
    try {
        if (game->frame()) return;
        const int status = game->finish();
        emscripten_cancel_main_loop();
        vhStopped(status == 0 ? "" : "The game could not write everything to its save.");
    } catch (const std::exception& e) {
        emscripten_cancel_main_loop();
        vhStopped(e.what());
    }
}

// The last answer handed to the page, kept until the next.
std::string answer;

}  // namespace

// [SECTION] What the page calls (Module.ccall)

extern "C" {

// The save as one self-contained SQLite file at `to`, for the player to keep: "" once
// written, else a line saying why not.
EMSCRIPTEN_KEEPALIVE const char* vhExportSave(const char* to) {
    answer.clear();
    const std::string from = game->play->session().store().path().string();
    sqlite3* db = nullptr;
    sqlite3_stmt* vacuum = nullptr;
    std::remove(to);
    if (sqlite3_open_v2(from.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &vacuum, nullptr) != SQLITE_OK ||
        sqlite3_bind_text(vacuum, 1, to, -1, SQLITE_TRANSIENT) != SQLITE_OK ||
        sqlite3_step(vacuum) != SQLITE_DONE) {
        answer = std::string("The save could not be copied: ") + (db ? sqlite3_errmsg(db) : "out of memory");
    }
    sqlite3_finalize(vacuum);
    sqlite3_close(db);
    return answer.c_str();
}

// A file the player picked to play on, checked as a save opened from disk is: "" when it
// is a sound save, else what is wrong with it.
EMSCRIPTEN_KEEPALIVE const char* vhCheckSave(const char* path) {
    answer.clear();
    try {
        engine::SaveStore::open(path)->close();
    } catch (const std::exception& e) {
        answer = e.what();
    }
    return answer.c_str();
}

// The screen as the page's checks read it (look.hpp); the page never asks.
EMSCRIPTEN_KEEPALIVE const char* vhLook() {
    answer = web::look(game->play->ui(), game->display->adShown(),
                       game->loop->mission().arena(game->play->session().engine()),
                       game->display->missionOverlay());
    return answer.c_str();
}

// No more frames: the page is about to put another save in place and reload.
EMSCRIPTEN_KEEPALIVE void vhPause() { emscripten_pause_main_loop(); }
}

int main() {
    // The page's folders: the save on the browser's storage, the rest in memory.
    setenv("XDG_DATA_HOME", "/save", 1);
    setenv("XDG_STATE_HOME", "/tmp/state", 1);
    setenv("XDG_CONFIG_HOME", "/tmp/config", 1);
    setenv("VORNHELM_FONT_DIR", "/fonts", 1);
    // The page's canvas is the one display there is.
    setenv("SDL_VIDEODRIVER", "emscripten", 1);
    game = new BrowserGame();  // lives as long as the page
    try {
        std::string why;
        if (!game->start(why)) {
            vhStopped(why.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        // A damaged save or one in use: its own line, which says what to do.
        vhStopped(e.what());
        return 1;
    }
    emscripten_set_main_loop(stepFrame, 0, false);
    return 0;
}
