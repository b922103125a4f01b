// Draws a laid-out scene into a cell buffer, and records which element owns each cell so
// a mouse click can be sent back to the widget under it and the focus can skip widgets
// that something drawn later hides.
//
// How widgets look (the same with and without colours: colour only ever repeats what
// the glyphs already say):
//   button            [ Play ]     focused  > Play <  (reversed)
//   disabled button   [-Play-]     dimmed, never focused
//   owned             [-✓ Purchased-]  green: a price or count that cannot be used any more
//   unaffordable      [✗ Buy 50]   red (Role::Unaffordable); a price text too: ✗ 500
//   toggle            [x] Sound    / [ ] Sound; focused  >[x] Sound<
//   slider            Volume [#####-----] 50%
//   text field        Name: [Alex_______]; while typing, a reversed caret after the text
//   any focused widget  marked '>' before and '<' after, and reversed
//   panel             a frame titled with its label, hiding what is under it (a
//                     see-through one keeps what is under its middle)
//   picture           a block of light shade with its label in it; blank when it has
//                     neither a role nor a label, or is a backdrop
//   bar               filled and empty glyphs in proportion to the fill
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/terminal/cell_buffer.hpp"
#include "frontend/terminal/model.hpp"
#include "frontend/view/hit_test.hpp"
#include "frontend/view/label_fit.hpp"
#include "frontend/view/scene_view.hpp"

namespace terminal {

struct PaintStyle {
    Glyphs glyphs = Glyphs::Unicode;
    bool colors = true;
};

// What the controls add to the picture.
struct PaintState {
    int focused = -1;
    int pressed = -1;           // the mouse button is down on it
    int editing = -1;           // the text field being typed into
    std::string_view editText;  // what has been typed so far (UTF-8, drawn safely)
    // Per element, non-zero for one that someone else draws (the mission view's claims):
    // it is neither painted nor hit. nullptr: none.
    const std::uint8_t* skipped = nullptr;
};

// Strings the painter reuses from one frame to the next, so painting allocates nothing
// once they have grown to the scene's texts.
struct PaintBuffers {
    std::u32string caption, detail, line, scratch;
    std::vector<std::u32string> lines;
    LabelFit fit;
};

Ink inkOf(const engine::Color& color, bool colors);

// The columns of a slider's track inside its element, for clicks on it.
CellRect sliderTrack(const Element& slider, Glyphs glyphs);

void paintScene(const SceneView& scene, const PaintState& state, const PaintStyle& style, CellBuffer& out,
                HitMap& hits, PaintBuffers& buffers);

}  // namespace terminal
