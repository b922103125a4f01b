#include "engine/prefs_store.hpp"

#include <shared_mutex>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {

// Calls share the lock; binding takes it alone, so it waits for the calls in flight.
std::shared_mutex& bindingLock() {
    static std::shared_mutex lock;
    return lock;
}

SaveStore* bound = nullptr;

template <class Call>
auto withStore(Call&& call) {
    const std::shared_lock lock(bindingLock());
    if (bound == nullptr) throw std::logic_error("PrefsStore: no save is open");
    return std::forward<Call>(call)(*bound);
}

}  // namespace

void PrefsStore::bind(SaveStore* store) {
    const std::unique_lock lock(bindingLock());
    bound = store;
}

void PrefsStore::unbindIfBound(const SaveStore* store) {
    const std::unique_lock lock(bindingLock());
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
    return withStore([](SaveStore& s) { return s.save(); });
}

}  // namespace engine
