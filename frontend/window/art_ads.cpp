// The pictures of the full-screen ads: each kind of ad (a video that pays a reward, or a
// plain one between screens) of each network has a poster of its own, told apart by what
// it shows as well as by its colours.
#include <cmath>

#include "frontend/window/art.hpp"

namespace window {

void drawAdPoster(Canvas& c, float x, float y, float w, float h, bool rewarded, bool secondary) {
    const Rgba ground = rewarded ? pal::kPurple.shade(-0.55f) : pal::kBlue.shade(-0.3f);
    c.chamfer(x, y, w, h, 2, secondary ? ground.shade(-0.3f) : ground);
    // Rays from behind the picture: a network's own sunburst, or its stripes.
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    c.clip(x, y, w, h);
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 0.5236f;
        if (secondary) {
            c.line(x + static_cast<float>(i) * w / 6, y + h, x + static_cast<float>(i) * w / 6 + h, y, 2.0f,
                   Rgba{255, 255, 255, 18});
        } else {
            c.line(cx, cy, cx + std::cos(a) * w, cy + std::sin(a) * w, 3.0f, Rgba{255, 255, 255, 16});
        }
    }
    c.unclip();
    if (rewarded) {
        // A film frame with its play button, and the reward it earns beside it.
        const float fw = w * 0.46f, fh = h * 0.62f, fx = x + w * 0.08f, fy = y + (h - fh) / 2;
        c.chamfer(fx, fy, fw, fh, 1.2f, Rgba{20, 20, 26});
        for (int i = 0; i < 6; ++i) {
            const float hx = fx + 1.5f + static_cast<float>(i) * (fw - 3) / 5.5f;
            c.rect(hx, fy + 0.8f, 1.6f, 1.4f, pal::kWhite.alpha(200));
            c.rect(hx, fy + fh - 2.2f, 1.6f, 1.4f, pal::kWhite.alpha(200));
        }
        const float pcx = fx + fw / 2, pcy = fy + fh / 2, pr = fh * 0.26f;
        c.circle(pcx, pcy, pr, pal::kVideo);
        c.poly({{pcx - pr * 0.35f, pcy - pr * 0.5f},
                {pcx + pr * 0.6f, pcy},
                {pcx - pr * 0.35f, pcy + pr * 0.5f}},
               pal::kWhite);
        drawIcon(c, x + w * 0.6f, y + h * 0.2f, w * 0.32f, h * 0.6f, secondary ? Icon::Gem : Icon::Gift);
    } else if (secondary) {
        // A poster for a sniper game: a scope's view on a soldier.
        const float r = h * 0.38f;
        c.circle(cx, cy, r, Rgba{150, 170, 120});
        AbovePose pose{c.toX(cx), c.toY(cy), c.px(r * 0.3f), 0.6f, 0.8f};
        drawSoldierAbove(c, pose, Outfit{}, 3, true);
        c.ring(cx, cy, r, 1.2f, Rgba{20, 20, 24});
        c.rect(cx - r, cy - 0.15f, 2 * r, 0.3f, Rgba{20, 20, 24});
        c.rect(cx - 0.15f, cy - r, 0.3f, 2 * r, Rgba{20, 20, 24});
    } else {
        // A poster for a war game: a jeep and a rifle.
        drawVehicle(c, x + w * 0.04f, y + h * 0.09f, w * 0.44f, h * 0.77f, 1);
        drawGun(c, x + w * 0.5f, y + h * 0.18f, w * 0.46f, h * 0.55f, 1);
    }
}

}  // namespace window
