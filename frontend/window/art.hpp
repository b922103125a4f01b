// The game's pictures, drawn by code: the player's figure from layered costume parts,
// the eight guns as side views, the two vehicles, the profile avatars and the small
// icons. Each takes a box in grid units and draws inside it, keeping its own shape's
// proportions (centred in the box).
//
// Costume items are told apart by shape as much as colour: shirts by sleeve length,
// collar and pattern (plain, stripes, bands, a chest mark), bottoms by length and
// pattern, shoes by height and sole, caps by kind (peaked cap, beret, helmet, beanie,
// bandana, boonie), glasses by frame. Every index of every kind looks different.
#pragma once

#include "frontend/window/canvas.hpp"

namespace window {

// What the figure wears: an index per kind, -1 for nothing of that kind.
struct Outfit {
    int shirt = -1, bottom = -1, shoes = -1, cap = -1, glasses = -1, gloves = -1;
    friend bool operator==(const Outfit&, const Outfit&) = default;
};

// How many items of each kind there are pictures for (the wardrobe's counts).
inline constexpr int kShirtLooks = 13, kBottomLooks = 11, kShoeLooks = 7, kCapLooks = 12, kGlassesLooks = 4,
                     kGloveLooks = 1;
inline constexpr int kGunLooks = 8, kVehicleLooks = 2, kAvatarLooks = 6;

// `breath` (seconds) moves the figure a little, as an idle pose does.
void drawCharacter(Canvas& c, float x, float y, float w, float h, const Outfit& outfit, double breath = 0);
// How the menu's camera sees a figure standing on its stage: how much nearer than at home
// (zoom), the height on the figure in metres the view centres on, how far the camera
// stands to the side (metres, + to the figure's left as seen) and its turn round the
// figure (degrees; at 90 the figure is seen edge on, at 180 from behind).
struct StageView {
    float zoom = 1, lookHeight = 0.9f, side = 0, turn = 0;
};
// The figure on a stage filling the box, seen through `view`; what falls outside the box
// is cut off, as by the camera's frame.
void drawFigureOnStage(Canvas& c, float x, float y, float w, float h, const Outfit& outfit,
                       const StageView& view);
// One costume item on its own (a shop card's picture), by kind 0..5 in the order of Outfit.
void drawCostumeItem(Canvas& c, float x, float y, float w, float h, int kind, int index);
// An item's main colour, by kind 0..5 and index (-1: nothing of that kind, grey); and
// a colour for marks that shows on it (dark on light, light on dark).
Rgba costumeColour(int kind, int index);
Rgba markOn(Rgba base);

// Someone in the mission seen from above, in output pixels: where (x, y), how large
// (the body's radius), the facing on screen (fx, fy, of length 1), the step's phase
// (radians, moves the feet), how far over a death has thrown them (0 standing .. 1
// lying) and a shot's kick (0..1).
struct AbovePose {
    float x = 0, y = 0, radius = 1, fx = 1, fy = 0;
    float stride = 0, fall = 0, kick = 0;
};
// A soldier: the player in `outfit` holding gun `gun` (0..7), or an enemy in uniform.
void drawSoldierAbove(Canvas& c, const AbovePose& pose, const Outfit& outfit, int gun, bool enemy);
void drawZombieAbove(Canvas& c, const AbovePose& pose);
// A vehicle (radius: half its width); a driven one shows its driver's head, dressed.
void drawVehicleAbove(Canvas& c, const AbovePose& pose, int index, bool driven, const Outfit& driver);

// `tint` with a non-zero alpha paints the body in one colour (a locked gun's shadow).
void drawGun(Canvas& c, float x, float y, float w, float h, int index, Rgba tint = {0, 0, 0, 0});
void drawVehicle(Canvas& c, float x, float y, float w, float h, int index);
void drawAvatar(Canvas& c, float x, float y, float w, float h, int index);

// A full-screen ad's picture: one for a rewarded video, one for a plain ad, each in the
// look of the network that shows it.
void drawAdPoster(Canvas& c, float x, float y, float w, float h, bool rewarded, bool secondary);

// The intro's picture of the valley at `t` seconds into the intro.
void drawCutScene(Canvas& c, float x, float y, float w, float h, double t);

enum class Icon { None, Cash, Gem, Video, Lock, Tick, Star, Grenade, Kit, Pause, Gift };
void drawIcon(Canvas& c, float x, float y, float w, float h, Icon icon);

}  // namespace window
