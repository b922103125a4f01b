// The model's names the terminal's painters use as their own: the terminal draws the
// shared model (frontend/view) in cells, one unit a cell, and decides nothing of it.
#pragma once

#include "frontend/view/label_fit.hpp"
#include "frontend/view/safe_text.hpp"
#include "frontend/view/scene_view.hpp"
#include "frontend/view/ui.hpp"
#include "frontend/view/units.hpp"

namespace terminal {

using view::Action;
using view::AdScreen;
using view::Bindings;
using view::CellRect;
using view::Element;
using view::ElementKind;
using view::Glyphs;
using view::HitMap;
using view::HitTest;
using view::KeyPress;
using view::LabelFit;
using view::LabelToken;
using view::Notice;
using view::OverlayStack;
using view::SceneView;
using view::Ui;

using view::fitLabel;
using view::fitWidth;
using view::fitWidthInPlace;
using view::glyphWidth;
using view::groupKeys;
using view::kAimCatchDegrees;
using view::safeLines;
using view::safeLinesInto;
using view::safeText;
using view::safeTextInto;
using view::shortenLabelInto;
using view::textWidth;
using view::toUtf8;
using view::wrap;
using view::wrapInto;
using view::wrappedLineCount;

}  // namespace terminal
