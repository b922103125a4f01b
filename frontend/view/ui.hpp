// The front end's model, shared by every front end and drawing nothing: it reads the live
// scene (scene_view.hpp), keeps the focus (focus.hpp), the typing (text_editor.hpp) and
// what is over the scene (overlay_stack.hpp), and turns keys and clicks into the calls a
// touch would make (Button::click, Toggle::setIsOn, Slider::setValue, InputField::type,
// PointerEvents::fire, Input::press(Back)). A front end resizes it to its own units (cells
// for the terminal, the window's grid for a window), feeds it events, and paints what the
// const accessors give: the terminal's painter is frontend/terminal/cell_screen.hpp.
//
// The seam, once a frame (frontend/play.cpp):
//   handle(event)...   each event, in the units of resize; first the starts the next
//                      frame would run (Engine::runStartsBeforeInput), then acts at once,
//                      then re-reads
//   beforeFrame(now)   the mission view gets its keys
//   (the engine's frame)
//   setFacts(facts)    what happened in it (kit/presentation.hpp)
//   refresh(engine)    the scene read anew: elements, focus, status, claims
//   age(now)           the toasts move on
//   present(ui, now)   the display paints from the accessors; it changes nothing here
// Mouse events are routed through a hit test: the Ui's own, made from the elements'
// rectangles in drawing order, unless the painter supplied one for the scene it painted
// (setHitTest, hit_test.hpp).
//
// Keys: Escape presses the top layer's Back-role button (Back, No, Home...); where there is
// none, in a mission it presses the pause toggle (Role::PauseToggle: Pause, or Resume over
// the pause panel), elsewhere it is the phone's back key, which the game answers (the main
// screen opens its exit dialog). The pause key presses the pause toggle too; without one it
// is handed to the mission view like the other mission keys. The status line says what
// Escape does on the screen shown.
//
// In a mission (a mission view is set and shows its world): the mission keys go to the
// mission view while it takes the controls and no panel is drawn, since a pause or a
// results panel needs the arrows and Enter for its buttons. There no widget is given the
// focus by itself, so Enter presses nothing until the player moves the focus.
//
// Below the minimum size (UiOptions, 80 x 24 for the terminal) the scene is not drawn: a
// painter shows the size now and the size needed, input is ignored, and the mission view
// (if any) is held until the front end is large enough again. The game keeps running.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "kit/presentation.hpp"
#include "frontend/view/arrange.hpp"
#include "frontend/view/bindings.hpp"
#include "frontend/view/focus.hpp"
#include "frontend/view/hit_test.hpp"
#include "frontend/view/input_event.hpp"
#include "frontend/view/notices.hpp"
#include "frontend/view/overlay_stack.hpp"
#include "frontend/view/overlays.hpp"
#include "frontend/view/scene_view.hpp"
#include "frontend/view/text_editor.hpp"
#include "frontend/view/units.hpp"

namespace view {

struct UiOptions {
    // How the terminal's painter draws (a window front end has its own look).
    Glyphs glyphs = Glyphs::Unicode;
    bool colors = true;
    Bindings bindings = Bindings::defaults();
    // Shown on the help overlay, so a player knows where to change the keys.
    std::string keysFile;
    // The smallest size the game is shown at, in the units of resize.
    int minWidth = 80;
    int minHeight = 24;
    // How many times taller than wide a unit is, for the arrows' distances: a terminal's
    // cell is about twice as tall as wide.
    double unitAspect = 2.0;
    // Place anew the parts of a screen that do not fit a terminal's cells (arrange.hpp):
    // for a terminal; a window's units are small enough for the scene's own layout.
    bool cellLayouts = false;
};

class Ui {
public:
    // The terminal's minimum size, UiOptions' default.
    static constexpr int kMinWidth = 80;
    static constexpr int kMinHeight = 24;
    static constexpr double kToastSeconds = OverlayStack::kToastSeconds;

    // What the status line describes.
    enum class Status { Screens, Mission, Typing };

    explicit Ui(UiOptions options = {});

    void resize(int width, int height);
    // Reads the scene anew. Call after every engine frame; handle() calls it itself after
    // anything that ran game code.
    void refresh(engine::Engine& engine);
    // Times (`now`) are real seconds.
    void handle(engine::Engine& engine, const InputEvent& event, double now);
    // Once a frame, before the engine's frame: hands the mission view its keys, and holds
    // it while the game cannot be seen.
    void beforeFrame(engine::Engine& engine, double now);
    // Once a frame, before the picture is painted: the toasts move on to `now`.
    void age(double now) { overlays_.age(now); }

    // Where toasts, share texts and links come in; any thread.
    [[nodiscard]] Notices& notices() { return notices_; }
    // The mission view is told the move keys, for its hint in place of the on-screen stick.
    void setMissionView(MissionView* mission);
    void setAdScreens(AdScreens* ads) {
        overlays_.setAdScreens(ads);
        overlays_.readAd();
    }
    // The painter's own map for the mouse (nullptr: the Ui's own); see hit_test.hpp.
    void setHitTest(const HitTest* hits) { supplied_ = hits; }
    // What happened in the frame just run (kit/presentation.hpp), as the play loop took it
    // after the frame: every display shows and sounds its cues from these.
    // The player has turned away (the window lost its focus): the mission is held as while
    // the help is up, until the front end says the player is back. No pause is pressed.
    void setAway(bool away) { away_ = away; }
    void setFacts(const std::vector<kit::Fact>& facts) {
        facts_.assign(facts.begin(), facts.end());
        ++factsVersion_;
    }

