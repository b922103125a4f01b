// The front end's controls and picture, apart from any terminal: it reads the live scene
// (scene_view.hpp), draws it (painter.hpp) with a status line and what is over it (toasts,
// messages, the help, an ad), moves the focus, and turns keys and clicks into the calls a
// touch would make (Button::click, Toggle::setIsOn, Slider::setValue, InputField::type,
// PointerEvents::fire, Input::press(Back)). The terminal display and the null one feed it
// the same events, so everything it does is tested without a terminal.
//
// The focus: when a new panel comes up over the others (a dialog opens, a screen
// changes), the focus moves into it, to the widget last focused there or its first one;
// when it goes, the focus goes back to where it was under it.
//
// Typing: Enter (or a character) on a text field starts typing into it; each key changes
// the field's text at once (onValueChanged, as a phone keyboard does); Enter, Escape, Tab
// or a click elsewhere ends the typing with InputField::type, which fires onEndEdit.
//
// In a mission (a mission view is set and shows its world): the mission keys go to the
// mission view while it takes the controls and no panel is drawn, since a pause or a
// results panel needs the arrows and Enter for its buttons. The pause key presses the
// on-screen pause toggle (Role::PauseToggle: Pause, or Resume over the pause panel), as a
// finger would; without one it is handed to the mission view like the other keys.
//
// Below kMinWidth x kMinHeight the scene is not drawn: a message gives the size now and
// the size needed, input is ignored, and the mission view (if any) is held until the
// terminal is large enough again. The game itself keeps running.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "frontend/view/bindings.hpp"
#include "frontend/view/cell_buffer.hpp"
#include "frontend/view/input_event.hpp"
#include "frontend/view/notices.hpp"
#include "frontend/view/overlays.hpp"
#include "frontend/view/painter.hpp"
#include "frontend/view/scene_view.hpp"
#include "frontend/view/screens/arrange.hpp"

namespace view {

struct UiOptions {
    Glyphs glyphs = Glyphs::Unicode;
    bool colors = true;
    Bindings bindings = Bindings::defaults();
    // Shown on the help overlay, so a player knows where to change the keys.
    std::string keysFile;
};

class Ui {
public:
    static constexpr int kMinWidth = 80;
    static constexpr int kMinHeight = 24;
    // How long a toast stays up (a phone's short toast).
    static constexpr double kToastSeconds = 2.0;

    explicit Ui(UiOptions options = {});

    void resize(int width, int height);
    // Reads the scene anew and paints it. Call after every engine frame; handle() calls
    // it itself after anything that ran game code. Times (`now`) are real seconds.
    void refresh(engine::Engine& engine);
    void handle(engine::Engine& engine, const InputEvent& event, double now);
    // Once a frame, before the engine's frame: hands the mission view its keys, and holds
    // it while the game cannot be seen.
    void beforeFrame(engine::Engine& engine, double now);
    // The whole picture: the scene, the status line and whatever is over them.
    const CellBuffer& frame(double now);

    [[nodiscard]] bool tooSmall() const { return width_ < kMinWidth || height_ < kMinHeight; }
    [[nodiscard]] bool helpShown() const { return helpShown_; }
    [[nodiscard]] bool messageShown() const { return !messages_.empty(); }
    [[nodiscard]] bool editing() const { return static_cast<bool>(editField_); }
    // Where toasts, share texts and links come in; any thread.
    [[nodiscard]] Notices& notices() { return notices_; }
    // The mission view is told the move keys, for its hint in place of the on-screen stick.
    void setMissionView(MissionView* mission);
    void setAdScreens(AdScreens* ads) { ad_ = ads; }

    [[nodiscard]] const SceneView& scene() const { return scene_; }
    // The element with the focus, or -1.
    [[nodiscard]] int focused() const { return focusedIndex_; }
    [[nodiscard]] const HitMap& hits() const { return hits_; }
    [[nodiscard]] const UiOptions& options() const { return options_; }

private:
    // The widget last focused on a panel; `onScreen` stands for "on no panel".
    struct Remembered {
        engine::Ref<engine::Object> panel;
        bool onScreen = false;
        engine::Ref<engine::Component> widget;
    };
    struct ShownToast {
        std::string text;
        double since = -1;  // not yet drawn
    };

    [[nodiscard]] CellRect sceneArea() const { return {0, 0, width_, height_ - 1}; }
    [[nodiscard]] Context context(const engine::Engine& engine) const;
    void takeNotices(engine::Engine& engine);
    void paint();
    // Returns whether the focus moved.
    bool settleFocus();
    void setFocus(int element);
    void remember();
    [[nodiscard]] int recall(const engine::Object* panel) const;

    bool handleOverlayInput(const InputEvent& event);
    void handleKey(engine::Engine& engine, const KeyPress& key, double now);
    void handleMouse(engine::Engine& engine, const MouseEvent& mouse);
    void handleTyping(engine::Engine& engine, const KeyPress& key, double now);
    void activate(int element);
    bool pressRole(engine::Role role);
    void startTyping(int element);
    void stopTyping();
    void stepSlider(int element, int direction, bool wrap);
    void missionPress(Action action, double now);

    void drawStatus(CellBuffer& out);
    [[nodiscard]] std::string statusText() const;
    void drawToast(CellBuffer& out, double now);
    void drawMessage(CellBuffer& out) const;
    void drawHelp(CellBuffer& out) const;
    void drawAd(CellBuffer& out, const AdScreen& ad) const;
    void drawTooSmall(CellBuffer& out) const;

    UiOptions options_;
    PaintStyle style_;
    int width_ = kMinWidth, height_ = kMinHeight;

    SceneView scene_;
    ScreenArranger arranger_;  // the terminal's own places for what would not fit
    HitMap hits_;
    PaintBuffers buffers_;
    // What the scene buffer shows, to skip painting it again unchanged.
    bool painted_ = false;
    SceneView paintedScene_;
    int paintedFocus_ = -1, paintedPressed_ = -1, paintedEditing_ = -1;
    std::string paintedTyped_;
    int statusWhat_ = -1, statusWidth_ = -1;
    std::u32string statusLine_;
    CellBuffer sceneBuffer_;
    CellBuffer frame_;
    engine::Engine* engine_ = nullptr;  // the engine of the last refresh
    Context context_ = Context::Screens;
    bool panelUp_ = false;               // a panel is drawn: the screens' keys apply
    std::vector<std::uint8_t> claimed_;  // per element: the mission view draws it

    engine::Ref<engine::Component> focusedWidget_;
    int focusedIndex_ = -1;
    engine::Ref<engine::Object> topPanel_;
    bool topPanelKnown_ = false;
    std::vector<Remembered> remembered_;

    engine::Ref<engine::InputField> editField_;
    std::string typed_;
    engine::Ref<engine::Component> pressedWidget_;
    engine::Ref<engine::PointerEvents> hovered_;

    bool helpShown_ = false;
    Notices notices_;
    std::deque<ShownToast> toasts_;
    std::deque<Notice> messages_;
    const engine::Engine* linksEngine_ = nullptr;
    std::size_t linksSeen_ = 0;

    MissionView* mission_ = nullptr;
    AdScreens* ad_ = nullptr;
    bool missionHeld_ = false;
    MissionControls controls_;
    std::array<double, kActionCount> lastPress_{};
    std::array<bool, kActionCount> repeating_{};
};

}  // namespace view
