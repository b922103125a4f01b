/*
 * Writes the starting save values unconditionally, replacing what is stored, so running it again
 * after an interruption gives the same result.
 */
#include "game/progress/first_run.hpp"

#include "engine/prefs_store.hpp"
#include "game/progress/keys.hpp"

namespace progress {

using engine::PrefsStore;

void writeFirstRunDefaults() {
    PrefsStore::setInt(kGems, 0);
    PrefsStore::setInt(kQuality, 1);
    PrefsStore::setInt(kGrenade, 2);
    PrefsStore::setInt(kHealth, 3);
    PrefsStore::setInt(ownedKey(kGuns, 0), 1);
    PrefsStore::setString(kName, "Test2r4d");
    // -1 means nothing is worn; a key left unwritten would read 0, which is the index of a real
    // item.
    PrefsStore::setInt(kCurrentShirt, -1);
    PrefsStore::setInt(kCurrentBottom, -1);
    PrefsStore::setInt(kCurrentCap, -1);
    PrefsStore::setInt(kCurrentShoe, -1);
    PrefsStore::setInt(kCurrentGlasses, -1);
    PrefsStore::setInt(kCurrentGloves, -1);

    // The guns row starts at index 1, so i = 0 writes "gun1videos" as 10 and i = 6 writes
    // "gun7videos" as 15.
    for (const FirstRunCounters& counters : kFirstRunCounters) {
        for (int i = 0; i < counters.count; ++i) {
            PrefsStore::setInt(videosKey(*counters.family, counters.firstIndex + i),
                               counters.videos[static_cast<std::size_t>(i)]);
        }
    }
}

}  // namespace progress
