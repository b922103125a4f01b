// Small pictures drawn in glyphs for what a phone shows as a 3-D model or a drawing: the
// player's figure dressed in what it wears, a gun, a vehicle, an avatar's face. Each is a
// few rows, centred in the rectangle the scene gives it, and never shows a sprite's or an
// object's name.
//
// The figure (seven rows, seven columns):
//      ccc       the cap
//     (e-e)      the head; glasses in place of the eyes
//    g/sss\g     the shirt's shoulders, a glove on each hand
//      sss
//      b b       the bottoms
//      b b
//     ff ff      the shoes
// Every item of every kind has a glyph of its own and a colour, so two shirts differ even
// without colours; a kind not worn leaves the bare figure (thin lines) in its place.
//
// Which items are worn is read from the scene: the active children of a Character-role
// object that have a costume role (Shirt ... Gloves), and each one's Layout item. The scene
// view makes the figure a picture element of its own, so it is drawn in its place in the
// drawing order (behind a dialog, in front of a see-through stage).
#pragma once

#include <array>
#include <vector>

#include "engine/engine.hpp"
#include "frontend/terminal/cell_buffer.hpp"
#include "frontend/terminal/model.hpp"
#include "frontend/terminal/painter.hpp"
#include "frontend/view/scene_view.hpp"

namespace terminal {

enum class CostumeKind { Shirt, Bottom, Shoes, Cap, Glasses, Gloves };
inline constexpr int kCostumeKinds = 6;
inline constexpr int kFigureWidth = 7;
inline constexpr int kFigureHeight = 7;

// The worn item of each kind, -1 for none.
struct Dress {
    std::array<int, kCostumeKinds> items{-1, -1, -1, -1, -1, -1};
    [[nodiscard]] int& operator[](CostumeKind k) { return items[static_cast<std::size_t>(k)]; }
    [[nodiscard]] int operator[](CostumeKind k) const { return items[static_cast<std::size_t>(k)]; }
    friend bool operator==(const Dress&, const Dress&) = default;
};

// The glyph and ink that stand for item `index` of a kind (index >= 0).
struct ItemLook {
    char32_t glyph;
    Ink ink;
};
[[nodiscard]] ItemLook itemLook(CostumeKind kind, int index, Glyphs glyphs);

// Reads what a Character-role object wears.
[[nodiscard]] Dress dressOf(const engine::Object& character);

void paintFigure(const Dress& dress, CellRect rect, const PaintStyle& style, CellBuffer& out);

// A gun of the gun store (by its place in the store), a vehicle, an avatar's face, centred
// in `rect`.
void paintGun(int item, CellRect rect, Style style, Glyphs glyphs, CellBuffer& out);
void paintVehicle(int item, CellRect rect, Style style, Glyphs glyphs, CellBuffer& out);
void paintAvatar(int item, CellRect rect, Style style, Glyphs glyphs, CellBuffer& out);

}  // namespace terminal
