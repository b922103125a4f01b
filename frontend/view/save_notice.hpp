// Tells the player when the game cannot save, and when it can again. The play loop hands
// it the save store's write state once a frame (engine::SaveStore::writeState(), cheap and
// thread-safe); it turns a change of that state into one notice: a message the player
// dismisses when saving starts to fail (what went wrong, what to do, that the game keeps
// trying), a toast when a write works again. Frames in between show nothing new.
//
// A disk that fails on and off must not bury the game under messages: a failure that comes
// back within kQuietSeconds of the last recovery gets a toast instead of a second message.
#pragma once

#include <filesystem>
#include <string>

#include "engine/save_store.hpp"
#include "frontend/view/notices.hpp"

namespace view {

class SaveNotice {
public:
    static constexpr double kQuietSeconds = 30;
    static constexpr const char* kTitle = "Could not save";

    // `file` is named in the message so the player knows which disk to look at.
    explicit SaveNotice(std::filesystem::path file = {}) : file_(std::move(file)) {}

    // Once a frame, with the store's state and the real time. Pushes at most one notice;
    // returns whether it did.
    bool update(const engine::SaveWriteState& state, double now, Notices& notices);

    // The message's text for a failing state: the cause in the player's words, what to do.
    [[nodiscard]] std::string failureText(const engine::SaveWriteState& state) const;

private:
    std::filesystem::path file_;
    bool failing_ = false;
    double recoveredAt_ = -1;  // below 0: no recovery yet
};

}  // namespace view
