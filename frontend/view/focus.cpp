#include "frontend/view/focus.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace view {

namespace {

constexpr double kAsideWeight = 2.0;

// The focusable test comes first because it checks the range, so scene[element] is not read for -1
// or an index past the end.
bool onLayer(const SceneView& scene, const HitTest& hits, int layer, int element) {
    return focusable(scene, hits, element) && scene[element].layer == layer;
}

// How far `to` lies beyond `from` in the direction, edge to edge (negative: not that way),
// how much they overlap across it, the gap between them across it, and their centres'
// distance across it, all in columns. A widget that starts and ends further that way
// counts even where the two share a row (a terminal rounds a phone's rows to cells, and
// two buttons one under the other may come to touch): it is as near as can be.
struct Offset {
    double beyond, overlap, gap, across;
};

Offset offset(const CellRect& from, const CellRect& to, Direction d, double aspect) {
    auto overlap = [](int a0, int a1, int b0, int b1) { return std::min(a1, b1) - std::max(a0, b0); };
    // Along the direction: from's near and far edges and to's, as numbers growing that way.
    const bool vertical = d == Direction::Up || d == Direction::Down;
    const bool forward = d == Direction::Down || d == Direction::Right;
    const int f0 = vertical ? from.y : from.x, f1 = vertical ? from.bottom() : from.right();
    const int t0 = vertical ? to.y : to.x, t1 = vertical ? to.bottom() : to.right();
    const int start = forward ? t0 - f0 : f1 - t1;  // how much further that way to starts
    const int end = forward ? t1 - f1 : f0 - t0;    // and ends
    const int edge = forward ? t0 - f1 : f0 - t1;   // the gap between them that way
    const double along = vertical ? aspect : 1.0, side = vertical ? 1.0 : aspect;
    const double beyond = (start > 0 && end > 0) ? std::max(0, edge) * along : -1;
    const int a0 = vertical ? from.x : from.y, a1 = vertical ? from.right() : from.bottom();
    const int b0 = vertical ? to.x : to.y, b1 = vertical ? to.right() : to.bottom();
    const int shared = overlap(a0, a1, b0, b1);
    return {beyond, double(shared), std::max(0, -shared) * side,
            std::abs((b0 + b1) - (a0 + a1)) / 2.0 * side};
}

}  // namespace

bool focusable(const SceneView& scene, const HitTest& hits, int element) {
    if (element < 0 || element >= scene.size()) return false;
    const Element& e = scene[element];
    return e.interactive() && e.enabled && hits.reachable(element);
}

int topLayer(const SceneView& scene, const HitTest& hits) {
    int top = kNoLayer;
    for (int i = 0; i < scene.size(); ++i) {
        if (focusable(scene, hits, i)) top = std::max(top, scene[i].layer);
    }
    return top;
}

int stepFocus(const SceneView& scene, const HitTest& hits, int layer, int current, int step) {
    const int n = scene.size();
    if (n == 0) return -1;
    // With nothing focused the start lies just outside the list, so a step of one lands first on 0
    // going forward or on n - 1 going back.
    int i = current < 0 ? (step > 0 ? -1 : n) : current;
    for (int tried = 0; tried < n; ++tried) {
        // The remainder keeps the sign of its left side, so n is added and the remainder taken
        // again: with n 5, i 0 and step -1, the -1 becomes 4.
        i = ((i + step) % n + n) % n;
        if (onLayer(scene, hits, layer, i)) return i;
    }
    return onLayer(scene, hits, layer, current) ? current : -1;
}

int moveFocus(const SceneView& scene, const HitTest& hits, int layer, int current, Direction direction,
              double aspect) {
    if (!onLayer(scene, hits, layer, current)) return firstFocus(scene, hits, layer);
    const CellRect& from = scene[current].rect;
    int best = current;
    bool bestInBeam = false;
    double bestBeyond = 0, bestAcross = 0;
    for (int i = 0; i < scene.size(); ++i) {
        if (i == current || !onLayer(scene, hits, layer, i)) continue;
        const Offset o = offset(from, scene[i].rect, direction, aspect);
        if (o.beyond < 0) continue;
        const bool inBeam = o.overlap > 0;
        // Off the beam, the nearest as the eye measures, edge to edge both ways, a step
        // aside counting double: the kind list just left of a card before a Back button
        // further down that reaches nearer.
        const double distance = inBeam ? o.beyond : o.beyond + kAsideWeight * o.gap;
        const bool better = best == current || (inBeam && !bestInBeam) ||
                            (inBeam == bestInBeam &&
                             (distance < bestBeyond || (distance == bestBeyond && o.across < bestAcross)));
        if (better) {
            best = i;
            bestInBeam = inBeam;
            bestBeyond = distance;
            bestAcross = o.across;
        }
    }
    return best;
}

