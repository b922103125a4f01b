// Small helpers the scene builders use to lay out screens: every panel and widget gets a
// readable name, a rectangle on the 160 x 90 landscape grid (relative to its parent) and,
// for buttons, a label, so a front end can draw any scene generically.
#pragma once

#include <string>

#include "engine/engine.hpp"
#include "engine/widgets.hpp"

namespace scenes {

struct Rect {
    float x = 0, y = 0, width = 160, height = 90;
};

inline constexpr Rect kFullScreen{0, 0, 160, 90};

// An object with a layout rectangle; `label` names it for the front end.
engine::Object& placed(engine::Engine& e, engine::Object* parent, const std::string& name, Rect rect,
                       const std::string& label, bool active = true);

// A panel: a placed object with a background image.
engine::Object& panel(engine::Engine& e, engine::Object* parent, const std::string& name, Rect rect,
                      const std::string& label, bool active = true);

engine::Button& button(engine::Engine& e, engine::Object& parent, const std::string& name, Rect rect,
                       const std::string& label);
engine::Text& text(engine::Engine& e, engine::Object& parent, const std::string& name, Rect rect,
                   const std::string& content);
engine::Image& image(engine::Engine& e, engine::Object& parent, const std::string& name, Rect rect,
                     const std::string& sprite, bool active = true);

}  // namespace scenes
