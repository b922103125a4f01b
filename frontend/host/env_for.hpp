// An environment variable set (or unset, for nullptr) while an EnvFor lives, and put back as
// it was after: the window's snapshots pick SDL's drivers this way, and tests their display.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace host {

class EnvFor {
public:
    EnvFor(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvFor() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    EnvFor(const EnvFor&) = delete;
    EnvFor& operator=(const EnvFor&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace host
