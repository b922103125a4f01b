// The small platform services of the engine: audio, input, and the application's
// own switches (quality level, keep-awake, links, quit). Each records what the game
// asked of it, so the front ends can act on it and scripts can check it.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Audio {
public:
    // The listener volume, 0 to 1: what every sound is heard at.
    float volume = 1;

    void playOneShot(const std::string& clip) { played_.push_back(clip); }
    // Every one-shot clip played since the start, in order.
    [[nodiscard]] const std::vector<std::string>& played() const { return played_; }

private:
    std::vector<std::string> played_;
};

enum class Key { Back, Count };

// Key presses reach the game as "went down in this frame": a press queued between
// frames goes down in the next frame and is gone in the one after.
class Input {
public:
    void press(Key key);
    [[nodiscard]] bool getKeyDown(Key key) const { return down_[static_cast<int>(key)]; }
    // Step 2 of the frame: queued presses become this frame's.
    void beginFrame();

private:
    bool queued_[static_cast<int>(Key::Count)] = {};
    bool down_[static_cast<int>(Key::Count)] = {};
};

class Application {
public:
    int qualityLevel = 0;
    // The screen is kept from sleeping.
    bool keepAwake = false;

    void openURL(const std::string& url) { opened_.push_back(url); }
    [[nodiscard]] const std::vector<std::string>& openedLinks() const { return opened_; }

    void quit() { quitRequested_ = true; }
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }

private:
    std::vector<std::string> opened_;
    bool quitRequested_ = false;
};

}  // namespace engine
