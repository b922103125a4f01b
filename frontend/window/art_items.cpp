// Guns, vehicles, avatars, icons and the intro's valley.
#include <algorithm>
#include <cmath>

#include "frontend/window/art.hpp"

namespace window {

namespace {

// [SECTION] Guns

enum class Stock { None, Solid, Skeleton, Bullpup };
// None is a drawn case too: in drawGun it puts a bolt handle on top of the receiver in place of a
// magazine underneath.
enum class Mag { None, Box, Curved, Drum, Belt };

// A gun's side view, facing right, as parts along its length (fractions 0..1).
struct GunLook {
    // All spans are fractions of the gun's length from the butt at 0. The barrel is drawn from
    // receiverTo to muzzle and most stocks from near 0 to receiverFrom, so a row needs
    // receiverFrom < receiverTo < muzzle.
    float muzzle;        // where the barrel ends
    float receiverFrom;  // the receiver's span
    float receiverTo;
    Stock stock;
    Mag mag;
    // A scope takes precedence over `handle`: drawGun draws the carrying handle only when this is
    // 0, and a plain front sight only when there is neither.
    int scope;  // 0 none, 1 short, 2 long
    bool rotary, bipod, suppressor, wood, handle;
    Rgba body;
};

constexpr Rgba kGunMetal{58, 62, 68};
constexpr Rgba kWood{134, 88, 52};

// In the gun store's order: MiniGun, Sniper, M4, Machine Gun, AK 47, Aug, Val, Rifle.
constexpr GunLook kGunShapes[8] = {
    {0.98f, 0.30f, 0.62f, Stock::None, Mag::Belt, 0, true, false, false, false, true, kGunMetal},
    {1.00f, 0.28f, 0.52f, Stock::Solid, Mag::Box, 2, false, true, false, false, false, {70, 84, 60}},
    {0.90f, 0.30f, 0.56f, Stock::Skeleton, Mag::Box, 1, false, false, false, false, true, {40, 42, 46}},
    {0.96f, 0.26f, 0.58f, Stock::Solid, Mag::Drum, 0, false, true, false, false, true, {76, 80, 70}},
    {0.90f, 0.28f, 0.54f, Stock::Solid, Mag::Curved, 0, false, false, false, true, false, kGunMetal},
    {0.86f, 0.20f, 0.70f, Stock::Bullpup, Mag::Box, 1, false, false, false, false, false, {84, 104, 72}},
    {0.92f, 0.30f, 0.52f, Stock::Skeleton, Mag::Box, 0, false, false, true, false, false, {48, 50, 54}},
    {0.98f, 0.34f, 0.50f, Stock::Solid, Mag::None, 1, false, false, false, true, false, {70, 72, 76}},
};

}  // namespace

// Paints back to front in one pass: barrel, receiver, grip, stock, magazine, sights, bipod. Later
// parts cover the joints of earlier ones, so moving a block changes what shows.
void drawGun(Canvas& c, float x, float y, float w, float h, int index, Rgba tint) {
    // An index outside 0..7 shows the nearest end of the table instead of reading past it: -1
    // gives row 0 and 12 gives row 7.
    const GunLook& g = kGunShapes[std::clamp(index, 0, 7)];
    // The gun keeps a 3:1 shape whatever the box is. A 60 by 10 box gives len 30 and tall 10, with
    // 15 units spare on each side; a 30 by 20 box gives the same gun with 5 units above and below.
    const float len = std::min(w, h * 3.0f), tall = len / 3.0f;
    const float ox = x + (w - len) / 2, oy = y + (h - tall) / 2;
    // X and Y turn fractions into positions. Where a length is needed, as for a radius or a line
    // width, the code uses X(d) - X(0): the offset ox cancels and d * len remains.
    auto X = [&](float u) { return ox + u * len; };
    auto Y = [&](float v) { return oy + v * tall; };
    auto box = [&](float u0, float v0, float u1, float v1, Rgba col) {
        c.rect(X(u0), Y(v0), X(u1) - X(u0), Y(v1) - Y(v0), col);
    };
    // Only the tint's alpha decides whether it is used, so a black tint works as long as its alpha
    // is not zero. Shades derived from `body` follow the tint, while parts with colours of their
    // own, such as wood or the scope tube, keep them.
    const Rgba body = tint.a ? tint : g.body;
    const Rgba dark = body.shade(-0.4f), light = body.shade(0.25f);
    const Rgba furniture = g.wood ? kWood : body.shade(-0.15f);

    // Barrel (and its jacket or suppressor), then the receiver over its root.
    if (g.rotary) {
        // Three barrels, each 0.04 high with a 0.03 gap, start at 0.34, 0.41 and 0.48. The two
        // plates drawn next span 0.30 to 0.56, so they cover the ends of all three and hold them
        // together.
        for (int i = 0; i < 3; ++i)
            box(g.receiverTo, 0.34f + 0.07f * static_cast<float>(i), g.muzzle,
                0.38f + 0.07f * static_cast<float>(i), dark);
        box(g.muzzle - 0.04f, 0.30f, g.muzzle, 0.56f, body);
        box(g.receiverTo, 0.30f, g.receiverTo + 0.05f, 0.56f, body);
    } else {
        box(g.receiverTo, 0.40f, g.muzzle, 0.46f, dark);
        // The handguard is painted after this and hides the rear of the suppressor. For row 6 the
        // suppressor starts at 0.92 - 0.30 = 0.62, but the handguard reaches 0.52 + 0.40 * 0.45 =
        // 0.70, so it shows from 0.70 to the muzzle.
        if (g.suppressor) box(g.muzzle - 0.30f, 0.36f, g.muzzle, 0.50f, Rgba{30, 32, 36});
        // A handguard on the front half of the barrel.
        box(g.receiverTo, 0.36f, g.receiverTo + (g.muzzle - g.receiverTo) * 0.45f, 0.52f, furniture);
        // This test and the one for the gas tube name rows of kGunShapes by position, so
        // reordering the table means changing them too. The holes must come after the handguard,
        // which would otherwise cover them.
        if (index == 3) {  // the machine gun's cooling holes
            for (int i = 0; i < 5; ++i) {
                const float u = g.receiverTo + 0.02f + 0.035f * static_cast<float>(i);
                box(u, 0.41f, u + 0.015f, 0.47f, Rgba{20, 20, 22});
            }
        }
        if (index == 4) box(g.receiverTo, 0.32f, g.muzzle - 0.12f, 0.355f, dark);  // the gas tube
        box(g.muzzle - 0.02f, 0.37f, g.muzzle, 0.49f, dark);                       // muzzle
    }
    // Drawn after the barrel so that it covers the barrel's root. The light strip along its top
    // edge then gives the flat box some depth.
    box(g.receiverFrom, 0.30f, g.receiverTo, 0.58f, body);
    box(g.receiverFrom, 0.30f, g.receiverTo, 0.34f, light);
    // Grip.
    const float grip = g.stock == Stock::Bullpup ? g.receiverTo - 0.14f : g.receiverFrom + 0.06f;
    // The grip starts at 0.56, just inside the receiver's lower edge at 0.58, so no gap shows
    // between them. On the bullpup it sits near the receiver's front (0.70 - 0.14 = 0.56) with the
    // magazine behind it at 0.24; on the others it sits behind the magazine.
    c.poly({{X(grip), Y(0.56f)},
            {X(grip + 0.06f), Y(0.56f)},
            {X(grip + 0.04f), Y(0.86f)},
            {X(grip - 0.03f), Y(0.86f)}},
           furniture.shade(-0.1f));
    // Trigger guard.
    c.ring(X(grip + 0.09f), Y(0.62f), (X(0.05f) - X(0)), std::max(0.15f, (X(0.01f) - X(0))), dark);
    // Stock.
    switch (g.stock) {
        case Stock::Solid:
            c.poly({{X(g.receiverFrom), Y(0.32f)},
                    {X(g.receiverFrom), Y(0.58f)},
                    {X(0.02f), Y(0.76f)},
                    {X(0.0f), Y(0.40f)}},
                   furniture);
            break;
        case Stock::Skeleton:
            // Three thin pieces, a top tube, a butt plate and a slanting strut, leave the middle
            // open so that the background shows through.
            box(0.02f, 0.36f, g.receiverFrom, 0.41f, dark);
            box(0.02f, 0.36f, 0.06f, 0.70f, dark);
            c.line(X(0.04f), Y(0.68f), X(g.receiverFrom), Y(0.54f), (X(0.02f) - X(0)), dark);
            break;
        case Stock::Bullpup:
            box(0.04f, 0.34f, g.receiverFrom, 0.66f, body.shade(-0.1f));
            box(0.02f, 0.36f, 0.05f, 0.66f, dark);
            break;
        case Stock::None:
            box(g.receiverFrom - 0.05f, 0.40f, g.receiverFrom, 0.55f, dark);  // a rear grip plate
            break;
    }
    // Magazine.
    const float magAt = g.stock == Stock::Bullpup ? g.receiverFrom + 0.04f : g.receiverTo - 0.12f;
    // Magazines hang from 0.58, the receiver's lower edge, so that height and the receiver's box
    // must change together.
    switch (g.mag) {
        case Mag::Box:
            c.poly({{X(magAt), Y(0.58f)},
                    {X(magAt + 0.07f), Y(0.58f)},
                    {X(magAt + 0.08f), Y(0.90f)},
                    {X(magAt + 0.01f), Y(0.90f)}},
                   dark);
            break;
        case Mag::Curved:
            c.poly({{X(magAt), Y(0.58f)},
                    {X(magAt + 0.07f), Y(0.58f)},
                    {X(magAt + 0.14f), Y(0.94f)},
                    {X(magAt + 0.07f), Y(0.98f)}},
                   Rgba{150, 90, 40});
            break;
        case Mag::Drum:
            c.circle(X(magAt + 0.04f), Y(0.74f), (X(0.08f) - X(0)), dark);
            c.circle(X(magAt + 0.04f), Y(0.74f), (X(0.03f) - X(0)), light);
            break;
        case Mag::Belt:
            // The ammunition box hangs below the receiver and six rounds trail from it backwards
            // and down. In row 0 magAt is 0.62 - 0.12 = 0.50, so the box spans 0.44 to 0.60. The
            // first round starts at 0.42 and touches the box; the last starts at 0.27, each 0.03
            // behind the one before.
            box(magAt - 0.06f, 0.58f, magAt + 0.10f, 0.92f, Rgba{90, 96, 60});
            for (int i = 0; i < 6; ++i) {
                const float u = magAt - 0.08f - 0.03f * static_cast<float>(i);
                box(u, 0.62f + 0.04f * static_cast<float>(i), u + 0.02f,
                    0.68f + 0.04f * static_cast<float>(i), Rgba{200, 160, 60});
            }
            break;
        case Mag::None:
            box(g.receiverTo - 0.06f, 0.26f, g.receiverTo - 0.03f, 0.30f, dark);  // the bolt handle
            c.circle(X(g.receiverTo - 0.045f), Y(0.25f), (X(0.015f) - X(0)), dark);
            break;
    }
    // Sights.
    if (g.scope > 0) {
        // A long scope reaches 0.16 past the receiver over the barrel, a short one stops 0.04
        // before its front. Row 1 gives 0.30 to 0.68 and row 2 gives 0.32 to 0.52.
        const float s0 = g.receiverFrom + 0.02f,
                    s1 = g.scope == 2 ? g.receiverTo + 0.16f : g.receiverTo - 0.04f;
        box(s0 + 0.04f, 0.24f, s1 - 0.04f, 0.30f, dark);
        box(s0, 0.14f, s1, 0.25f, Rgba{28, 30, 34});
        // The lens goes on the right end because the gun faces right, and after the tube so that
        // it is not covered.
        box(s1 - 0.02f, 0.12f, s1, 0.27f, pal::kSky.shade(-0.3f));
    } else if (g.handle) {
        box(g.receiverFrom + 0.06f, 0.20f, g.receiverTo - 0.04f, 0.24f, dark);
        box(g.receiverFrom + 0.06f, 0.20f, g.receiverFrom + 0.09f, 0.30f, dark);
        box(g.receiverTo - 0.07f, 0.20f, g.receiverTo - 0.04f, 0.30f, dark);
    } else {
        // The front sight's foot is at 0.40, the top of the plain barrel, so it stands on the
        // barrel rather than floating above it.
        box(g.muzzle - 0.05f, 0.33f, g.muzzle - 0.035f, 0.40f, dark);
    }
    // Both legs start from one pivot 0.22 behind the muzzle and spread to either side. In row 1
    // the pivot is at 0.78 and the feet are at 0.73 and 0.84.
    if (g.bipod) {
        c.line(X(g.muzzle - 0.22f), Y(0.46f), X(g.muzzle - 0.27f), Y(0.92f), (X(0.012f) - X(0)), dark);
        c.line(X(g.muzzle - 0.22f), Y(0.46f), X(g.muzzle - 0.16f), Y(0.92f), (X(0.012f) - X(0)), dark);
    }
}

// [SECTION] Vehicles

void drawVehicle(Canvas& c, float x, float y, float w, float h, int index) {
    // Vehicles keep a 2.2:1 shape, centred in the box: a 44 by 10 box gives a vehicle 22 long and
    // 10 high with 11 units spare on each side.
    const float len = std::min(w, h * 2.2f), tall = len / 2.2f;
    const float ox = x + (w - len) / 2, oy = y + (h - tall) / 2;
    auto X = [&](float u) { return ox + u * len; };
    auto Y = [&](float v) { return oy + v * tall; };
    auto box = [&](float u0, float v0, float u1, float v1, Rgba col) {
        c.rect(X(u0), Y(v0), X(u1) - X(u0), Y(v1) - Y(v0), col);
    };
    // The radius is a fraction of the length, not the height, so that the wheel stays round. A
    // radius of 0.09 is 0.198 of the height, which puts the bottom of the tyre at 0.80 + 0.198 =
    // 0.998, level with the shadow's lower edge.
    auto wheel = [&](float u, float r) {
        c.circle(X(u), Y(0.80f), r * len, Rgba{26, 26, 28});
        c.circle(X(u), Y(0.80f), r * len * 0.5f, Rgba{150, 150, 156});
    };
    // The ground shadow comes first so that the wheels and hull paint over it.
    c.poly({{X(0.04f), Y(0.95f)}, {X(0.96f), Y(0.95f)}, {X(0.92f), Y(1.0f)}, {X(0.08f), Y(1.0f)}},
           Rgba{0, 0, 0, 70});
    // Any index picks a vehicle by being even or odd, so there is no range to check: 0 and 2 give
    // the jeep, 1 and -1 the carrier.
    if (index % 2 == 0) {
        // An open jeep: a long bonnet, a windscreen frame, a roll bar, a spare wheel.
        const Rgba paint{112, 124, 70};
        c.poly({{X(0.06f), Y(0.45f)}, {X(0.94f), Y(0.45f)}, {X(0.97f), Y(0.72f)}, {X(0.03f), Y(0.72f)}},
               paint);
        box(0.58f, 0.38f, 0.94f, 0.47f, paint.shade(0.12f));  // bonnet
        c.line(X(0.56f), Y(0.45f), X(0.50f), Y(0.16f), 0.02f * len, Rgba{40, 44, 40});
        // The glass is partly transparent, so whatever the caller drew behind the jeep shows
        // through the windscreen.
        box(0.505f, 0.17f, 0.545f, 0.42f, pal::kSky.alpha(120));
        // Three strokes share their end points, (0.24, 0.18) and (0.36, 0.18), to make one bent
        // bar. Moving a corner means editing both strokes that meet there.
        c.line(X(0.20f), Y(0.45f), X(0.24f), Y(0.18f), 0.018f * len, Rgba{40, 44, 40});
        c.line(X(0.24f), Y(0.18f), X(0.36f), Y(0.18f), 0.018f * len, Rgba{40, 44, 40});
        c.line(X(0.36f), Y(0.18f), X(0.38f), Y(0.45f), 0.018f * len, Rgba{40, 44, 40});
        box(0.95f, 0.52f, 0.99f, 0.60f, pal::kYellow);  // lamp
        c.circle(X(0.03f), Y(0.56f), 0.09f * len, Rgba{30, 30, 32});
        // A white star on the door, from five points round a pentagon.
        const float sx = X(0.30f), sy = Y(0.585f), r = 0.055f * len;
        // Corner k lies k * 72 degrees round from straight up; the angle starts at minus a quarter
        // turn because y grows downwards.
        auto corner = [&](int k, float radius) {
            const float a = -1.5707963f + static_cast<float>(k) * 1.2566371f;
            return Pt{sx + std::cos(a) * radius, sy + std::sin(a) * radius};
        };
        for (int k = 0; k < 5; ++k) {
            // The notches lie 36 degrees either side of a tip at 0.38 of its radius: `a` is the
            // notch after tip k and `b`, 72 degrees back, the one before. Tip, two notches and
            // centre make a convex kite, and five kites fill the star, which is not convex as a
            // whole.
            const float a = -1.5707963f + (static_cast<float>(k) + 0.5f) * 1.2566371f;
            const Pt tip = corner(k, r), inner{sx + std::cos(a) * r * 0.38f, sy + std::sin(a) * r * 0.38f};
            const float b = a - 1.2566371f;
            const Pt inner0{sx + std::cos(b) * r * 0.38f, sy + std::sin(b) * r * 0.38f};
            c.poly({tip, inner, {sx, sy}, inner0}, pal::kWhite);
        }
        wheel(0.22f, 0.10f);
        wheel(0.78f, 0.10f);
    } else {
        // A six-wheeled armoured carrier with a turret.
        const Rgba paint{96, 104, 110};
        c.poly({{X(0.04f), Y(0.40f)},
                {X(0.86f), Y(0.40f)},
                {X(0.98f), Y(0.58f)},
                {X(0.96f), Y(0.74f)},
                {X(0.04f), Y(0.74f)}},
               paint);
        box(0.32f, 0.22f, 0.62f, 0.40f, paint.shade(0.1f));  // turret
        box(0.60f, 0.27f, 0.95f, 0.31f, Rgba{40, 42, 46});   // its gun
        // The windows start at 0.10, 0.18 and 0.26, each 0.05 wide. The last ends at 0.31, just
        // behind the turret's rear edge at 0.32.
        for (int i = 0; i < 3; ++i)
            box(0.10f + 0.08f * static_cast<float>(i), 0.46f, 0.15f + 0.08f * static_cast<float>(i), 0.54f,
                pal::kSky.shade(-0.4f));
        box(0.04f, 0.62f, 0.96f, 0.66f, paint.shade(-0.3f));
        // Wheels go on last so that they overlap the hull's lower edge and the dark stripe, whose
        // band they reach into.
        wheel(0.18f, 0.09f);
        wheel(0.46f, 0.09f);
        wheel(0.76f, 0.09f);
    }
}

// [SECTION] Avatars

void drawAvatar(Canvas& c, float x, float y, float w, float h, int index) {
    const float d = std::min(w, h);
    const float cx = x + w / 2, cy = y + h / 2;
    constexpr Rgba kBackgrounds[6] = {pal::kBlue,   pal::kGreen, pal::kOrange,
                                      pal::kPurple, pal::kSky,   pal::kVermillion};
    // The second step is for negative indices, whose remainder in C++ is negative: -1 % 6 is -1,
    // and adding 6 gives 5. An index of 7 wraps to 1.
    const int i = ((index % kAvatarLooks) + kAvatarLooks) % kAvatarLooks;
    c.circle(cx, cy, d / 2, kBackgrounds[i]);
    c.ring(cx, cy, d / 2, std::max(0.3f, d * 0.05f), pal::kWhite);
    // A head and shoulders of the figure, each avatar in its own headgear.
    constexpr Outfit kLooks[6] = {{2, -1, -1, 1, -1, -1}, {9, -1, -1, 2, 1, -1}, {0, -1, -1, 0, -1, -1},
                                  {5, -1, -1, 4, 3, -1},  {7, -1, -1, 3, 0, -1}, {11, -1, -1, 5, 2, -1}};
    // The figure is made 2.6 times the disc's size so that only its top fits. With the offset of
    // 0.17 of that height, the head's centre lands about 0.11 d above the disc's centre and the
    // picture ends at the chest.
    const float height = d * 2.6f;
    // The clip is the square round the disc and cuts off the rest of the oversized figure. It
    // needs its unclip below, or later drawing would stay confined to this avatar.
    c.clip(x + (w - d) / 2, y + (h - d) / 2, d, d);
    drawCharacter(c, cx - height / 4, cy - 0.17f * height, height / 2, height, kLooks[i]);
    c.unclip();
}

// [SECTION] Icons

void drawIcon(Canvas& c, float x, float y, float w, float h, Icon icon) {
    // Icons are laid out in a square centred in the box. Offsets are multiples of r, half its
    // side, so -r and r are its edges and an icon scales as a whole.
    const float s = std::min(w, h);
    const float cx = x + w / 2, cy = y + h / 2, r = s / 2;
    switch (icon) {
        case Icon::Cash:
            c.rect(cx - r, cy - r * 0.55f, 2 * r, r * 1.1f, pal::kCash);
            c.frame(cx - r, cy - r * 0.55f, 2 * r, r * 1.1f, r * 0.1f, pal::kCash.shade(-0.4f));
            c.circle(cx, cy, r * 0.35f, pal::kCash.shade(0.5f));
            c.text("$", cx - r, cy - r * 0.5f, 2 * r, r, r * 0.8f, pal::kCash.shade(-0.5f), true);
            break;
        case Icon::Gem:
            c.poly({{cx - r * 0.9f, cy - r * 0.25f},
                    {cx - r * 0.5f, cy - r * 0.75f},
                    {cx + r * 0.5f, cy - r * 0.75f},
                    {cx + r * 0.9f, cy - r * 0.25f},
                    {cx, cy + r * 0.9f}},
                   pal::kGem);
            // The lighter facet is painted over the body and shares its top edge, so the two must
            // be changed together.
            c.poly({{cx - r * 0.5f, cy - r * 0.75f},
                    {cx + r * 0.5f, cy - r * 0.75f},
                    {cx + r * 0.3f, cy - r * 0.25f},
                    {cx - r * 0.3f, cy - r * 0.25f}},
                   pal::kGem.shade(0.45f));
            break;
        case Icon::Video:
            c.chamfer(cx - r, cy - r * 0.7f, 2 * r, r * 1.4f, r * 0.25f, pal::kVideo);
            c.poly({{cx - r * 0.3f, cy - r * 0.4f}, {cx + r * 0.5f, cy}, {cx - r * 0.3f, cy + r * 0.4f}},
                   pal::kWhite);
            break;
        case Icon::Lock:
            // The shackle is a whole ring whose lower part the body then covers, leaving an arch.
            // Drawn the other way round, the ring would cross the front of the lock.
            c.ring(cx, cy - r * 0.2f, r * 0.5f, r * 0.18f, pal::kLock);
            c.chamfer(cx - r * 0.7f, cy - r * 0.1f, r * 1.4f, r * 1.0f, r * 0.15f, pal::kLock);
            c.circle(cx, cy + r * 0.3f, r * 0.15f, Rgba{40, 40, 44});
            c.rect(cx - r * 0.06f, cy + r * 0.3f, r * 0.12f, r * 0.35f, Rgba{40, 40, 44});
            break;
        case Icon::Tick:
            c.circle(cx, cy, r, pal::kTick);
            c.line(cx - r * 0.5f, cy, cx - r * 0.1f, cy + r * 0.4f, r * 0.22f, pal::kWhite);
            c.line(cx - r * 0.1f, cy + r * 0.4f, cx + r * 0.55f, cy - r * 0.4f, r * 0.22f, pal::kWhite);
            break;
        case Icon::Star: {
            Pt p[10];
            for (int i = 0; i < 10; ++i) {
                // Ten points 36 degrees apart, starting straight up: even ones are tips at radius
                // r, odd ones are notches at 0.42 r.
                const float a = -1.5708f + static_cast<float>(i) * 0.6283f;
                const float rr = (i % 2 ? 0.42f : 1.0f) * r;
                // These points are converted with toX and toY here because they go to polyPx; the
                // other icons hand poly their points in grid units.
                p[i] = {c.toX(cx + rr * std::cos(a)), c.toY(cy + rr * std::sin(a))};
            }
            // A star is not convex: five triangles round a pentagon.
            for (int i = 0; i < 10; i += 2) {
                // Adding 9 before the remainder steps back one point without going negative: for i
                // = 0 it gives 9, the notch before the first tip.
                const Pt tri[3] = {p[(i + 9) % 10], p[i], p[(i + 1) % 10]};
                c.polyPx(tri, 3, pal::kYellow);
            }
            // The five tip triangles leave the pentagon between the notches empty, and this fills
            // it.
            const Pt centre[5] = {p[1], p[3], p[5], p[7], p[9]};
            c.polyPx(centre, 5, pal::kYellow);
            break;
        }
        case Icon::Gift:
            // A parcel with its ribbon and bow: the daily reward.
            c.rect(cx - r * 0.8f, cy - r * 0.3f, r * 1.6f, r * 1.1f, pal::kMain);
            c.rect(cx - r * 0.9f, cy - r * 0.55f, r * 1.8f, r * 0.35f, pal::kMain.shade(0.2f));
            // The ribbon runs from the lid's top at -0.55 r for 1.35 r and ends at 0.8 r, exactly
            // the parcel's bottom edge. It is drawn after both so that it crosses them.
            c.rect(cx - r * 0.14f, cy - r * 0.55f, r * 0.28f, r * 1.35f, pal::kHealthLow);
            c.circle(cx - r * 0.3f, cy - r * 0.7f, r * 0.22f, pal::kHealthLow);
            c.circle(cx + r * 0.3f, cy - r * 0.7f, r * 0.22f, pal::kHealthLow);
            break;
        case Icon::Grenade:
            c.circle(cx, cy + r * 0.15f, r * 0.7f, Rgba{96, 110, 60});
            c.rect(cx - r * 0.25f, cy - r * 0.85f, r * 0.5f, r * 0.35f, Rgba{140, 140, 140});
            c.ring(cx + r * 0.45f, cy - r * 0.7f, r * 0.2f, r * 0.08f, Rgba{200, 200, 200});
            break;
        case Icon::Kit:
            c.chamfer(cx - r, cy - r * 0.8f, 2 * r, r * 1.6f, r * 0.2f, pal::kWhite);
            c.rect(cx - r * 0.15f, cy - r * 0.55f, r * 0.3f, r * 1.1f, pal::kVermillion);
            c.rect(cx - r * 0.55f, cy - r * 0.15f, r * 1.1f, r * 0.3f, pal::kVermillion);
            break;
        case Icon::Pause:
            c.rect(cx - r * 0.55f, cy - r * 0.7f, r * 0.4f, r * 1.4f, pal::kInk);
            c.rect(cx + r * 0.15f, cy - r * 0.7f, r * 0.4f, r * 1.4f, pal::kInk);
            break;
        // Draws nothing, so a caller can pass it for a place without an icon.
        case Icon::None:
            break;
    }
}

// [SECTION] The intro

// The valley the intro tells of, at dusk: far ridges, the enemy's camp on the right hill
// with its soldiers walking their rounds (squares with helmets, as in the mission) and a
// searchlight sweeping, and the player's helicopter coming in from the left over the
// first half minute. `t` is the intro's time in seconds.
void drawCutScene(Canvas& c, float x, float y, float w, float h, double t) {
    // The picture depends on the time alone and no state is kept between calls, so any moment can
    // be drawn directly and in any order. The layers are painted from far to near.
    const float s = static_cast<float>(t);
    // Unlike the guns and vehicles, the landscape stretches to fill the box in both directions.
    // The soldiers' and helicopter's own shapes use fixed grid units, so they keep their
    // proportions and size in any box.
    auto X = [&](float u) { return x + u * w; };
    auto Y = [&](float v) { return y + v * h; };
    // The sky, from night above to the last light at the horizon.
    constexpr Rgba kNight{22, 30, 58}, kDusk{196, 110, 60};
    // Dividing by 23 makes the first of the 24 bands pure night and the last pure dusk. Squaring k
    // holds the dark longer: at i = 12, k is about 0.52 but the blend only 0.27, so red has risen
    // from 22 to just 69.
    for (int i = 0; i < 24; ++i) {
        const float k = static_cast<float>(i) / 23.0f;
        auto mix = [k](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - a) * k * k);
        };
        // Each band is 0.2 units taller than its share, so it overlaps the next and rounding
        // leaves no seam.
        c.rect(x, Y(0.62f * static_cast<float>(i) / 24.0f), w, 0.62f * h / 24.0f + 0.2f,
               Rgba{mix(kNight.r, kDusk.r), mix(kNight.g, kDusk.g), mix(kNight.b, kDusk.b)});
    }
    c.circle(X(0.70f), Y(0.58f), 0.05f * h, Rgba{246, 200, 120});
    // Far ridges, then the near hills and the valley floor with its road.
    const Rgba far{58, 62, 84}, near{34, 46, 40}, floor = near.shade(-0.12f);
    c.poly({{X(0.0f), Y(0.62f)}, {X(0.14f), Y(0.40f)}, {X(0.30f), Y(0.62f)}}, far);
    c.poly({{X(0.20f), Y(0.62f)}, {X(0.42f), Y(0.34f)}, {X(0.62f), Y(0.62f)}}, far.shade(-0.1f));
    c.poly({{X(0.52f), Y(0.62f)}, {X(0.78f), Y(0.42f)}, {X(1.0f), Y(0.56f)}, {X(1.0f), Y(0.62f)}}, far);
    c.rect(x, Y(0.62f), w, 0.38f * h, floor);
    c.poly({{X(0.0f), Y(0.70f)},
            {X(0.20f), Y(0.60f)},
            {X(0.56f), Y(0.68f)},
            {X(0.56f), Y(1.0f)},
            {X(0.0f), Y(1.0f)}},
           near);
    c.poly({{X(0.44f), Y(0.68f)},
            {X(0.82f), Y(0.55f)},
            {X(1.0f), Y(0.60f)},
            {X(1.0f), Y(1.0f)},
            {X(0.44f), Y(1.0f)}},
           near);
    // Painted after both hills so that it runs over their overlap. It widens from 0.06 of the
    // width at the far end to 0.24 at the bottom edge, which gives the depth.
    c.poly({{X(0.47f), Y(0.64f)}, {X(0.53f), Y(0.64f)}, {X(0.62f), Y(1.0f)}, {X(0.38f), Y(1.0f)}},
           Rgba{70, 66, 56});
    for (int i = 0; i < 5; ++i) {  // the road's centre marks, coming nearer
        const float v = 0.68f + 0.065f * static_cast<float>(i);
        c.rect(X(0.4985f), Y(v), 0.003f * w + 0.1f * static_cast<float>(i), 0.025f * h, Rgba{200, 190, 150});
    }
    // The camp: two tents and a watchtower with its light.
    c.poly({{X(0.80f), Y(0.575f)}, {X(0.835f), Y(0.53f)}, {X(0.87f), Y(0.575f)}}, Rgba{86, 92, 62});
    c.poly({{X(0.88f), Y(0.59f)}, {X(0.91f), Y(0.55f)}, {X(0.94f), Y(0.59f)}}, Rgba{76, 82, 56});
    c.line(X(0.76f), Y(0.58f), X(0.765f), Y(0.44f), 0.25f, Rgba{20, 20, 22});
    c.line(X(0.79f), Y(0.58f), X(0.785f), Y(0.44f), 0.25f, Rgba{20, 20, 22});
    c.rect(X(0.755f), Y(0.42f), 0.04f * w, 0.03f * h, Rgba{20, 20, 22});
    // Runs smoothly between 0 and 1 and back in about 9 seconds. The beam's far end moves with it,
    // from 0.30..0.36 of the width to 0.65..0.71, while its tip stays at the lamp.
    const float sweep = 0.5f + 0.5f * std::sin(s * 0.7f);
    const float lx = X(0.775f), ly = Y(0.435f);
    c.poly({{lx, ly}, {X(0.30f + 0.35f * sweep), Y(0.64f)}, {X(0.36f + 0.35f * sweep), Y(0.64f)}},
           Rgba{250, 240, 180, 40});
    c.circle(lx, ly, 0.5f, pal::kYellow);
    // Soldiers on their rounds along the ridge.
    for (int i = 0; i < 3; ++i) {
        // A full round takes 20 seconds (0.05 turns a second), and the 0.33 spaces the three
        // soldiers a third of a round apart. The sine keeps them between 0.80 and 0.94 of the
        // width and slows them at each end.
        const float phase = s * 0.05f + static_cast<float>(i) * 0.33f;
        const float u = 0.80f + 0.14f * (0.5f + 0.5f * std::sin(phase * 6.2831853f));
        const float v = 0.585f - 0.02f * static_cast<float>(i % 2);
        c.rect(X(u) - 0.5f, Y(v) - 1.6f, 1.0f, 1.6f, pal::kSoldier);
        c.circle(X(u), Y(v) - 1.9f, 0.55f, pal::kSoldier.shade(-0.3f));
    }
    // The helicopter: it crosses from the left edge to over the road in half a minute.
    const float fly = std::clamp(s / 30.0f, 0.0f, 1.0f);
    const float hx = X(0.10f + 0.36f * fly), hy = Y(0.22f + 0.12f * fly) + std::sin(s * 2.0f) * 0.4f;
    const Rgba body{92, 104, 84};
    // Every part of the helicopter is an offset from (hx, hy), so the whole machine moves and bobs
    // together.
    c.line(hx - 9.0f, hy - 0.6f, hx - 2.0f, hy, 0.9f, body);  // tail boom
    c.rect(hx - 9.8f, hy - 2.4f, 1.2f, 2.4f, body);           // tail fin
    c.circle(hx, hy, 2.6f, body);
    c.rect(hx - 2.0f, hy - 2.2f, 5.0f, 4.2f, body);
    c.circle(hx + 2.9f, hy - 0.3f, 1.4f, pal::kSky.shade(-0.35f));   // the canopy
    c.line(hx - 2.5f, hy + 2.9f, hx + 3.5f, hy + 2.9f, 0.3f, body);  // skids
    // The rotor is seen from the side, so its turning shows as a line that shrinks to nothing and
    // grows back to 6 units either way. The absolute value keeps the half-length from going
    // negative.
    const float blade = 6.0f * std::abs(std::cos(s * 19.0f));
    c.line(hx - blade, hy - 3.2f, hx + blade, hy - 3.2f, 0.35f, Rgba{20, 20, 20, 200});
    c.rect(hx - 0.3f, hy - 3.2f, 0.6f, 1.2f, body);
    // Lit for the first half of each second. In the other half it is painted in the body's colour
    // rather than left out, so the fin keeps its outline.
    c.circle(hx - 9.2f, hy - 2.6f, 0.35f, std::fmod(s, 1.0f) < 0.5f ? pal::kVermillion : body);  // its lamp
    // Shade low across the picture, where the intro's words are written.
    c.rect(x, Y(0.78f), w, 0.15f * h, Rgba{0, 0, 0, 120});
}

}  // namespace window
