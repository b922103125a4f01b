#include "scenes/ui_builder.hpp"

namespace scenes {

engine::Object& placed(engine::Engine& e, engine::Object* parent, const std::string& name, Rect rect,
                       const std::string& label, bool active) {
    engine::Object& object = e.createObject(name, parent);
    auto& layout = object.addComponent<engine::Layout>();
    layout.x = rect.x;
    layout.y = rect.y;
    layout.width = rect.width;
    layout.height = rect.height;
    layout.label = label;
    object.setActive(active);
    return object;
}

engine::Object& panel(engine::Engine& e, engine::Object* parent, const std::string& name, Rect rect,
                      const std::string& label, bool active) {
    engine::Object& object = placed(e, parent, name, rect, label, active);
    object.addComponent<engine::Image>().sprite = "panel";
    return object;
}

engine::Button& button(engine::Engine& e, engine::Object& parent, const std::string& name, Rect rect,
                       const std::string& label) {
    engine::Object& object = placed(e, &parent, name, rect, label);
    object.addComponent<engine::Image>().sprite = "button";
    return object.addComponent<engine::Button>();
}

engine::Text& text(engine::Engine& e, engine::Object& parent, const std::string& name, Rect rect,
                   const std::string& content) {
    auto& widget = placed(e, &parent, name, rect, name).addComponent<engine::Text>();
    widget.text = content;
    return widget;
}

engine::Image& image(engine::Engine& e, engine::Object& parent, const std::string& name, Rect rect,
                     const std::string& sprite, bool active) {
    auto& widget = placed(e, &parent, name, rect, name, active).addComponent<engine::Image>();
    widget.sprite = sprite;
    return widget;
}

}  // namespace scenes
