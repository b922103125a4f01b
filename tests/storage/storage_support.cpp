/*
 * Turns a save's database, -wal and -shm into byte copies that can be compared or put back, and
 * plays the game to produce such saves. Every played step goes through frames(), which advances
 * the virtual clock, runs the engine and lets record() note the store's state once nothing is
 * pending. claimDailyReward and buyInShop act on the live main menu, so toMenu has to come first.
 * makeRealSaves chains three runs on one path, each opening the files the run before it left. A
 * step that goes wrong throws through require, so no half-played save is returned.
 */
#include "tests/storage/storage_support.hpp"

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/prefs_store.hpp"
#include "engine/widgets.hpp"
#include "kit/arena.hpp"
#include "platform/platform.hpp"
#include "game/app/splash.hpp"
#include "game/menu/main_menu.hpp"
#include "game/menu/profile_script.hpp"
#include "game/mission/game_play.hpp"
#include "scenes/install.hpp"

namespace storagetest {

// [SECTION] Files

fs::path walOf(const fs::path& save) { return save.string() + "-wal"; }
// SQLite appends its suffix to the whole file name, so real7.sqlite3 goes with real7.sqlite3-shm;
// replacing the extension would miss the file.
fs::path shmOf(const fs::path& save) { return save.string() + "-shm"; }

namespace {

// In one read: thousands of damaged saves are read a few times each.
std::optional<std::string> readIfThere(const fs::path& path) {
    // Opening at the end makes tellg() the file's size, so the buffer is allocated once; the seek
    // back to 0 must come before the read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void putOrRemove(const fs::path& path, const std::optional<std::string>& bytes) {
    std::error_code error;
    if (bytes) {
        savetest::writeBytes(path, *bytes);
    } else {
        // Removing a file that is already missing is no error, so an absent file may be put in
        // place twice.
        fs::remove(path, error);
    }
}

std::string change(const char* what, const std::optional<std::string>& a,
                   const std::optional<std::string>& b) {
    // Two absent files compare equal here, so past this line at least one side has bytes to
    // report.
    if (a == b) return {};
    if (!a) return std::string(what) + " appeared (" + std::to_string(b->size()) + " bytes); ";
    if (!b) return std::string(what) + " was removed; ";
    size_t at = 0;
    while (at < a->size() && at < b->size() && (*a)[at] == (*b)[at]) ++at;
    // The offset counts from 0: "abcd" against "abXd" differs at 2. When one side is a prefix of
    // the other, it is the shorter length, so "abc" grown to "abcde" gives 3.
    return std::string(what) + " changed (" + std::to_string(a->size()) + " -> " + std::to_string(b->size()) +
           " bytes, first difference at " + std::to_string(at) + "); ";
}

}  // namespace

void require(bool held, const std::string& what) {
    if (!held) throw std::runtime_error("the game did not go as planned: " + what);
}

// The files are read one after another, so the three copies belong together only if nothing writes
// to the save meanwhile.
SaveFiles readFiles(const fs::path& save) {
    return {readIfThere(save), readIfThere(walOf(save)), readIfThere(shmOf(save))};
}

void writeFiles(const fs::path& save, const SaveFiles& files) {
    putOrRemove(save, files.db);
    // An absent -wal has to be removed, not skipped: SQLite could otherwise apply a leftover log
    // to the database just written.
    putOrRemove(walOf(save), files.wal);
    putOrRemove(shmOf(save), files.shm);
}

std::string describeChange(const SaveFiles& before, const SaveFiles& after) {
    return change("the file", before.db, after.db) + change("its -wal", before.wal, after.wal) +
           change("its -shm", before.shm, after.shm);
}

Entries entriesOnDisk(const fs::path& save) {
    savetest::RawDb raw(save, SQLITE_OPEN_READONLY);
    Entries entries;
    // Entries are compared as vectors, so the order by key is part of the result; typeof tells the
    // integer 5 from the text "5".
    for (const auto& row : raw.rows("SELECT key, typeof(value), value FROM prefs ORDER BY key")) {
        if (row[1] == "integer") {
            entries.emplace_back(row[0], static_cast<int32_t>(std::stoll(row[2])));
        } else {
            entries.emplace_back(row[0], row[2]);
        }
    }
    return entries;
}

std::string describe(const Entries& entries) {
    std::ostringstream out;
    for (const auto& [key, value] : entries) {
        out << key << "=";
        if (const auto* i = std::get_if<int32_t>(&value)) {
            out << *i;
        } else {
            out << '"' << std::get<std::string>(value) << '"';
        }
        out << " ";
    }
    return out.str();
}

std::string difference(const Entries& got, const Entries& want) {
    if (got == want) return {};
    std::map<std::string, std::pair<std::string, std::string>> keys;
    // Text is quoted, so an empty string shows as a pair of quotes and can't be mistaken for the
    // empty slot that means the key is absent.
    const auto text = [](const engine::SaveValue& v) {
        return std::holds_alternative<int32_t>(v) ? std::to_string(std::get<int32_t>(v))
                                                  : "\"" + std::get<std::string>(v).substr(0, 40) + "\"";
    };
    for (const auto& [k, v] : got) keys[k].first = text(v);
    for (const auto& [k, v] : want) keys[k].second = text(v);
    std::string out;
    int shown = 0;
    for (const auto& [k, values] : keys) {
        if (values.first == values.second) continue;
        // Five differing keys are spelled out in key order; a sixth ends the list with "...".
        if (++shown > 5) return out + "...";
        out += k + ": " + (values.first.empty() ? "absent" : values.first) + " (expected " +
               (values.second.empty() ? "absent" : values.second) + "); ";
    }
    return out;
}

// [SECTION] The game

frontend::Game vornhelmGame() { return frontend::Game{"Vornhelm", scenes::registerTypes, scenes::install}; }

// The clock is declared before the session, so it exists when the session takes it and is
// destroyed after it.
PlayedGame::PlayedGame(fs::path save) : session_(vornhelmGame(), clock_, std::move(save)) {}

PlayedGame::~PlayedGame() = default;

void PlayedGame::record() {
    engine::SaveStore& s = session_.store();
    const engine::SaveWriteState state = s.writeState();
    // While a write is failing or pending, memory is ahead of the file, and recording it would
    // claim a commit that never happened.
    if (state.failing || state.pendingKeys > 0) return;
    Entries now = s.entries();
    if (committed_.empty() || now != committed_.back()) committed_.push_back(std::move(now));
}

void PlayedGame::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) {
        clock_.advance(dt);
        engine().frame();
        // Recording comes before the hook, so a check run there already finds this frame's state
        // in committed().
        record();
        if (afterFrame_) afterFrame_();
    }
}

