#include "frontend/view/ui.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "frontend/view/focus.hpp"
#include "frontend/view/safe_text.hpp"

namespace view {

namespace {

constexpr std::size_t kRememberedPanels = 32;

bool isMissionAction(Action a) { return infoOf(a).context == Context::Mission; }

bool closesOverlay(const InputEvent& event) {
    if (event.type == InputEvent::Type::Key) {
        const KeyPress& k = event.key;
        return k.code == KeyCode::Enter || k.code == KeyCode::Escape ||
               (k.code == KeyCode::Char && k.ch == U' ');
    }
    return event.type == InputEvent::Type::Mouse &&
           (event.mouse.kind == MouseKind::Click || event.mouse.kind == MouseKind::Release);
}

// Drops the last UTF-8 character.
void eraseLast(std::string& s) {
    while (!s.empty()) {
        const auto byte = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((byte & 0xC0) != 0x80) break;
    }
}

std::string firstKey(const Bindings& b, Action a) {
    const auto& keys = b.keys(a);
    return keys.empty() ? std::string("(none)") : keyName(keys.front());
}

// The first keys of a group of actions, "w/a/s/d".
std::string groupKeys(const Bindings& b, std::initializer_list<Action> actions) {
    std::string out;
    for (Action a : actions) {
        if (!out.empty()) out += '/';
        out += firstKey(b, a);
    }
    return out;
}

std::string allKeys(const Bindings& b, Action a) {
    std::string out;
    for (const KeyPress& k : b.keys(a)) {
        if (!out.empty()) out += ", ";
        out += keyName(k);
    }
    return out.empty() ? "(none)" : out;
}

// A framed box of `lines` centred in `area`, `width` wide at most.
CellRect centredBox(const CellRect& area, int width, int lines) {
    const int w = std::min(width, area.width);
    const int h = std::min(lines + 2, area.height);
    return {area.x + (area.width - w) / 2, area.y + (area.height - h) / 2, w, h};
}

void boxWithTitle(CellBuffer& out, const CellRect& box, const std::u32string& title, Glyphs g) {
    out.fill(box, U' ', Style{});
    out.frame(box, Style{}, g);
    if (!title.empty() && box.width > 6) {
        out.write(box.x + 2, box.y, U" " + fitWidth(title, box.width - 6, g) + U" ",
                  Style{Ink::Default, attr::kBold}, box.width - 4);
    }
}

void writeCentred(CellBuffer& out, const CellRect& box, int y, const std::u32string& text, Style style,
                  Glyphs g) {
    const std::u32string fitted = fitWidth(text, box.width - 2, g);
    out.write(box.x + (box.width - textWidth(fitted)) / 2, y, fitted, style, box.width - 2);
}

}  // namespace

Ui::Ui(UiOptions options) : options_(std::move(options)) {
    style_ = {options_.glyphs, options_.colors};
    lastPress_.fill(-std::numeric_limits<double>::infinity());
    resize(width_, height_);
}

void Ui::resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    sceneBuffer_.resize(width_, height_);
    frame_.resize(width_, height_);
    painted_ = false;
}

void Ui::setMissionView(MissionView* mission) {
    mission_ = mission;
    if (mission_) {
        mission_->setMoveKeys(groupKeys(
            options_.bindings, {Action::MoveUp, Action::MoveLeft, Action::MoveDown, Action::MoveRight}));
        mission_->setLegendKey(firstKey(options_.bindings, Action::Legend));
    }
    painted_ = false;
}

// A panel up over the mission (its pause, its results) takes the keys back for its
// buttons, whatever the mission view says.
Context Ui::context(const engine::Engine& engine) const {
    if (mission_ && !panelUp_ && mission_->shown(engine) && mission_->takesControls(engine)) {
        return Context::Mission;
    }
    return Context::Screens;
}

// [SECTION] Reading the scene

void Ui::refresh(engine::Engine& engine) {
    engine_ = &engine;
    takeNotices(engine);
    scene_.build(engine, sceneArea());
    arranger_.arrange(scene_, style_.glyphs);
    panelUp_ = false;
    for (const Element& e : scene_) panelUp_ = panelUp_ || e.kind == ElementKind::Panel;
    context_ = context(engine);
    focusedIndex_ = scene_.find(focusedWidget_.get());
    paint();
    if (settleFocus()) paint();
    if (editField_ && scene_.find(editField_.get()) < 0) editField_ = nullptr;
}

