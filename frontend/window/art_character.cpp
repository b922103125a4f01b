// The player's figure, front on, built from layers: legs and bottom, shoes, torso and
// shirt, arms and gloves, head, glasses, cap.
#include <algorithm>
#include <cmath>

#include "frontend/window/art.hpp"

namespace window {

namespace {

// Thirteen colours that stay apart for colour-blind eyes as far as colours can; the
// shapes and patterns of the items do the rest.
constexpr Rgba kItemColours[] = {
    pal::kOrange,     pal::kSky,     pal::kGreen,     pal::kYellow,    pal::kBlue,
    pal::kVermillion, pal::kPurple,  {112, 122, 64},  {196, 176, 128}, {44, 46, 52},
    {232, 232, 228},  {124, 82, 52}, {132, 134, 140},
};
constexpr int kColourCount = static_cast<int>(sizeof kItemColours / sizeof kItemColours[0]);

Rgba itemColour(int index, int offset) {
    return kItemColours[((index + offset) % kColourCount + kColourCount) % kColourCount];
}

// A box in the figure's own proportions: u across, v down, both 0..1 of its height.
struct Frame {
    Canvas& c;
    float x0, y0, height;  // the figure's top-left (of its centre line at u = 0.5) and height
    float bob;
    float across = 1;  // how wide it looks: less than 1 while the camera turns round it

