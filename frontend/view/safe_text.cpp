/*
 * Turns UTF-8 into code points fit for a terminal grid, then measures, wraps and shortens them by
 * columns rather than by characters. Conversion decodes one code point at a time and replaces,
 * spells out or drops what a cell cannot show. The layout functions work on the result and do not
 * filter it again, so conversion comes first. Wrapping is written once over a sink, so building
 * lines and counting them break at the same places. The variants that write into a caller's string
 * or vector keep its storage between calls.
 */
#include "frontend/view/safe_text.hpp"

#include <algorithm>
#include <array>

namespace view {

namespace {

constexpr char32_t kReplacement = U'\uFFFD';

// Both ends belong to the range.
struct Range {
    char32_t first, last;
};

// East Asian wide and full-width blocks, and the emoji blocks terminals draw two wide.
constexpr std::array<Range, 17> kWide{{
    {0x1100, 0x115F},
    {0x231A, 0x231B},
    {0x2329, 0x232A},
    {0x2E80, 0x303E},
    {0x3041, 0x33FF},
    {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF},
    {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},
    {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},
    {0x1F300, 0x1F64F},
    {0x1F900, 0x1F9FF},
    {0x20000, 0x2FFFD},
    {0x30000, 0x3FFFD},
}};

// Combining marks and zero-width characters: they would share a cell with the glyph
// before them, which a grid of one glyph per cell cannot show.
constexpr std::array<Range, 12> kZeroWidth{{
    {0x0300, 0x036F},
    {0x0483, 0x0489},
    {0x0591, 0x05BD},
    {0x0610, 0x061A},
    {0x064B, 0x065F},
    {0x200B, 0x200D},
    {0x20D0, 0x20FF},
    {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F},
    {0xFEFF, 0xFEFF},
    {0x1AB0, 0x1AFF},
    {0xE0100, 0xE01EF},
}};

// A linear scan, so the tables need not be sorted; kZeroWidth is not, and a binary search would
// need it put in order first.
template <std::size_t N>
bool inRanges(const std::array<Range, N>& ranges, char32_t c) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [c](const Range& r) { return c >= r.first && c <= r.last; });
}

bool isBidiControl(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Decodes one code point at `i`, advancing it; a malformed sequence yields nothing for
// its first byte only, so the bytes after it are read again as a fresh start.
bool decode(std::string_view s, std::size_t& i, char32_t& out) {
    // The caller guarantees `i` is inside `s`.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        out = b0;
        ++i;
        return true;
    }
    int length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    // The lead byte gives the length and the top bits; `minimum` is the smallest value that needs
    // that length. E2 82 AC starts with c = 0x2, becomes 0x82 after the second byte and 0x20AC
    // after the third.
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, c = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, c = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, c = b0 & 0x07, minimum = 0x10000;
    } else {
        // A continuation byte with no lead before it, or a byte from 0xF8 up, which starts no
        // sequence.
        ++i;
        return false;
    }
    // Checked before the loop below reads ahead, since the text may end in the middle of a
    // sequence.
    if (i + static_cast<std::size_t>(length) > s.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            // Steps over the lead byte alone: E2 followed by 'A' gives one replacement and then
            // the 'A', which would be lost if the whole length were skipped.
            ++i;
            return false;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are how filters get fooled.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += static_cast<std::size_t>(length);
    out = c;
    return true;
}

// The order of the tests matters: newline and tab are also below 0x20, and would come out as "^J"
// and "^I" if the control test ran first.
void append(std::u32string& out, char32_t c, Glyphs glyphs, bool keepNewlines) {
    if (c == U'\n') {
        out.push_back(keepNewlines ? U'\n' : U' ');
        return;
    }
    if (c == U'\t' || c == 0x2028 || c == 0x2029) {
        out.push_back(U' ');
        return;
    }
    if (c < 0x20 || c == 0x7F) {
        out.push_back(U'^');
        // Adding 0x40 gives the caret letter: ESC is 0x1B, and 0x5B is '['. DEL lies outside that
        // pattern and is written out by hand.
        out.push_back(c == 0x7F ? U'?' : static_cast<char32_t>(c + 0x40));
        return;
    }
    if ((c >= 0x80 && c <= 0x9F) || isBidiControl(c)) {
        out.push_back(glyphs == Glyphs::Ascii ? U'?' : kReplacement);
        return;
    }
    // Comes before the ASCII test, so a combining mark disappears in ASCII mode too instead of
    // leaving a '?' of its own.
    if (inRanges(kZeroWidth, c)) return;
    if (glyphs == Glyphs::Ascii && c >= 0x80) {
        out.push_back(U'?');
        return;
    }
    out.push_back(c);
}

void convert(std::string_view utf8, Glyphs glyphs, bool keepNewlines, std::u32string& out) {
    out.clear();
    // One code point takes at least one byte, so this is enough unless control characters, which
    // become two glyphs, make the text grow.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = 0;
        if (decode(utf8, i, c)) {
            append(out, c, glyphs, keepNewlines);
        } else {
            out.push_back(glyphs == Glyphs::Ascii ? U'?' : kReplacement);
        }
    }
}

