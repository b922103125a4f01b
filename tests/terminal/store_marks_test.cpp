// The real game at the smallest terminal (80 x 24), as a player at the keyboard sees it:
// the prices the player cannot pay are crossed, and the cross follows the gems (earned, or
// spent on a purchase); the gun store's and the mission's labels are whole; choosing a
// level moves the focus on to Next.
#include <string>
#include <vector>

#include "engine/prefs_store.hpp"

#include "tests/terminal/game_fixture.hpp"

namespace terminaltest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using view::KeyCode;

const std::string kCross = "\xe2\x9c\x97";  // U+2717

class StoreMarksTest : public GameTest {
protected:
    void toMainScreen() {
        launch(1, 80, 24);
        ASSERT_TRUE(waitFor("Accept")) << screen();
        key(KeyCode::Enter);
        ASSERT_TRUE(waitFor("Name:", 20)) << screen();
        ASSERT_TRUE(press("Save")) << screen();
        ASSERT_TRUE(waitFor("Free 1000 cash", 20)) << screen();
        frames(2);
        if (shows("Pop-up")) key(KeyCode::Escape);
    }
    void toGunStore() {
        ASSERT_TRUE(press("Play")) << screen();
        ASSERT_TRUE(waitFor("Battleground")) << screen();
        ASSERT_TRUE(press("Battleground")) << screen();
        ASSERT_TRUE(waitFor("Gun store")) << screen();
        frames(2);
    }
    // The row of the screen that shows `text`, or "".
    [[nodiscard]] std::string rowWith(const std::string& text) const {
        for (int y = 0; y < picture().height(); ++y) {
            if (const std::string row = picture().row(y); row.find(text) != std::string::npos) return row;
        }
        return {};
    }
    // Whether the gun button that names `gun` with its locked label is crossed.
    [[nodiscard]] bool crossed(const std::string& gun, const std::string& label) const {
        return shows(kCross + " " + gun + " " + label);
    }
    // Tab until the focused widget's text contains `part`.
    bool focusContaining(const std::string& part) {
        for (int i = 0; i < 80; ++i) {
            if (focusedText(picture()).find(part) != std::string::npos) return true;
            key(KeyCode::Tab);
        }
        return false;
    }
    static void setGems(int gems) { engine::PrefsStore::setInt("gems", gems); }
};

TEST_F(StoreMarksTest, TheCrossOnAGunFollowsTheGemsEarnedAndSpent) {
    toMainScreen();
    toGunStore();
    // No gems: every gun for sale is crossed; the one owned is not.
    const std::vector<std::pair<std::string, std::string>> guns = {
        {"Sniper", "(10) G50"}, {"M4", "(10) G60"},  {"Machine Gun", "(15) G150"}, {"AK 47", "(10) G40"},
        {"Aug", "(10) G100"},   {"Val", "(10) G80"}, {"Rifle", "(15) G120"},
    };
    for (const auto& [gun, label] : guns) EXPECT_TRUE(crossed(gun, label)) << gun << "\n" << screen();
    EXPECT_THAT(rowWith("MiniGun ]"), Not(HasSubstr(kCross)));

    // Sixty gems earned: what costs sixty or less loses its cross at once.
    setGems(60);
    frames(2);
    for (const auto& [gun, label] : guns) {
        const int price = std::stoi(label.substr(label.find('G') + 1));
        EXPECT_EQ(crossed(gun, label), price > 60) << gun << "\n" << screen();
        EXPECT_TRUE(shows(gun + " " + label)) << gun << "\n" << screen();
    }

    // The Sniper bought: ten gems left, so the M4 and the AK 47 are crossed again, and
    // the Sniper, owned, has neither label nor cross.
    ASSERT_TRUE(focusContaining("Sniper")) << screen();
    key(KeyCode::Enter);
    EXPECT_TRUE(shows(kCross)) << screen();
    ASSERT_TRUE(focusContaining("Buy")) << screen();
    EXPECT_THAT(focusedText(picture()), Not(HasSubstr(kCross))) << "fifty gems pay for the Sniper";
    key(KeyCode::Enter);
    frames(2);
    EXPECT_EQ(engine::PrefsStore::getInt("gems"), 10);
    EXPECT_TRUE(crossed("M4", "(10) G60")) << screen();
    EXPECT_TRUE(crossed("AK 47", "(10) G40")) << screen();
    EXPECT_FALSE(shows("(10) G50")) << screen();
    EXPECT_THAT(rowWith("Sniper"), Not(HasSubstr(kCross))) << screen();
}

