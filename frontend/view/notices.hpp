// What the phone's services show on top of the game, handed to the front end: short
// toasts (about two seconds each, one after another), the share sheet and opened links
// (a message the player dismisses), and the front end's own messages (a bad keys.conf).
//
// The platform stand-ins call these from any thread (the Android bridge's UI thread is a
// real one); the front end takes them on the main thread once a frame.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace view {

struct Notice {
    enum class Kind { Toast, Share, Link, Message };
    Kind kind = Kind::Toast;
    std::string title;  // Message only
    std::string text;
};

class Notices {
public:
    void toast(std::string text) { push({Notice::Kind::Toast, {}, std::move(text)}); }
    void share(std::string text) { push({Notice::Kind::Share, {}, std::move(text)}); }
    void link(std::string url) { push({Notice::Kind::Link, {}, std::move(url)}); }
    void message(std::string title, std::string text) {
        push({Notice::Kind::Message, std::move(title), std::move(text)});
    }

    // Everything pushed since the last take, oldest first.
    std::vector<Notice> take() {
        std::lock_guard lock(mutex_);
        std::vector<Notice> taken;
        taken.swap(pending_);
        return taken;
    }

private:
    void push(Notice notice) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(notice));
    }

    std::mutex mutex_;
    std::vector<Notice> pending_;
};

}  // namespace view