bool PlayedGame::runUntilScene(const std::string& scene, double seconds, double dt) {
    // The limit is virtual time: 15 seconds at 0.1 a frame is about 150 frames. The scene is
    // checked before each frame, so none runs if it is already active.
    for (double t = 0; t < seconds; t += dt) {
        if (engine().activeSceneName() == scene) return true;
        frames(1, dt);
    }
    return engine().activeSceneName() == scene;
}

void PlayedGame::toMenu() {
    // Taken before the session starts, so the first committed state is the one the save opened
    // with.
    record();
    session_.start(std::nullopt);
    frames(1);
    if (store().getInt("policy") == 0) {
        auto* notice = engine().findObjectOfType<splash>();
        require(notice != nullptr, "no privacy notice on a first start");
        notice->Accept();
    }
    // Ten frames a second: the splash waits five seconds of real time.
    require(runUntilScene("MainMenu", 15, 0.1), "still on " + engine().activeSceneName());
    frames(1);
    if (auto* profile = engine().findObjectOfType<Profile_Script>()) {
        // The escaped bytes are one two-byte UTF-8 letter, which puts non-ASCII text into the
        // save.
        profile->Inpt->setText("Ann-Sofie \xc3\x98stergaard");
        profile->SaveData();
        MainMenu::instance->BackFromProfile();
        frames(1);
    }
}