void Ui::takeNotices(engine::Engine& engine) {
    for (Notice& n : notices_.take()) {
        if (n.kind == Notice::Kind::Toast) {
            toasts_.push_back({std::move(n.text), -1});
        } else {
            messages_.push_back(std::move(n));
        }
    }
    // A phone leaves the game for the browser; here the link is shown and the game stays.
    const auto& links = engine.app().openedLinks();
    if (&engine != linksEngine_ || links.size() < linksSeen_) {
        linksEngine_ = &engine;
        linksSeen_ = 0;
    }
    for (; linksSeen_ < links.size(); ++linksSeen_) {
        messages_.push_back({Notice::Kind::Link, {}, links[linksSeen_]});
    }
}

void Ui::paint() {
    const bool world = engine_ && mission_ && mission_->shown(*engine_);
    const int pressed = scene_.find(pressedWidget_.get());
    const int editing = scene_.find(editField_.get());
    // A scene that did not change since it was last painted is not painted again: an idle
    // screen costs reading the tree and one comparison. The world of a mission moves.
    if (!world && painted_ && scene_.sameAs(paintedScene_) && focusedIndex_ == paintedFocus_ &&
        pressed == paintedPressed_ && editing == paintedEditing_ && typed_ == paintedTyped_) {
        return;
    }
    sceneBuffer_.clear();
    claimed_.assign(static_cast<std::size_t>(scene_.size()), 0);
    if (world) {
        for (int i = 0; i < scene_.size(); ++i) {
            claimed_[static_cast<std::size_t>(i)] = mission_->claims(*engine_, scene_[i]) ? 1 : 0;
        }
        mission_->draw(*engine_, sceneBuffer_, sceneArea(), style_.glyphs, style_.colors);
        // A bar over the world keeps a blank cell at either end: a wall in the same glyph
        // as its filled cells would otherwise read as more of the bar.
        for (int i = 0; i < scene_.size(); ++i) {
            const Element& e = scene_[i];
            if (e.kind != ElementKind::Bar || claimed_[static_cast<std::size_t>(i)]) continue;
            sceneBuffer_.fill({e.rect.x - 1, e.rect.y, 1, e.rect.height}, U' ', Style{});
            sceneBuffer_.fill({e.rect.right(), e.rect.y, 1, e.rect.height}, U' ', Style{});
        }
    }
    PaintState state;
    state.focused = focusedIndex_;
    state.pressed = pressed;
    state.editing = editing;
    state.editText = typed_;
    state.skipped = world ? claimed_.data() : nullptr;
    paintScene(scene_, state, style_, sceneBuffer_, hits_, buffers_);
    painted_ = !world;
    if (painted_) {
        // Assignments into storage kept from before: no allocation for a steady scene.
        paintedScene_ = scene_;
        paintedFocus_ = focusedIndex_;
        paintedPressed_ = pressed;
        paintedEditing_ = editing;
        paintedTyped_ = typed_;
    }
    if (world) {
        for (int i = 0; i < scene_.size(); ++i) {
            if (claimed_[static_cast<std::size_t>(i)]) {
                mission_->drawClaimed(*engine_, scene_[i], sceneBuffer_, style_.glyphs, style_.colors);
            }
        }
    }
}

void Ui::remember() {
    const engine::Object* panel = topPanel_.get();
    const bool onScreen = !panel;
    for (Remembered& r : remembered_) {
        if (r.onScreen == onScreen && r.panel.get() == panel) {
            r.widget = focusedWidget_;
            return;
        }
    }
    if (remembered_.size() >= kRememberedPanels) remembered_.erase(remembered_.begin());
    remembered_.push_back(
        {engine::Ref<engine::Object>(const_cast<engine::Object*>(panel)), onScreen, focusedWidget_});
}

int Ui::recall(const engine::Object* panel) const {
    for (const Remembered& r : remembered_) {
        if (r.onScreen == !panel && r.panel.get() == panel) return scene_.find(r.widget.get());
    }
    return -1;
}

