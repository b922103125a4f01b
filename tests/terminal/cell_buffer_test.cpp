// The terminal's cell grid keeps wide glyphs whole and drops what falls outside it.
#include "frontend/terminal/cell_buffer.hpp"

#include <gtest/gtest.h>

#include "frontend/view/safe_text.hpp"

namespace terminaltest {
namespace {

using view::Glyphs;

TEST(CellBuffer, KeepsWideGlyphsWholeAndDropsWritesOutside) {
    terminal::CellBuffer b(5, 2);
    b.write(3, 0, view::safeText("\xe4\xb8\xad\xe6\x96\x87", Glyphs::Unicode), {});
    // The first wide glyph fits in columns 3-4; the second has no room.
    EXPECT_EQ(b.row(0), "   \xe4\xb8\xad");
    b.put(4, 0, U'x', {});  // over the right half: the left half goes too
    EXPECT_EQ(b.row(0), "    x");
    b.put(4, 1, U'\u4e2d', {}, 2);  // would stick out of the grid
    EXPECT_EQ(b.row(1), "     ");
    b.put(-1, 0, U'y', {});
    b.put(0, 9, U'y', {});
    b.fill({-3, -3, 100, 100}, U'.', {});
    EXPECT_EQ(b.text(), ".....\n.....\n");
}

}  // namespace
}  // namespace terminaltest
