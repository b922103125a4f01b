#include "engine/prefs_store.hpp"

#include <mutex>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {

// Held for the whole of each call, so binding waits for the call in flight. A plain mutex
// costs no concurrency, as the store serialises its operations anyway, and unlike a
// reader-preferring shared lock it cannot leave bind() starving behind busy callers.
std::mutex& bindingLock() {
    static std::mutex lock;
    return lock;
}

SaveStore* bound = nullptr;
int batches = 0;  // open PrefsStore::Batch scopes

template <class Call>
auto withStore(Call&& call) {
    const std::lock_guard lock(bindingLock());
    if (bound == nullptr) throw std::logic_error("PrefsStore: no save is open");
    return std::forward<Call>(call)(*bound);
}

}  // namespace

void PrefsStore::bind(SaveStore* store) {
    const std::lock_guard lock(bindingLock());
    bound = store;
}

void PrefsStore::unbindIfBound(const SaveStore* store) {
    const std::lock_guard lock(bindingLock());
    if (bound == store) bound = nullptr;
}

int32_t PrefsStore::getInt(const std::string& key) {
    return withStore([&](SaveStore& s) { return s.getInt(key); });
}

std::string PrefsStore::getString(const std::string& key) {
    return withStore([&](SaveStore& s) { return s.getString(key); });
}

bool PrefsStore::hasKey(const std::string& key) {
    return withStore([&](SaveStore& s) { return s.hasKey(key); });
}

void PrefsStore::setInt(const std::string& key, int32_t value) {
    withStore([&](SaveStore& s) { s.setInt(key, value); });
}

void PrefsStore::setString(const std::string& key, std::string value) {
    withStore([&](SaveStore& s) { s.setString(key, std::move(value)); });
}

bool PrefsStore::save() {
    return withStore([](SaveStore& s) { return batches == 0 && s.save(); });
}

PrefsStore::Batch::Batch() {
    const std::lock_guard lock(bindingLock());
    ++batches;
}

PrefsStore::Batch::~Batch() {
    if (!open_) return;
    const std::lock_guard lock(bindingLock());
    --batches;
}

bool PrefsStore::Batch::commit() {
    if (open_) {
        open_ = false;
        const std::lock_guard lock(bindingLock());
        --batches;
    }
    return save();
}

}  // namespace engine
