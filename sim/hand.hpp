// The simulated player's hand on the game: presses buttons and calls operations named
// as a scenario script names them (frontend/script/reference.hpp), runs frames on the
// player's virtual clock and waits for scenes, panels and ads as a player would. Nothing
// here writes the save: every change comes from the game's own handlers.
#pragma once

#include <string_view>

#include "engine/clock.hpp"
#include "engine/engine.hpp"
#include "frontend/session.hpp"

namespace sim {

class Hand {
public:
    Hand(frontend::Session& session, engine::VirtualClock& clock, double frameSeconds)
        : session_(session), clock_(clock), frameSeconds_(frameSeconds) {}

    // The object a reference names, or null when it names nothing right now.
    engine::Object* find(std::string_view ref);
    // Whether the object is on screen (active in the hierarchy).
    bool shown(std::string_view ref);
    // Presses the button of the object when it is on screen and interactable; says whether
    // it was pressed. Waits first while a full-screen ad covers the screen.
    bool click(std::string_view ref);
    // Runs a public operation of the live instance, as a button bound to it would.
    bool call(std::string_view operation, int argument);
    bool call(std::string_view operation);

    void frames(int count);
    // Frames for at least this many real seconds.
    void wait(double seconds);
    // Frames until the scene is active, at most `within` real seconds; says whether it is.
    bool untilScene(std::string_view scene, double within);
    // Frames until no full-screen ad is shown (it closes by itself once its video has run).
    void untilNoAd();

    // Real seconds the game has run on this player's clock.
    [[nodiscard]] double now() const { return clock_.realSeconds(); }
    [[nodiscard]] engine::Engine& engine() const { return session_.engine(); }
    [[nodiscard]] frontend::Session& session() const { return session_; }
    [[nodiscard]] int store(const char* key) const;

private:
    frontend::Session& session_;
    engine::VirtualClock& clock_;
    double frameSeconds_;
};

}  // namespace sim