// The line breaking of wrap(), over a sink that keeps the line being built: a list of
// strings, reused strings, or only the count.
template <class Sink>
void breakLines(std::u32string_view text, int width, Sink& sink) {
    // No room makes no lines at all, while an empty text with room makes one empty line.
    if (width <= 0) return;
    int lineWidth = 0;
    std::size_t i = 0;
    // Trims first, because the space before a word that did not fit has already been pushed.
    auto flush = [&] {
        sink.trimSpaces();
        sink.endLine();
        lineWidth = 0;
    };
    while (i < text.size()) {
        if (text[i] == U'\n') {
            flush();
            ++i;
            continue;
        }
        if (text[i] == U' ') {
            // Spaces are dropped at the start of a line, after a hard break too, and where the
            // line is already full.
            if (lineWidth > 0 && lineWidth < width) {
                sink.push(U' ');
                ++lineWidth;
            }
            ++i;
            continue;
        }
        // Measures the whole word before placing any of it. At width 5, "ab cdef" has 3 columns
        // used when the 4 of "cdef" come up, so "ab" is ended and the word starts the next line.
        std::size_t end = i;
        int wordWidth = 0;
        while (end < text.size() && text[end] != U' ' && text[end] != U'\n')
            wordWidth += glyphWidth(text[end++]);
        if (lineWidth > 0 && lineWidth + wordWidth > width) flush();
        // Breaks inside the word only when it is wider than a line: ten letters at width 4 come
        // out as 4, 4 and 2.
        for (; i < end; ++i) {
            const int w = glyphWidth(text[i]);
            // A glyph wider than the whole line goes on a line of its own, not after an empty one.
            if (lineWidth > 0 && lineWidth + w > width) flush();
            sink.push(text[i]);
            lineWidth += w;
        }
    }
    // A newline at the very end adds no empty line after it; the second test gives an empty text
    // its one line.
    if (!sink.lineEmpty() || sink.lines() == 0) flush();
}

// Builds each line in the next string of a vector, reusing the strings already there.
struct ReusedLines {
    // `count` is the index of the line being built and stays at most out.size(). Strings past it
    // may still hold text from an earlier call.
    std::vector<std::u32string>& out;
    int count = 0;

    // May add an empty string, even when called only to ask whether the line is empty.
    std::u32string& line() {
        if (static_cast<std::size_t>(count) == out.size()) out.emplace_back();
        return out[static_cast<std::size_t>(count)];
    }
    void push(char32_t c) { line().push_back(c); }
    void trimSpaces() {
        std::u32string& l = line();
        while (!l.empty() && l.back() == U' ') l.pop_back();
    }
    void endLine() {
        ++count;
        // Clears what an earlier call left there; otherwise new glyphs would be appended to old
        // text, and lineEmpty() would report a line that was not written.
        if (static_cast<std::size_t>(count) < out.size()) out[static_cast<std::size_t>(count)].clear();
    }
    bool lineEmpty() { return line().empty(); }
    [[nodiscard]] int lines() const { return count; }
};

// Counts lines, keeping of the line only its length and its trailing spaces.
struct CountedLines {
    int count = 0;
    std::size_t length = 0, trailingSpaces = 0;

    // Has to agree with ReusedLines on when a line is empty, or the count would differ from the
    // lines wrapInto() makes.
    void push(char32_t c) {
        ++length;
        trailingSpaces = c == U' ' ? trailingSpaces + 1 : 0;
    }
    void trimSpaces() {
        length -= trailingSpaces;
        trailingSpaces = 0;
    }
    void endLine() {
        ++count;
        length = trailingSpaces = 0;
    }
    [[nodiscard]] bool lineEmpty() const { return length == 0; }
    [[nodiscard]] int lines() const { return count; }
};

}  // namespace

int glyphWidth(char32_t c) {
    // A shortcut for common text: neither table has an entry below 0x0300.
    if (c < 0x0300) return 1;
    if (inRanges(kZeroWidth, c)) return 0;
    return inRanges(kWide, c) ? 2 : 1;
}

int textWidth(std::u32string_view text) {
    int columns = 0;
    for (char32_t c : text) columns += glyphWidth(c);
    return columns;
}

std::u32string safeText(std::string_view utf8, Glyphs glyphs) {
    std::u32string out;
    convert(utf8, glyphs, false, out);
    return out;
}

std::u32string safeLines(std::string_view utf8, Glyphs glyphs) {
    std::u32string out;
    convert(utf8, glyphs, true, out);
    return out;
}

void safeTextInto(std::string_view utf8, Glyphs glyphs, std::u32string& out) {
    convert(utf8, glyphs, false, out);
}

void safeLinesInto(std::string_view utf8, Glyphs glyphs, std::u32string& out) {
    convert(utf8, glyphs, true, out);
}

