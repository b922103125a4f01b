// The mission's people and vehicles seen from above, in output pixels round a point and
// turned to a facing: a soldier is shoes, hips, shoulders in the shirt, arms out to the
// gun and a head with what is worn on it; a zombie has its arms held out and no gun.
#include <algorithm>
#include <cmath>

#include "frontend/window/art.hpp"

namespace window {

namespace {

constexpr Rgba kGunMetal{22, 22, 26};
constexpr Rgba kGunEdge{150, 154, 162};  // a lit edge, so a dark gun shows on dark ground
constexpr Rgba kGlove{48, 46, 44};
constexpr Rgba kFrameDark{30, 30, 34};

// A point of the figure: `a` radii ahead of its centre, `b` radii to its right.
struct Body {
    Canvas& c;
    AbovePose p;
    [[nodiscard]] Pt at(float a, float b) const {
        const float sx = -p.fy, sy = p.fx;
        return {p.x + (p.fx * a + sx * b) * p.radius, p.y + (p.fy * a + sy * b) * p.radius};
    }
    void disc(float a, float b, float r, Rgba col) const {
        const Pt q = at(a, b);
        c.circlePx(q.x, q.y, r * p.radius, col);
    }
    void ring(float a, float b, float r, float t, Rgba col) const {
        const Pt q = at(a, b);
        c.ringPx(q.x, q.y, r * p.radius, t * p.radius, col);
    }
    void stroke(float a0, float b0, float a1, float b1, float w, Rgba col) const {
        const Pt q0 = at(a0, b0), q1 = at(a1, b1);
        c.linePx(q0.x, q0.y, q1.x, q1.y, w * p.radius, col);
    }
};

// The eight guns from above, in the gun store's order (MiniGun, Sniper, M4, Machine Gun,
// AK 47, Aug, Val, Rifle): how far each reaches ahead of the hands (body radii) and what
// stands out on it.
struct GunTop {
    float reach;
    bool heavy, magazine, drum, scope, muzzle, barrels;
};
constexpr GunTop kGunTops[kGunLooks] = {
    {1.9f, true, false, true, false, false, true},     // MiniGun: a bundle of barrels, a drum
    {2.5f, false, true, false, true, true, false},     // Sniper: long, a scope, a muzzle brake
    {1.5f, false, true, false, false, false, false},   // M4
    {2.1f, true, false, true, false, false, false},    // Machine Gun: heavy, with a drum
    {1.65f, false, true, false, false, true, false},   // AK 47
    {1.15f, false, true, false, true, false, false},   // Aug: short, with its sight
    {1.35f, false, true, false, false, true, false},   // Val: short, its silencer's thick end
    {2.25f, false, false, false, true, false, false},  // Rifle: long, a scope, no magazine
};

void gunAbove(const Body& b, int gun, float kick) {
    const GunTop& g = kGunTops[std::clamp(gun, 0, kGunLooks - 1)];
    const float from = 0.45f - kick, to = from + g.reach;
    b.stroke(from, 0.12f, to, 0.12f, g.heavy ? 0.34f : 0.22f, kGunMetal);
    b.stroke(from + 0.1f, 0.02f, to, 0.02f, 0.12f, kGunEdge);
    if (g.barrels) b.stroke(from + 0.6f, 0.24f, to, 0.24f, 0.1f, kGunEdge);
    if (g.magazine) b.stroke(from + 0.3f, 0.12f, from + 0.3f, 0.42f, 0.16f, kGunMetal);
    if (g.drum) b.disc(from + 0.45f, 0.4f, 0.24f, kGunMetal);
    if (g.scope) b.stroke(from + 0.5f, 0.12f, from + 0.9f, 0.12f, 0.3f, kGunEdge.shade(-0.3f));
    if (g.muzzle) b.disc(to, 0.12f, 0.2f, kGunMetal);
}

void capAbove(const Body& b, int cap) {
    const Rgba col = costumeColour(3, cap), mark = markOn(col);
    switch (cap % 6) {
        case 0:  // peaked cap: the crown and its peak to the front
            b.disc(0.42f, 0, 0.32f, col.shade(-0.3f));
            b.disc(0.05f, 0, 0.48f, col);
            break;
        case 1:  // beret, pulled to one side
            b.disc(0.05f, -0.12f, 0.5f, col);
            b.disc(0.05f, -0.3f, 0.1f, mark);
            break;
        case 2:  // helmet with its rim
            b.disc(0.05f, 0, 0.62f, col.shade(-0.3f));
            b.disc(0.05f, 0, 0.52f, col);
            break;
        case 3:  // beanie with a pompom
            b.disc(0.05f, 0, 0.5f, col);
            b.ring(0.05f, 0, 0.5f, 0.12f, mark);
            b.disc(0.02f, 0, 0.14f, mark);
            break;
        case 4:  // bandana: a band round the head, its knot's tails behind
            b.ring(0.05f, 0, 0.47f, 0.2f, col);
            b.stroke(-0.42f, 0.05f, -0.85f, 0.25f, 0.16f, col);
            b.stroke(-0.42f, 0.05f, -0.8f, -0.1f, 0.16f, col);
            break;
        default:  // boonie hat: a wide brim round the crown
            b.disc(0.05f, 0, 0.78f, col.shade(-0.2f));
            b.disc(0.05f, 0, 0.42f, col);
            break;
    }
    if (cap >= 6) b.disc(0.3f, 0, 0.1f, mark);  // the badge of the second six, at the front
}

void glassesAbove(const Body& b, int glasses) {
    switch (glasses % 4) {
        case 0:  // round lenses
            b.disc(0.47f, -0.2f, 0.13f, kFrameDark);
            b.disc(0.47f, 0.2f, 0.13f, kFrameDark);
            break;
        case 1:  // dark shades
            b.stroke(0.47f, -0.36f, 0.47f, 0.36f, 0.2f, kFrameDark);
            break;
        case 2:  // a visor in one piece
            b.stroke(0.45f, -0.42f, 0.45f, 0.42f, 0.22f, pal::kOrange);
            break;
        default:  // aviators, in gold
            b.stroke(0.47f, -0.36f, 0.47f, 0.36f, 0.16f, Rgba{200, 180, 90});
            break;
    }
    // The arms of the frame back over the ears.
    b.stroke(0.45f, -0.4f, 0.0f, -0.46f, 0.07f, kFrameDark);
    b.stroke(0.45f, 0.4f, 0.0f, 0.46f, 0.07f, kFrameDark);
}

void shirtPattern(const Body& b, int shirt, Rgba col) {
    const Rgba mark = markOn(col);
    switch (shirt % 4) {
        case 1:  // stripes across the back
            b.stroke(-0.3f, -0.75f, -0.3f, 0.75f, 0.1f, mark);
            b.stroke(0.05f, -0.8f, 0.05f, 0.8f, 0.1f, mark);
            break;
        case 2:  // a band down the middle
            b.stroke(-0.45f, 0, 0.4f, 0, 0.22f, mark);
            break;
        case 3:  // a mark on the chest
            b.disc(0.25f, -0.4f, 0.14f, mark);
            break;
        default:  // plain, with a darker yoke
            b.stroke(-0.3f, -0.6f, -0.3f, 0.6f, 0.14f, col.shade(-0.25f));
            break;
    }
    if (shirt >= 8) {  // shoulder patches
        b.disc(0, -0.78f, 0.16f, mark);
        b.disc(0, 0.78f, 0.16f, mark);
    }
}

}  // namespace

void drawSoldierAbove(Canvas& c, const AbovePose& pose, const Outfit& o, int gun, bool enemy) {
    const Body b{c, pose};
    const float fall = std::clamp(pose.fall, 0.0f, 1.0f);
    const float step = std::sin(pose.stride) * 0.35f * (1 - fall);
    b.disc(-0.15f, 0.2f, 1.15f, Rgba{0, 0, 0, 70});
    const Rgba shirt = enemy ? pal::kSoldier : o.shirt >= 0 ? costumeColour(0, o.shirt) : pal::kSkin;
    const Rgba bottom = enemy           ? Rgba{96, 70, 44}
                        : o.bottom >= 0 ? costumeColour(1, o.bottom)
                                        : Rgba{182, 184, 190};
    const Rgba shoes = enemy          ? Rgba{40, 36, 34}
                       : o.shoes >= 0 ? costumeColour(2, o.shoes)
                                      : pal::kSkin.shade(-0.1f);
    const Rgba hand = enemy || o.gloves >= 0 ? kGlove : pal::kSkin.shade(-0.05f);
    // Falling, the body goes over backwards: the legs come to lie ahead of the hips.
    const float legs = fall * 1.4f, back = -fall * 0.9f;
    if (fall >= 1) b.disc(-0.2f, 0.1f, 0.95f, Rgba{96, 18, 18, 170});  // down: a dark pool
    // The feet stepping ahead of and behind the hips, the legs to them as it falls.
    for (const float side : {-0.42f, 0.42f}) {
        const float foot = (1 - fall) * (0.62f + (side < 0 ? step : -step)) + legs;
        if (fall > 0) b.stroke(-0.5f, side, foot, side * 1.2f, 0.42f, bottom);
        b.stroke(foot - 0.2f, side * (1 + fall * 0.2f), foot + 0.25f, side * (1 + fall * 0.2f), 0.34f, shoes);
    }
    b.stroke(-0.5f, -0.45f, -0.5f, 0.45f, 0.75f, bottom);  // the hips, behind the shoulders
    if (!enemy && o.bottom >= 0) {
        const Rgba mark = markOn(bottom);
        if ((o.bottom / 2) % 3 == 1) {  // camouflage blots
            b.disc(-0.6f, -0.25f, 0.14f, bottom.shade(-0.35f));
            b.disc(-0.45f, 0.3f, 0.14f, bottom.shade(0.25f));
        } else if ((o.bottom / 2) % 3 == 2) {  // a stripe down each side
            b.stroke(-0.75f, -0.8f, -0.3f, -0.8f, 0.1f, mark);
            b.stroke(-0.75f, 0.8f, -0.3f, 0.8f, 0.1f, mark);
        } else {  // a belt
            b.stroke(-0.25f, -0.45f, -0.25f, 0.45f, 0.12f, bottom.shade(-0.45f));
        }
    }
    // Shoulders in the shirt, the arms out to the gun (spread as it falls).
    const Body top{c, {b.at(back, 0).x, b.at(back, 0).y, pose.radius, pose.fx, pose.fy}};
    const bool longSleeves = o.shirt >= 0 && (o.shirt / 2) % 2 == 1;
    const Rgba sleeve = enemy || longSleeves ? shirt.shade(-0.08f) : pal::kSkin;
    const Pt handR{0.75f * (1 - fall), 0.25f + fall * 0.9f}, handL{1.0f * (1 - fall), 0.02f - fall * 1.1f};
    top.stroke(0.05f, 0.7f, handR.x, handR.y, 0.3f, sleeve);
    top.stroke(0.05f, -0.7f, handL.x, handL.y, 0.3f, sleeve);
    if (!enemy && o.shirt >= 0 && !longSleeves) {
        top.stroke(0.05f, 0.7f, 0.3f, 0.62f, 0.34f, shirt);
        top.stroke(0.05f, -0.7f, 0.35f, -0.5f, 0.34f, shirt);
    }
    if (fall < 1) gunAbove(top, gun, pose.kick * 0.25f);
    top.stroke(-0.05f, -0.78f, -0.05f, 0.78f, 0.95f, shirt);
    if (!enemy && o.shirt >= 0) shirtPattern(top, o.shirt, shirt);
    if (!enemy && o.shirt < 0) top.stroke(-0.2f, -0.4f, -0.2f, 0.4f, 0.5f, Rgba{200, 200, 196});  // a vest
    top.disc(handR.x, handR.y, 0.2f, hand);
    top.disc(handL.x, handL.y, 0.2f, hand);
    // The head: the face's edge to the front, hair or what is worn over the rest.
    top.disc(0.08f, 0, 0.5f, pal::kSkin);
    if (enemy) {
        top.disc(0.02f, 0, 0.6f, Rgba{58, 66, 44});  // a helmet
        top.ring(0.02f, 0, 0.6f, 0.1f, Rgba{38, 44, 30});
        return;
    }
    if (o.cap < 0) top.disc(-0.04f, 0, 0.44f, pal::kHair);
    if (o.glasses >= 0) glassesAbove(top, o.glasses);
    if (o.cap >= 0) capAbove(top, o.cap);
}

void drawZombieAbove(Canvas& c, const AbovePose& pose) {
    const Body b{c, pose};
    const float fall = std::clamp(pose.fall, 0.0f, 1.0f);
    const Rgba flesh{132, 150, 108}, rags = pal::kZombie.shade(-0.2f);
    const float lurch = std::sin(pose.stride) * 0.12f * (1 - fall);
    b.disc(-0.15f, 0.2f, 1.1f, Rgba{0, 0, 0, 70});
    if (fall >= 1) b.disc(-0.2f, 0.1f, 0.95f, Rgba{60, 70, 30, 170});  // down: a dark pool
    const float back = -fall * 0.9f;
    // Arms held straight out ahead, a little apart, the hands clawed.
    const float reach = 1.55f * (1 - fall * 0.6f);
    for (const float side : {-0.45f, 0.45f}) {
        b.stroke(back + 0.05f, side * 1.4f, back + reach, side + lurch, 0.28f, flesh);
        b.disc(back + reach + 0.05f, side + lurch, 0.19f, flesh.shade(-0.25f));
    }
    // A ragged body: torn cloth over the shoulders, patches of skin through it.
    b.stroke(back - 0.05f, -0.72f, back - 0.05f, 0.72f, 0.9f, rags);
    b.disc(back - 0.25f, -0.5f, 0.22f, rags.shade(-0.2f));
    b.disc(back + 0.2f, 0.55f, 0.2f, rags.shade(0.15f));
    b.disc(back - 0.1f, 0.3f, 0.14f, flesh);
    // A bald, sick head with dark patches.
    b.disc(back + 0.1f, 0.05f, 0.48f, flesh);
    b.disc(back + 0.0f, -0.18f, 0.14f, flesh.shade(-0.35f));
    b.disc(back + 0.25f, 0.2f, 0.1f, Rgba{120, 30, 30});
}

void drawVehicleAbove(Canvas& c, const AbovePose& pose, int index, bool driven, const Outfit& driver) {
    const Body b{c, pose};
    const bool jeep = index % 2 == 0;
    const Rgba body = jeep ? Rgba{112, 124, 70} : Rgba{92, 98, 104};
    b.stroke(-1.2f, 0.15f, 1.3f, 0.15f, 1.4f, Rgba{0, 0, 0, 60});
    // Wheels at the corners, then the body over them.
    for (const float a : {-0.8f, 0.8f}) {
        for (const float s : {-0.72f, 0.72f}) b.stroke(a - 0.22f, s, a + 0.22f, s, 0.3f, Rgba{24, 24, 26});
    }
    b.stroke(-1.25f, 0, 1.25f, 0, 1.35f, body);
    b.stroke(0.95f, -0.5f, 0.95f, 0.5f, 0.3f, body.shade(-0.25f));  // the bonnet's front
    if (jeep) {
        b.stroke(0.35f, -0.6f, 0.35f, 0.6f, 0.18f, pal::kSky.shade(-0.3f));  // the windscreen
        b.stroke(-0.15f, -0.55f, -0.9f, -0.55f, 0.12f, body.shade(-0.3f));   // the roll bar's sides
        b.stroke(-0.15f, 0.55f, -0.9f, 0.55f, 0.12f, body.shade(-0.3f));
    } else {
        b.stroke(-0.7f, 0, 0.3f, 0, 1.05f, body.shade(0.15f));  // a closed cab
        b.stroke(0.4f, -0.52f, 0.4f, 0.52f, 0.2f, pal::kSky.shade(-0.3f));
        b.disc(-0.2f, 0, 0.32f, body.shade(-0.2f));  // the hatch
    }
    if (driven) {
        // The driver's head at the wheel, dressed as the save says.
        const Body seat{c, {b.at(0.0f, -0.3f).x, b.at(0.0f, -0.3f).y, pose.radius * 0.45f, pose.fx, pose.fy}};
        seat.disc(0.08f, 0, 0.5f, pal::kSkin);
        if (driver.cap < 0) seat.disc(-0.04f, 0, 0.44f, pal::kHair);
        if (driver.glasses >= 0) glassesAbove(seat, driver.glasses);
        if (driver.cap >= 0) capAbove(seat, driver.cap);
    }
}

}  // namespace window
