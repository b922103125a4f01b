// The model's units: a rectangle in the units the Ui is sized in (cells for the terminal,
// the grid for a window), and which glyphs a display can show, which decides how text
// from the player is made safe and how labels are fitted.
#pragma once

namespace view {

// UTF-8 glyphs, or plain ASCII when the display's locale is not UTF-8.
enum class Glyphs { Unicode, Ascii };

struct CellRect {
    int x = 0, y = 0, width = 0, height = 0;

    [[nodiscard]] int right() const { return x + width; }    // one past the last column
    [[nodiscard]] int bottom() const { return y + height; }  // one past the last row
    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] bool contains(int cx, int cy) const {
        return cx >= x && cx < right() && cy >= y && cy < bottom();
    }
    friend bool operator==(const CellRect&, const CellRect&) = default;
};

}  // namespace view
