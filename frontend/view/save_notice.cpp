/*
 * Turns a change between working and failing saves into one notice, and words the failure by its
 * cause. update() compares the given state with the side it last saw, kept in failing_, and does
 * nothing while they agree; recoveredAt_ then decides whether a new failure gets a message or a
 * toast.
 */
#include "frontend/view/save_notice.hpp"

namespace view {

namespace {

// Starts with a space because it is added straight after a full stop.
constexpr const char* kKeepsTrying =
    " The game keeps trying and writes everything as soon as it can; until then, quitting loses "
    "what was not saved.";

}  // namespace

std::string SaveNotice::failureText(const engine::SaveWriteState& state) const {
    const std::string file = file_.empty() ? std::string("the save file") : file_.string();
    using Problem = engine::SaveWriteState::Problem;
    switch (state.problem) {
        case Problem::DiskFull:
            return "The disk is full: your progress cannot be written to " + file +
                   ". Free some disk space." + kKeepsTrying;
        case Problem::Locked:
            return "Another program is using " + file +
                   " (a sqlite3 shell, a backup or sync tool?). Close it." + kKeepsTrying;
        // Does without kKeepsTrying, since this file is no longer written to.
        case Problem::Replaced:
            return file +
                   " was moved, replaced or deleted while the game was running (a backup put back?). "
                   "The game no longer writes to it, so the file now there is left as it is; what you "
                   "do from now on is kept only until you quit.";
        case Problem::None:
        case Problem::Other:
            break;
    }
    const std::string cause = state.lastError.empty() ? std::string() : " (" + state.lastError + ")";
    return "Writing your progress to " + file + " failed" + cause +
           ". Check that the disk is connected and working, and that the folder may be written to." +
           kKeepsTrying;
}

bool SaveNotice::update(const engine::SaveWriteState& state, double now, Notices& notices) {
    // Only the failing flag is compared, so a different problem during the same failure shows
    // nothing new.
    if (state.failing == failing_) return false;
    failing_ = state.failing;
    if (!failing_) {
        recoveredAt_ = now;
        notices.toast("Saving works again: your progress is saved.");
        return true;
    }
    // A clock that went back (a new run of the application) starts the quiet time over.
    if (recoveredAt_ >= 0 && now >= recoveredAt_ && now - recoveredAt_ < kQuietSeconds) {
        notices.toast("Could not save again; the game keeps trying.");
    } else {
        // With a recovery at 100, a failure at 120 gets the toast and one at 130 the message.
        notices.message(kTitle, failureText(state));
    }
    return true;
}

}  // namespace view
