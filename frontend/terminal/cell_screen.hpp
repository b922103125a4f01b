// The terminal's picture of a view::Ui: a painter that reads the model through its const
// accessors and changes nothing in it. It paints, in this order:
//   - the mission's world (mission_painter.hpp) when the kit's mission view shows one;
//   - the scene's elements (painter.hpp), leaving out those the mission view draws itself,
//     then the elements the mission view claims, drawn by the mission painter;
//   - the status line on the last row;
//   - the overlays in their drawing order (overlay_stack.hpp): the toast, the message,
//     the help, the full-screen ad;
//   - below the Ui's minimum size, only a message giving the size now and the size needed.
// A steady screen costs one comparison of what it was painted from (the scene's version,
// the focus, the pressed widget, the typing) and a copy of the last picture; the world of a
// mission moves, so it is painted every time. Painting allocates nothing once its storage
// has grown to the scene.
//
// hits() is the map of which element owns each cell as painted, stamped with the layout's
// version; the display hands it to the Ui for the mouse (Ui::setHitTest).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/terminal/cell_buffer.hpp"
#include "frontend/terminal/mission_painter.hpp"
#include "frontend/terminal/painter.hpp"
#include "frontend/view/ui.hpp"

namespace terminal {

class CellScreen {
public:
    // The whole picture of `ui` at real time `now`, in the Ui's size.
    const CellBuffer& paint(const Ui& ui, double now);
    [[nodiscard]] const CellBuffer& frame() const { return frame_; }
    [[nodiscard]] const HitTest& hits() const { return hits_; }

private:
    // A slider's track is where this painter draws it.
    class CellHits final : public HitMap {
    public:
        Glyphs glyphs = Glyphs::Unicode;
        [[nodiscard]] CellRect sliderTrack(const Element& slider) const override;
    };

    void paintScene(const Ui& ui);
    void drawStatus(const Ui& ui, CellBuffer& out);
    void drawToast(const Ui& ui, CellBuffer& out, double now) const;
    void drawMessage(const Ui& ui, CellBuffer& out) const;
    void drawHelp(const Ui& ui, CellBuffer& out) const;
    void drawAd(const Ui& ui, CellBuffer& out, const AdScreen& ad) const;
    void drawTooSmall(const Ui& ui, CellBuffer& out) const;

    PaintStyle style_;
    CellHits hits_;
    MissionPainter mission_;
    PaintBuffers buffers_;
    CellBuffer sceneBuffer_;
    CellBuffer frame_;
    // What the scene buffer shows, to skip painting it again unchanged.
    bool painted_ = false;
    std::uint64_t paintedVersion_ = 0;
    int paintedFocus_ = -1, paintedPressed_ = -1, paintedEditing_ = -1;
    std::string paintedTyped_;
    PaintStyle paintedStyle_;
    std::uint64_t statusVersion_ = 0;
    int statusWidth_ = -1;
    std::u32string statusLine_;
};

}  // namespace terminal