TEST_F(StoreMarksTest, TheShopsAndTheStudiosPricesAreCrossedUntilTheGemsAreThere) {
    toMainScreen();
    ASSERT_TRUE(press("Shop")) << screen();
    ASSERT_TRUE(waitFor("Grenades")) << screen();
    EXPECT_TRUE(shows(kCross + " 50 gems")) << screen();
    EXPECT_TRUE(shows(kCross + " Buy")) << screen();
    setGems(50);
    frames(2);
    // The grenades (50) can be paid now, the health kits (100) not yet.
    EXPECT_FALSE(shows(kCross + " 50 gems")) << screen();
    EXPECT_TRUE(shows(kCross + " 100 gems")) << screen();
    ASSERT_TRUE(press("Back")) << screen();
    ASSERT_TRUE(waitFor("Free 1000 cash", 20)) << screen();

    ASSERT_TRUE(press("Wardrobe")) << screen();
    ASSERT_TRUE(waitFor("Costume studio")) << screen();
    frames(2);
    // Shirt prices: 5, 10, 15, 25, 40, 50, 70, ...: fifty gems pay for the first six.
    for (const auto& [price, owed] : std::vector<std::pair<int, bool>>{{5, false}, {50, false}, {70, true}}) {
        const std::string buy = "Buy " + std::to_string(price) + " ";
        EXPECT_TRUE(shows(buy) || shows("Buy " + std::to_string(price) + "]")) << price << "\n" << screen();
        EXPECT_EQ(shows(kCross + " " + buy) || shows(kCross + " Buy " + std::to_string(price) + "]"), owed)
            << price << "\n"
            << screen();
    }
}

TEST_F(StoreMarksTest, AtEightyColumnsTheGunStoresAndTheMissionsLabelsAreWhole) {
    toMainScreen();
    toGunStore();
    for (const char* label : {"[Previous gun]", "[Next gun]", "MiniGun", "Sniper", "M4", "Machine Gun",
                              "AK 47", "Aug", "Val", "Rifle", "Back", "Start"})
        EXPECT_TRUE(shows(label)) << label << "\n" << screen();
    // An abbreviation ends a word in a full stop: none on this screen.
    for (int y = 0; y < picture().height(); ++y)
        EXPECT_THAT(picture().row(y), Not(HasSubstr("."))) << screen();

    ASSERT_TRUE(press("Start")) << screen();
    ASSERT_TRUE(waitFor("Skip", 20)) << screen();
    ASSERT_TRUE(press("Skip")) << screen();
    ASSERT_TRUE(waitFor("HP ", 10)) << screen();
    frames(5);
    EXPECT_TRUE(shows("[Pause]")) << screen();
    // The strip's first row keeps its numbers whole beside it.
    EXPECT_THAT(picture().row(0), HasSubstr("Grenade 2")) << screen();
}

TEST_F(StoreMarksTest, ChoosingALevelMovesTheFocusOnToNext) {
    toMainScreen();
    ASSERT_TRUE(press("Play")) << screen();
    ASSERT_TRUE(waitFor("Campaign")) << screen();
    ASSERT_TRUE(press("Campaign")) << screen();
    ASSERT_TRUE(waitFor("Select a level")) << screen();
    frames(2);
    // Next waits for a level; the focus starts on the first one.
    EXPECT_TRUE(focusedOn("1")) << screen();
    key(KeyCode::Enter);
    frames(2);
    EXPECT_TRUE(focusedOn("Next")) << screen();
    key(KeyCode::Enter);
    EXPECT_TRUE(waitFor("Gun store", 10)) << screen();
}

}  // namespace
}  // namespace terminaltest
