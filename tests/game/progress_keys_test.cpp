// The keys of the item families and the first run's store writes: the odd spellings
// ("Gloves0" against "gloves0videos", the singular "shoe"), and exactly which keys a
// first run writes and which it leaves absent.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/progress/first_run.hpp"
#include "game/progress/keys.hpp"

#include "tests/game/menu_fixture.hpp"

namespace {

using namespace progress;

TEST(ProgressKeys, FamilyKeysAreSpelledAsTheSaveHasThem) {
    struct Case {
        const ItemFamily& family;
        int index;
        const char* owned;
        const char* videos;
    };
    const Case cases[] = {
        {kGuns, 3, "gun3", "gun3videos"},
        {kShirts, 12, "shirt12", "shirt12videos"},
        {kBottoms, 10, "bottom10", "bottom10videos"},
        {kCaps, 0, "cap0", "cap0videos"},
        {kShoes, 6, "shoe6", "shoe6videos"},
        {kGlasses, 3, "glasses3", "glasses3videos"},
        {kGloves, 0, "Gloves0", "gloves0videos"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ownedKey(c.family, c.index), c.owned);
        EXPECT_EQ(videosKey(c.family, c.index), c.videos);
    }
}

class FirstRunTest : public gametest::GameTest {};

TEST_F(FirstRunTest, WritesTheDefaultsAndNothingElse) {
    start("GamePlay");  // an empty scene: only the store matters here
    writeFirstRunDefaults();
    store->flush();

    std::set<std::string> written;
    for (const auto& [key, value] : store->entries()) written.insert(key);
    // 12 single keys, then one counter per item: 7 guns (gun 0 has none), 4 glasses,
    // 13 shirts, 7 shoes, 12 caps, 11 bottoms, 1 pair of gloves.
    EXPECT_EQ(written.size(), 12u + 7 + 4 + 13 + 7 + 12 + 11 + 1);
    for (const char* absent : {"once", "policy", "cash", "sound", "ProfileImg", "currentGun", "levels",
                               "vehicle1", "currentVehicle", "AutoShot", "Gloves0", "gun0videos", "shirt0"}) {
        EXPECT_EQ(written.count(absent), 0u) << absent;
    }
    EXPECT_EQ(store->getInt("gun0"), 1);
    EXPECT_EQ(store->getString("name"), "Test2r4d");
    EXPECT_EQ(store->getInt("gloves0videos"), 5);
    EXPECT_EQ(store->getInt("shoe6videos"), 10);
    EXPECT_EQ(store->getInt("currentGloves"), -1);
}

}  // namespace