std::vector<std::u32string> wrap(std::u32string_view text, int width) {
    std::vector<std::u32string> lines;
    const int count = wrapInto(text, width, lines);
    // wrapInto() can leave one string more than it counts: for "a\n" the last check for an empty
    // line adds a second one.
    lines.resize(static_cast<std::size_t>(count));
    return lines;
}

int wrapInto(std::u32string_view text, int width, std::vector<std::u32string>& lines) {
    // endLine() clears only the strings after the first, so the first is cleared here.
    if (!lines.empty()) lines.front().clear();
    ReusedLines sink{lines};
    breakLines(text, width, sink);
    return sink.count;
}

int wrappedLineCount(std::u32string_view text, int width) {
    CountedLines sink;
    breakLines(text, width, sink);
    return sink.count;
}

std::u32string fitWidth(std::u32string_view text, int width, Glyphs glyphs) {
    if (width <= 0) return {};
    if (textWidth(text) <= width) return std::u32string(text);
    std::u32string out;
    int used = 0;
    for (char32_t c : text) {
        const int w = glyphWidth(c);
        // Keeps one column for the ellipsis. A wide glyph that would cross into it is left out, so
        // the result can be a column short of `width`.
        if (used + w > width - 1) break;
        out.push_back(c);
        used += w;
    }
    out.push_back(glyphs == Glyphs::Ascii ? U'~' : U'\u2026');
    return out;
}

void fitWidthInPlace(std::u32string& text, int width, Glyphs glyphs) {
    if (width <= 0) {
        text.clear();
        return;
    }
    if (textWidth(text) <= width) return;
    // `keep` counts code points and `used` counts columns; they differ as soon as a wide glyph
    // appears. The loop stops before the last glyph, so the mark fits in the storage the text
    // already has.
    std::size_t keep = 0;
    int used = 0;
    for (char32_t c : text) {
        const int w = glyphWidth(c);
        if (used + w > width - 1) break;
        ++keep;
        used += w;
    }
    text.resize(keep);
    text.push_back(glyphs == Glyphs::Ascii ? U'~' : U'\u2026');
}

namespace {

// Appends the longest start of `text` at most `columns` wide.
void appendStart(std::u32string& out, std::u32string_view text, int columns) {
    int used = 0;
    for (char32_t c : text) {
        const int w = glyphWidth(c);
        if (used + w > columns) break;
        out.push_back(c);
        used += w;
    }
}

void dropTrailingSpaces(std::u32string& s) {
    while (!s.empty() && s.back() == U' ') s.pop_back();
}

}  // namespace

// `text` must not view the storage of `out`, which is cleared before `text` is read.
void shortenLabelInto(std::u32string_view text, int width, Glyphs glyphs, std::u32string& out) {
    out.clear();
    if (width <= 0) return;
    if (textWidth(text) <= width) {
        out.append(text);
        return;
    }
    const std::size_t space = text.find_last_of(U' ');
    if (space != std::u32string_view::npos && space > 0) {
        const std::u32string_view last = text.substr(space + 1);
        const bool numbered =
            std::any_of(last.begin(), last.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; });
        const int lastWidth = textWidth(last);
        // The 2 is a space and at least one column of the words before. "Avatar 12" at width 7
        // leaves 7 - 2 - 1 = 4 columns, giving "Avat 12".
        if (numbered && lastWidth + 2 <= width) {
            appendStart(out, text.substr(0, space), width - lastWidth - 1);
            dropTrailingSpaces(out);
            // Nothing is left when the first glyph is wide and only one column was free; the label
            // is then cut by the rules below.
            if (!out.empty()) {
                out += U' ';
                out.append(last);
                return;
            }
        }
    }
    out.clear();
    if (width >= kLabelEllipsisFrom) {
        appendStart(out, text, width - 1);
        // Puts the mark right after a letter: "Weekly Reward" at width 8 keeps "Weekly " and
        // becomes "Weekly…".
        dropTrailingSpaces(out);
        out.push_back(glyphs == Glyphs::Ascii ? U'~' : U'\u2026');
        return;
    }
    // The most leading words that fit whole.
    std::size_t words = 0;
    // `words` is the length of the start to keep, not a number of words. For "Next gun" at width
    // 6, the end at 4 fits and the one at 8 does not, leaving "Next".
    for (std::size_t i = 1; i <= text.size(); ++i) {
        const bool wordEnds = (i == text.size() || text[i] == U' ') && text[i - 1] != U' ';
        if (wordEnds && textWidth(text.substr(0, i)) <= width) words = i;
    }
    if (words > 0) {
        out.append(text.substr(0, words));
        return;
    }
    appendStart(out, text, width);
}

// The reverse of decode(): the top bits go into the lead byte and six into each byte after it, so
// U+2026 becomes E2 80 A6.
std::string toUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c == U'\0') continue;  // the second cell of a wide glyph, in a picture of cells
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace view
