// The game played at the smallest terminal (80 x 24) with the keyboard alone, through the
// play loop as `vornhelm play` runs it, by a player who only presses keys and reads the
// screen: a new player from the consent panel to the completion panel of the first level
// and of the battleground (tests/terminal/keyboard_player.hpp fights), and every screen of
// the main menu opened and left with the keys, then with the mouse. Ads come up as they
// do in play and are closed as their footer says.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "kit/player_character.hpp"
#include "frontend/terminal/hud_painter.hpp"

#include "tests/terminal/game_fixture.hpp"

namespace terminaltest {
namespace {

using ::testing::AnyOf;
using ::testing::HasSubstr;
using ::testing::Not;
using view::KeyCode;

class KeyboardPlayTest : public GameTest {
protected:
    // From the first start to the main screen, as a new player: the consent, then a name
    // typed into the profile and saved.
    void newPlayer(std::u32string_view name, std::uint64_t seed = 1) {
        launch(seed, 80, 24);
        ASSERT_TRUE(waitFor("Accept")) << screen();
        ASSERT_TRUE(press("Accept"));
        ASSERT_TRUE(waitFor("Name:", 20)) << screen();
        ASSERT_TRUE(press("Name"));
        key(KeyCode::Enter);  // starts typing
        type(name);
        key(KeyCode::Enter);  // ends it
        ASSERT_TRUE(press("Save")) << screen();
        ASSERT_TRUE(waitFor("Free 1000 cash", 20)) << screen();
    }

    // From the main screen to the first frame of a mission: Play, the mode, the level,
    // the gun store's Start, and the cut scene skipped.
    void intoMission(bool battleground) {
        ASSERT_TRUE(press("Play"));
        ASSERT_TRUE(waitFor("Choose a mode", 20)) << screen();
        if (battleground) {
            ASSERT_TRUE(press("Battleground"));
        } else {
            ASSERT_TRUE(press("Campaign"));
            ASSERT_TRUE(waitFor("Select a level", 20)) << screen();
            ASSERT_TRUE(press("1"));
            ASSERT_TRUE(press("Next"));
        }
        ASSERT_TRUE(waitFor("Gun store", 20)) << screen();
        ASSERT_TRUE(press("Start"));
        ASSERT_TRUE(waitFor("Skip", 30)) << screen();
        ASSERT_TRUE(press("Skip"));
        ASSERT_TRUE(waitFor("MiniGun", 10)) << screen();
    }

    // The HUD's enemy counter, "KILLED/TOTAL": on the status strip after "Kills", or else
    // standing alone on its row.
    [[nodiscard]] std::optional<std::pair<int, int>> enemyCounter() const {
        // On the status strip: "Kills 3/10".
        {
            const std::regex kills("\\bKills ([0-9]+)/([0-9]+)\\b");
            std::smatch m;
            const std::string top = picture().row(0);
            if (std::regex_search(top, m, kills)) return std::pair{std::stoi(m[1]), std::stoi(m[2])};
        }
        auto digits = [](const std::string& s, std::size_t from, std::size_t to) {
            return to > from && s.find_first_not_of("0123456789", from) >= to;
        };
        for (int y = 1; y < picture().height(); ++y) {
            const std::string row = picture().row(y);
            for (std::size_t slash = row.find('/'); slash != std::string::npos;
                 slash = row.find('/', slash + 1)) {
                std::size_t start = slash, end = slash + 1;
                while (start > 0 && row[start - 1] != ' ') --start;
                while (end < row.size() && row[end] != ' ') ++end;
                const bool alone = (start < 2 || row.compare(start - 2, 2, "  ") == 0) &&
                                   (end + 2 > row.size() || row.compare(end, 2, "  ") == 0);
                if (alone && digits(row, start, slash) && digits(row, slash + 1, end)) {
                    return std::pair{std::stoi(row.substr(start, slash - start)),
                                     std::stoi(row.substr(slash + 1, end - slash - 1))};
                }
            }
        }
        return std::nullopt;
    }

    // The health bars of the status strip, as '#' full and '-' empty cells: the run of
    // bar glyphs after "HP N " on the top row, and any other bar starting a row of the
    // HUD's top rows (there must be none: one health bar, not two).
    [[nodiscard]] std::vector<std::string> barsAtTopLeft() const {
        std::vector<std::string> bars;
        auto run = [&](int x, int y) {
            std::string bar;
            for (; x < picture().width(); ++x) {
                const char32_t g = picture().at(x, y).glyph;
                if (g != U'\u2588' && g != U'\u2591') break;
                bar += g == U'\u2588' ? '#' : '-';
            }
            return bar;
        };
        const std::string top = picture().row(0);
        if (top.starts_with("HP ")) {
            int x = 3;
            while (x < picture().width() && picture().at(x, 0).glyph != U' ') ++x;
            if (std::string bar = run(x + 1, 0); bar.size() >= 8) bars.push_back(bar);
        }
        for (int y = 1; y < 6; ++y) {
            int x = 0;
            while (x < picture().width() && picture().at(x, y).glyph == U' ') ++x;
            if (std::string bar = run(x, y); bar.size() >= 8) bars.push_back(bar);
        }
        return bars;
    }
    // The HP the strip shows.
    [[nodiscard]] std::optional<int> hpShown() const {
        const std::regex hp("^HP ([0-9]+) ");
        std::smatch m;
        const std::string top = picture().row(0);
        if (!std::regex_search(top, m, hp)) return std::nullopt;
        return std::stoi(m[1]);
    }

