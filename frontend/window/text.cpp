/*
 * Finds the DejaVu Sans files, opens them at the sizes asked for, and draws text shrunk or wrapped
 * to fit a box. load must succeed first; then draw asks fit for a size and line breaks, and line
 * for a texture of each piece. Both answers are cached under hashes of the text and its settings,
 * so unchanged text costs little more than a copy. endFrame advances the frame count by which
 * unused textures are dropped.
 */
#include "frontend/window/text.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace window {

namespace {

constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Feeds all eight bytes of v into the hash, lowest first. Order counts: a width of 100 with a
// height of 20 gives another key than 20 with 100.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        h ^= (v >> (i * 8)) & 0xFF;
        h *= kFnvPrime;
    }
    return h;
}

std::uint64_t hashText(std::string_view text) {
    std::uint64_t h = kFnvOffset;
    for (char c : text) {
        // Without the cast, bytes from 0x80 up, as in UTF-8 text, could be sign-extended and flip
        // the upper bits of the hash too.
        h ^= static_cast<unsigned char>(c);
        h *= kFnvPrime;
    }
    return h;
}

// What fontconfig says for a pattern, when it has a file for it.
std::string fcMatch(const char* pattern) {
    // The pattern stands between single quotes in a shell command, so it must not contain one;
    // find passes only fixed strings. When fc-match is not installed the output is empty, and so
    // is the result.
    std::string command = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    char buffer[1024];
    std::string out;
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
    // fontconfig falls back to any font it has; only a DejaVu face is ours to use.
    if (out.find("DejaVu") == std::string::npos) return {};
    return out;
}

}  // namespace

// Returns a path, or an empty string with the reason in `why`. The error_code form of
// is_regular_file reports a bad path as false instead of throwing.
std::string Fonts::find(bool bold, std::string& why) {
    // VORNHELM_FONT_DIR lets a test take the font away; it is where the faces are looked
    // for instead of fontconfig and the Debian folder.
    const char* dir = std::getenv("VORNHELM_FONT_DIR");
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::error_code ec;
    if (dir) {
        std::filesystem::path p = std::filesystem::path(dir) / file;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
        // No fallback here: once the variable is set, a missing file is a failure even if the
        // system has the font.
        why = std::string("the DejaVu Sans font is not in ") + dir + " (install fonts-dejavu-core)";
        return {};
    }
    std::string found = fcMatch(bold ? "DejaVu Sans:style=Bold" : "DejaVu Sans");
    // The answer is checked on disk before it is used; otherwise the Debian folder is tried.
    if (!found.empty() && std::filesystem::is_regular_file(found, ec)) return found;
    std::filesystem::path debian = std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file;
    if (std::filesystem::is_regular_file(debian, ec)) return debian.string();
    why = "the DejaVu Sans font was not found (install fonts-dejavu-core)";
    return {};
}

// Has to run while the renderer and SDL_ttf are still up, since textures and faces are handed back
// to them here.
Fonts::~Fonts() {
    for (auto& [key, l] : lines_) {
        if (l.texture) SDL_DestroyTexture(l.texture);
    }
    for (TTF_Font* f : faces_) {
        if (f) TTF_CloseFont(f);
    }
}

bool Fonts::load(std::string& why) {
    regularPath_ = find(false, why);
    if (regularPath_.empty()) return false;
    boldPath_ = find(true, why);
    // A missing bold face is not an error: bold text is then drawn in the regular one. find has
    // still written to `why`, which therefore counts only when load returns false.
    if (boldPath_.empty()) boldPath_ = regularPath_;
    // Two slots for each size from 0 to kMaxPixels, regular then bold, so face can index directly:
    // 16 bold is slot 33.
    faces_.assign(static_cast<std::size_t>(kMaxPixels + 1) * 2, nullptr);
    // Opens one face as a trial, so an unreadable font is reported now and not at the first draw.
    if (!face(16, false)) {
        why = "the font " + regularPath_ + " could not be opened (" + TTF_GetError() + ")";
        return false;
    }
    return true;
}

