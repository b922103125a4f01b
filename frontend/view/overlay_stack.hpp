// What is drawn over the scene, apart from how it is drawn, in drawing order (each over the
// ones before it):
//   1. the toast up now (a phone's short toast, kToastSeconds each, one after another),
//      just above the status line;
//   2. the oldest message waiting (the share sheet, an opened link, the front end's own
//      messages), with an OK the player presses;
//   3. the help with every key, while shown;
//   4. a full-screen ad, while the ad network shows one (it covers everything).
// Input goes to the topmost one that takes it: an ad takes every event (Enter, Escape or a
// click closes it once closable); the help closes on any key or click; a message on Enter,
// Escape, Space or a click. A toast takes nothing.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "frontend/view/input_event.hpp"
#include "frontend/view/notices.hpp"
#include "frontend/view/overlays.hpp"

namespace engine {
class Engine;
}

namespace view {

class OverlayStack {
public:
    static constexpr double kToastSeconds = 2.0;

    struct Toast {
        std::string text;
        double since = -1;  // when it came up; -1 not yet
    };

    // The notices pushed since the last take, and the links the game opened since the last
    // look (a phone leaves the game for the browser; here the link is shown and the game
    // stays). A new run of the application starts the links afresh.
    void take(Notices& notices, engine::Engine& engine);
    // Moves the toasts on to `now`: the first starts its time, one up kToastSeconds goes.
    void age(double now);
    // Whether an overlay took the event.
    bool handle(const InputEvent& event);
    void showHelp() { helpShown_ = true; }
    // The ad network's screens, or none; read again by readAd().
    void setAdScreens(AdScreens* ads) { ads_ = ads; }
    void readAd();

    // The toast up now, or nullptr.
    [[nodiscard]] const Toast* toast() const { return toasts_.empty() ? nullptr : &toasts_.front(); }
    // The message up now, or nullptr.
    [[nodiscard]] const Notice* message() const { return messages_.empty() ? nullptr : &messages_.front(); }
    [[nodiscard]] std::size_t messagesWaiting() const { return messages_.size(); }
    [[nodiscard]] bool helpShown() const { return helpShown_; }
    // The full-screen ad as the last readAd() found it.
    [[nodiscard]] const std::optional<AdScreen>& ad() const { return ad_; }
    // Something over the scene takes the keys (an ad, the help, a message).
    [[nodiscard]] bool takesInput() const { return ad_ || helpShown_ || !messages_.empty(); }

private:
    std::deque<Toast> toasts_;
    std::deque<Notice> messages_;
    bool helpShown_ = false;
    AdScreens* ads_ = nullptr;
    std::optional<AdScreen> ad_;
    const engine::Engine* linksEngine_ = nullptr;
    std::size_t linksSeen_ = 0;
};

}  // namespace view