void PlayedGame::claimDailyReward() {
    MainMenu::instance->OnDailyRewardBtnClick();
    frames(1);
    engine::Button* claim = session_.platform().calendar.claimControl().get();
    require(claim != nullptr, "the calendar panel shows no claim control");
    require(claim->click(), "the claim control took no press");
    frames(1);
    MainMenu::instance->BackFromDailyReward();
    frames(1);
}

void PlayedGame::buyInShop() {
    MainMenu& menu = *MainMenu::instance;
    // Gems come from real money in the game; the shop then spends them.
    engine::PrefsStore::setInt("gems", engine::PrefsStore::getInt("gems") + 200);
    frames(1);
    menu.OnShopBtnClick(0);
    frames(1);
    menu.OnGrenadePurchase();
    frames(1);
    menu.OnHealthPurchase();
    frames(1);
    menu.OnCashPurchase(0);
    frames(1);
    menu.BackFromShop();
    frames(1);
}

void PlayedGame::startMission(double seconds) {
    // These statics are set before the load, so they are in place when the scene comes up.
    MainMenu::Mode1 = true;
    MainMenu::Mode2 = false;
    MainMenu::levelNum = 0;
    engine().loadScene("GamePlay");
    frames(1);
    require(engine().activeSceneName() == "GamePlay", "no mission after loading GamePlay");
    GamePlay::instance->FinishCutScene();
    kit::Arena::setAutonomous(true);
    frames(static_cast<int>(seconds * 30), 1.0 / 30);
}

// [SECTION] Real saves

RealSaves makeRealSaves(const fs::path& scratch, unsigned seed) {
    RealSaves saves;
    const fs::path path = scratch / ("real" + std::to_string(seed) + ".sqlite3");
    {
        PlayedGame first(path);
        first.session().setSeed(seed);
        first.toMenu();
        first.claimDailyReward();
        first.buyInShop();
        first.session().quit();
    }
    // The bytes are copied before entriesOnDisk opens the save, because a SQLite connection can
    // itself create a -wal or -shm.
    saves.quit = readFiles(path);
    saves.quitState = entriesOnDisk(path);
    require(!saves.quit.wal, "an orderly quit left a -wal");

    {
        PlayedGame second(path);
        second.session().setSeed(seed + 1);
        second.toMenu();
        // Copies between frames are what a crash at that moment leaves: every commit is in
        // the -wal, nothing is half written.
        const auto snapshot = [&] {
            // The last recorded state must equal memory, or the image would be labelled with a
            // state its files don't hold.
            require(second.store().entries() == second.committed().back(), "a frame left changes unwritten");
            saves.crashes.push_back(
                {readFiles(path), second.committed().back(), second.committed().size() - 1});
        };
        snapshot();
        second.buyInShop();
        snapshot();
        second.startMission(1.5);
        snapshot();
        // The rounds add 1, 2 and so on up to 6 grenades, so each write changes the value, and the
        // frames after it commit it. With the three earlier snapshots and the final crash, that
        // makes ten images.
        for (int round = 0; round < 6; ++round) {
            engine::PrefsStore::setInt("grenade", engine::PrefsStore::getInt("grenade") + 1 + round);
            second.frames(3, 1.0 / 30);
            snapshot();
        }
        second.session().crash();
        saves.crashes.push_back({readFiles(path), second.committed().back(), second.committed().size() - 1});
        saves.committed = second.committed();
        require(saves.committed.front() == saves.quitState,
                "the second run did not open on the first run's state");
        // An unchanged database file shows that the second run's commits are in the -wal alone, so
        // damage to that log touches all of them.
        require(saves.crashes.back().files.db == saves.quit.db,
                "the second run checkpointed: the crash images' database is not the quit one");
    }

    {
        // Opens on what the crash left, so SQLite first has to recover the commits from the -wal.
        PlayedGame third(path);
        third.session().setSeed(seed + 2);
        third.toMenu();
        third.buyInShop();
        third.session().quit();
    }
    saves.later = readFiles(path);
    saves.laterState = entriesOnDisk(path);
    return saves;
}

// [SECTION] Threads

bool waitUntil(const std::function<bool()>& done) {
    // This is real time, unlike the game's virtual clock, and a steady clock isn't moved by
    // changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace storagetest
