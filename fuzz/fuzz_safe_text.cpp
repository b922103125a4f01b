// Text the terminal shows comes from the game and, through its name field, from the
// player: any bytes. safe_text.hpp turns it into code points that cannot drive the
// terminal; the layout helpers cut and wrap it for the cells. Checked here for any input:
//   - nothing a terminal would act on survives: C0, DEL, C1, bidirectional controls,
//     surrogates, values past Unicode; only ASCII in ASCII mode; newlines only in lines;
//   - making a safe text safe again changes nothing (the drawer may do it twice);
//   - the reusing forms give what the plain ones give;
//   - wrapping loses no glyph, keeps every line within its width (but for one glyph wider
//     than the width by itself), and counts its lines as it makes them; cutting and shortening keep within
//     the width and only cut what did not fit.
// The first two bytes of the input choose the width and the glyphs; the rest is the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/view/safe_text.hpp"

namespace {

using view::Glyphs;

[[noreturn]] void broken(const char* what, std::u32string_view text = {}) {
    std::fprintf(stderr, "fuzz_safe_text: %s (%zu code points)\n", what, text.size());
    for (char32_t c : text) std::fprintf(stderr, " U+%04X", static_cast<unsigned>(c));
    std::fprintf(stderr, "\n");
    std::abort();
}

bool terminalWouldAct(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || (c >= 0xD800 && c <= 0xDFFF) ||
           c > 0x10FFFF;
}

void checkSafe(std::u32string_view text, Glyphs glyphs, bool lines) {
    for (char32_t c : text) {
        if (lines && c == U'\n') continue;
        if (terminalWouldAct(c)) broken("a control survived", text);
        if (view::glyphWidth(c) == 0) broken("a zero-width mark survived", text);
        if (glyphs == Glyphs::Ascii && c >= 0x80) broken("not ASCII in ASCII mode", text);
    }
}

std::u32string withoutBlanks(std::u32string_view text) {
    std::u32string out;
    for (char32_t c : text) {
        if (c != U' ' && c != U'\n') out.push_back(c);
    }
    return out;
}

void checkWrap(std::u32string_view text, int width) {
    const std::vector<std::u32string> lines = view::wrap(text, width);
    if (static_cast<int>(lines.size()) != view::wrappedLineCount(text, width))
        broken("wrappedLineCount differs from wrap", text);
    // Storage left from a longer text must not leak into a shorter one.
    std::vector<std::u32string> reused(lines.size() + 2, U"stale stale");
    const int count = view::wrapInto(text, width, reused);
    if (count != static_cast<int>(lines.size()) || !std::equal(lines.begin(), lines.end(), reused.begin()))
        broken("wrapInto differs from wrap", text);
    if (width <= 0) {
        if (!lines.empty()) broken("lines at width 0", text);
        return;
    }
    std::u32string joined;
    for (const std::u32string& line : lines) {
        // A glyph wider than the whole line has nowhere to go: it stands alone and the cells
        // clip it (CellBuffer::put). Anything else wider is a fault.
        if (view::textWidth(line) > width && line.size() != 1)
            broken("a wrapped line is wider than its width", line);
        if (line.find(U'\n') != std::u32string::npos) broken("a newline inside a wrapped line", line);
        joined += line;
    }
    if (withoutBlanks(joined) != withoutBlanks(text)) broken("wrapping lost or added glyphs", text);
}

void checkFit(std::u32string_view text, int width, Glyphs glyphs) {
    const std::u32string cut = view::fitWidth(text, width, glyphs);
    std::u32string inPlace(text);
    view::fitWidthInPlace(inPlace, width, glyphs);
    if (inPlace != cut) broken("fitWidthInPlace differs from fitWidth", text);
    std::u32string label = U"a label left over from the frame before";
    view::shortenLabelInto(text, width, glyphs, label);
    if (width <= 0) {
        if (!cut.empty() || !label.empty()) broken("text at width 0", text);
        return;
    }
    if (view::textWidth(cut) > width) broken("fitWidth is wider than its width", cut);
    if (view::textWidth(label) > width) broken("a shortened label is wider than its width", label);
    if (view::textWidth(text) <= width) {
        if (cut != text || label != text) broken("a text that fits was cut", text);
    } else if (cut.substr(0, cut.size() - 1) != text.substr(0, cut.size() - 1)) {
        broken("fitWidth kept something else than the start", text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return -1;
    const int width = static_cast<int>(data[0] % 100) - 2;  // a few below 1, mostly what screens use
    const Glyphs glyphs = (data[1] & 1) != 0 ? Glyphs::Ascii : Glyphs::Unicode;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    const std::u32string line = view::safeText(bytes, glyphs);
    const std::u32string lines = view::safeLines(bytes, glyphs);
    checkSafe(line, glyphs, false);
    checkSafe(lines, glyphs, true);
    if (line.size() != lines.size()) broken("safeText and safeLines differ in more than newlines", line);

    if (view::safeText(view::toUtf8(line), glyphs) != line) broken("safe text is not stable", line);
    if (view::safeLines(view::toUtf8(lines), glyphs) != lines) broken("safe lines are not stable", lines);

    std::u32string reused = U"left over from the last frame, longer than most texts";
    view::safeTextInto(bytes, glyphs, reused);
    if (reused != line) broken("safeTextInto differs from safeText", reused);
    view::safeLinesInto(bytes, glyphs, reused);
    if (reused != lines) broken("safeLinesInto differs from safeLines", reused);

    checkWrap(lines, width);
    checkFit(line, width, glyphs);
    return 0;
}