bool Ui::settleFocus() {
    const int before = focusedIndex_;
    int top = std::numeric_limits<int>::min();
    for (int i = 0; i < scene_.size(); ++i) {
        if (focusable(scene_, hits_, i)) top = std::max(top, scene_[i].panel);
    }
    if (top == std::numeric_limits<int>::min()) {
        // Nothing to focus now; the widget may come back (a panel fading in).
        focusedIndex_ = -1;
        return before != focusedIndex_;
    }
    engine::Object* topObject = top >= 0 ? scene_[top].object : nullptr;
    auto firstOnTop = [&] {
        for (int i = 0; i < scene_.size(); ++i) {
            if (focusable(scene_, hits_, i) && scene_[i].panel == top) return i;
        }
        return -1;
    };
    int wanted = focusedIndex_;
    if (!topPanelKnown_ || topObject != topPanel_.get()) {
        topPanel_ = topObject;
        topPanelKnown_ = true;
        wanted = recall(topObject);
        if (!focusable(scene_, hits_, wanted)) wanted = firstOnTop();
    } else if (!focusable(scene_, hits_, wanted)) {
        wanted = firstOnTop();
    }
    setFocus(wanted);
    return before != focusedIndex_;
}

void Ui::setFocus(int element) {
    if (element < 0 || element >= scene_.size()) return;
    focusedIndex_ = element;
    focusedWidget_ = engine::Ref<engine::Component>(scene_[element].widget);
    remember();
}

// [SECTION] Input

void Ui::handle(engine::Engine& engine, const InputEvent& event, double now) {
    if (event.type == InputEvent::Type::Resize) {
        resize(event.width, event.height);
        refresh(engine);
        return;
    }
    if (tooSmall()) return;
    if (!handleOverlayInput(event)) {
        if (event.type == InputEvent::Type::Key) {
            handleKey(engine, event.key, now);
        } else {
            handleMouse(engine, event.mouse);
        }
    }
    refresh(engine);
}

bool Ui::handleOverlayInput(const InputEvent& event) {
    const bool isMove = event.type == InputEvent::Type::Mouse && event.mouse.kind == MouseKind::Move;
    if (ad_) {
        if (auto ad = ad_->shown()) {
            if (closesOverlay(event) && ad->closable) ad_->close();
            return true;
        }
    }
    if (helpShown_) {
        if (!isMove && !(event.type == InputEvent::Type::Mouse && event.mouse.kind == MouseKind::Press)) {
            helpShown_ = false;
        }
        return true;
    }
    if (!messages_.empty()) {
        if (closesOverlay(event)) messages_.pop_front();
        return true;
    }
    return false;
}

void Ui::handleKey(engine::Engine& engine, const KeyPress& key, double now) {
    if (editField_) {
        handleTyping(engine, key, now);
        return;
    }
    const Context where = context(engine);
    auto action = options_.bindings.lookup(where, key);
    const bool missionShown = mission_ && mission_->shown(engine);
    // The pause key also works over the mission's own panels: there it resumes.
    if (!action && missionShown && options_.bindings.lookup(Context::Mission, key) == Action::Pause) {
        action = Action::Pause;
    }
    if (action == Action::Pause && missionShown) {
        if (!pressRole(engine::Role::PauseToggle) && where == Context::Mission) {
            missionPress(*action, now);
        }
        return;
    }
    const bool onField = focusedIndex_ >= 0 && scene_[focusedIndex_].kind == ElementKind::Field;
    if (!action) {
        // Typing on a focused field starts typing into it.
        if (onField && key.code == KeyCode::Char && scene_[focusedIndex_].enabled) {
            startTyping(focusedIndex_);
            handleTyping(engine, key, now);
        }
        return;
    }
    if (isMissionAction(*action)) {
        if (where == Context::Mission) missionPress(*action, now);
        return;
    }
    const bool onSlider = focusedIndex_ >= 0 && scene_[focusedIndex_].kind == ElementKind::Slider;
    switch (*action) {
        case Action::FocusNext:
            setFocus(stepFocus(scene_, hits_, focusedIndex_, 1));
            break;
        case Action::FocusPrevious:
            setFocus(stepFocus(scene_, hits_, focusedIndex_, -1));
            break;
        case Action::FocusUp:
            setFocus(moveFocus(scene_, hits_, focusedIndex_, Direction::Up));
            break;
        case Action::FocusDown:
            setFocus(moveFocus(scene_, hits_, focusedIndex_, Direction::Down));
            break;
        case Action::FocusLeft:
            if (onSlider) {
                stepSlider(focusedIndex_, -1, false);
            } else {
                setFocus(moveFocus(scene_, hits_, focusedIndex_, Direction::Left));
            }
            break;
        case Action::FocusRight:
            if (onSlider) {
                stepSlider(focusedIndex_, 1, false);
            } else {
                setFocus(moveFocus(scene_, hits_, focusedIndex_, Direction::Right));
            }
            break;
        case Action::Press:
            if (focusable(scene_, hits_, focusedIndex_)) {
                activate(focusedIndex_);
            } else {
                setFocus(stepFocus(scene_, hits_, -1, 1));
            }
            break;
        case Action::Back:
            engine.input().press(engine::Key::Back);
            break;
        case Action::Help:
            helpShown_ = true;
            break;
        default:
            break;
    }
}

