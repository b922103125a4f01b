/*
 * Keeps the picture as one vector of cells, row after row, and sends glyph drawing through put(),
 * which drops what lies outside and keeps wide glyphs whole. write(), fill() and frame() only work
 * out positions and rely on it for both. Reading goes through at(), which is just as tolerant of
 * positions outside.
 */
#include "frontend/terminal/cell_buffer.hpp"

#include <algorithm>

#include "frontend/terminal/model.hpp"
#include "frontend/view/safe_text.hpp"

namespace terminal {

namespace {
// at() returns a reference, so the blank cell for outside positions has to outlive the call.
const Cell kBlank{};
}

void CellBuffer::resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Cell{});
}

void CellBuffer::clear() { std::fill(cells_.begin(), cells_.end(), Cell{}); }

const Cell& CellBuffer::at(int x, int y) const {
    if (!inside(x, y)) return kBlank;
    return cells_[static_cast<std::size_t>(y * width_ + x)];
}

// Writing over either half of a wide glyph leaves no half glyph behind.
void CellBuffer::breakWide(int x, int y) {
    // cell() checks no bounds: the caller must have made sure that (x, y) is inside.
    Cell& c = cell(x, y);
    if (c.glyph == kWideTail && x > 0) {
        cell(x - 1, y).glyph = U' ';
    } else if (x + 1 < width_ && cell(x + 1, y).glyph == kWideTail) {
        cell(x + 1, y).glyph = U' ';
    }
}

void CellBuffer::put(int x, int y, char32_t glyph, Style style, int columns) {
    if (!inside(x, y)) return;
    if (columns == 2 && x + 1 >= width_) {
        glyph = U' ';
        columns = 1;
    }
    breakWide(x, y);
    cell(x, y) = {glyph, style};
    if (columns == 2) {
        // The cell after may begin another wide glyph, whose tail at x + 2 must go. The glyph just
        // put at x is not harmed: the first breakWide() already turned any old tail at x + 1 into
        // a space.
        breakWide(x + 1, y);
        cell(x + 1, y) = {kWideTail, style};
    }
}

int CellBuffer::write(int x, int y, std::u32string_view text, Style style, int maxColumns) {
    // At x = 5 in a grid 20 wide, the limit to the edge is 15 columns. A wide glyph with one
    // column left ends the text, so the result can be one less than the limit.
    const int limit = maxColumns < 0 ? width_ - x : maxColumns;
    int used = 0;
    for (char32_t c : text) {
        const int w = glyphWidth(c);
        if (w == 0) continue;
        if (used + w > limit) break;
        put(x + used, y, c, style, w);
        used += w;
    }
    return used;
}

void CellBuffer::fill(CellRect rect, char32_t glyph, Style style) {
    // Cut to the grid first, so a huge rectangle costs no more than the cells it covers.
    const int x0 = std::max(0, rect.x), x1 = std::min(width_, rect.right());
    const int y0 = std::max(0, rect.y), y1 = std::min(height_, rect.bottom());
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) put(x, y, glyph, style);
    }
}

void CellBuffer::frame(CellRect rect, Style style, Glyphs glyphs) {
    if (rect.empty()) return;
    const bool ascii = glyphs == Glyphs::Ascii;
    const char32_t horizontal = ascii ? U'-' : U'\u2500';
    const char32_t vertical = ascii ? U'|' : U'\u2502';
    const int r = rect.right() - 1, b = rect.bottom() - 1;
    for (int x = rect.x; x <= r; ++x) {
        put(x, rect.y, horizontal, style);
        put(x, b, horizontal, style);
    }
    for (int y = rect.y; y <= b; ++y) {
        put(rect.x, y, vertical, style);
        put(r, y, vertical, style);
    }
    // Corners come last, over the ends of the lines drawn above.
    put(rect.x, rect.y, ascii ? U'+' : U'\u250C', style);
    put(r, rect.y, ascii ? U'+' : U'\u2510', style);
    put(rect.x, b, ascii ? U'+' : U'\u2514', style);
    put(r, b, ascii ? U'+' : U'\u2518', style);
}

std::string CellBuffer::row(int y) const {
    std::u32string glyphs;
    if (y < 0 || y >= height_) return {};
    glyphs.reserve(static_cast<std::size_t>(width_));
    for (int x = 0; x < width_; ++x) glyphs.push_back(at(x, y).glyph);
    return toUtf8(glyphs);
}

std::string CellBuffer::text() const {
    std::string out;
    for (int y = 0; y < height_; ++y) {
        out += row(y);
        out += '\n';
    }
    return out;
}

}  // namespace terminal