    // A row of the results panel: "Kills" reads its number.
    [[nodiscard]] std::optional<int> resultRow(const std::string& label) const {
        const std::regex row("\\b" + label + " +([0-9]+)");
        std::smatch m;
        // Below the status strip, which has a "Kills" of its own.
        std::string s;
        for (int y = terminal::MissionHud::kRows; y < picture().height(); ++y) s += picture().row(y) + "\n";
        if (!std::regex_search(s, m, row)) return std::nullopt;
        return std::stoi(m[1]);
    }

    // The keyboard player until a results panel shows (or `limit` seconds of game time);
    // meanwhile, each time the health bar moved, it is compared with the player's health
    // (the one place this test looks past the screen, to check what the screen says).
    struct Fight {
        bool complete = false;
        double seconds = 0;
        double lowestBar = 1;
        int barChecks = 0;
        double worstBarError = 0;
        int framesWithoutOneBar = 0;
        double worstHpError = 0;
        KeyboardPlayer player;
    };
    Fight fight(double limit) {
        Fight f;
        double lastBar = 1;
        for (; f.seconds < limit; f.seconds += kFrameSeconds) {
            if (adShown()) closeAd();
            if (shows("Mission Complete") || shows("Mission Failed")) break;
            for (const view::InputEvent& k : f.player.decide(picture(), ui().hits())) display->queue(k);
            step();
            // The HUD is up (its enemy counter shows): not an ad, not the last kill's
            // pause before the results.
            if (adShown() || !enemyCounter()) continue;
            const std::vector<std::string> bars = barsAtTopLeft();
            if (bars.size() != 1) {
                ++f.framesWithoutOneBar;
                continue;
            }
            const double bar =
                static_cast<double>(std::count(bars[0].begin(), bars[0].end(), '#')) / bars[0].size();
            if (bar != lastBar) {
                lastBar = bar;
                f.lowestBar = std::min(f.lowestBar, bar);
                if (const auto* p = session->engine().findObjectOfType<kit::PlayerCharacter>()) {
                    f.worstBarError = std::max(f.worstBarError, std::abs(bar - p->hp / p->maxHp));
                    if (const auto hp = hpShown(); hp && p->alive)
                        f.worstHpError = std::max(f.worstHpError, std::abs(static_cast<double>(*hp) - p->hp));
                    ++f.barChecks;
                }
            }
        }
        f.complete = shows("Mission Complete");
        return f;
    }

