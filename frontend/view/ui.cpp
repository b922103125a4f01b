/*
 * Turns key and mouse events into calls on the scene's widgets, or into counts and hold times that
 * the mission view collects once a frame. An event goes to the overlays first, then to the typing,
 * the mission or the focused widget, and the scene is read again afterwards. Element indices such
 * as escape_ and pressed_ belong to the latest reading, so whatever must outlast it is kept as a
 * widget reference and looked up again. Two version counters tell painters whether the picture or
 * also the layout has changed.
 */
#include "frontend/view/ui.hpp"

#include <algorithm>
#include <limits>

#include "frontend/view/save_notice.hpp"

namespace view {

namespace {

bool isMissionAction(Action a) { return infoOf(a).context == Context::Mission; }

// A button's caption as a word in a sentence: "Back" reads "back", "OK" stays "OK".
std::string asWord(const std::string& caption) {
    // Only ASCII letters are changed. An empty or one-letter caption, or one that starts with a
    // multibyte letter, stays as it is.
    std::string word = caption;
    if (word.size() >= 2 && word[0] >= 'A' && word[0] <= 'Z' && word[1] >= 'a' && word[1] <= 'z')
        word[0] = static_cast<char>(word[0] - 'A' + 'a');
    return word;
}

}  // namespace

Ui::Ui(UiOptions options) : options_(std::move(options)) {
    // With minus infinity the time since the last press is infinite, so no action counts as held
    // or repeating before its first press, wherever the clock starts.
    lastPress_.fill(-std::numeric_limits<double>::infinity());
    resize(width_, height_);
    // settleStatus finds nothing changed on a first refresh with the Screens status and no Escape
    // target, so the first text has to be made here.
    buildStatus();
}

void Ui::resize(int width, int height) {
    const bool resized = std::max(0, width) != width_;
    width_ = std::max(0, width);
    // Only the mission text depends on the width, as its aim and run keys are left out when the
    // line is short.
    if (resized && status_ == Status::Mission) buildStatus();
    height_ = std::max(0, height);
    ++sceneVersion_;
    ++layoutVersion_;
}

void Ui::setMissionView(MissionView* mission) {
    mission_ = mission;
    if (mission_) {
        mission_->setMoveKeys(groupKeys(
            options_.bindings, {Action::MoveUp, Action::MoveLeft, Action::MoveDown, Action::MoveRight}));
        mission_->setLegendKey(firstKey(options_.bindings, Action::Legend));
    }
    // If the new view shows its world, the next refresh sees a change and fills the hit map again
    // with that view's claims. Until then claimed() gives nullptr.
    world_ = false;
    ++sceneVersion_;
    ++layoutVersion_;
}

// A panel up over the mission (its pause, its results) takes the keys back for its
// buttons, whatever the mission view says.
Context Ui::context(const engine::Engine& engine) const {
    // panelUp_ comes from the last refresh, while the mission view is asked anew on each call.
    if (mission_ && !panelUp_ && mission_->shown(engine) && mission_->takesControls(engine)) {
        return Context::Mission;
    }
    return Context::Screens;
}

const HitTest& Ui::mouseHits() const {
    // A painter's map made for an older layout is passed over, since its indices may now mean
    // other elements.
    if (supplied_ && supplied_->layoutVersion() == layoutVersion_) return *supplied_;
    return hits_;
}

// [SECTION] Reading the scene

void Ui::refresh(engine::Engine& engine) {
    engine_ = &engine;
    overlays_.take(notices_, engine);
    overlays_.readAd();
    scene_.build(engine, sceneArea());
    // Has to come before the comparison with previous_ and the filling of the hit map, so that
    // both see the final rectangles.
    if (options_.cellLayouts) arranger_.arrange(scene_, options_.glyphs);
    // context() reads panelUp_, so it is worked out before the call below.
    panelUp_ = false;
    for (const Element& e : scene_) panelUp_ = panelUp_ || e.kind == ElementKind::Panel;
    const bool world = mission_ && mission_->shown(engine);
    if (world) mission_->place(engine, sceneArea());
    context_ = context(engine);
    claimed_.assign(static_cast<std::size_t>(scene_.size()), 0);
    if (world) {
        for (int i = 0; i < scene_.size(); ++i) {
            claimed_[static_cast<std::size_t>(i)] = mission_->claims(engine, scene_[i]) ? 1 : 0;
        }
    }
    if (world != world_ || !scene_.sameAs(previous_)) {
        if (world != world_ || !scene_.sameLayoutAs(previous_)) {
            // claimed() gives nullptr while world_ is false, so world_ must be set before the hit
            // map is filled.
            world_ = world;
            ++layoutVersion_;
            hits_.fill(scene_, width_, height_, claimed());
            hits_.setLayoutVersion(layoutVersion_);
        }
        // Assignments into storage kept from before: no allocation for a steady scene.
        previous_ = scene_;
        ++sceneVersion_;
    }
    // Runs even when the scene is unchanged, because the focus, the typing or the pressed widget
    // may have changed without it.
    readScene();
}

void Ui::readScene() {
    focus_.settle(scene_, hits_, context_ != Context::Mission);
    // The field has left the scene, so the typing is dropped without the end-of-edit call that
    // stopTyping would lead to.
    if (editor_.editing() && scene_.find(editor_.field()) < 0) editor_.forget();
    editing_ = scene_.find(editor_.field());
    // Indices can shift when the scene is rebuilt, so they are found again from the widgets.
    pressed_ = scene_.find(pressedWidget_.get());
    hovered_ = scene_.find(hoveredPad_.get());

    // What Escape presses: the top layer's way back, else in a mission its pause toggle.
    escape_ = -1;
    const int layer = focus_.layer();
    for (int i = 0; i < scene_.size() && layer != kNoLayer; ++i) {
        if (scene_[i].layer == layer && scene_[i].roles.has(engine::Role::Back) &&
            focusable(scene_, hits_, i)) {
            escape_ = i;
            break;
        }
    }
    // Reached with escape_ still -1 only when the top layer has no usable Back button. The loop
    // condition ends the search at the first match.
    for (int i = 0; i < scene_.size() && escape_ < 0 && world_; ++i) {
        if (scene_[i].kind == ElementKind::Button && scene_[i].roles.has(engine::Role::PauseToggle) &&
            focusable(scene_, hits_, i)) {
            escape_ = i;
        }
    }
    // Comes last, as the status depends on the typing, the context and the Escape target settled
    // above.
    settleStatus();
}

// The text changes only with what it describes, so it is made when that changes.
void Ui::settleStatus() {
    status_ = editor_.editing()              ? Status::Typing
              : context_ == Context::Mission ? Status::Mission
                                             : Status::Screens;
    // The widget is compared rather than its index, which may shift while the target stays the
    // same. The kept pointer is never followed, so it may outlive the widget.
    const engine::Component* escapeWidget = escape_ >= 0 ? scene_[escape_].widget : nullptr;
    if (status_ == statusMadeFor_ && escapeWidget == statusEscapeWidget_ &&
        (escape_ >= 0) == (statusEscape_ >= 0))
        return;
    statusMadeFor_ = status_;
    statusEscapeWidget_ = escapeWidget;
    statusEscape_ = escape_;
    buildStatus();
}

void Ui::buildStatus() {
    const Bindings& b = options_.bindings;
    const std::string escape = firstKey(b, Action::Back);
    switch (status_) {
        case Status::Typing:
            statusText_ = "Typing: Enter to finish, Backspace to erase";
            break;
        case Status::Mission: {
            statusText_ =
                groupKeys(b, {Action::MoveUp, Action::MoveLeft, Action::MoveDown, Action::MoveRight}) +
                " move  " + firstKey(b, Action::Fire) + " fire  " + firstKey(b, Action::Reload) +
                " reload  " + firstKey(b, Action::Grenade) + " grenade  " + firstKey(b, Action::HealthKit) +
                " kit  ";
            // The aim and run keys where the line has room for them (the help lists them
            // always): the way to the help must never be the part that is cut.
            std::string toggles =
                firstKey(b, Action::AimToggle) + " aim  " + firstKey(b, Action::RunToggle) + " run  ";
            // Escape is named beside the pause key only when it has an element to press.
            std::string rest = firstKey(b, Action::Pause) + (escape_ >= 0 ? "/" + escape : std::string()) +
                               " pause  " + firstKey(b, Action::Help) + " help";
            // Two columns are kept free, so a width of 80 leaves 78. The test keeps a width below
            // 2 from wrapping round to a huge unsigned number. Lengths are counted in bytes.
            const std::size_t room = width_ > 2 ? static_cast<std::size_t>(width_ - 2) : 0;
            if (statusText_.size() + toggles.size() + rest.size() <= room) statusText_ += toggles;
            statusText_ += rest;
            break;
        }
        case Status::Screens:
            statusText_ = firstKey(b, Action::FocusNext) + "/arrows move  " + firstKey(b, Action::Press) +
                          " press  " + escape + " " +
                          (escape_ >= 0 ? asWord(scene_[escape_].caption) : "back") + "  " +
                          firstKey(b, Action::Help) + " help  Ctrl-C quit";
            break;
    }
    ++statusVersion_;
}

// [SECTION] Input

void Ui::handle(engine::Engine& engine, const InputEvent& event, double now) {
    // A press reaches the game after the starts its frame would run first; what they
    // change is read before the press finds its place.
    if (engine.runStartsBeforeInput()) refresh(engine);
    // Handled ahead of the size check below, otherwise a front end that had become too small could
    // never report that it has grown.
    if (event.type == InputEvent::Type::Resize) {
        resize(event.width, event.height);
        refresh(engine);
        return;
    }
    if (tooSmall()) return;
    if (!overlays_.handle(event)) {
        if (event.type == InputEvent::Type::Key) {
            handleKey(engine, event.key, now);
        } else {
            handleMouse(engine, event.mouse);
        }
    }
    // The event may have run game code, so the elements and indices are read again before anyone
    // uses them.
    refresh(engine);
}

void Ui::handleKey(engine::Engine& engine, const KeyPress& key, double now) {
    if (editor_.editing()) {
        handleTyping(engine, key, now);
        return;
    }
    const Context where = context(engine);
    auto action = options_.bindings.lookup(where, key);
    const bool missionShown = mission_ && mission_->shown(engine);
    // Over the mission's own panels the pause key resumes; in its world Escape pauses.
    if (!action && missionShown) {
        // With a panel up the context is Screens, where the pause key may have no binding, so the
        // key is also looked up in the other context. The Pause binding is tried first.
        if (options_.bindings.lookup(Context::Mission, key) == Action::Pause) {
            action = Action::Pause;
        } else if (options_.bindings.lookup(Context::Screens, key) == Action::Back) {
            action = Action::Back;
        }
    }
    if (action == Action::Pause && missionShown) {
        // The scene's own pause button comes first. Without one the press goes to the mission
        // view, but only while it has the controls; over a panel it is dropped.
        if (!pressRole(engine::Role::PauseToggle) && where == Context::Mission) missionPress(*action, now);
        return;
    }
    const int focused = focus_.focused();
    const int layer = focus_.layer();
    const bool onField = focused >= 0 && scene_[focused].kind == ElementKind::Field;
    if (!action) {
        // Typing on a focused field starts typing into it.
        if (onField && key.code == KeyCode::Char && scene_[focused].enabled) {
            // The same key is then passed to the editor, so the character that opened the field is
            // not lost.
            startTyping(focused);
            handleTyping(engine, key, now);
        }
        return;
    }
    // These two flip a toggle in the scene and return, so they are not counted as presses for the
    // mission view.
    if (action == Action::AimToggle || action == Action::RunToggle) {
        if (where == Context::Mission)
            flipRole(action == Action::AimToggle ? engine::Role::AimToggle : engine::Role::RunToggle);
        return;
    }
    if (isMissionAction(*action)) {
        if (where == Context::Mission) missionPress(*action, now);
        return;
    }
    const bool onSlider = focused >= 0 && scene_[focused].kind == ElementKind::Slider;
    const double aspect = options_.unitAspect;
    switch (*action) {
        case Action::FocusNext:
            setFocus(stepFocus(scene_, hits_, layer, focused, 1));
            break;
        case Action::FocusPrevious:
            setFocus(stepFocus(scene_, hits_, layer, focused, -1));
            break;
        case Action::FocusUp:
            setFocus(moveFocus(scene_, hits_, layer, focused, Direction::Up, aspect));
            break;
        case Action::FocusDown:
            setFocus(moveFocus(scene_, hits_, layer, focused, Direction::Down, aspect));
            break;
        case Action::FocusLeft:
            // On a slider, left and right change the value; up, down and the focus keys are the
            // way off it.
            if (onSlider) {
                stepSlider(focused, -1, false);
            } else {
                setFocus(moveFocus(scene_, hits_, layer, focused, Direction::Left, aspect));
            }
            break;
        case Action::FocusRight:
            if (onSlider) {
                stepSlider(focused, 1, false);
            } else {
                setFocus(moveFocus(scene_, hits_, layer, focused, Direction::Right, aspect));
            }
            break;
        case Action::Press:
            // With no usable element in focus, the key only places the focus, and a second press
            // is needed to activate it.
            if (focusable(scene_, hits_, focused)) {
                activate(focused);
            } else {
                setFocus(firstFocus(scene_, hits_, layer));
            }
            break;
        case Action::Back:
            if (escape_ >= 0) {
                activate(escape_);
            } else {
                engine.input().press(engine::Key::Back);
            }
            break;
        case Action::Help:
            overlays_.showHelp();
            break;
        default:
            break;
    }
}

void Ui::handleTyping(engine::Engine& engine, const KeyPress& key, double now) {
    switch (editor_.key(key)) {
        case TextEditor::Outcome::Typed:
            return;
        case TextEditor::Outcome::Ended:
            editing_ = -1;
            return;
        case TextEditor::Outcome::Handoff:
            // The editor has already ended the typing, so handleKey takes its normal path and does
            // not come back here.
            editing_ = -1;
            handleKey(engine, key, now);
            return;
    }
}

void Ui::startTyping(int element) {
    auto* field = dynamic_cast<engine::InputField*>(scene_[element].widget);
    if (!field) return;
    setFocus(element);
    editor_.start(*field);
    editing_ = element;
}

void Ui::stopTyping() {
    editor_.stop();
    editing_ = -1;
}

void Ui::activate(int element) {
    const Element& e = scene_[element];
    if (!e.enabled) return;
    switch (e.kind) {
        case ElementKind::Button:
            // Noted before the click, because the click can run game code that changes the screen.
            focus_.notePress();
            static_cast<engine::Button*>(e.widget)->click();
            break;
        case ElementKind::Toggle: {
            auto* toggle = static_cast<engine::Toggle*>(e.widget);
            toggle->setIsOn(!toggle->isOn());
            break;
        }
        case ElementKind::Slider:
            stepSlider(element, 1, true);
            break;
        case ElementKind::Field:
            startTyping(element);
            break;
        case ElementKind::Pad: {
            // A key has no separate release here, so the pad gets a whole tap at once. The mouse
            // sends Down and Up itself and does not come through this case.
            auto* pad = static_cast<engine::PointerEvents*>(e.widget);
            pad->fire(engine::PointerEvents::Kind::Down);
            pad->fire(engine::PointerEvents::Kind::Up);
            break;
        }
        default:
            break;
    }
}

// The first usable button with `role` that can be seen, pressed as a touch would: how
// the pause key reaches a mission's own pause button (or Resume, over the pause panel).
bool Ui::pressRole(engine::Role role) {
    for (int i = 0; i < scene_.size(); ++i) {
        if (scene_[i].kind == ElementKind::Button && scene_[i].roles.has(role) &&
            focusable(scene_, hits_, i)) {
            activate(i);
            return true;
        }
    }
    return false;
}

// The mission's toggle with `role`, flipped as a touch would. The mission view draws it
// nowhere (it has its key), so it is found by its role alone, never by being in sight.
bool Ui::flipRole(engine::Role role) {
    for (int i = 0; i < scene_.size(); ++i) {
        const Element& e = scene_[i];
        if (e.kind == ElementKind::Toggle && e.roles.has(role) && e.enabled) {
            activate(i);
            return true;
        }
    }
    return false;
}

// A tenth of the range a step; Enter past the end starts again from the bottom, so one key
// reaches every value.
void Ui::stepSlider(int element, int direction, bool wrap) {
    const Element& e = scene_[element];
    if (!e.enabled || e.kind != ElementKind::Slider) return;
    auto* slider = static_cast<engine::Slider*>(e.widget);
    const float range = slider->maxValue - slider->minValue;
    const float step = range / 10;
    // Arrow keys and the wheel pass wrap as false, so only Enter, or a click off the track, jumps
    // from the top to the bottom. On a range of 0 to 50 a step is 5, and a press at 50 gives 0.
    if (wrap && direction > 0 && slider->value() >= slider->maxValue) {
        slider->setValue(slider->minValue);
        return;
    }
    slider->setValue(slider->value() + step * static_cast<float>(direction));
}

void Ui::handleMouse(engine::Engine& engine, const MouseEvent& mouse) {
    const HitTest& hits = mouseHits();
    const int hit = hits.at(mouse.x, mouse.y);
    const CellRect area = sceneArea();
    const bool shown = mission_ && mission_->shown(engine);
    // An element under the pointer wins over the world, and the status row lies outside the area.
    const bool onWorld = hit == HitTest::kNone && shown && area.contains(mouse.x, mouse.y);
    if (shown) {
        controls_.pointerInside = onWorld;
        controls_.pointerX = mouse.x - area.x;
        controls_.pointerY = mouse.y - area.y;
    }
    auto press = [&] {
        // A press on the field being typed into keeps the typing; one anywhere else ends it before
        // the press acts.
        if (editor_.editing() && hit != scene_.find(editor_.field())) stopTyping();
        if (onWorld) {
            controls_.pointerDown = true;
            return;
        }
        if (!focusable(scene_, hits, hit)) return;
        setFocus(hit);
        // The scene may be read anew between press and release, so the widget is remembered and
        // its index looked up on release.
        pressedWidget_ = engine::Ref<engine::Component>(scene_[hit].widget);
        pressed_ = hit;
        if (scene_[hit].kind == ElementKind::Pad) {
            static_cast<engine::PointerEvents*>(scene_[hit].widget)->fire(engine::PointerEvents::Kind::Down);
        }
    };
    auto release = [&] {
        if (controls_.pointerDown) {
            controls_.pointerDown = false;
            // A press and release between two frames leave pointerDown false again, so this count
            // is how the mission view learns of them.
            ++controls_.clicks;
        }
        const int pressed = scene_.find(pressedWidget_.get());
        // Cleared before any widget is called, so the press is over whichever way the function
        // returns.
        pressedWidget_ = nullptr;
        pressed_ = -1;
        if (pressed < 0) return;
        const Element& e = scene_[pressed];
        if (e.kind == ElementKind::Pad) {
            // A finger lifted anywhere still ends the touch.
            static_cast<engine::PointerEvents*>(e.widget)->fire(engine::PointerEvents::Kind::Up);
            return;
        }
        // Releasing over another element cancels the press.
        if (hit != pressed) return;
        if (e.kind == ElementKind::Slider) {
            const CellRect track = hits.sliderTrack(e);
            if (track.contains(mouse.x, mouse.y)) {
                auto* slider = static_cast<engine::Slider*>(e.widget);
                // Aims at the middle of the cell: on a track 10 wide the first cell gives 0.05 and
                // the last 0.95, so 5 and 95 on a range of 0 to 100.
                const float at =
                    (static_cast<float>(mouse.x - track.x) + 0.5f) / static_cast<float>(track.width);
                slider->setValue(slider->minValue + at * (slider->maxValue - slider->minValue));
                return;
            }
        }
        // A slider released off its track also ends here, and steps up as it does for Enter.
        activate(pressed);
    };
    switch (mouse.kind) {
        case MouseKind::Press:
            press();
            break;
        case MouseKind::Release:
            release();
            break;
        case MouseKind::Click:
            press();
            release();
            break;
        case MouseKind::Move: {
            auto* pad = hit >= 0 && scene_[hit].kind == ElementKind::Pad
                            ? static_cast<engine::PointerEvents*>(scene_[hit].widget)
                            : nullptr;
            // Comparing widgets means that moving about inside one pad fires nothing. The old pad
            // gets its Exit before the new one gets its Enter.
            if (pad != hoveredPad_.get()) {
                if (auto* old = hoveredPad_.get()) old->fire(engine::PointerEvents::Kind::Exit);
                if (pad) pad->fire(engine::PointerEvents::Kind::Enter);
                hoveredPad_ = engine::Ref<engine::PointerEvents>(pad);
            }
            break;
        }
        case MouseKind::WheelUp:
        case MouseKind::WheelDown:
            if (hit >= 0 && scene_[hit].kind == ElementKind::Slider) {
                stepSlider(hit, mouse.kind == MouseKind::WheelUp ? 1 : -1, false);
            }
            break;
    }
}

// [SECTION] The mission's keys

void Ui::missionPress(Action action, double now) {
    const auto i = static_cast<std::size_t>(action);
    // A press this soon after the last is taken for a held key repeating. It must be worked out
    // before lastPress_ is overwritten.
    repeating_[i] = now - lastPress_[i] < MissionControls::kFirstHoldSeconds;
    lastPress_[i] = now;
    ++controls_.presses[i];
}

void Ui::beforeFrame(engine::Engine& engine, double now) {
    const bool shown = mission_ && mission_->shown(engine);
    if (shown) {
        // A "Could not save" message asks the player to act before going on: like the help,
        // it stops the mission's time until it is closed.
        const Notice* message = overlays_.message();
        const bool saveNoticeUp =
            message && message->kind == Notice::Kind::Message && message->title == SaveNotice::kTitle;
        const bool held = tooSmall() || overlays_.helpShown() || saveNoticeUp || away_;
        // The view is told only when the state changes, not every frame.
        if (held != missionHeld_) {
            mission_->hold(engine, held);
            missionHeld_ = held;
        }
        for (std::size_t i = 0; i < kActionCount; ++i) {
            const double hold =
                repeating_[i] ? MissionControls::kRepeatHoldSeconds : MissionControls::kFirstHoldSeconds;
            // No key release is handled here, so an action counts as held until its hold time
            // passes without another press. Once it repeats, the repeat hold time applies instead.
            controls_.held[i] = isMissionAction(static_cast<Action>(i)) && now - lastPress_[i] < hold;
        }
        mission_->control(engine, controls_);
    } else if (missionHeld_) {
        // The mission went (a scene change) while held: its time must not stay stopped.
        if (mission_) mission_->hold(engine, false);
        missionHeld_ = false;
    }
    // Emptied even when no mission is shown, so old presses and clicks do not reach one that
    // appears later.
    controls_.presses.fill(0);
    controls_.clicks = 0;
}

}  // namespace view
