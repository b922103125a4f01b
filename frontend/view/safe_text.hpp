// Text from the game, and from the player through it (the name they type), turned into
// code points the terminal only ever shows: nothing in it can move the cursor, change
// colours, retitle the window or reorder the line. The drawer never sends a byte of game
// text to the terminal any other way.
//
//   invalid UTF-8                      one U+FFFD per bad byte ('?' in ASCII)
//   C0 controls and DEL                caret notation: ESC is "^[", BEL "^G", DEL "^?"
//   C1 controls (U+0080..U+009F)       U+FFFD ('?')
//   bidirectional overrides/isolates   U+FFFD ('?'): shown, so a name cannot hide a flip
//   zero-width and combining marks     dropped (the grid has one glyph per cell)
//   tab, line and paragraph separators a space; '\n' only where the caller splits lines
//   anything not ASCII, in ASCII mode  '?'
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frontend/view/units.hpp"

namespace view {

// Columns a displayable code point takes: 2 for East Asian wide and full-width ones, 0
// for the marks safeText drops, else 1.
int glyphWidth(char32_t c);
// Columns of a safe text.
int textWidth(std::u32string_view text);

// One line of safe code points; a newline becomes a space.
std::u32string safeText(std::string_view utf8, Glyphs glyphs);
// The same, keeping newlines as line breaks.
std::u32string safeLines(std::string_view utf8, Glyphs glyphs);

// The same into `out`, whose storage is reused: for what is drawn every frame.
void safeTextInto(std::string_view utf8, Glyphs glyphs, std::u32string& out);
void safeLinesInto(std::string_view utf8, Glyphs glyphs, std::u32string& out);

// Words of a safe text laid out in lines at most `width` columns wide (a word longer than
// a line is cut); hard line breaks are kept.
std::vector<std::u32string> wrap(std::u32string_view text, int width);
// The same into `lines`, reusing its strings (the vector never shrinks, so its storage
// stays); returns how many lines of it are the text's.
int wrapInto(std::u32string_view text, int width, std::vector<std::u32string>& lines);
// How many lines wrap() makes, without making them.
int wrappedLineCount(std::u32string_view text, int width);
// At most `width` columns: cut, with an ellipsis ('~' in ASCII) in the last column.
std::u32string fitWidth(std::u32string_view text, int width, Glyphs glyphs);
// Cuts `text` in place the same way.
void fitWidthInPlace(std::u32string& text, int width, Glyphs glyphs);

// Labels of this many columns or more are cut with an ellipsis; in a smaller room a mark
// would cost a letter out of very few.
inline constexpr int kLabelEllipsisFrom = 8;
// A label (a button's caption) in at most `width` columns, into `out`, shortened the way
// a person abbreviates one rather than cut anywhere:
//   - a last word with a digit in it ("Avatar 12", "Level 3") is what tells a row of
//     such buttons apart: it stays whole and the words before it are cut ("Avat 12");
//   - in a room of kLabelEllipsisFrom columns or more, the end is cut and marked with an
//     ellipsis ('~' in ASCII): "Daily Re…";
//   - in a smaller room, the leading words that fit whole ("Next" of "Next gun"), or
//     else the start of the first word, unmarked: "Paus", "Prev".
void shortenLabelInto(std::u32string_view text, int width, Glyphs glyphs, std::u32string& out);

std::string toUtf8(std::u32string_view text);

}  // namespace view