void Ui::handleTyping(engine::Engine& engine, const KeyPress& key, double now) {
    engine::InputField* field = editField_.get();
    if (!field) return;
    switch (key.code) {
        case KeyCode::Char:
            typed_ += toUtf8(std::u32string(1, key.ch));
            break;
        case KeyCode::Backspace:
            eraseLast(typed_);
            break;
        case KeyCode::Enter:
        case KeyCode::Escape:
            stopTyping();
            return;
        case KeyCode::Tab:
        case KeyCode::BackTab:
        case KeyCode::Up:
        case KeyCode::Down:
            stopTyping();
            handleKey(engine, key, now);
            return;
        default:
            return;
    }
    field->setText(typed_);
    // The field cuts to its limit (and its listeners may change it): show what it holds.
    typed_ = field->text();
}

void Ui::startTyping(int element) {
    auto* field = dynamic_cast<engine::InputField*>(scene_[element].widget);
    if (!field) return;
    setFocus(element);
    editField_ = engine::Ref<engine::InputField>(field);
    typed_ = field->text();
}

void Ui::stopTyping() {
    if (engine::InputField* field = editField_.get()) field->type(typed_);
    editField_ = nullptr;
    typed_.clear();
}

void Ui::activate(int element) {
    const Element& e = scene_[element];
    if (!e.enabled) return;
    switch (e.kind) {
        case ElementKind::Button:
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

// A tenth of the range a step; Enter past the end starts again from the bottom, so one key
// reaches every value.
void Ui::stepSlider(int element, int direction, bool wrap) {
    const Element& e = scene_[element];
    if (!e.enabled || e.kind != ElementKind::Slider) return;
    auto* slider = static_cast<engine::Slider*>(e.widget);
    const float range = slider->maxValue - slider->minValue;
    const float step = range / 10;
    if (wrap && direction > 0 && slider->value() >= slider->maxValue) {
        slider->setValue(slider->minValue);
        return;
    }
    slider->setValue(slider->value() + step * static_cast<float>(direction));
}

void Ui::handleMouse(engine::Engine& engine, const MouseEvent& mouse) {
    const int hit = hits_.at(mouse.x, mouse.y);
    const CellRect area = sceneArea();
    const bool onWorld =
        hit == HitMap::kNone && mission_ && mission_->shown(engine) && area.contains(mouse.x, mouse.y);
    if (onWorld || (mission_ && mission_->shown(engine))) {
        controls_.pointerInside = onWorld;
        controls_.pointerX = mouse.x - area.x;
        controls_.pointerY = mouse.y - area.y;
    }
    auto press = [&] {
        if (editField_ && hit != scene_.find(editField_.get())) stopTyping();
        if (onWorld) {
            controls_.pointerDown = true;
            return;
        }
        if (!focusable(scene_, hits_, hit)) return;
        setFocus(hit);
        pressedWidget_ = engine::Ref<engine::Component>(scene_[hit].widget);
        if (scene_[hit].kind == ElementKind::Pad) {
            static_cast<engine::PointerEvents*>(scene_[hit].widget)->fire(engine::PointerEvents::Kind::Down);
        }
    };
    auto release = [&] {
        if (controls_.pointerDown) {
            controls_.pointerDown = false;
            ++controls_.clicks;
        }
        const int pressed = scene_.find(pressedWidget_.get());
        pressedWidget_ = nullptr;
        if (pressed < 0) return;
        const Element& e = scene_[pressed];
        if (e.kind == ElementKind::Pad) {
            // A finger lifted anywhere still ends the touch.
            static_cast<engine::PointerEvents*>(e.widget)->fire(engine::PointerEvents::Kind::Up);
            return;
        }
        if (hit != pressed) return;
        if (e.kind == ElementKind::Slider) {
            const CellRect track = sliderTrack(e, style_.glyphs);
            if (track.contains(mouse.x, mouse.y)) {
                auto* slider = static_cast<engine::Slider*>(e.widget);
                const float at =
                    (static_cast<float>(mouse.x - track.x) + 0.5f) / static_cast<float>(track.width);
                slider->setValue(slider->minValue + at * (slider->maxValue - slider->minValue));
                return;
            }
        }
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
            if (pad != hovered_.get()) {
                if (auto* old = hovered_.get()) old->fire(engine::PointerEvents::Kind::Exit);
                if (pad) pad->fire(engine::PointerEvents::Kind::Enter);
                hovered_ = engine::Ref<engine::PointerEvents>(pad);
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
    repeating_[i] = now - lastPress_[i] < MissionControls::kFirstHoldSeconds;
    lastPress_[i] = now;
    ++controls_.presses[i];
}

void Ui::beforeFrame(engine::Engine& engine, double now) {
    const bool shown = mission_ && mission_->shown(engine);
    if (shown) {
        const bool held = tooSmall() || helpShown_;
        if (held != missionHeld_) {
            mission_->hold(engine, held);
            missionHeld_ = held;
        }
        for (std::size_t i = 0; i < kActionCount; ++i) {
            const double hold =
                repeating_[i] ? MissionControls::kRepeatHoldSeconds : MissionControls::kFirstHoldSeconds;
            controls_.held[i] = isMissionAction(static_cast<Action>(i)) && now - lastPress_[i] < hold;
        }
        mission_->control(engine, controls_);
    } else if (missionHeld_) {
        // The mission went (a scene change) while held: its time must not stay stopped.
        if (mission_) mission_->hold(engine, false);
        missionHeld_ = false;
    }
    controls_.presses.fill(0);
    controls_.clicks = 0;
}

// [SECTION] The picture

const CellBuffer& Ui::frame(double now) {
    frame_ = sceneBuffer_;
    if (tooSmall()) {
        drawTooSmall(frame_);
        return frame_;
    }
    drawStatus(frame_);
    drawToast(frame_, now);
    drawMessage(frame_);
    if (helpShown_) drawHelp(frame_);
    if (ad_) {
        if (auto ad = ad_->shown()) drawAd(frame_, *ad);
    }
    return frame_;
}

// The line changes only with what it describes, so it is made when that changes and
// drawn from the copy kept.
void Ui::drawStatus(CellBuffer& out) {
    const int what = editField_ ? 2 : context_ == Context::Mission ? 1 : 0;
    if (what != statusWhat_ || statusWidth_ != width_) {
        statusWhat_ = what;
        statusWidth_ = width_;
        statusLine_ = fitWidth(safeText(statusText(), style_.glyphs), width_ - 2, style_.glyphs);
    }
    const int y = height_ - 1;
    out.fill({0, y, width_, 1}, U' ', Style{Ink::Default, attr::kReverse});
    out.write(1, y, statusLine_, Style{Ink::Default, attr::kReverse}, width_ - 2);
}

std::string Ui::statusText() const {
    const Bindings& b = options_.bindings;
    std::string line;
    if (editField_) {
        line = "Typing: Enter to finish, Backspace to erase";
    } else if (context_ == Context::Mission) {
        line = groupKeys(b, {Action::MoveUp, Action::MoveLeft, Action::MoveDown, Action::MoveRight}) +
               " move  " + firstKey(b, Action::Fire) + " fire  " + firstKey(b, Action::Reload) + " reload  " +
               firstKey(b, Action::Grenade) + " grenade  " + firstKey(b, Action::Pause) + " pause  " +
               firstKey(b, Action::Help) + " help";
    } else {
        line = firstKey(b, Action::FocusNext) + "/arrows move  " + firstKey(b, Action::Press) + " press  " +
               firstKey(b, Action::Back) + " back  " + firstKey(b, Action::Help) + " help  Ctrl-C quit";
    }
    return line;
}

void Ui::drawToast(CellBuffer& out, double now) {
    while (!toasts_.empty()) {
        ShownToast& t = toasts_.front();
        if (t.since < 0) t.since = now;
        if (now - t.since < kToastSeconds) break;
        toasts_.pop_front();
    }
    if (toasts_.empty()) return;
    const std::u32string text = safeText(toasts_.front().text, style_.glyphs);
    const int maxWidth = std::max(4, std::min(width_ - 4, 64));
    std::vector<std::u32string> lines = wrap(text, maxWidth - 4);
    if (lines.size() > 3) lines.resize(3);
    int w = 0;
    for (const auto& l : lines) w = std::max(w, textWidth(l));
    const int boxWidth = w + 4, boxHeight = static_cast<int>(lines.size()) + 2;
    const CellRect box{(width_ - boxWidth) / 2, height_ - 1 - boxHeight, boxWidth, boxHeight};
    out.fill(box, U' ', Style{});
    out.frame(box, Style{}, style_.glyphs);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out.write(box.x + 2, box.y + 1 + static_cast<int>(i), lines[i], Style{}, box.width - 4);
    }
}

void Ui::drawMessage(CellBuffer& out) const {
    if (messages_.empty()) return;
    const Notice& n = messages_.front();
    std::string title = n.title, body = n.text;
    if (n.kind == Notice::Kind::Share) {
        title = "Share";
    } else if (n.kind == Notice::Kind::Link) {
        title = "Link";
        body = "The game opened this link; open it in your browser to see it:\n" + n.text;
    }
    const CellRect area = sceneArea();
    const int width = std::min(68, area.width - 4);
    std::vector<std::u32string> lines = wrap(safeLines(body, style_.glyphs), std::max(1, width - 4));
    const int maxLines = std::max(1, area.height - 6);
    if (static_cast<int>(lines.size()) > maxLines) lines.resize(static_cast<std::size_t>(maxLines));
    const CellRect box = centredBox(area, width, static_cast<int>(lines.size()) + 2);
    boxWithTitle(out, box, safeText(title, style_.glyphs), style_.glyphs);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out.write(box.x + 2, box.y + 1 + static_cast<int>(i), lines[i], Style{}, box.width - 4);
    }
    writeCentred(out, box, box.bottom() - 2, U"> OK <", Style{Ink::Default, attr::kReverse | attr::kBold},
                 style_.glyphs);
}

void Ui::drawHelp(CellBuffer& out) const {
    const Bindings& b = options_.bindings;
    using enum Action;
    struct Line {
        std::string keys, what;
    };
    const std::vector<Line> screens = {
        {groupKeys(b, {FocusUp, FocusDown, FocusLeft, FocusRight}), "move the focus"},
        {allKeys(b, FocusNext) + " / " + allKeys(b, FocusPrevious), "next / previous widget"},
        {allKeys(b, Press), "press; start or finish typing"},
        {allKeys(b, Back), "back"},
        {allKeys(b, Help), "this help"},
        {"mouse", "click a widget; the wheel moves a slider"},
        {"Ctrl-C", "quit (the game is saved)"},
    };
    const std::vector<Line> mission = {
        {groupKeys(b, {MoveUp, MoveLeft, MoveDown, MoveRight}), "walk"},
        {groupKeys(b, {AimUp, AimLeft, AimDown, AimRight}), "aim; locks onto the nearest enemy in sight"},
        {"", "within " + std::to_string(kAimCatchDegrees) + " degrees of that way, and follows it"},
        {"mouse", "aim where it points; a click fires"},
        {allKeys(b, Fire), "fire"},
        {allKeys(b, Reload), "reload"},
        {allKeys(b, Grenade), "throw a grenade"},
        {groupKeys(b, {Weapon1, Weapon2, Weapon3, Weapon4, Weapon5, Weapon6, Weapon7, Weapon8}),
         "choose a weapon"},
        {allKeys(b, Vehicle), "get in or out of the vehicle"},
        {allKeys(b, Pause), "pause"},
        {allKeys(b, Legend), "what the map's glyphs are"},
    };
    std::vector<std::pair<std::u32string, Style>> rows;
    const Style heading{Ink::Default, attr::kBold};
    auto section = [&](const char* name, const std::vector<Line>& lines) {
        rows.push_back({safeText(name, style_.glyphs), heading});
        for (const Line& l : lines) {
            std::u32string keys = safeText(l.keys, style_.glyphs);
            if (textWidth(keys) < 22) keys.append(static_cast<std::size_t>(22 - textWidth(keys)), U' ');
            rows.push_back({U"  " + keys + U" " + safeText(l.what, style_.glyphs), Style{}});
        }
    };
    section("On every screen", screens);
    section("In a mission", mission);
    if (!options_.keysFile.empty()) {
        rows.push_back({safeText("Change the keys in " + options_.keysFile, style_.glyphs), Style{}});
    }
    rows.push_back({safeText("Any key closes this help.", style_.glyphs), Style{Ink::Default, attr::kDim}});
    const CellRect box = centredBox({0, 0, width_, height_}, 76, static_cast<int>(rows.size()));
    boxWithTitle(out, box, U"Controls", style_.glyphs);
    for (std::size_t i = 0; i < rows.size() && static_cast<int>(i) < box.height - 2; ++i) {
        out.write(box.x + 2, box.y + 1 + static_cast<int>(i),
                  fitWidth(rows[i].first, box.width - 4, style_.glyphs), rows[i].second, box.width - 4);
    }
}

void Ui::drawAd(CellBuffer& out, const AdScreen& ad) const {
    const CellRect box{0, 0, width_, height_};
    boxWithTitle(out, box, safeText(ad.title, style_.glyphs), style_.glyphs);
    std::vector<std::u32string> lines = wrap(safeLines(ad.text, style_.glyphs), std::max(1, width_ - 8));
    int y = std::max(2, height_ / 2 - static_cast<int>(lines.size()) / 2 - 1);
    for (const auto& line : lines) {
        if (y >= height_ - 4) break;
        writeCentred(out, box, y++, line, Style{}, style_.glyphs);
    }
    std::string footer;
    if (ad.secondsLeft > 0)
        footer = "The ad ends in " + std::to_string(static_cast<int>(std::ceil(ad.secondsLeft))) + " s";
    if (ad.closable) footer += (footer.empty() ? "" : "    ") + std::string("> Close <  (Enter or Esc)");
    writeCentred(out, box, height_ - 3, safeText(footer, style_.glyphs),
                 Style{Ink::Default, static_cast<std::uint8_t>(ad.closable ? attr::kReverse : attr::kDim)},
                 style_.glyphs);
}

void Ui::drawTooSmall(CellBuffer& out) const {
    out.clear();
    const std::string lines[] = {
        "The terminal is too small: " + std::to_string(width_) + " x " + std::to_string(height_) + ".",
        "Vornhelm needs at least " + std::to_string(kMinWidth) + " x " + std::to_string(kMinHeight) + ".",
        "Make the window larger to go on.",
    };
    std::vector<std::u32string> wrapped;
    for (const std::string& l : lines) {
        for (auto& w : wrap(safeText(l, style_.glyphs), std::max(1, width_))) wrapped.push_back(std::move(w));
    }
    const int top = std::max(0, (height_ - static_cast<int>(wrapped.size())) / 2);
    for (std::size_t i = 0; i < wrapped.size(); ++i) {
        const int x = std::max(0, (width_ - textWidth(wrapped[i])) / 2);
        out.write(x, top + static_cast<int>(i), wrapped[i],
                  Style{Ink::Default, i == 0 ? attr::kBold : std::uint8_t{0}});
    }
}

}  // namespace view