// One pass makes both choices: a usable main action ends the scan at once, while the first usable
// element is only kept in case none turns up.
int firstFocus(const SceneView& scene, const HitTest& hits, int layer) {
    int first = -1;
    for (int i = 0; i < scene.size(); ++i) {
        if (!onLayer(scene, hits, layer, i)) continue;
        if (scene[i].roles.has(engine::Role::MainAction)) return i;
        if (first < 0) first = i;
    }
    return first;
}

// [SECTION] Where the focus goes

int FocusMemory::mainActionOf(const SceneView& scene, int layer) {
    // Neither enabled nor reachable is asked here, so a main action that is still disabled is
    // found too; settle needs that to know it is waiting for one.
    for (int i = 0; i < scene.size(); ++i) {
        const Element& e = scene[i];
        if (e.layer == layer && e.interactive() && e.roles.has(engine::Role::MainAction)) return i;
    }
    return -1;
}

bool FocusMemory::settle(const SceneView& scene, const HitTest& hits, bool automatic) {
    // Looked up in the new scene, so a widget that merely got another index does not count as a
    // change in the result.
    const int before = scene.find(widget_.get());
    focused_ = before;
    layer_ = topLayer(scene, hits);
    if (layer_ == kNoLayer) {
        // Nothing to focus now; the widget may come back (a panel fading in).
        focused_ = -1;
        return before != -1;
    }
    engine::Object* panel = layer_ >= 0 ? scene[layer_].object : nullptr;
    int wanted = focused_;
    // The screen's layer has a null panel, just like a layerPanel_ that was never set, so
    // layerKnown_ is what makes the first settle count as a new layer.
    if (!layerKnown_ || panel != layerPanel_.get()) {
        pressed_ = false;
        layerPanel_ = panel;
        layerKnown_ = true;
        // Back in a mission's world from its pause, no button has the focus either.
        wanted = automatic ? recall(scene, panel) : -1;
        // The recalled widget may have gone, been disabled or be covered by now, so it is tested
        // again before it gets the focus.
        if (!onLayer(scene, hits, layer_, wanted)) wanted = automatic ? firstFocus(scene, hits, layer_) : -1;
    } else if (!onLayer(scene, hits, layer_, wanted)) {
        wanted = automatic ? firstFocus(scene, hits, layer_) : -1;
    } else if (automatic && pressed_ && mainActionWaited_) {
        // A press made the layer's main action usable (a level chosen: Next): the focus
        // goes on to it, as the player's next step is there.
        const int main = mainActionOf(scene, layer_);
        // The widget must be the one that was waiting at the last settle; a different main action
        // that has taken its place does not draw the focus.
        if (main >= 0 && scene[main].widget == mainAction_.get() && onLayer(scene, hits, layer_, main)) {
            wanted = main;
            pressed_ = false;
        }
    }
    // What the layer's main action is now, for the next settle.
    const int main = mainActionOf(scene, layer_);
    mainAction_ = engine::Ref<engine::Component>(main >= 0 ? scene[main].widget : nullptr);
    // Stored only after the choice above, which must still see the previous settle's values. For
    // example, Next is disabled in one settle, so this becomes true; a press is noted, and the
    // next settle finds Next usable and moves on to it.
    mainActionWaited_ = main >= 0 && !onLayer(scene, hits, layer_, main);
    if (wanted < 0) {
        // set is bypassed here, so the layer's remembered entry stays and a later recall can still
        // look for its widget.
        focused_ = -1;
        widget_ = nullptr;
    } else {
        set(scene, wanted);
    }
    return before != focused_;
}

// Does not check that the element is usable or on the current layer. The widget is filed under the
// panel found by the last settle, so settle has to run first when the layer changes.
void FocusMemory::set(const SceneView& scene, int element) {
    if (element < 0 || element >= scene.size()) return;
    // The focus moved on: a press made before no longer leads anywhere.
    if (scene[element].widget != widget_.get()) pressed_ = false;
    focused_ = element;
    widget_ = engine::Ref<engine::Component>(scene[element].widget);
    remember();
}

// A panel already listed keeps its place when its widget changes, so at 32 entries the one dropped
// is the first added, not the least recently used. onScreen is compared as well, so an entry made
// for a panel cannot match the screen's layer even if its reference reads null.
void FocusMemory::remember() {
    const engine::Object* panel = layerPanel_.get();
    const bool onScreen = !panel;
    for (Remembered& r : remembered_) {
        if (r.onScreen == onScreen && r.panel.get() == panel) {
            r.widget = widget_;
            return;
        }
    }
    if (remembered_.size() >= kRemembered) remembered_.erase(remembered_.begin());
    remembered_.push_back(
        {engine::Ref<engine::Object>(const_cast<engine::Object*>(panel)), onScreen, widget_});
}

int FocusMemory::recall(const SceneView& scene, const engine::Object* panel) const {
    for (const Remembered& r : remembered_) {
        if (r.onScreen == !panel && r.panel.get() == panel) return scene.find(r.widget.get());
    }
    return -1;
}

}  // namespace view
