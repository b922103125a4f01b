// Fitting a control's label (its caption and what its children show, such as a price or a
// count) into the few cells a terminal gives it, the way a person would shorten it:
//   - a number, or any word with a digit in it ("10", "(10)", "G50", "7/10"), is never cut:
//     it is shown whole or not at all, and the numbers the children show (the price on a
//     Buy button, the videos still needed) are the last thing given up;
//   - the first word of the caption (what the control does: "Buy", "Watch") comes next,
//     then the caption's own numbers (only with the word they number: "Shirt 1", never a
//     lone "1" beside a price), then its other words; short ones ("a", "for") only when
//     everything fits;
//   - a word that does not fit whole is abbreviated as a word, "Watch" to "Wat.", never cut
//     mid-letter without a mark;
//   - a control several rows tall gets its label wrapped over those rows.
// So "Buy Shirt 1" showing "10" reads "Buy 10" in six columns, and a locked gun "Sniper"
// showing "(10) G50" reads "Sniper" over "(10) G50" in two rows of eight.
// Fitting reuses the buffers it is given: once they have grown, it allocates nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/view/units.hpp"

namespace view {

struct LabelToken {
    int start = 0, length = 0;  // in LabelFit::text
    int width = 0;              // columns, whole
    int shown = 0;              // columns as chosen: 0 left out, `width` whole, less abbreviated
    int rank = 0;               // lower is given up later
    bool number = false;
    bool detail = false;  // said by a child (a price, "Purchased", an icon's word)
};

struct LabelFit {
    std::u32string text;  // caption and detail, separated by a space
    std::vector<LabelToken> tokens;
    std::vector<std::u32string> lines;
    int lineCount = 0;
    // Some number, or what a child says ("Purchased"), could not be shown at all.
    bool lostNumber = false;
};

// Whether a word must be shown whole: it has a digit in it.
[[nodiscard]] bool isNumberWord(std::u32string_view word);

// Lays out `caption` and `detail` (safe text) in at most `rows` lines of `room` columns
// into fit.lines[0 .. fit.lineCount).
void fitLabel(std::u32string_view caption, std::u32string_view detail, int room, int rows, Glyphs glyphs,
              LabelFit& fit);

}  // namespace view