    // A new player's first level, from the consent to the level selection afterwards.
    void winFirstLevel(std::uint64_t seed);
    void winBattleground(std::uint64_t seed);
};

// [SECTION] Missions won with keys alone

// The seeds of the game's random numbers the missions are played with: 1, or 1 to N with
// VORNHELM_KEYBOARD_SEEDS=N (a longer local run; each seed fights differently).
std::vector<std::uint64_t> seedsToPlay() {
    const char* asked = std::getenv("VORNHELM_KEYBOARD_SEEDS");
    const long count = asked ? std::max(1L, std::strtol(asked, nullptr, 10)) : 1;
    std::vector<std::uint64_t> seeds;
    for (long i = 1; i <= count; ++i) seeds.push_back(static_cast<std::uint64_t>(i));
    return seeds;
}

void KeyboardPlayTest::winFirstLevel(std::uint64_t seed) {
    newPlayer(U"Tester", seed);
    intoMission(false);

    // The HUD as an 80-column player meets it: one health bar (full), a pause button
    // that reads as one, the move keys where a phone has its stick.
    const std::string hud = screen();
    const std::vector<std::string> bars = barsAtTopLeft();
    ASSERT_EQ(bars.size(), 1u) << hud;
    EXPECT_EQ(bars[0], "########");
    // The numbers with their words, above the world.
    EXPECT_EQ(hpShown(), 500) << hud;
    EXPECT_THAT(picture().row(0), HasSubstr("MiniGun 100/1900"));
    EXPECT_THAT(hud, HasSubstr("m legend"));
    EXPECT_THAT(hud, AnyOf(HasSubstr("[Pause]"), HasSubstr(">Pause<")));
    EXPECT_THAT(hud, Not(HasSubstr("joystick")));
    EXPECT_THAT(hud, HasSubstr("w/a/s/d"));
    EXPECT_THAT(hud, Not(HasSubstr("Pa\xe2\x80\xa6")));
    const auto counter = enemyCounter();
    ASSERT_TRUE(counter) << hud;
    EXPECT_EQ(counter->first, 0);
    const int total = counter->second;
    EXPECT_GT(total, 0);

    // The pause key presses the HUD's pause button, and again its Resume; a click on the
    // button pauses as well.
    auto resumed = [&] {
        for (int i = 0; i < 150 && (shows("Paused") || !whereIs("Pause")); ++i) step();
        return !shows("Paused") && whereIs("Pause");
    };
    key(U'p');
    ASSERT_TRUE(waitFor("Paused", 5)) << screen();
    EXPECT_EQ(focusedText(picture()), "Resume");
    key(U'p');
    ASSERT_TRUE(resumed()) << screen();
    ASSERT_TRUE(click("Pause"));
    ASSERT_TRUE(waitFor("Paused", 5)) << screen();
    ASSERT_TRUE(click("Resume"));
    ASSERT_TRUE(resumed()) << screen();

    Fight f = fight(600);
    ASSERT_TRUE(f.complete) << "after " << f.seconds << " s, " << f.player.shots() << " shots:\n" << screen();
    EXPECT_EQ(resultRow("Kills"), total) << screen();
    const std::optional<int> reward = resultRow("Reward");
    ASSERT_TRUE(reward);
    EXPECT_GT(*reward, 0);
    // The bar the player reads followed the player's health, down and up.
    EXPECT_EQ(f.framesWithoutOneBar, 0);
    EXPECT_LT(f.lowestBar, 1.0);
    EXPECT_GT(f.barChecks, 0);
    EXPECT_LE(f.worstBarError, 1.0 / 16 + 1e-6);  // half a cell of the strip's 8-cell bar
    EXPECT_LE(f.worstHpError, 1.0);               // and the number is the HP, rounded up

    // Home: the reward is on the main screen's cash counter, and level 2 is open.
    ASSERT_TRUE(press("Home"));
    ASSERT_TRUE(waitFor("Free 1000 cash", 30)) << screen();
    EXPECT_THAT(screen(), HasSubstr("cash " + std::to_string(*reward)));
    ASSERT_TRUE(press("Play"));
    ASSERT_TRUE(press("Campaign"));
    ASSERT_TRUE(waitFor("Select a level", 20));
    EXPECT_TRUE(focus("2")) << "level 2 cannot be chosen:\n" << screen();
}

void KeyboardPlayTest::winBattleground(std::uint64_t seed) {
    newPlayer(U"Tester", seed);
    intoMission(true);
    const auto counter = enemyCounter();
    ASSERT_TRUE(counter) << screen();
    Fight f = fight(600);
    ASSERT_TRUE(f.complete) << "after " << f.seconds << " s, " << f.player.shots() << " shots:\n" << screen();
    EXPECT_EQ(resultRow("Kills"), counter->second) << screen();
}

TEST_F(KeyboardPlayTest, ANewPlayerWinsTheFirstLevelWithKeysAlone) {
    for (std::uint64_t seed : seedsToPlay()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(winFirstLevel(seed));
    }
}

TEST_F(KeyboardPlayTest, TheBattlegroundIsWonWithKeysAlone) {
    for (std::uint64_t seed : seedsToPlay()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(winBattleground(seed));
    }
}

// [SECTION] Every screen of the main menu, with the keys and with the mouse

struct Visit {
    const char* entry;  // the main screen's button, as it reads at 80 columns
    const char* shows;  // what its screen, dialog, message or ad shows
    const char* leave;  // the button that leaves it; "" for a message's OK, "Close" for an ad
};

// Everything the main screen leads to, and the way back from each.
constexpr Visit kVisits[] = {
    {"Profile Tester", "Your name", "Back"},
    {"Settings", "Graphics quality", "Back"},
    {"More Games", "https://store.example/dev/vornhelm-studio", ""},
    {"Rate Us", "https://store.example/app/vornhelm", ""},
    {"Share", "\xe2\x94\x80 Share \xe2\x94\x80", ""},
    {"Quit", "Quit the game?", "No"},
    {"Tank", "https://store.example/app/tank", ""},
    {"Robot", "https://store.example/app/robot", ""},
    {"Sniper", "https://store.example/app/sniper", ""},
    {"FPS", "https://store.example/app/fps", ""},
    {"Play", "Choose a mode", "Back"},
    {"Wardrobe", "Costume studio", "Back"},
    {"Vehicles", "Vehicle store", "Back"},
    {"Daily", "Daily Rewards", "Back"},
    {"Shop", "Watch a video: 2 Grenades", "Back"},
    {"Free 1000 cash", "Rewarded video", "Close"},
};

class MenuWalkTest : public KeyboardPlayTest {
protected:
    // Tab to it and Enter, or a click on it. The main screen's pop-up holds the keys'
    // focus while it is up (a click goes past it): Escape closes it first.
    bool choose(std::string_view label) {
        if (!onMouse) {
            if (shows("\xe2\x94\x80 Pop-up \xe2\x94\x80") && !focusedOn(label)) {
                key(KeyCode::Escape);
                if (shows("\xe2\x94\x80 Pop-up \xe2\x94\x80")) return false;
            }
            return press(label);
        }
        // Up to 3 s: a toast (2 s) may cover the widget meanwhile.
        for (int i = 0; i < 90 && !whereIs(label); ++i) {
            if (adShown()) closeAd();
            step();
        }
        return click(label);
    }

