/*
 * Answers the window's hit questions from the Ui's own map, after ruling out ground cells and
 * widgets left undrawn.
 */
#include "frontend/window/pointer.hpp"

namespace window {

void WindowHits::use(const view::Ui& ui) {
    // Only the address is kept, so the Ui must outlive its use here.
    ui_ = &ui;
    setLayoutVersion(ui.layoutVersion());
}

void WindowHits::setHidden(const std::vector<unsigned char>& marks, unsigned char hidden) {
    hidden_.assign(marks.size(), 0);
    for (std::size_t i = 0; i < marks.size(); ++i) hidden_[i] = marks[i] == hidden ? 1 : 0;
}

int WindowHits::at(int x, int y) const {
    for (const view::CellRect& g : ground_) {
        if (g.contains(x, y)) return kNone;
    }
    const int hit = ui_ ? ui_->hits().at(x, y) : kNone;
    // Marks go by element index; an element past their end counts as shown, so an empty list hides
    // nothing.
    if (hit >= 0 && static_cast<std::size_t>(hit) < hidden_.size() && hidden_[static_cast<std::size_t>(hit)])
        return kNone;
    return hit;
}

bool WindowHits::reachable(int element) const { return ui_ && ui_->hits().reachable(element); }

view::CellRect WindowHits::sliderTrack(const view::Element& slider) const {
    return ui_ ? ui_->hits().sliderTrack(slider) : HitTest::sliderTrack(slider);
}

}  // namespace window
