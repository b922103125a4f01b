#include "frontend/view/label_fit.hpp"

#include <algorithm>

#include "frontend/view/safe_text.hpp"

namespace view {

namespace {

constexpr char32_t kAbbreviation = U'.';
// An abbreviation keeps at least this many letters and its mark.
constexpr int kShortestAbbreviation = 2;

enum Rank { kDetailNumber, kFirstWord, kCaptionNumber, kWord, kShortWord, kDetailWord, kRanks };
constexpr int kShortWordLength = 3;

void tokenize(LabelFit& fit, int from, bool detail) {
    const std::u32string& t = fit.text;
    const int end = static_cast<int>(t.size());
    bool first = !detail;
    for (int i = from; i < end;) {
        if (t[static_cast<std::size_t>(i)] == U' ') {
            ++i;
            continue;
        }
        int j = i;
        while (j < end && t[static_cast<std::size_t>(j)] != U' ') ++j;
        LabelToken tok;
        tok.start = i;
        tok.length = j - i;
        const std::u32string_view word(t.data() + i, static_cast<std::size_t>(j - i));
        tok.width = textWidth(word);
        tok.number = isNumberWord(word);
        tok.detail = detail;
        if (detail) {
            tok.rank = tok.number ? kDetailNumber : kDetailWord;
        } else if (first) {
            tok.rank = kFirstWord;
        } else if (tok.number) {
            tok.rank = kCaptionNumber;
        } else {
            tok.rank = tok.length <= kShortWordLength ? kShortWord : kWord;
        }
        first = false;
        fit.tokens.push_back(tok);
        i = j;
    }
}

// Whether the token starts a line: the first shown, one that does not fit after the one
// before it, or (`breakAtDetail`) a number the children show first after the caption (a
// price, a count).
bool startsLine(const LabelToken& t, int lines, int used, int room, bool breakAtDetail, bool& inDetail) {
    const bool detailStarts = t.detail && !inDetail && t.number;
    if (t.detail) inDetail = true;
    return lines == 0 || used + 1 + t.shown > room || (breakAtDetail && detailStarts);
}

// Whether the tokens as chosen pack into `rows` lines of `room` columns.
bool packs(const std::vector<LabelToken>& tokens, int room, int rows, bool breakAtDetail = false) {
    int lines = 0, used = 0;
    bool inDetail = false;
    for (const LabelToken& t : tokens) {
        if (t.shown == 0) continue;
        if (t.shown > room) return false;
        if (startsLine(t, lines, used, room, breakAtDetail, inDetail)) {
            if (++lines > rows) return false;
            used = t.shown;
        } else {
            used += 1 + t.shown;
        }
    }
    return true;
}

// A word abbreviable letter by letter: one column per code point.
bool narrow(const LabelToken& t) { return t.width == t.length; }

void place(LabelFit& fit, int room, bool breakAtDetail) {
    fit.lineCount = 0;
    int used = 0;
    bool inDetail = false;
    for (const LabelToken& t : fit.tokens) {
        if (t.shown == 0) continue;
        if (startsLine(t, fit.lineCount, used, room, breakAtDetail, inDetail)) {
            if (static_cast<std::size_t>(fit.lineCount) == fit.lines.size()) fit.lines.emplace_back();
            fit.lines[static_cast<std::size_t>(fit.lineCount++)].clear();
            used = 0;
        }
        std::u32string& line = fit.lines[static_cast<std::size_t>(fit.lineCount - 1)];
        if (used > 0) {
            line += U' ';
            ++used;
        }
        const std::u32string_view word(fit.text.data() + t.start, static_cast<std::size_t>(t.length));
        if (t.shown == t.width) {
            line += word;
        } else {
            line += word.substr(0, static_cast<std::size_t>(t.shown - 1));
            line += kAbbreviation;
        }
        used += t.shown;
    }
}

// [SECTION] The steps of a fit

// The caption's words, then the detail's, each with its rank.
void readWords(std::u32string_view caption, std::u32string_view detail, LabelFit& fit) {
    fit.text.clear();
    fit.text += caption;
    const int detailFrom = static_cast<int>(fit.text.size()) + 1;
    fit.text += U' ';
    fit.text += detail;
    fit.tokens.clear();
    fit.lineCount = 0;
    fit.lostNumber = false;
    tokenize(fit, 0, false);
    // The caption's tokens stop where the detail starts.
    fit.tokens.erase(std::remove_if(fit.tokens.begin(), fit.tokens.end(),
                                    [&](const LabelToken& t) { return t.start >= detailFrom; }),
                     fit.tokens.end());
    tokenize(fit, detailFrom, true);
}

bool anyOfRank(const LabelFit& fit, int rank) {
    return std::any_of(fit.tokens.begin(), fit.tokens.end(),
                       [rank](const LabelToken& t) { return t.rank == rank; });
}

// Without a number of its own to show, the caption's number is the one that tells this
// control from its neighbours ("Avatar 3", "Level 12"): it is kept before anything, and
// what the children say ("Purchased", "chosen") with it.
void rankTheNamesNumber(LabelFit& fit) {
    if (anyOfRank(fit, kDetailNumber)) return;
    for (std::size_t i = 0; i < fit.tokens.size(); ++i) {
        LabelToken& t = fit.tokens[i];
        if (t.rank == kDetailWord) t.rank = kDetailNumber;
        if (t.number && t.rank == kCaptionNumber && i == 1) t.rank = kDetailNumber;
        if (t.number && i == 0) t.rank = kDetailNumber;
    }
}

void showEvery(LabelFit& fit, bool shown) {
    for (LabelToken& t : fit.tokens) t.shown = shown ? t.width : 0;
}

// Short of room, a child's word that marks a state ("locked") goes before anything of the
// name: the rest whole, then those words again as far as they fit. Whether all else fits.
bool fitWithoutStateWords(LabelFit& fit, int room, int rows) {
    if (!anyOfRank(fit, kDetailWord)) return false;
    for (LabelToken& t : fit.tokens) t.shown = t.rank == kDetailWord ? 0 : t.width;
    if (!packs(fit.tokens, room, rows)) return false;
    for (LabelToken& t : fit.tokens) {
        if (t.rank != kDetailWord) continue;
        t.shown = t.width;
        if (!packs(fit.tokens, room, rows)) t.shown = 0;
    }
    return true;
}

// The longest abbreviation of `t` that still packs, or nothing of it.
void abbreviate(LabelFit& fit, LabelToken& t, int room, int rows) {
    for (int letters = t.length - 1; letters >= kShortestAbbreviation; --letters) {
        t.shown = letters + 1;
        if (packs(fit.tokens, room, rows)) return;
        t.shown = 0;
    }
}

// Token i shown whole if it fits beside those already chosen, else abbreviated when it is
// a word of the name; a caption's number only goes with the word it numbers: "Shirt 1"
// whole or not at all, never "1" or "Shirt" beside a price.
void addToken(LabelFit& fit, std::size_t i, int room, int rows) {
    LabelToken& t = fit.tokens[i];
    LabelToken* number = nullptr;
    if (i + 1 < fit.tokens.size() && fit.tokens[i + 1].rank == kCaptionNumber) number = &fit.tokens[i + 1];
    if (number) number->shown = number->width;
    t.shown = t.width;
    if (packs(fit.tokens, room, rows)) return;
    t.shown = 0;
    if (number && !narrow(t)) number->shown = 0;
    // A number is shown whole or not at all; a child's word ("locked", "Purchased") too: it
    // is a mark or a state, not a name to abbreviate.
    if (t.number || !narrow(t) || t.detail) return;
    abbreviate(fit, t, room, rows);
    if (number && t.shown == 0) number->shown = 0;
}

// From nothing, the tokens rank by rank, each as far as it fits. Short words ("a", "for")
// only read well with all their neighbours, and a caption's number comes with its word.
void chooseByRank(LabelFit& fit, int room, int rows) {
    showEvery(fit, false);
    for (int rank = 0; rank < kRanks; ++rank) {
        if (rank == kShortWord || rank == kCaptionNumber) continue;
        for (std::size_t i = 0; i < fit.tokens.size(); ++i) {
            if (fit.tokens[i].rank == rank) addToken(fit, i, room, rows);
        }
    }
}

// A number, or what the children say, that found no room.
bool lostANumber(const LabelFit& fit) {
    return std::any_of(fit.tokens.begin(), fit.tokens.end(),
                       [](const LabelToken& t) { return t.rank == kDetailNumber && t.shown == 0; });
}

// Over several lines, the numbers the children show (a price and its label) start a line
// of their own when that still fits: "Machine Gun" over "(15) G150", not "(15)" left behind.
void placeLines(LabelFit& fit, int room, int rows) {
    place(fit, room, false);
    if (fit.lineCount > 1 && packs(fit.tokens, room, rows, true)) place(fit, room, true);
}

}  // namespace

bool isNumberWord(std::u32string_view word) {
    return std::any_of(word.begin(), word.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; });
}

void fitLabel(std::u32string_view caption, std::u32string_view detail, int room, int rows, Glyphs /*glyphs*/,
              LabelFit& fit) {
    readWords(caption, detail, fit);
    rankTheNamesNumber(fit);
    if (room <= 0 || rows <= 0) {
        fit.lostNumber = std::any_of(fit.tokens.begin(), fit.tokens.end(), [](auto& t) { return t.number; });
        showEvery(fit, false);
        return;
    }
    showEvery(fit, true);
    if (!packs(fit.tokens, room, rows) && !fitWithoutStateWords(fit, room, rows))
        chooseByRank(fit, room, rows);
    fit.lostNumber = lostANumber(fit);
    placeLines(fit, room, rows);
}

}  // namespace view