TTF_Font* Fonts::face(int pixels, bool bold) {
    // Also keeps the index below inside the table.
    pixels = std::clamp(pixels, kMinPixels, kMaxPixels);
    // A reference to the slot, so a face opened below stays in the table until the destructor. A
    // failed open leaves it null and is tried again at the next call.
    TTF_Font*& f = faces_[static_cast<std::size_t>(pixels) * 2 + (bold ? 1 : 0)];
    if (!f) {
        f = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixels);
        if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    return f;
}

int Fonts::measure(std::string_view text, int pixels, bool bold) {
    TTF_Font* f = face(pixels, bold);
    if (!f || text.empty()) return 0;
    // A string_view need not end in a zero byte, which SDL_ttf requires, so the text is copied
    // into a buffer that is reused.
    scratch_.assign(text);
    int w = 0, h = 0;
    TTF_SizeUTF8(f, scratch_.c_str(), &w, &h);
    return w;
}

// Greedy wrapping at spaces (and at explicit line breaks); a word longer than the line
// keeps a line to itself, whole.
void Fonts::wrapInto(std::string_view text, int width, int pixels, bool bold, Fit& out) {
    // Lines are stored as start and end offsets into the text, not as copies, so a cached result
    // serves any later string with the same contents.
    out.lines.clear();
    const auto n = static_cast<std::uint32_t>(text.size());
    std::uint32_t start = 0;
    for (;;) {
        std::uint32_t lineEnd = start, pos = start;
        for (;;) {
            std::uint32_t next = pos;
            while (next < n && text[next] != ' ' && text[next] != '\n') ++next;
            // Measures from the line's start to the end of the next word. The lineEnd > start test
            // lets the first word in whatever its width; without it an overlong word would never
            // be placed and the loop would not end.
            if (lineEnd > start && measure(text.substr(start, next - start), pixels, bold) > width) break;
            lineEnd = next;
            if (next >= n || text[next] == '\n') break;
            pos = next + 1;
        }
        // If "one two three" has room for only "one two", the lines are 0..7 and 8..13.
        out.lines.emplace_back(start, lineEnd);
        if (lineEnd >= n) break;
        // Skips the one space or line break that ended the line. After a final line break this
        // leaves an empty last line.
        start = lineEnd + 1;
    }
}

// Finds the largest size, from `pixels` down, at which the text fits the box, and remembers it.
// The reference must not be kept past endFrame, which may clear the cache.
const Fonts::Fit& Fonts::fit(std::string_view text, int width, int height, int pixels, bool bold, bool wrap) {
    std::uint64_t key =
        mix(mix(mix(hashText(text), static_cast<std::uint64_t>(width)), static_cast<std::uint64_t>(height)),
            static_cast<std::uint64_t>(pixels) * 4 + (bold ? 1 : 0) + (wrap ? 2 : 0));
    auto it = fits_.find(key);
    if (it != fits_.end()) return it->second;
    Fit& f = fits_[key];
    // Explicit line breaks are honoured even when wrapping is off.
    const bool multiline = text.find('\n') != std::string_view::npos;
    // The loop has no end test of its own; every branch has to stop at kMinPixels, where the text
    // is accepted even if it does not fit.
    for (int size = std::clamp(pixels, kMinPixels, kMaxPixels);; --size) {
        TTF_Font* font = face(size, bold);
        const int lineHeight = font ? TTF_FontLineSkip(font) : size;
        f.pixels = size;
        f.lineHeight = lineHeight;
        if (!multiline && measure(text, size, bold) <= width) {
            f.lines.assign(1, {0u, static_cast<std::uint32_t>(text.size())});
            if (lineHeight <= height || size <= kMinPixels) break;
            // Narrow enough but too tall, so try the next size down.
            continue;
        }
        if (wrap || multiline) {
            wrapInto(text, width, size, bold, f);
            bool wide = false;
            // wrapInto leaves an overlong word whole, so the widths are checked again and the size
            // goes on shrinking until that word fits.
            for (auto [a, b] : f.lines) wide = wide || measure(text.substr(a, b - a), size, bold) > width;
            if ((!wide && static_cast<int>(f.lines.size()) * lineHeight <= height) || size <= kMinPixels)
                break;
        } else {
            f.lines.assign(1, {0u, static_cast<std::uint32_t>(text.size())});
            // One line that may not wrap is still too wide here; at the smallest size it is left
            // to run over the box.
            if (size <= kMinPixels) break;
        }
    }
    return f;
}

