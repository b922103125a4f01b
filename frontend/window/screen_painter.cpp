#include "frontend/window/screen_painter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/widgets.hpp"
#include "frontend/window/art.hpp"

namespace window {

namespace {

using view::Element;
using view::ElementKind;

engine::Roles rolesOf(const Element& e) {
    const auto* layout = e.object ? e.object->getComponent<engine::Layout>() : nullptr;
    return layout ? layout->roles : engine::Roles{};
}

int itemOf(const Element& e) {
    const auto* layout = e.object ? e.object->getComponent<engine::Layout>() : nullptr;
    return layout ? layout->item : -1;
}

// The number a sprite's name ends in ("avatar_3"), or `fallback`: a picture whose sprite
// the game swaps at run time says which one it shows by it.
int spriteNumber(std::string_view sprite, int fallback) {
    std::size_t end = sprite.size(), start = end;
    while (start > 0 && sprite[start - 1] >= '0' && sprite[start - 1] <= '9') --start;
    if (start == end || end - start > 3) return fallback;
    int n = 0;
    for (std::size_t i = start; i < end; ++i) n = n * 10 + (sprite[i] - '0');
    return n;
}

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

Icon iconFor(std::string_view sprite) {
    if (contains(sprite, "gem")) return Icon::Gem;
    if (contains(sprite, "cash") || contains(sprite, "coin") || contains(sprite, "money")) return Icon::Cash;
    if (contains(sprite, "video")) return Icon::Video;
    if (contains(sprite, "lock")) return Icon::Lock;
    if (contains(sprite, "tick") || contains(sprite, "check")) return Icon::Tick;
    if (contains(sprite, "grenade")) return Icon::Grenade;
    if (contains(sprite, "kit") || contains(sprite, "health")) return Icon::Kit;
    if (contains(sprite, "star")) return Icon::Star;
    if (contains(sprite, "gift")) return Icon::Gift;
    return Icon::None;
}

// Whether a widget carries a currency mark of its own (a buy button's gem beside its price).
bool currencyMarked(const Element& e) {
    if (!e.object) return false;
    for (int i = 0; i < e.object->childCount(); ++i) {
        const engine::Object& child = e.object->child(i);
        if (!child.activeInHierarchy()) continue;
        const auto* img = child.getComponent<engine::Image>();
        if (!img || !img->enabled()) continue;
        const Icon icon = iconFor(img->sprite);
        if (icon == Icon::Gem || icon == Icon::Cash) return true;
    }
    return false;
}

// How far from a widget's right edge a small picture of its parent that lies over the
// widget's right half reaches in (0 when none does).
float siblingMarkRight(const Element& e) {
    const engine::Object* parent = e.object ? e.object->parent() : nullptr;
    const auto* own = e.object ? e.object->getComponent<engine::Layout>() : nullptr;
    if (!parent || !own) return 0;
    float reach = 0;
    for (int i = 0; i < parent->childCount(); ++i) {
        const engine::Object& other = parent->child(i);
        if (&other == e.object || !other.activeInHierarchy() || other.getComponent<engine::Button>())
            continue;
        const auto* layout = other.getComponent<engine::Layout>();
        const auto* img = other.getComponent<engine::Image>();
        if (!layout || !img || !img->enabled() || iconFor(img->sprite) == Icon::None) continue;
        const bool overlaps = layout->x < own->x + own->width && layout->x + layout->width > own->x &&
                              layout->y < own->y + own->height && layout->y + layout->height > own->y;
        if (overlaps && layout->x > own->x + own->width / 2)
            reach = std::max(reach, own->x + own->width - layout->x);
    }
    return reach;
}

// A caption's size for a box `h` units tall.
float captionSize(float h, bool bold) { return std::clamp(h * (bold ? 0.5f : 0.45f), 2.0f, 7.0f); }

}  // namespace

GridBox boxOf(const Element& e) {
    return {static_cast<float>(e.rect.x), static_cast<float>(e.rect.y), static_cast<float>(e.rect.width),
            static_cast<float>(e.rect.height)};
}

Rgba rgbaOf(const engine::Color& colour) {
    auto byte = [](float v) {
        // NOLINTNEXTLINE(bugprone-incorrect-roundings): clamped to 0..1, so + 0.5 rounds to nearest
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {byte(colour.r), byte(colour.g), byte(colour.b), byte(colour.a)};
}

void ScreenPainter::paint(const view::SceneView& scene, const PaintInput& input, const unsigned char* skip) {
    animating_ = false;
    for (int i = 0; i < scene.size(); ++i) {
        if (skip && skip[i]) continue;
        const Element& e = scene[i];
        switch (e.kind) {
            case ElementKind::Panel:
                panel(e);
                break;
            case ElementKind::Picture:
                picture(scene, i, input);
                break;
            case ElementKind::Bar:
                bar(e, input.now);
                break;
            case ElementKind::Text:
                text(e);
                break;
            case ElementKind::Button:
                button(e, input, i);
                break;
            case ElementKind::Toggle:
                toggle(e, input, i);
                break;
            case ElementKind::Slider:
                slider(e, input, i);
                break;
            case ElementKind::Field:
                field(e, input, i);
                break;
            case ElementKind::Pad:
                pad(e, input, i);
                break;
        }
    }
}

// A day of the reward week, by what its marks say: claimed (its tick shown) green with a
// tick, today (its star shown) bright with an orange edge and "Today", a day still to
// come dim with a lock. Shape says it as well as colour.
void ScreenPainter::dayCard(const Element& e) {
    const GridBox b = boxOf(e);
    bool claimed = false, today = false;
    if (e.object) {
        for (int i = 0; i < e.object->childCount(); ++i) {
            const engine::Object& child = e.object->child(i);
            if (!child.activeInHierarchy()) continue;
            const auto* img = child.getComponent<engine::Image>();
            if (!img || !img->enabled()) continue;
            if (contains(img->sprite, "tick")) claimed = true;
            if (contains(img->sprite, "star")) today = true;
        }
    }
    c_.chamfer(b.x + 0.6f, b.y + 0.8f, b.w, b.h, 1.2f, Rgba{0, 0, 0, 90});
    const Rgba edge = today ? pal::kMain : claimed ? pal::kTick : pal::kPanelEdge;
    const Rgba face = today     ? pal::kPanel.shade(0.25f)
                      : claimed ? pal::kTick.shade(-0.7f)
                                : pal::kPanel.shade(-0.25f);
    c_.chamfer(b.x, b.y, b.w, b.h, 1.2f, edge);
    const float inset = today ? 0.7f : 0.3f;
    c_.chamfer(b.x + inset, b.y + inset, b.w - 2 * inset, b.h - 2 * inset, 1.0f, face);
    if (today) {
        c_.chamfer(b.x + 2, b.y + b.h - 9, b.w - 4, 6, 1.0f, pal::kMain.shade(-0.15f));
        c_.text("Today", b.x + 2, b.y + b.h - 9, b.w - 4, 6, 3.0f, pal::kInkDark, true);
    } else if (!claimed) {
        drawIcon(c_, b.x + b.w / 2 - 3, b.y + b.h - 10, 6, 6, Icon::Lock);
    }
}

void ScreenPainter::panel(const Element& e) {
    const GridBox b = boxOf(e);
    const engine::Roles roles = rolesOf(e);
    if (roles.has(engine::Role::Fade)) {
        c_.rect(b.x, b.y, b.w, b.h, pal::kBlack.alpha(rgbaOf(e.color).a));
        return;
    }
    const bool fullScreen = b.w >= 150 && b.h >= 80;
    // A see-through screen (the costume studio) keeps the stage behind it, where the
    // figure it dresses stands.
    if (fullScreen && roles.has(engine::Role::SeeThrough)) return;
    if (fullScreen || roles.has(engine::Role::Backdrop)) {
        // A screen of its own: the backdrop, darker toward the ground.
        for (int i = 0; i < 8; ++i) {
            const float t = static_cast<float>(i) / 7.0f;
            const Rgba top = pal::kBackdropTop, bottom = pal::kBackdrop;
            const Rgba mixc{static_cast<std::uint8_t>(top.r + (bottom.r - top.r) * t),
                            static_cast<std::uint8_t>(top.g + (bottom.g - top.g) * t),
                            static_cast<std::uint8_t>(top.b + (bottom.b - top.b) * t), 255};
            c_.rect(b.x, b.y + b.h * static_cast<float>(i) / 8.0f, b.w, b.h / 8.0f + 0.2f, mixc);
        }
        return;
    }
    if (roles.has(engine::Role::DayCard)) {
        dayCard(e);
        return;
    }
    // A dialog or a card: a shadow, a face and an edge.
    c_.chamfer(b.x + 0.6f, b.y + 0.8f, b.w, b.h, 1.2f, Rgba{0, 0, 0, 90});
    c_.chamfer(b.x, b.y, b.w, b.h, 1.2f, pal::kPanelEdge);
    c_.chamfer(b.x + 0.3f, b.y + 0.3f, b.w - 0.6f, b.h - 0.6f, 1.0f, pal::kPanel);
}

static bool costumeRole(engine::Roles r, int& kind) {
    constexpr engine::Role kKinds[6] = {engine::Role::Shirt, engine::Role::Bottom,  engine::Role::Shoes,
                                        engine::Role::Cap,   engine::Role::Glasses, engine::Role::Gloves};
    for (int i = 0; i < 6; ++i) {
        if (r.has(kKinds[i])) {
            kind = i;
            return true;
        }
    }
    return false;
}

// What a dressed figure wears: its active descendants with a costume role.
void dressOutfit(const engine::Object& o, Outfit& outfit) {
    for (int i = 0; i < o.childCount(); ++i) {
        const engine::Object* child = &o.child(i);
        if (!child->activeInHierarchy()) continue;
        if (const auto* layout = child->getComponent<engine::Layout>()) {
            int kind = -1;
            if (costumeRole(layout->roles, kind)) {
                int* slot[6] = {&outfit.shirt, &outfit.bottom,  &outfit.shoes,
                                &outfit.cap,   &outfit.glasses, &outfit.gloves};
                *slot[kind] = std::max(0, layout->item);
            }
        }
        dressOutfit(*child, outfit);
    }
}

// Whether `o` is worn by a figure: an item under a Character is drawn as part of it.
static bool wornByFigure(const engine::Object* o) {
    for (const engine::Object* p = o ? o->parent() : nullptr; p; p = p->parent()) {
        const auto* layout = p->getComponent<engine::Layout>();
        if (layout && layout->roles.has(engine::Role::Character)) return true;
    }
    return false;
}

void ScreenPainter::picture(const view::SceneView& scene, int index, const PaintInput& input) {
    const Element& e = scene[index];
    const GridBox b = boxOf(e);
    const engine::Roles roles = rolesOf(e);
    const int item = itemOf(e);
    const auto* image = dynamic_cast<const engine::Image*>(e.widget);
    const std::string_view sprite = image ? std::string_view(image->sprite) : std::string_view(e.caption);
    if (roles.has(engine::Role::Fade)) {
        c_.rect(b.x, b.y, b.w, b.h, pal::kBlack.alpha(rgbaOf(e.color).a));
    } else if (roles.has(engine::Role::Backdrop) && contains(sprite, "cutscene")) {
        // The intro's picture moves on by itself: the frames keep coming while it shows.
        if (introStart_ < 0 || introOf_ != e.object) {
            introStart_ = input.now;
            introOf_ = e.object;
        }
        drawCutScene(c_, b.x, b.y, b.w, b.h, input.now - introStart_);
        animating_ = true;
    } else if (roles.has(engine::Role::Backdrop)) {
        c_.rect(b.x, b.y, b.w, b.h, pal::kBackdrop);
    } else if (roles.has(engine::Role::Character)) {
        // A figure on a panel (the profile's), dressed in its worn items; one standing in
        // the world (the menu's model) is drawn on its stage before the screen.
        if (e.object && e.object->parent()) {
            Outfit outfit;
            dressOutfit(*e.object, outfit);
            const float h = std::min(b.h, b.w * 2);
            drawCharacter(c_, b.x + b.w / 2 - h / 4, b.y + (b.h - h) / 2, h / 2, h, outfit);
        }
    } else if (wornByFigure(e.object)) {
        // Drawn with its figure, which comes before it.
    } else if (roles.has(engine::Role::GunModel)) {
        drawGun(c_, b.x, b.y, b.w, b.h, item >= 0 ? item : spriteNumber(sprite, 0));
    } else if (roles.has(engine::Role::VehicleModel)) {
        drawVehicle(c_, b.x, b.y, b.w, b.h, item >= 0 ? item : spriteNumber(sprite, 0));
    } else if (roles.has(engine::Role::Avatar)) {
        drawAvatar(c_, b.x, b.y, b.w, b.h, spriteNumber(sprite, std::max(0, item)));
    } else if (roles.has(engine::Role::Shirt) || roles.has(engine::Role::Bottom) ||
               roles.has(engine::Role::Shoes) || roles.has(engine::Role::Cap) ||
               roles.has(engine::Role::Glasses) || roles.has(engine::Role::Gloves)) {
        const int kind = roles.has(engine::Role::Shirt)     ? 0
                         : roles.has(engine::Role::Bottom)  ? 1
                         : roles.has(engine::Role::Shoes)   ? 2
                         : roles.has(engine::Role::Cap)     ? 3
                         : roles.has(engine::Role::Glasses) ? 4
                                                            : 5;
        drawCostumeItem(c_, b.x, b.y, b.w, b.h, kind, std::max(0, item));
    } else if (roles.has(engine::Role::Icon) || iconFor(sprite) != Icon::None) {
        drawIcon(c_, b.x, b.y, b.w, b.h, iconFor(sprite));
    } else if (roles.has(engine::Role::Stick)) {
        const float r = std::min(b.w, b.h) / 2;
        c_.circle(b.x + b.w / 2, b.y + b.h / 2, r, Rgba{255, 255, 255, 30});
        c_.ring(b.x + b.w / 2, b.y + b.h / 2, r, 0.4f, Rgba{255, 255, 255, 90});
        c_.circle(b.x + b.w / 2, b.y + b.h / 2, r * 0.4f, Rgba{255, 255, 255, 70});
    } else if (roles.has(engine::Role::DayCard)) {
        c_.chamfer(b.x, b.y, b.w, b.h, 1.0f, pal::kButton);
    } else if (!sprite.empty()) {
        // A picture nobody named: a soft tile, so the layout still reads.
        const Rgba tint = rgbaOf(e.color);
        c_.chamfer(b.x, b.y, b.w, b.h, 0.8f,
                   Rgba{tint.r, tint.g, tint.b, static_cast<std::uint8_t>(tint.a / 5)});
    }
}

void ScreenPainter::bar(const Element& e, double now) {
    const GridBox b = boxOf(e);
    const engine::Roles roles = rolesOf(e);
    float fill = std::clamp(e.fill, 0.0f, 1.0f);
    const auto* image = dynamic_cast<const engine::Image*>(e.widget);
    // The loading screen's bar and wheel are drawn at the fill they have: the bar already
    // moves at its own pace, the wheel turns round and round, and an eased copy of either
    // would lag behind the percent written beside them.
    const bool loading = image && contains(image->sprite, "loading");
    if (roles.has(engine::Role::Bar) && e.object && !loading) {
        // A stat bar grows to its value, and slides when the value changes (the next gun):
        // kBarUnitsPerSecond of the whole a second.
        Shown& shown = bars_[e.object];  // a new bar starts empty
        const float step =
            static_cast<float>(std::clamp(now - std::max(0.0, shown.at), 0.0, 0.1)) * kBarPerSecond;
        shown.fill =
            fill > shown.fill ? std::min(fill, shown.fill + step) : std::max(fill, shown.fill - step);
        shown.at = now;
        animating_ = animating_ || shown.fill != fill;
        fill = shown.fill;
    }
    if (roles.has(engine::Role::Bar) && std::abs(b.w - b.h) <= 0.2f * std::max(b.w, b.h)) {
        // A square bar is a wheel (the loading circle). It says the game is busy, not how
        // far it has come: a quarter ring running round clockwise, its leading end where
        // the fill has got to, so it never reads as a second percentage.
        const float cx = b.x + b.w / 2, cy = b.y + b.h / 2, r = std::min(b.w, b.h) / 2;
        c_.circle(cx, cy, r, pal::kTrack);
        constexpr float kTop = -1.5707963f, kTurn = 6.2831853f, kSpan = kTurn / 4;
        const float lead = kTop + kTurn * fill;
        c_.arcPx(c_.toX(cx), c_.toY(cy), c_.px(r), lead - kSpan, lead, pal::kSky);
        c_.circle(cx, cy, r * 0.62f, pal::kTrack);
        c_.ring(cx, cy, r, 0.2f, pal::kPanelEdge);
        return;
    }
    c_.rect(b.x, b.y, b.w, b.h, pal::kTrack);
    Rgba colour = pal::kSky;
    if (roles.has(engine::Role::HealthBar)) colour = fill > 0.3f ? pal::kHealthFull : pal::kHealthLow;
    c_.rect(b.x + 0.25f, b.y + 0.25f, (b.w - 0.5f) * fill, b.h - 0.5f, colour);
    // Notches every tenth, so the fill reads without the colour.
    for (int i = 1; i < 10; ++i) {
        const float x = b.x + b.w * static_cast<float>(i) / 10.0f;
        c_.rect(x, b.y, 0.15f, b.h * 0.35f, Rgba{0, 0, 0, 120});
    }
    c_.frame(b.x, b.y, b.w, b.h, 0.2f, pal::kPanelEdge);
}

void ScreenPainter::text(const Element& e) {
    const GridBox b = boxOf(e);
    Rgba colour = rgbaOf(e.color);
    if (colour.a < 128) return;
    // Game texts come white by default; on our dark screens that is the interface's ink.
    if (colour == Rgba{255, 255, 255, 255}) colour = pal::kInk;
    const float size = e.bold ? std::min(7.0f, b.h * 0.8f) : std::min(4.0f, std::max(2.4f, b.h * 0.7f));
    if (e.roles.has(engine::Role::Unaffordable)) {
        // A price too high: red, with the cross just before it.
        colour = pal::kVermillion;
        const float w = static_cast<float>(c_.fonts().measure(
                            e.caption, static_cast<int>(std::lround(c_.px(size))), e.bold)) /
                        c_.stage().unit();
        owedMark(b.x + std::max(0.0f, (b.w - w) / 2 - size), b.y + (b.h - size * 0.7f) / 2, size * 0.7f);
    }
    c_.text(e.caption, b.x, b.y, b.w, b.h, size, colour, e.bold, Align::Centre);
}

// The pictures and texts placed on a widget (a profile button's avatar and name, a buy
// button's price and gem, a tab's selection mark), which the model folds into the widget:
// drawn where they are placed. Returns how far from the widget's left edge pictures on
// its left reach, so the caption can start after them, and whether a text was drawn.
ScreenPainter::Children ScreenPainter::children(const Element& e, float sink) {
    Children out;
    if (!e.object) return out;
    const GridBox b = boxOf(e);
    for (int i = 0; i < e.object->childCount(); ++i) {
        const engine::Object& child = e.object->child(i);
        if (!child.activeInHierarchy()) continue;
        const auto* layout = child.getComponent<engine::Layout>();
        if (!layout || child.getComponent<engine::Button>()) continue;
        const float x = b.x + layout->x, y = b.y + layout->y + sink;
        // The widget's box is whole grid cells, so it can come out a little smaller than
        // what is placed on it: the child keeps inside it, not to be covered by the next.
        const float w = std::max(0.5f, std::min(layout->width, b.w - layout->x));
        const float h = std::max(0.5f, std::min(layout->height, b.h - layout->y));
        if (const auto* t = child.getComponent<engine::Text>(); t && t->enabled() && !t->text.empty()) {
            c_.text(t->text, x, y, w, h, std::min(4.5f, h * 0.6f), e.enabled ? pal::kInk : pal::kInkDim, true,
                    Align::Centre);
            out.text = true;
        }
        if (const auto* img = child.getComponent<engine::Image>(); img && img->enabled()) {
            const engine::Roles roles = layout->roles;
            if (roles.has(engine::Role::Avatar)) {
                drawAvatar(c_, x, y, w, h, spriteNumber(img->sprite, std::max(0, layout->item)));
            } else if (const Icon icon = iconFor(img->sprite); icon != Icon::None) {
                if (w >= b.w * 0.8f && h >= b.h * 0.8f && !e.caption.empty()) {
                    // A mark laid over the whole widget (a locked level's padlock) goes
                    // to its left as a badge, so the caption stays whole and large.
                    const float s = std::min(h * 0.5f, b.w * 0.36f);
                    drawIcon(c_, x + 0.8f, y + (h - s) / 2, s, s, icon);
                    out.left = std::max(out.left, 0.8f + s);
                    continue;
                }
                drawIcon(c_, x, y, w, h, icon);
            } else if (contains(img->sprite, "shine") || contains(img->sprite, "chosen")) {
                // A mark laid over the widget (a tab's selection): a bright edge under it.
                c_.rect(x + 0.6f, y + h - 1.0f, w - 1.2f, 0.6f, pal::kYellow);
                continue;
            } else {
                continue;  // a picture with no look of its own here: the caption says it
            }
            if (layout->x < 3) out.left = std::max(out.left, layout->x + layout->width);
        }
    }
    return out;
}

void ScreenPainter::owedMark(float x, float y, float size) {
    c_.line(x, y, x + size, y + size, 0.45f, pal::kVermillion);
    c_.line(x, y + size, x + size, y, 0.45f, pal::kVermillion);
}

void ScreenPainter::focusMark(float x, float y, float w, float h) {
    // A thick frame, and a notch in its top-left corner so the focus reads by shape too;
    // both keep to the widget's own edge, clear of a neighbour close beside it.
    c_.frame(x - 0.5f, y - 0.5f, w + 1.0f, h + 1.0f, 0.5f, pal::kFocus);
    const float s = std::min(2.2f, std::min(w, h) * 0.4f);
    c_.poly({{x, y}, {x + s, y}, {x, y + s}}, pal::kFocus);
}

void ScreenPainter::button(const Element& e, const PaintInput& in, int index) {
    const GridBox b = boxOf(e);
    const engine::Roles roles = rolesOf(e);
    const bool hovered = in.hovered == index && e.enabled, pressed = in.pressed == index && e.enabled;
    const bool main = roles.has(engine::Role::MainAction);
    Rgba face = main ? pal::kMain.shade(-0.15f) : pal::kButton;
    if (hovered) face = face.shade(0.15f);
    if (pressed) face = face.shade(-0.25f);
    if (!e.enabled) face = pal::kButtonDisabled;
    const float sink = pressed ? 0.35f : 0.0f;
    if (!pressed && e.enabled) c_.chamfer(b.x + 0.3f, b.y + 0.6f, b.w, b.h, 1.0f, Rgba{0, 0, 0, 110});
    c_.chamfer(b.x, b.y + sink, b.w, b.h, 1.0f, face);
    if (e.enabled) c_.rect(b.x + 1.0f, b.y + sink + 0.25f, b.w - 2.0f, 0.3f, face.shade(0.25f));
    if (!e.enabled) {
        // Hatching: a disabled button reads as such without its colour.
        c_.clip(b.x, b.y, b.w, b.h);
        for (float x = b.x - b.h; x < b.x + b.w; x += 2.0f) {
            c_.line(x, b.y + b.h, x + b.h, b.y, 0.25f, Rgba{255, 255, 255, 22});
        }
        c_.unclip();
    }
    const Rgba ink = !e.enabled ? pal::kInkDim : main ? pal::kInkDark : pal::kInk;
    float tx = b.x + 1.0f, tw = b.w - 2.0f;
    // The way back has its arrow; a way on that Escape also takes (the cut scene's Skip) has none.
    if (roles.has(engine::Role::Back) && !main) {
        const float cy = b.y + sink + b.h / 2, s = std::min(1.6f, b.h * 0.22f);
        c_.line(b.x + 2.0f + s, cy - s, b.x + 2.0f, cy, 0.5f, ink);
        c_.line(b.x + 2.0f, cy, b.x + 2.0f + s, cy + s, 0.5f, ink);
        tx += s + 1.5f;
        tw -= s + 1.5f;
    }
    if (roles.has(engine::Role::Price) && !currencyMarked(e)) {
        // The currency's mark before the number, unless the button carries its own: every
        // price in the game is paid in gems.
        const float s = std::min(b.h * 0.55f, 5.0f);
        drawIcon(c_, tx, b.y + sink + (b.h - s) / 2, s, s, Icon::Gem);
        tx += s + 0.8f;
        tw -= s + 0.8f;
    }
    const Children inside = children(e, sink);
    if (inside.left > 0) {
        tx = b.x + inside.left + 1.0f;
        tw = b.w - inside.left - 2.0f;
    }
    // A mark laid on the button from beside it (a studio card's padlock) keeps the
    // caption clear of it.
    if (const float right = siblingMarkRight(e); right > 0) tw = std::min(tw, b.x + b.w - right - tx);
    const bool bold = main || b.h >= 9;
    if (roles.has(engine::Role::Avatar) && !inside.text) {
        // A picture to pick (a profile avatar): the picture itself, its name small under it.
        const auto* img = e.object ? e.object->getComponent<engine::Image>() : nullptr;
        const int look = spriteNumber(img ? std::string_view(img->sprite) : std::string_view(), itemOf(e));
        drawAvatar(c_, b.x + 1.0f, b.y + sink + 0.6f, b.w - 2.0f, b.h * 0.62f, std::max(0, look));
        c_.text(e.caption, tx, b.y + sink + b.h * 0.64f, tw, b.h * 0.26f, std::min(2.6f, b.h * 0.22f), ink,
                true, Align::Centre, false);
    } else if (!inside.text) {
        c_.text(e.caption, tx, b.y + sink, tw, b.h, captionSize(b.h, bold), ink, bold, Align::Centre);
    }
    if (e.enabled && e.roles.has(engine::Role::Unaffordable)) {
        // A price the player cannot pay yet: a red edge, and a badge with a cross on its
        // top corner, clear of the pictures inside.
        c_.frame(b.x, b.y + sink, b.w, b.h, 0.35f, pal::kVermillion);
        const float r = std::min(1.8f, b.h * 0.3f);
        const float cx = b.x + b.w - r * 0.3f, cy = b.y + sink + r * 0.3f;
        c_.circle(cx, cy, r, pal::kVermillion);
        c_.line(cx - r * 0.45f, cy - r * 0.45f, cx + r * 0.45f, cy + r * 0.45f, 0.35f, pal::kWhite);
        c_.line(cx - r * 0.45f, cy + r * 0.45f, cx + r * 0.45f, cy - r * 0.45f, 0.35f, pal::kWhite);
    }
    if (in.focused == index) focusMark(b.x, b.y, b.w, b.h);
}

void ScreenPainter::toggle(const Element& e, const PaintInput& in, int index) {
    const GridBox b = boxOf(e);
    const float s = std::min(b.h - 1.0f, 6.0f);
    const float bx = b.x + 1.0f, by = b.y + (b.h - s) / 2;
    const bool hovered = in.hovered == index;
    c_.chamfer(b.x, b.y, b.w, b.h, 0.8f, hovered ? pal::kButtonHover : pal::kButton);
    c_.rect(bx, by, s, s, pal::kTrack);
    c_.frame(bx, by, s, s, 0.3f, e.enabled ? pal::kInk : pal::kInkDim);
    if (e.on) {
        c_.line(bx + s * 0.2f, by + s * 0.5f, bx + s * 0.45f, by + s * 0.78f, s * 0.16f, pal::kGreen);
        c_.line(bx + s * 0.45f, by + s * 0.78f, bx + s * 0.85f, by + s * 0.2f, s * 0.16f, pal::kGreen);
    }
    c_.text(e.caption, bx + s + 1.0f, b.y, b.w - s - 3.0f, b.h, captionSize(b.h, false),
            e.enabled ? pal::kInk : pal::kInkDim, false, Align::Left);
    if (in.focused == index) focusMark(b.x, b.y, b.w, b.h);
}

void ScreenPainter::slider(const Element& e, const PaintInput& in, int index) {
    const GridBox b = boxOf(e);
    const float labelW = std::min(b.w * 0.35f, 30.0f), percentW = 9.0f;
    c_.text(e.caption, b.x, b.y, labelW, b.h, captionSize(b.h, false), pal::kInk, false, Align::Left);
    if (!e.enabled) {
        // A slider nobody can move only shows progress: a bar, no knob, and no figure of
        // its own (the screen writes the percent beside it).
        const float tx = b.x + labelW + 1.0f, tw = b.w - labelW - 1.0f, th = std::min(b.h * 0.5f, 2.0f);
        const float ty = b.y + (b.h - th) / 2;
        c_.rect(tx, ty, tw, th, pal::kTrack);
        c_.rect(tx + 0.2f, ty + 0.2f, (tw - 0.4f) * std::clamp(e.fill, 0.0f, 1.0f), th - 0.4f, pal::kSky);
        c_.frame(tx, ty, tw, th, 0.2f, pal::kPanelEdge);
        return;
    }
    const float tx = b.x + labelW + 1.0f, tw = b.w - labelW - percentW - 2.0f, cy = b.y + b.h / 2;
    const float fill = std::clamp(e.fill, 0.0f, 1.0f);
    c_.rect(tx, cy - 0.6f, tw, 1.2f, pal::kTrack);
    c_.rect(tx, cy - 0.6f, tw * fill, 1.2f, pal::kSky);
    const float knob = std::min(2.6f, b.h * 0.4f);
    c_.circle(tx + tw * fill, cy, knob, in.hovered == index ? pal::kWhite : pal::kInk);
    c_.ring(tx + tw * fill, cy, knob, 0.3f, pal::kBlue);
    char percent[8];
    std::snprintf(percent, sizeof percent, "%d%%", static_cast<int>(std::lround(fill * 100)));
    c_.text(percent, b.x + b.w - percentW, b.y, percentW, b.h, captionSize(b.h, false), pal::kInk, false,
            Align::Right);
    if (in.focused == index) focusMark(b.x, b.y, b.w, b.h);
}

void ScreenPainter::field(const Element& e, const PaintInput& in, int index) {
    const GridBox b = boxOf(e);
    const auto* input = dynamic_cast<const engine::InputField*>(e.widget);
    const std::string_view value = input ? std::string_view(input->text()) : std::string_view();
    const bool editing = in.editing == index;
    c_.rect(b.x, b.y, b.w, b.h, editing ? Rgba{250, 250, 246} : Rgba{222, 226, 230});
    c_.frame(b.x, b.y, b.w, b.h, 0.3f, editing ? pal::kBlue : pal::kPanelEdge);
    const float size = captionSize(b.h, false);
    const bool empty = value.empty();
    const std::string_view shown = empty && !editing ? std::string_view(e.caption) : value;
    const float textW =
        static_cast<float>(c_.fonts().measure(shown, static_cast<int>(std::lround(c_.px(size))), false)) /
        c_.stage().unit();
    const float tx = b.x + 1.2f;
    if (editing && in.editUnchanged && !empty) {
        c_.rect(tx - 0.2f, b.y + b.h * 0.2f, std::min(textW + 0.4f, b.w - 1.5f), b.h * 0.6f,
                pal::kSky.alpha(140));
    }
    c_.text(shown, tx, b.y, b.w - 2.4f, b.h, size, empty && !editing ? Rgba{110, 116, 124} : pal::kInkDark,
            false, Align::Left);
    if (editing && std::fmod(in.now, 1.0) < 0.6) {
        const float x = std::min(tx + textW + 0.2f, b.x + b.w - 1.0f);
        c_.rect(x, b.y + b.h * 0.18f, 0.35f, b.h * 0.64f, pal::kInkDark);
    }
    if (in.focused == index) focusMark(b.x, b.y, b.w, b.h);
}

void ScreenPainter::pad(const Element& e, const PaintInput& in, int index) {
    const GridBox b = boxOf(e);
    const engine::Roles roles = rolesOf(e);
    const float r = std::min(b.w, b.h) / 2;
    const Rgba ring = in.pressed == index ? pal::kYellow : Rgba{255, 255, 255, 120};
    if (roles.has(engine::Role::Stick)) {
        c_.circle(b.x + b.w / 2, b.y + b.h / 2, r, Rgba{255, 255, 255, 28});
        c_.ring(b.x + b.w / 2, b.y + b.h / 2, r, 0.4f, ring);
        c_.circle(b.x + b.w / 2, b.y + b.h / 2, r * 0.4f, Rgba{255, 255, 255, 60});
    } else {
        c_.chamfer(b.x, b.y, b.w, b.h, 1.0f,
                   Rgba{255, 255, 255, static_cast<std::uint8_t>(in.hovered == index ? 50 : 28)});
        c_.frame(b.x, b.y, b.w, b.h, 0.3f, ring);
    }
    c_.text(e.caption, b.x, b.y, b.w, b.h, captionSize(b.h, false), pal::kInk, false, Align::Centre);
    if (in.focused == index) focusMark(b.x, b.y, b.w, b.h);
}

}  // namespace window