    // Frames until the screen no longer shows `text`.
    bool waitGone(std::string_view text, double seconds = 10) {
        for (double t = 0; t < seconds && shows(text); t += kFrameSeconds) step();
        return !shows(text);
    }

    void visitEverything() {
        for (const Visit& v : kVisits) {
            SCOPED_TRACE(v.entry);
            ASSERT_TRUE(waitFor("Free 1000 cash", 20)) << screen();
            ASSERT_TRUE(choose(v.entry)) << screen();
            if (std::string_view(v.leave) == "Close") {
                // The video itself: not closed on the way, as the other waits would.
                for (int i = 0; i < 120 && !adShown(); ++i) step();
                ASSERT_TRUE(shows(v.shows)) << screen();
                closeAd();
                EXPECT_TRUE(waitFor("Skipped", 5)) << "closed early, the video pays nothing and says so";
            } else {
                ASSERT_TRUE(waitFor(v.shows, 20)) << screen();
                if (*v.leave) {
                    ASSERT_TRUE(choose(v.leave)) << screen();
                } else if (onMouse) {
                    ASSERT_TRUE(click("OK")) << screen();
                } else {
                    key(KeyCode::Enter);
                }
                ASSERT_TRUE(waitGone(v.shows)) << screen();
            }
        }
        ASSERT_TRUE(waitFor("Free 1000 cash", 20)) << screen();
    }

    // Down the way to a mission and back: the mode choice's Back leads to the main
    // screen, and so does the level selection's (it drops the mode chosen).
    void toTheLevelsAndBack() {
        ASSERT_TRUE(choose("Play")) << screen();
        ASSERT_TRUE(waitFor("Choose a mode", 20)) << screen();
        ASSERT_TRUE(choose("Campaign"));
        ASSERT_TRUE(waitFor("Select a level", 20)) << screen();
        ASSERT_TRUE(choose("Back"));
        ASSERT_TRUE(waitGone("Select a level")) << screen();
        ASSERT_TRUE(waitFor("Free 1000 cash", 20)) << screen();
        ASSERT_TRUE(choose("Play"));
        ASSERT_TRUE(waitFor("Choose a mode", 20)) << screen();
        ASSERT_TRUE(choose("Battleground"));
        ASSERT_TRUE(waitFor("Gun store", 20)) << screen();
        ASSERT_TRUE(choose("Back"));
        ASSERT_TRUE(waitGone("Gun store")) << screen();
        ASSERT_TRUE(waitFor("Free 1000 cash", 20)) << screen();
    }
};

TEST_F(MenuWalkTest, EveryScreenOpensAndClosesWithTheKeys) {
    newPlayer(U"Tester");
    visitEverything();
    toTheLevelsAndBack();

    // The arrows move the focus too: from Play, right to the Wardrobe, left back.
    ASSERT_TRUE(focus("Play"));
    key(KeyCode::Right);
    EXPECT_EQ(focusedText(picture()), "Wardrobe");
    key(KeyCode::Left);
    EXPECT_EQ(focusedText(picture()), "Play");

    // A screen is used, not only seen: the sound switched off and on in the settings.
    ASSERT_TRUE(press("Settings"));
    ASSERT_TRUE(waitFor("Graphics quality", 20));
    ASSERT_TRUE(focus("[x] Sound")) << screen();
    key(KeyCode::Enter);
    EXPECT_TRUE(shows("[ ] Sound")) << screen();
    key(KeyCode::Enter);
    EXPECT_TRUE(shows("[x] Sound")) << screen();
    ASSERT_TRUE(press("Back"));
}

TEST_F(MenuWalkTest, EveryScreenOpensAndClosesWithTheMouse) {
    newPlayer(U"Tester");
    onMouse = true;
    visitEverything();
    toTheLevelsAndBack();
}

}  // namespace
}  // namespace terminaltest