    [[nodiscard]] float X(float u) const { return x0 + (u - 0.5f) * height * 0.5f * across; }
    [[nodiscard]] float Y(float v) const { return y0 + v * height; }
    [[nodiscard]] float S(float s) const { return s * height * 0.5f; }
    void rect(float u0, float v0, float u1, float v1, Rgba col) const {
        c.rect(X(u0), Y(v0), X(u1) - X(u0), Y(v1) - Y(v0), col);
    }
    void quad(float ua, float va, float ub, float vb, float uc, float vc, float ud, float vd,
              Rgba col) const {
        c.poly({{X(ua), Y(va)}, {X(ub), Y(vb)}, {X(uc), Y(vc)}, {X(ud), Y(vd)}}, col);
    }
    void circle(float u, float v, float r, Rgba col) const { c.circle(X(u), Y(v), S(r), col); }
    void line(float ua, float va, float ub, float vb, float w, Rgba col) const {
        c.line(X(ua), Y(va), X(ub), Y(vb), S(w), col);
    }
};

// [SECTION] Layers

void drawLegs(const Frame& f, int bottom) {
    const Rgba skin = pal::kSkin;
    // Bare legs under everything; the bottom covers them from the hips down.
    f.rect(0.30f, 0.52f, 0.48f, 0.92f, skin);
    f.rect(0.52f, 0.52f, 0.70f, 0.92f, skin);
    if (bottom < 0) {
        f.rect(0.29f, 0.50f, 0.71f, 0.60f, Rgba{150, 152, 158});  // plain grey shorts
        return;
    }
    const Rgba col = itemColour(bottom, 4);
    const bool trousers = bottom % 2 == 0;
    const float end = trousers ? 0.91f : 0.70f;
    f.rect(0.29f, 0.50f, 0.71f, 0.58f, col);
    f.quad(0.29f, 0.57f, 0.495f, 0.57f, 0.485f, end, 0.30f, end, col);
    f.quad(0.505f, 0.57f, 0.71f, 0.57f, 0.70f, end, 0.515f, end, col);
    const Rgba mark = markOn(col);
    switch ((bottom / 2) % 3) {
        case 0:  // plain, with a belt
            f.rect(0.29f, 0.50f, 0.71f, 0.525f, col.shade(-0.45f));
            f.rect(0.47f, 0.503f, 0.53f, 0.522f, Rgba{210, 190, 90});
            break;
        case 1:  // camouflage blots
            for (int i = 0; i < 7; ++i) {
                const float u = 0.33f + 0.055f * static_cast<float>(i % 3) + (i > 3 ? 0.2f : 0.0f);
                const float v = 0.55f + 0.045f * static_cast<float>(i) * (trousers ? 1.0f : 0.4f);
                f.circle(u, std::min(v, end - 0.02f), 0.035f, col.shade(i % 2 ? -0.35f : 0.25f));
            }
            break;
        default:  // a stripe down each side
            f.rect(0.295f, 0.52f, 0.32f, end, mark);
            f.rect(0.68f, 0.52f, 0.705f, end, mark);
            break;
    }
    if (bottom == 10) f.rect(0.29f, 0.62f, 0.71f, 0.64f, mark);  // a knee band tells it from 4
}

void drawShoes(const Frame& f, int shoes) {
    if (shoes < 0) {
        f.rect(0.29f, 0.91f, 0.48f, 0.96f, pal::kSkin.shade(-0.1f));
        f.rect(0.52f, 0.91f, 0.71f, 0.96f, pal::kSkin.shade(-0.1f));
        return;
    }
    const Rgba col = itemColour(shoes, 9);
    const int kind = shoes % 3;
    const float top = kind == 1 ? 0.84f : 0.895f;  // boots come up the shin
    for (int side = 0; side < 2; ++side) {
        const float a = side ? 0.515f : 0.275f, b = side ? 0.725f : 0.485f;
        f.rect(a, top, b, 0.965f, col);
        if (kind == 0) f.rect(a - 0.01f, 0.95f, b + 0.01f, 0.985f, Rgba{236, 236, 230});  // trainer sole
        if (kind == 1) f.rect(a, 0.955f, b, 0.985f, Rgba{40, 36, 34});                    // boot heel
        if (kind == 2) {                                                                  // straps
            f.rect(a, 0.92f, b, 0.935f, markOn(col));
            f.rect(a, 0.945f, b, 0.96f, markOn(col));
        }
        if (shoes >= 3)
            f.circle((a + b) / 2, top + 0.025f, 0.018f, markOn(col));  // a badge on the later ones
    }
}

void drawTorso(const Frame& f, int shirt) {
    const float v0 = 0.215f + f.bob, v1 = 0.53f;
    if (shirt < 0) {
        f.quad(0.30f, v0, 0.70f, v0, 0.69f, v1, 0.31f, v1, pal::kSkin);
        f.quad(0.36f, v0 + 0.01f, 0.64f, v0 + 0.01f, 0.67f, v1, 0.33f, v1, Rgba{200, 200, 196});  // a vest
        return;
    }
    const Rgba col = itemColour(shirt, 0);
    const Rgba mark = markOn(col);
    f.quad(0.28f, v0, 0.72f, v0, 0.70f, v1, 0.30f, v1, col);
    switch (shirt % 4) {
        case 1:  // horizontal stripes
            for (int i = 0; i < 4; ++i) {
                const float v = v0 + 0.05f + 0.07f * static_cast<float>(i);
                f.rect(0.29f, v, 0.71f, v + 0.025f, mark);
            }
            break;
        case 2:  // a band down the middle
            f.rect(0.46f, v0, 0.54f, v1, mark);
            break;
        case 3:  // a star on the chest
            f.circle(0.40f, v0 + 0.08f, 0.045f, mark);
            f.circle(0.40f, v0 + 0.08f, 0.02f, col);
            break;
        default:  // plain, with a pocket
            f.rect(0.58f, v0 + 0.05f, 0.66f, v0 + 0.11f, col.shade(-0.25f));
            break;
    }
    // Collar: a V on the first kinds, a round neck on the rest.
    if ((shirt / 4) % 2 == 0) {
        f.quad(0.44f, v0, 0.56f, v0, 0.50f, v0 + 0.06f, 0.50f, v0 + 0.06f, pal::kSkin);
    } else {
        f.rect(0.43f, v0, 0.57f, v0 + 0.02f, col.shade(-0.35f));
    }
    if (shirt >= 8) {  // shoulder patches on the later ones, which share patterns with earlier ones
        f.rect(0.29f, v0 + 0.01f, 0.36f, v0 + 0.04f, mark);
        f.rect(0.64f, v0 + 0.01f, 0.71f, v0 + 0.04f, mark);
    }
    if (shirt == 12) f.rect(0.29f, v1 - 0.05f, 0.71f, v1 - 0.03f, mark);  // a hem band
}

void drawArms(const Frame& f, int shirt, int gloves, double breath) {
    const auto swing = static_cast<float>(std::sin(breath * 1.6) * 0.006);
    const float v0 = 0.23f + f.bob;
    const Rgba skin = pal::kSkin;
    for (int side = 0; side < 2; ++side) {
        const float s = side ? 1.0f : -1.0f;
        const float shoulder = 0.5f + s * 0.235f, hand = 0.5f + s * (0.32f + swing);
        f.line(shoulder, v0, hand, 0.50f, 0.12f, skin);
        if (shirt >= 0) {
            const bool longSleeves = (shirt / 2) % 2 == 1;
            const float endV = longSleeves ? 0.47f : 0.33f;
            const float endU = shoulder + (hand - shoulder) * (endV - v0) / (0.50f - v0);
            f.line(shoulder, v0, endU, endV, 0.135f, itemColour(shirt, 0).shade(-0.08f));
        }
        const Rgba glove = gloves >= 0 ? Rgba{48, 46, 44} : skin.shade(-0.05f);
        f.circle(hand, 0.515f, 0.065f, glove);
        if (gloves >= 0)
            f.rect(hand - 0.03f, 0.495f, hand + 0.03f, 0.51f, Rgba{120, 118, 110});  // knuckle pad
    }
}

void drawCap(const Frame& f, int cap) {
    const float top = 0.035f + f.bob;
    const Rgba col = itemColour(cap, 2);
    const Rgba mark = markOn(col);
    switch (cap % 6) {
        case 0:  // peaked cap
            f.quad(0.41f, top + 0.005f, 0.59f, top + 0.005f, 0.61f, top + 0.058f, 0.39f, top + 0.058f, col);
            f.rect(0.39f, top + 0.05f, 0.67f, top + 0.066f, col.shade(-0.3f));
            break;
        case 1:  // beret, leaning to one side
            f.quad(0.38f, top + 0.06f, 0.44f, top, 0.66f, top + 0.015f, 0.62f, top + 0.065f, col);
            f.circle(0.44f, top + 0.045f, 0.025f, mark);
            break;
        case 2: {  // helmet: a dome over the head down to a rim above the eyes
            constexpr float kHalfTurn = 3.14159265f;
            f.c.arcPx(f.c.toX(f.X(0.5f)), f.c.toY(f.Y(top + 0.058f)), f.c.px(f.S(0.125f)), kHalfTurn,
                      2 * kHalfTurn, col);
            f.rect(0.37f, top + 0.05f, 0.63f, top + 0.064f, col.shade(-0.3f));
            break;
        }
        case 3:  // beanie with a fold, above the eyes
            f.quad(0.405f, top + 0.062f, 0.42f, top + 0.0f, 0.58f, top + 0.0f, 0.595f, top + 0.062f, col);
            f.rect(0.40f, top + 0.043f, 0.60f, top + 0.064f, mark);
            f.circle(0.5f, top - 0.005f, 0.025f, mark);
            break;
        case 4:  // bandana with its knot
            f.rect(0.40f, top + 0.034f, 0.60f, top + 0.064f, col);
            f.quad(0.60f, top + 0.039f, 0.66f, top + 0.074f, 0.64f, top + 0.094f, 0.60f, top + 0.059f, col);
            f.circle(0.45f, top + 0.049f, 0.01f, mark);
            f.circle(0.53f, top + 0.049f, 0.01f, mark);
            break;
        default:  // boonie hat, wide brim
            f.quad(0.42f, top - 0.01f, 0.58f, top - 0.01f, 0.60f, top + 0.05f, 0.40f, top + 0.05f, col);
            f.rect(0.33f, top + 0.045f, 0.67f, top + 0.065f, col.shade(-0.2f));
            break;
    }
    if (cap >= 6) f.rect(0.47f, top + 0.02f, 0.53f, top + 0.04f, mark);  // a badge on the second six
}

void drawGlasses(const Frame& f, int glasses) {
    const float v = 0.115f + f.bob;
    const Rgba frame{30, 30, 34};
    switch (glasses % 4) {
        case 0:  // round
            f.circle(0.455f, v, 0.032f, frame);
            f.circle(0.545f, v, 0.032f, frame);
            f.circle(0.455f, v, 0.02f, Rgba{180, 220, 240});
            f.circle(0.545f, v, 0.02f, Rgba{180, 220, 240});
            break;
        case 1:  // dark shades
            f.rect(0.415f, v - 0.015f, 0.485f, v + 0.018f, frame);
            f.rect(0.515f, v - 0.015f, 0.585f, v + 0.018f, frame);
            f.rect(0.485f, v - 0.01f, 0.515f, v - 0.003f, frame);
            break;
        case 2:  // a visor in one piece
            f.rect(0.41f, v - 0.018f, 0.59f, v + 0.016f, pal::kOrange);
            f.rect(0.41f, v - 0.018f, 0.59f, v - 0.01f, frame);
            break;
        default:  // aviators
            f.quad(0.42f, v - 0.015f, 0.49f, v - 0.015f, 0.48f, v + 0.022f, 0.435f, v + 0.02f,
                   Rgba{150, 110, 40});
            f.quad(0.51f, v - 0.015f, 0.58f, v - 0.015f, 0.565f, v + 0.02f, 0.52f, v + 0.022f,
                   Rgba{150, 110, 40});
            f.rect(0.42f, v - 0.02f, 0.58f, v - 0.013f, Rgba{200, 180, 90});
            break;
    }
}

// The figure in its frame, seen from the front or, with the camera round it, from behind.
void figure(const Frame& f, const Outfit& o, double breath, bool fromBehind) {
    Canvas& c = f.c;
    const float bob = f.bob;
    // A shadow on the ground.
    c.poly({{f.X(0.26f), f.Y(0.975f)},
            {f.X(0.74f), f.Y(0.975f)},
            {f.X(0.70f), f.Y(1.0f)},
            {f.X(0.30f), f.Y(1.0f)}},
           Rgba{0, 0, 0, 70});
    drawLegs(f, o.bottom);
    drawShoes(f, o.shoes);
    drawArms(f, o.shirt, o.gloves, breath);
    drawTorso(f, o.shirt);
    // Neck and head.
    f.rect(0.46f, 0.17f + bob, 0.54f, 0.225f + bob, pal::kSkin.shade(-0.08f));
    f.circle(0.5f, 0.11f + bob, 0.095f, pal::kSkin);
    if (fromBehind) {
        // The back of the head: hair where the face was, and what is worn on top.
        f.circle(0.5f, 0.105f + bob, 0.09f, pal::kHair);
        if (o.cap >= 0) drawCap(f, o.cap);
        return;
    }
    // Hair, unless a cap covers it; eyes and a mouth so the face reads as one.
    if (o.cap < 0)
        f.quad(0.41f, 0.075f + bob, 0.45f, 0.035f + bob, 0.57f, 0.035f + bob, 0.60f, 0.08f + bob, pal::kHair);
    f.circle(0.455f, 0.115f + bob, 0.012f, Rgba{30, 30, 30});
    f.circle(0.545f, 0.115f + bob, 0.012f, Rgba{30, 30, 30});
    f.rect(0.47f, 0.15f + bob, 0.53f, 0.157f + bob, Rgba{150, 80, 70});
    if (o.glasses >= 0) drawGlasses(f, o.glasses);
    if (o.cap >= 0) drawCap(f, o.cap);
}

}  // namespace

// Dark marks on light colours and light ones on dark, so a pattern always shows.
Rgba markOn(Rgba base) {
    const int light = base.r * 3 + base.g * 6 + base.b;
    return light > 1400 ? Rgba{30, 34, 40} : Rgba{240, 240, 236};
}

Rgba costumeColour(int kind, int index) {
    // Each kind starts the colours at its own place, so an outfit of the same index mixes.
    constexpr int kOffsets[6] = {0, 4, 9, 2, 0, 0};
    if (index < 0 || kind < 0 || kind > 5) return Rgba{150, 152, 158};
    return itemColour(index, kOffsets[kind]);
}

void drawCharacter(Canvas& c, float x, float y, float w, float h, const Outfit& o, double breath) {
    // The figure is half as wide as it is tall; it stands on the bottom of its box.
    const float height = std::min(h, w * 2.0f) * 0.98f;
    const auto bob = static_cast<float>(std::sin(breath * 2.0) * 0.003);
    figure(Frame{c, x + w / 2, y + h - height, height, bob}, o, breath, false);
}

void drawFigureOnStage(Canvas& c, float x, float y, float w, float h, const Outfit& o,
                       const StageView& view) {
    // At home the whole 1.8 m figure fills the box, its middle (0.9 m) at the box's
    // middle; nearer, it grows round the height the camera looks at.
    const float zoom = std::clamp(view.zoom, 0.25f, 8.0f);
    const float height = std::min(h, w * 2.0f) * 0.96f * zoom;
    const float perMetre = height / 1.8f;
    const float topY = y + h / 2 - (1.8f - view.lookHeight) * perMetre;
    const float turn = view.turn * 3.14159265f / 180.0f;
    const float across = std::max(0.12f, std::abs(std::cos(turn)));
    const bool fromBehind = std::cos(turn) < 0;
    c.clip(x, y, w, h);
    // The stage: a lit back wall over a darker floor that meets it behind the feet,
    // framed like the camera's view.
    const float floorY = std::clamp(topY + height * 0.93f, y, y + h);
    c.rect(x, y, w, floorY - y, pal::kPanel.shade(0.06f));
    c.rect(x, floorY, w, y + h - floorY, pal::kPanel.shade(-0.25f));
    figure(Frame{c, x + w / 2 - view.side * perMetre, topY, height, 0, across}, o, 0, fromBehind);
    c.unclip();
    c.frame(x, y, w, h, 0.25f, pal::kPanelEdge);
}

void drawCostumeItem(Canvas& c, float x, float y, float w, float h, int kind, int index) {
    // The item on a figure of its own, zoomed to the part it dresses.
    Outfit o;
    float focus = 0.5f, zoom = 1;  // the figure's v to centre, and how much larger than the box
    switch (kind) {
        case 0:
            o.shirt = index, focus = 0.37f, zoom = 2.6f;
            break;
        case 1:
            o.bottom = index, focus = 0.70f, zoom = 2.0f;
            break;
        case 2:
            o.shoes = index, focus = 0.92f, zoom = 4.0f;
            break;
        case 3:
            o.cap = index, focus = 0.08f, zoom = 4.0f;
            break;
        case 4:
            o.glasses = index, focus = 0.115f, zoom = 6.0f;
            break;
        default:
            o.gloves = index, focus = 0.50f, zoom = 2.2f;  // both hands in the box
            break;
    }
    const float height = h * zoom;
    c.clip(x, y, w, h);
    drawCharacter(c, x + w / 2 - height / 4, y + h / 2 - focus * height, height / 2, height, o);
    c.unclip();
}

}  // namespace window
