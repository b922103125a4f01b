// A small world for the front end's tests: an engine on a virtual clock, helpers that
// build widgets with layouts the way scene builders do, and a behaviour that records
// every operation the widgets call, so a test can see which button a key or a click
// reached.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/widgets.hpp"
#include "frontend/terminal/cell_screen.hpp"
#include "frontend/view/ui.hpp"

namespace terminaltest {

class Recorder : public engine::Behaviour {
public:
    std::vector<std::string> calls;
    engine::Ref<engine::Object> dialog;

    void Press(std::string what) { calls.push_back(std::move(what)); }
    void Flag(bool on) { calls.emplace_back(on ? "flag on" : "flag off"); }
    void Level(float v) {
        calls.push_back("level " + std::to_string(static_cast<int>(std::lround(v * 100))));
    }
    void Edit(const std::string& text) { calls.push_back("edit " + text); }
    void Done(const std::string& text) { calls.push_back("done " + text); }
    void Link() { engine().app().openURL("https://store.example/app/vornhelm"); }
    void Quit() { engine().app().quit(); }
    void Open() { dialog->setActive(true); }
    void Close() { dialog->setActive(false); }

    static void reflect(engine::TypeBuilder<Recorder>& t) {
        VH_OP(t, Press);
        VH_OP(t, Flag);
        VH_OP(t, Level);
        VH_OP(t, Edit);
        VH_OP(t, Done);
        VH_OP(t, Link);
        VH_OP(t, Quit);
        VH_OP(t, Open);
        VH_OP(t, Close);
    }
};

struct Rect {
    float x, y, width, height;
};

class TerminalTest : public ::testing::Test {
protected:
    engine::VirtualClock clock;
    engine::Engine engine{clock};
    engine::Object& root = engine.createObject("Canvas");
    Recorder& recorder = root.addComponent<Recorder>();

    engine::Object& placed(engine::Object& parent, const std::string& name, Rect r,
                           const std::string& label = "") {
        engine::Object& o = engine.createObject(name, &parent);
        auto& layout = o.addComponent<engine::Layout>();
        layout.x = r.x;
        layout.y = r.y;
        layout.width = r.width;
        layout.height = r.height;
        layout.label = label;
        return o;
    }
    engine::Object& panel(engine::Object& parent, const std::string& name, Rect r, const std::string& label) {
        engine::Object& o = placed(parent, name, r, label);
        o.addComponent<engine::Image>().sprite = "panel";
        return o;
    }
    // A button that records its label when it goes through.
    engine::Button& button(engine::Object& parent, const std::string& label, Rect r) {
        engine::Object& o = placed(parent, label + "Button", r, label);
        o.addComponent<engine::Image>().sprite = "button";
        auto& b = o.addComponent<engine::Button>();
        b.onClick.bind(recorder, "Press", label);
        return b;
    }
    engine::Text& text(engine::Object& parent, const std::string& content, Rect r) {
        auto& t = placed(parent, "Text", r).addComponent<engine::Text>();
        t.text = content;
        return t;
    }
    // Roles on a placed object, as the scene builders set them.
    template <class T>
    T& withRoles(T& placedThing, engine::Roles roles, int item = -1) {
        engine::Object* o = nullptr;
        if constexpr (std::is_same_v<T, engine::Object>) {
            o = &placedThing;
        } else {
            o = &placedThing.object();
        }
        auto* layout = o->template getComponent<engine::Layout>();
        layout->roles |= roles;
        layout->item = item;
        return placedThing;
    }

    // The Ui at a size, having read the scene.
    view::Ui& show(int width = 100, int height = 30, view::UiOptions options = {}) {
        ui_.emplace(std::move(options));
        ui().resize(width, height);
        ui().refresh(engine);
        // As a display does: the mouse finds what the painter drew where.
        ui().setHitTest(&cells_.hits());
        cells(clock.realSeconds());
        return ui();
    }
    void press(view::KeyCode code) { ui().handle(engine, view::InputEvent::of(code), clock.realSeconds()); }
    void type(const std::u32string& text) {
        for (char32_t c : text) ui().handle(engine, view::InputEvent::character(c), clock.realSeconds());
    }
    void clickAt(int x, int y) { ui().handle(engine, view::InputEvent::click(x, y), clock.realSeconds()); }
    // A click in the middle of the element drawing `widget`.
    void clickOn(const engine::Component& widget) {
        const int i = ui().scene().find(&widget);
        ASSERT_GE(i, 0) << "the widget is not drawn";
        const view::CellRect r = ui().scene()[i].rect;
        clickAt(r.x + r.width / 2, r.y + r.height / 2);
    }
    void frame(double seconds = 1.0 / 60) {
        clock.advance(seconds);
        engine.frame();
        ui().refresh(engine);
    }
    std::string screen() { return cells(clock.realSeconds()).text(); }
    // The middle row of the element drawing `widget`, as far as its rectangle goes.
    std::string line(const engine::Component& widget) {
        const int i = ui().scene().find(&widget);
        if (i < 0) return "(not drawn)";
        const view::CellRect r = ui().scene()[i].rect;
        const terminal::CellBuffer& f = cells(clock.realSeconds());
        terminal::CellBuffer row(r.width, 1);
        for (int x = 0; x < r.width; ++x) {
            const terminal::Cell& c = f.at(r.x + x, r.y + (r.height - 1) / 2);
            row.put(x, 0, c.glyph, c.style);
        }
        return row.row(0);
    }
    // The caption of the focused element, or "" when nothing has the focus.
    std::string focusedCaption() const {
        return ui().focused() < 0 ? std::string() : ui().scene()[ui().focused()].caption;
    }

    view::Ui& ui() { return *ui_; }
    const view::Ui& ui() const { return *ui_; }
    // The terminal's picture of the Ui at `now`, as the play loop presents it.
    const terminal::CellBuffer& cells(double now) {
        ui().age(now);
        return cells_.paint(ui(), now);
    }

private:
    std::optional<view::Ui> ui_;  // a Ui holds a mutex: made in place, never moved
    terminal::CellScreen cells_;
};

}  // namespace terminaltest
