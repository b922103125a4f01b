// PrefsStore: the face of the save store that the game's code calls, the platform's
// persistent key-value store. Static functions only, so game classes read a key in one
// call (`PrefsStore::getInt("gems")` after `using engine::PrefsStore;`).
//
// The engine binds the open SaveStore at start and unbinds it before the store goes away (a
// SaveStore unbinds itself when destroyed, too). Using it while nothing is bound throws
// std::logic_error, which the engine's callback boundary turns into a log line. Any thread
// may call it: a call holds the binding for its duration, so unbinding waits for the call in
// flight and a store is never used after it is gone. (So the store's log sink must not call
// PrefsStore.)
#pragma once

#include <cstdint>
#include <string>

#include "engine/save_store.hpp"

namespace engine {

class PrefsStore {
public:
    PrefsStore() = delete;

    // The store the calls below go to; nullptr unbinds.
    static void bind(SaveStore* store);
    // Unbinds `store` if it is the one bound; SaveStore's destructor calls it.
    static void unbindIfBound(const SaveStore* store);

    static int32_t getInt(const std::string& key);
    static std::string getString(const std::string& key);
    static bool hasKey(const std::string& key);
    static void setInt(const std::string& key, int32_t value);
    static void setString(const std::string& key, std::string value);
    // The game's explicit save (SaveStore::save); false when the write failed and is pending.
    // Inside a Batch it writes nothing and returns false: the changes stay pending.
    static bool save();

    // Several changes that must reach the file together although code called during them
    // saves: explicit saves wait, and commit() writes everything in one transaction (what it
    // returns is what save() returns). Leaving the scope without commit() writes nothing
    // either: the frame's own flush does. Main thread; batches nest.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        bool commit();

    private:
        bool open_ = true;
    };
};

}  // namespace engine
