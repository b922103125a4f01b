// The terminal's picture: a grid of cells, each one glyph with its ink and attributes. The
// scene drawer and the overlays paint into it; a display (the terminal, or the null one in
// tests) presents it. Nothing here knows ncurses, so everything that is
// drawn can be checked as plain text.
//
// A glyph two columns wide sits in its first cell; the cell after it holds kWideTail and
// is skipped when presented. Writes outside the grid are dropped, so a drawer never has to
// clip by hand and a terminal shrinking between two frames cannot make a write go astray.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/view/units.hpp"

namespace terminal {

// The terminal paints in the model's units: a cell is one unit.
using view::CellRect;
using view::Glyphs;

// The eight colours every colour terminal has, and the terminal's own default.
enum class Ink : std::uint8_t { Default, Black, Red, Green, Yellow, Blue, Magenta, Cyan, White };

namespace attr {
inline constexpr std::uint8_t kBold = 1;
inline constexpr std::uint8_t kDim = 2;
inline constexpr std::uint8_t kReverse = 4;
inline constexpr std::uint8_t kUnderline = 8;
}  // namespace attr

struct Style {
    Ink ink = Ink::Default;
    std::uint8_t attrs = 0;
    friend bool operator==(const Style&, const Style&) = default;
};

inline constexpr char32_t kWideTail = 0;

struct Cell {
    char32_t glyph = U' ';
    Style style;
    friend bool operator==(const Cell&, const Cell&) = default;
};

class CellBuffer {
public:
    CellBuffer() = default;
    CellBuffer(int width, int height) { resize(width, height); }

    // Blank cells of the new size; nothing of the old picture is kept.
    void resize(int width, int height);
    void clear();

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] CellRect bounds() const { return {0, 0, width_, height_}; }
    [[nodiscard]] bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // The cell at (x, y); a blank one outside the grid.
    [[nodiscard]] const Cell& at(int x, int y) const;

    // One glyph of `columns` (1 or 2) cells. A wide glyph that would stick out of the grid
    // becomes a space, and overwriting half of a wide glyph blanks its other half.
    void put(int x, int y, char32_t glyph, Style style, int columns = 1);
    // Safe, displayable code points (see safe_text.hpp) from (x, y), at most maxColumns wide
    // (negative: to the edge). Returns the columns used.
    int write(int x, int y, std::u32string_view text, Style style, int maxColumns = -1);
    void fill(CellRect rect, char32_t glyph, Style style);
    // A one-cell frame along the edge of `rect`.
    void frame(CellRect rect, Style style, Glyphs glyphs);

    // Row y as UTF-8, trailing spaces kept: what a screen grab of the row shows.
    [[nodiscard]] std::string row(int y) const;
    // Every row, each ended by a newline.
    [[nodiscard]] std::string text() const;

private:
    [[nodiscard]] Cell& cell(int x, int y) {
        return cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                      static_cast<std::size_t>(x)];
    }
    void breakWide(int x, int y);

    int width_ = 0;
    int height_ = 0;
    std::vector<Cell> cells_;
};

}  // namespace terminal
