/*
 * Sorts notices and newly opened links into a toast queue and a message queue, and offers each
 * input event to the ad, then the help, then the oldest message. Toasts depend only on the clock
 * passed to age(). The ad kept here is a copy that readAd() refreshes.
 */
#include "frontend/view/overlay_stack.hpp"

#include "engine/engine.hpp"

namespace view {

namespace {

bool closesOverlay(const InputEvent& event) {
    if (event.type == InputEvent::Type::Key) {
        const KeyPress& k = event.key;
        return k.code == KeyCode::Enter || k.code == KeyCode::Escape ||
               (k.code == KeyCode::Char && k.ch == U' ');
    }
    return event.type == InputEvent::Type::Mouse &&
           (event.mouse.kind == MouseKind::Click || event.mouse.kind == MouseKind::Release);
}

}  // namespace

void OverlayStack::take(Notices& notices, engine::Engine& engine) {
    for (Notice& n : notices.take()) {
        if (n.kind == Notice::Kind::Toast) {
            toasts_.push_back({std::move(n.text), -1});
        } else {
            messages_.push_back(std::move(n));
        }
    }
    const auto& links = engine.app().openedLinks();
    // Another engine or a shorter list means a new run: with 3 links seen and 1 present, counting
    // restarts at 0.
    if (&engine != linksEngine_ || links.size() < linksSeen_) {
        linksEngine_ = &engine;
        linksSeen_ = 0;
    }
    for (; linksSeen_ < links.size(); ++linksSeen_) {
        messages_.push_back({Notice::Kind::Link, {}, links[linksSeen_]});
    }
}

void OverlayStack::age(double now) {
    while (!toasts_.empty()) {
        Toast& t = toasts_.front();
        // Time starts once a toast reaches the front, so waiting behind others costs it nothing.
        if (t.since < 0) t.since = now;
        if (now - t.since < kToastSeconds) break;
        toasts_.pop_front();
    }
}

void OverlayStack::readAd() {
    if (ads_) {
        ad_ = ads_->shown();
    } else {
        ad_.reset();
    }
}

bool OverlayStack::handle(const InputEvent& event) {
    const bool isMove = event.type == InputEvent::Type::Mouse && event.mouse.kind == MouseKind::Move;
    if (ads_) {
        if (auto ad = ads_->shown()) {
            if (closesOverlay(event) && ad->closable) ads_->close();
            // Refreshed at once so takesInput() reflects a close.
            readAd();
            return true;
        }
    }
    if (helpShown_) {
        // A press is swallowed without closing the help; otherwise its release would dismiss a
        // waiting message.
        if (!isMove && !(event.type == InputEvent::Type::Mouse && event.mouse.kind == MouseKind::Press)) {
            helpShown_ = false;
        }
        return true;
    }
    if (!messages_.empty()) {
        if (closesOverlay(event)) messages_.pop_front();
        return true;
    }
    return false;
}

}  // namespace view
