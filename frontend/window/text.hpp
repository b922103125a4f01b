// Text in the window: the DejaVu font found through fontconfig (or its Debian path), one
// opened face per pixel size and weight, and a cache of rendered lines as textures.
//
// A text is fitted to its box, never cut: the largest size up to the one asked for at
// which it fits on one line, else wrapped at spaces onto as many lines as fit, shrinking
// further if need be; below kMinPixels it is drawn at kMinPixels and may run over its box
// rather than lose letters. Fitting and rendering are remembered by a hash of the text,
// size, weight, colour and box, so a frame that draws what the last one drew measures
// nothing, renders nothing and allocates nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frontend/window/palette.hpp"

struct SDL_Renderer;
struct SDL_Texture;
using TTF_Font = struct _TTF_Font;

namespace window {

enum class Align { Left, Centre, Right };

struct TextBox {
    float x = 0, y = 0, width = 0, height = 0;  // output pixels
};

class Fonts {
public:
    static constexpr int kMinPixels = 9;
    static constexpr int kMaxPixels = 160;

    // The font file, from fontconfig or the Debian path; empty with `why` set when none.
    static std::string find(bool bold, std::string& why);

    Fonts() = default;
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Finds and opens the regular and bold faces; false with `why` when they cannot be.
    bool load(std::string& why);
    void attach(SDL_Renderer* renderer) { renderer_ = renderer; }

    // Draws `text` (UTF-8) fitted to `box`, vertically centred. Returns the pixel size used.
    int draw(std::string_view text, const TextBox& box, int pixels, Rgba colour, bool bold, Align align,
             bool wrap = true);
    // The width of one line at a size, in pixels.
    int measure(std::string_view text, int pixels, bool bold);
    // Once a frame: textures unused for a while are let go when the cache is large.
    void endFrame();

    [[nodiscard]] std::size_t cachedLines() const { return lines_.size(); }

private:
    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    struct Fit {
        int pixels = 0;
        // Byte ranges of the lines, packed in one vector owned by the fit.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> lines;
        int lineHeight = 0;
    };

    TTF_Font* face(int pixels, bool bold);
    const Fit& fit(std::string_view text, int width, int height, int pixels, bool bold, bool wrap);
    Line& line(std::string_view text, int pixels, bool bold, Rgba colour);
    void wrapInto(std::string_view text, int width, int pixels, bool bold, Fit& out);

    std::string regularPath_, boldPath_;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<TTF_Font*> faces_;  // by pixels * 2 + bold
    std::unordered_map<std::uint64_t, Line> lines_;
    std::unordered_map<std::uint64_t, Fit> fits_;
    std::uint64_t frame_ = 0;
    std::string scratch_;
};

}  // namespace window
