// Small helpers the scene builders use to lay out screens: every panel and widget gets a
// readable name, a rectangle on the 160 x 90 landscape grid (relative to its parent) and,
// for buttons, a label, so a front end can draw any scene generically. A label is what a
// player may read; object names and sprite names are for the code and never shown.
//
// Roles say what a placed object is for (engine::Role): set them where the object is
// placed, with withRoles (any widget or object) or icon (a small picture with its word).
#pragma once

#include <string>

#include "engine/engine.hpp"
#include "engine/widgets.hpp"

namespace scenes {

struct Rect {
    float x = 0, y = 0, width = 160, height = 90;
};

inline constexpr Rect kFullScreen{0, 0, 160, 90};
// Where a full-screen panel keeps its Back button: the bottom-left corner.
inline constexpr Rect kBackButtonRect{5, 77, 30, 10};

// An object with a layout rectangle; `label` names it for the front end.
engine::Object& placed(engine::Engine& e, engine::Object* parent, const std::string& name, Rect rect,
                       const std::string& label, bool active = true);

// A panel: a placed object with a background image.
engine::Object& panel(engine::Engine& e, engine::Object* parent, const std::string& name, Rect rect,
                      const std::string& label, bool active = true);

engine::Button& button(engine::Engine& e, engine::Object& parent, const std::string& name, Rect rect,
                       const std::string& label);
// A text; its content is what shows.
engine::Text& text(engine::Engine& e, engine::Object& parent, const std::string& name, Rect rect,
                   const std::string& content);
// A picture without a label: give it a role, or it shows nothing.
engine::Image& image(engine::Engine& e, engine::Object& parent, const std::string& name, Rect rect,
                     const std::string& sprite, bool active = true);
// A small symbol beside a text (Role::Icon); `word` is what it means to a reader ("gems",
// "locked"), folded into a button's caption where it sits on one; empty for a mere
// decoration.
engine::Image& icon(engine::Engine& e, engine::Object& parent, const std::string& name, Rect rect,
                    const std::string& sprite, const std::string& word, bool active = true);

// Adds roles (and, for a picture of one of several, which one) to a placed object.
engine::Object& withRoles(engine::Object& object, engine::Roles roles, int item = -1);
template <class Widget>
Widget& withRoles(Widget& widget, engine::Roles roles, int item = -1) {
    withRoles(widget.object(), roles, item);
    return widget;
}

}  // namespace scenes