Fonts::Line& Fonts::line(std::string_view text, int pixels, bool bold, Rgba colour) {
    // The colour, alpha included, is part of the key, so text fading through many alphas makes a
    // texture for each.
    const std::uint64_t key =
        mix(mix(hashText(text), static_cast<std::uint64_t>(pixels) * 2 + (bold ? 1 : 0)),
            (static_cast<std::uint64_t>(colour.r) << 24) | (static_cast<std::uint64_t>(colour.g) << 16) |
                (static_cast<std::uint64_t>(colour.b) << 8) | colour.a);
    Line& l = lines_[key];
    // Marked on every request, as endFrame drops entries by how long ago this was.
    l.lastUsed = frame_;
    // A line whose texture could not be made stays in the cache without one and is tried again at
    // each call.
    if (!l.texture && !text.empty()) {
        TTF_Font* f = face(pixels, bold);
        scratch_.assign(text);
        // Rendered fully opaque; the colour's alpha is put on the texture below.
        SDL_Surface* s =
            f ? TTF_RenderUTF8_Blended(f, scratch_.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255})
              : nullptr;
        if (s) {
            l.texture = SDL_CreateTextureFromSurface(renderer_, s);
            l.width = s->w;
            l.height = s->h;
            SDL_FreeSurface(s);
            if (l.texture) {
                SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureAlphaMod(l.texture, colour.a);
            }
        }
    }
    return l;
}

// Returns the size actually used, which may be smaller than asked for; with nothing to draw it is
// the size asked for.
int Fonts::draw(std::string_view text, const TextBox& box, int pixels, Rgba colour, bool bold, Align align,
                bool wrap) {
    if (text.empty() || !renderer_) return pixels;
    // The box is cut to whole pixels, and an empty or negative one counts as 1, since fit's key
    // takes these as unsigned.
    const int width = std::max(1, static_cast<int>(box.width));
    const int height = std::max(1, static_cast<int>(box.height));
    const Fit& f = fit(text, width, height, pixels, bold, wrap);
    const float total = static_cast<float>(f.lines.size()) * static_cast<float>(f.lineHeight);
    // Centres the block of lines: two lines of 20 in a height of 60 start 10 down. Text too tall
    // for the box sticks out equally above and below.
    float y = box.y + (box.height - total) / 2;
    for (auto [a, b] : f.lines) {
        const std::string_view part = text.substr(a, b - a);
        if (!part.empty()) {
            Line& l = line(part, f.pixels, bold, colour);
            if (l.texture) {
                float x = box.x;
                if (align == Align::Centre) x = box.x + (box.width - static_cast<float>(l.width)) / 2;
                if (align == Align::Right) x = box.x + box.width - static_cast<float>(l.width);
                // Whole-pixel positions keep the glyphs from being blurred between pixels.
                const SDL_FRect to{std::round(x), std::round(y), static_cast<float>(l.width),
                                   static_cast<float>(l.height)};
                SDL_RenderCopyF(renderer_, l.texture, nullptr, &to);
            }
        }
        // Outside the test for empty parts, so a blank line still takes up its height.
        y += static_cast<float>(f.lineHeight);
    }
    return f.pixels;
}

// To be called once a frame, after drawing.
void Fonts::endFrame() {
    ++frame_;
    // A cache that only grows would hold every number a counter ever showed.
    constexpr std::size_t kKeep = 1500;
    constexpr std::uint64_t kIdleFrames = 300;
    // Up to 1500 lines nothing is dropped, however old, and the fits below are not looked at
    // either.
    if (lines_.size() <= kKeep) return;
    for (auto it = lines_.begin(); it != lines_.end();) {
        // Idle for more than 300 frames, about 5 seconds at 60 a second.
        if (frame_ - it->second.lastUsed > kIdleFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
    // Fits carry no time of use, so they are cleared all at once and worked out again when next
    // needed.
    if (fits_.size() > kKeep * 2) fits_.clear();
}

}  // namespace window