    // [SECTION] What a painter reads

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] bool tooSmall() const { return width_ < options_.minWidth || height_ < options_.minHeight; }
    // Where the scene is laid out: everything but the status line's row at the bottom.
    [[nodiscard]] CellRect sceneArea() const { return {0, 0, width_, height_ - 1}; }
    // The elements, in the units of resize, in drawing order.
    [[nodiscard]] const SceneView& scene() const { return scene_; }
    // Changes whenever an element or its place changes: what was painted for one version
    // needs no painting again.
    [[nodiscard]] std::uint64_t sceneVersion() const { return sceneVersion_; }
    // Changes whenever an element comes, goes or moves (not when only what it shows
    // changes): a map of what is where made for one version holds for it.
    [[nodiscard]] std::uint64_t layoutVersion() const { return layoutVersion_; }
    // Element indices, or -1: the focus, the widget the mouse button is down on, the pad
    // the pointer is over, the text field being typed into.
    [[nodiscard]] int focused() const { return focus_.focused(); }
    [[nodiscard]] int pressed() const { return pressed_; }
    [[nodiscard]] int hovered() const { return hovered_; }
    [[nodiscard]] int editingElement() const { return editing_; }
    [[nodiscard]] bool editing() const { return editor_.editing(); }
    // What has been typed into that field so far (UTF-8 from the player: draw it safely),
    // and the caret's place in it, in bytes.
    [[nodiscard]] const std::string& typed() const { return editor_.typed(); }
    [[nodiscard]] std::size_t caret() const { return editor_.caret(); }
    // The element Escape presses now (a Back-role button, or the mission's pause toggle),
    // or -1 when Escape is the phone's back key.
    [[nodiscard]] int escapeTarget() const { return escape_; }
    // What is over the scene, in drawing order (overlay_stack.hpp).
    [[nodiscard]] const OverlayStack& overlays() const { return overlays_; }
    [[nodiscard]] bool helpShown() const { return overlays_.helpShown(); }
    [[nodiscard]] bool away() const { return away_; }
    [[nodiscard]] bool messageShown() const { return overlays_.message() != nullptr; }
    // The status line: the keys that matter here, and what Escape does.
    [[nodiscard]] Status status() const { return status_; }
    [[nodiscard]] const std::string& statusText() const { return statusText_; }
    // Changes whenever statusText() does.
    [[nodiscard]] std::uint64_t statusVersion() const { return statusVersion_; }
    // The mission view and whether its world is on screen (drawn under the widgets); per
    // element, whether the mission view draws it itself (nullptr when no world is shown).
    [[nodiscard]] MissionView* mission() const { return mission_; }
    [[nodiscard]] bool missionShown() const { return world_; }
    [[nodiscard]] const std::uint8_t* claimed() const { return world_ ? claimed_.data() : nullptr; }
    // The facts of the frame just run, oldest first.
    [[nodiscard]] const std::vector<kit::Fact>& facts() const { return facts_; }
    // Changes with every setFacts: a painter painting twice a frame takes its facts once.
    [[nodiscard]] std::uint64_t factsVersion() const { return factsVersion_; }
    // The engine of the last refresh, or nullptr.
    [[nodiscard]] const engine::Engine* engine() const { return engine_; }
    // The Ui's own hit test, from the elements' rectangles.
    [[nodiscard]] const HitMap& hits() const { return hits_; }
    [[nodiscard]] const UiOptions& options() const { return options_; }

private:
    [[nodiscard]] Context context(const engine::Engine& engine) const;
    // The hit test for the mouse: the painter's when it is for this scene.
    [[nodiscard]] const HitTest& mouseHits() const;
    void readScene();
    void settleStatus();
    void buildStatus();

    void handleKey(engine::Engine& engine, const KeyPress& key, double now);
    void handleMouse(engine::Engine& engine, const MouseEvent& mouse);
    void handleTyping(engine::Engine& engine, const KeyPress& key, double now);
    void activate(int element);
    bool pressRole(engine::Role role);
    bool flipRole(engine::Role role);
    void startTyping(int element);
    void stopTyping();
    void stepSlider(int element, int direction, bool wrap);
    void missionPress(Action action, double now);
    void setFocus(int element) { focus_.set(scene_, element); }

    UiOptions options_;
    int width_ = kMinWidth, height_ = kMinHeight;

    SceneView scene_;
    ScreenArranger arranger_;  // the terminal's own places for what would not fit
    SceneView previous_;       // the scene of the last version, to tell a change
    std::uint64_t sceneVersion_ = 1;
    std::uint64_t layoutVersion_ = 1;
    HitMap hits_;
    const HitTest* supplied_ = nullptr;
    engine::Engine* engine_ = nullptr;  // the engine of the last refresh
    Context context_ = Context::Screens;
    bool panelUp_ = false;  // a panel is drawn: the screens' keys apply
    bool world_ = false;    // the mission view shows its world
    std::vector<std::uint8_t> claimed_;

    FocusMemory focus_;
    TextEditor editor_;
    int editing_ = -1, pressed_ = -1, hovered_ = -1, escape_ = -1;
    engine::Ref<engine::Component> pressedWidget_;
    engine::Ref<engine::PointerEvents> hoveredPad_;

    Notices notices_;
    OverlayStack overlays_;
    std::vector<kit::Fact> facts_;
    std::uint64_t factsVersion_ = 0;

    Status status_ = Status::Screens;
    std::string statusText_;
    std::uint64_t statusVersion_ = 0;
    int statusEscape_ = -2;  // what the status text was made for
    Status statusMadeFor_ = Status::Screens;
    const engine::Component* statusEscapeWidget_ = nullptr;

    MissionView* mission_ = nullptr;
    bool missionHeld_ = false;
    bool away_ = false;
    MissionControls controls_;
    std::array<double, kActionCount> lastPress_{};
    std::array<bool, kActionCount> repeating_{};
};

}  // namespace view
