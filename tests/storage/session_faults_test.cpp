// The real game, run through a Session, on a disk that fails while the player claims the
// daily reward, shops and starts a mission. After every frame: a save that is failing holds
// the last good state and the frame's changes wait in memory; one that is not holds exactly
// what the game has. The game goes on, the player is told once, and the changes land when
// the disk works again; a crash or a quit meanwhile leaves the last good save.
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/prefs_store.hpp"
#include "game/menu/main_menu.hpp"
#include "frontend/view/save_notice.hpp"

#include "tests/storage/fault_vfs.hpp"
#include "tests/storage/storage_support.hpp"

namespace storagetest {
namespace {

using engine::PrefsStore;
using ::testing::HasSubstr;

struct Fault {
    const char* name;
    std::function<void(FaultVfs&)> arm;
    bool writesFail;  // the game's commits fail under it (else only checkpoints do)
    bool lasting;     // until the disk is healed (else one failure, retried at once)
};

const Fault kFaults[] = {
    {"every write fails", [](FaultVfs& v) { v.failFrom(FileOp::Write, 1); }, true, true},
    {"one write fails", [](FaultVfs& v) { v.failOnce(FileOp::Write, 2); }, true, false},
    {"the WAL takes one write, then no more",
     [](FaultVfs& v) { v.failFrom(FileOp::Write, 2, SQLITE_IOERR_WRITE, FileKind::Wal); }, true, true},
    {"the disk is full", [](FaultVfs& v) { v.setFreeSpace(0); }, true, true},
    {"every sync fails", [](FaultVfs& v) { v.failFrom(FileOp::Sync, 1); }, false, true},
};

class SessionFaults : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    // A run of the game on the save, checked after every frame.
    void start() {
        game.emplace(dir.save());
        game->setAfterFrame([this] { check(); });
        game->toMenu();
    }
    void TearDown() override { game.reset(); }  // before the shim goes

    void play(int n, double dt = 1.0 / 60) { game->frames(n, dt); }

    // The store against the file after a frame, and the notice the play loop would show.
    void check() {
        engine::SaveStore& store = game->store();
        const engine::SaveWriteState state = store.writeState();
        const Entries disk = entriesOnDisk(dir.save());
        if (state.failing) {
            EXPECT_GT(state.pendingKeys, 0U);
            EXPECT_EQ(difference(disk, game->committed().back()), "")
                << "a failing save must hold the last good state";
            sawFailure = true;
        } else {
            EXPECT_EQ(state.pendingKeys, 0U) << "a flush that worked left changes behind";
            EXPECT_EQ(difference(disk, store.entries()), "") << "the save says it wrote what the file lacks";
        }
        notice.update(state, game->clock().realSeconds(), notices);
    }

    // What the player's progress is in memory.
    struct Progress {
        int gems, grenade, health, cash, lastReward;
        bool operator==(const Progress&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Progress& p) {
            return out << "gems " << p.gems << ", grenade " << p.grenade << ", health " << p.health
                       << ", cash " << p.cash << ", LastReward " << p.lastReward;
        }
    };
    static Progress progress() {
        return {PrefsStore::getInt("gems"), PrefsStore::getInt("grenade"), PrefsStore::getInt("health"),
                PrefsStore::getInt("cash"), PrefsStore::getInt("LastReward")};
    }
    static Progress progressIn(const Entries& entries) {
        const auto get = [&](const char* key) {
            for (const auto& [k, v] : entries) {
                if (k == key) return std::get<int32_t>(v);
            }
            return 0;
        };
        return {get("gems"), get("grenade"), get("health"), get("cash"), get("LastReward")};
    }

    std::vector<view::Notice> shown() { return notices.take(); }

    FaultVfs vfs;
    savetest::ScratchDir dir;
    std::optional<PlayedGame> game;
    view::Notices notices;
    view::SaveNotice notice;
    bool sawFailure = false;
};

TEST_F(SessionFaults, TheGameGoesOnAndEverythingLandsOnceTheDiskWorks) {
    const Progress initial = progressIn(game->committed().back());
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        // Each fault on a first run's save as it is when the menu comes up.
        game.reset();
        vfs.heal();
        writeFiles(dir.save(), {});
        start();
        ASSERT_EQ(progressIn(game->committed().back()), initial);
        sawFailure = false;
        notice = view::SaveNotice();
        (void)shown();
        const Progress before = progress();
        const std::int64_t errors = game->session().errorCount();
        const std::int64_t framesBefore = game->engine().time().frameCount;
        const size_t logBefore = game->session().logLines().size();

        fault.arm(vfs);
        game->claimDailyReward();  // with the game's explicit save
        game->buyInShop();
        game->startMission(2);
        play(30);

        EXPECT_EQ(game->engine().activeSceneName(), "GamePlay");
        EXPECT_GT(game->engine().time().frameCount, framesBefore + 60) << "the game stopped running frames";
        EXPECT_EQ(game->session().errorCount(), errors) << "a failing disk became a game error";
        const Progress expected{before.gems + 30, before.grenade + 10, before.health + 5, before.cash + 10500,
                                1};
        EXPECT_EQ(progress(), expected) << "memory lost a change";
        // A failure retried at once may be over before a frame ends: nothing to tell then.
        if (fault.lasting) {
            EXPECT_EQ(sawFailure, fault.writesFail);
        }
        const bool stillFailing = game->store().writeState().failing;
        EXPECT_EQ(stillFailing, fault.lasting && fault.writesFail);
        if (std::string(fault.name) == "every write fails") {
            EXPECT_EQ(progressIn(entriesOnDisk(dir.save())), before)
                << "the file got part of the failing frames";
        }
        auto notes = shown();
        EXPECT_EQ(notes.size(), stillFailing ? 1U : (sawFailure ? 2U : 0U))
            << "one notice when saving starts to fail and one when it works again, none every frame";

        vfs.heal();
        play(2);
        EXPECT_FALSE(game->store().writeState().failing);
        EXPECT_EQ(progressIn(entriesOnDisk(dir.save())), expected) << "the changes did not land";
        for (auto& n : shown()) notes.push_back(std::move(n));
        if (sawFailure) {
            ASSERT_EQ(notes.size(), 2U);
            EXPECT_EQ(notes[0].kind, view::Notice::Kind::Message);
            EXPECT_EQ(notes[0].title, "Could not save");
            EXPECT_EQ(notes[1].kind, view::Notice::Kind::Toast);
            EXPECT_THAT(notes[1].text, HasSubstr("works again"));
        } else {
            EXPECT_TRUE(notes.empty()) << "the player was told of a failure no frame saw";
        }
        const std::vector<std::string> log(game->session().logLines().begin() + static_cast<long>(logBefore),
                                           game->session().logLines().end());
        if (fault.writesFail) {
            EXPECT_THAT(log, testing::Contains(HasSubstr("could not write")));
            EXPECT_THAT(log, testing::Contains(HasSubstr("works again")));
        } else {
            EXPECT_THAT(log, testing::Contains(HasSubstr("checkpoint")))
                << "the failed syncs went unreported";
        }
        game->session().quit();
        EXPECT_EQ(progressIn(entriesOnDisk(dir.save())), expected);
    }
}

TEST_F(SessionFaults, APurchaseWhileTheDiskFailsLandsWhole) {
    PrefsStore::setInt("gems", 170);
    play(1);
    const std::pair<std::string, std::string> owned{"170", std::to_string(PrefsStore::getInt("grenade"))};
    const std::pair<std::string, std::string> bought{"120",
                                                     std::to_string(PrefsStore::getInt("grenade") + 10)};

    // Another program reads the save all along; one SELECT sees one committed state.
    std::atomic<bool> reading{true};
    std::mutex seenLock;
    std::set<std::pair<std::string, std::string>> seen;
    std::thread reader([&] {
        savetest::RawDb raw(dir.save(), SQLITE_OPEN_READONLY);
        while (reading) {
            const auto rows = raw.rows(
                "SELECT (SELECT value FROM prefs WHERE key = 'gems'),"
                " (SELECT value FROM prefs WHERE key = 'grenade')");
            const std::lock_guard lock(seenLock);
            seen.emplace(rows[0][0], rows[0][1]);
        }
    });
    // The reader may not have run yet: it must look at each state before the next.
    const auto readerSees = [&](const std::pair<std::string, std::string>& state) {
        waitUntil([&] {
            const std::lock_guard lock(seenLock);
            return seen.count(state) != 0;
        });
    };

    readerSees(owned);
    vfs.failFrom(FileOp::Write, 1);
    MainMenu::instance->OnGrenadePurchase();
    play(20);
    EXPECT_EQ(PrefsStore::getInt("gems"), 120);
    EXPECT_EQ(progressIn(entriesOnDisk(dir.save())).gems, 170);
    vfs.heal();
    play(2);
    readerSees(bought);
    reading = false;
    reader.join();
    EXPECT_EQ(seen, (std::set{owned, bought})) << "a reader saw half a purchase, or never saw it land";
}

TEST_F(SessionFaults, ACrashWhileTheDiskFailsLeavesTheLastGoodSave) {
    for (const Fault& fault : kFaults) {
        if (!fault.writesFail) continue;
        SCOPED_TRACE(fault.name);
        game.reset();
        vfs.heal();
        writeFiles(dir.save(), {});
        start();
        game->buyInShop();
        const Entries lastGood = game->committed().back();

        fault.arm(vfs);
        game->claimDailyReward();
        game->buyInShop();
        game->startMission(1);
        play(10);
        const bool failing = game->store().writeState().failing;
        const Entries expected = failing ? lastGood : game->committed().back();
        game->session().crash();
        vfs.heal();

        EXPECT_EQ(savetest::RawDb(dir.save(), SQLITE_OPEN_READONLY).value("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(difference(entriesOnDisk(dir.save()), expected), "")
            << "the crash kept part of the failing frames";
        // The next start goes on from there; a claim lost with its reward is offered again.
        start();
        EXPECT_EQ(difference(game->committed().front(), expected), "");
        if (failing) {
            EXPECT_EQ(PrefsStore::getInt("LastReward"), 0);
            game->claimDailyReward();
            EXPECT_EQ(PrefsStore::getInt("LastReward"), 1);
            EXPECT_EQ(PrefsStore::getInt("cash"), progressIn(lastGood).cash + 500);
        }
    }
}

TEST_F(SessionFaults, AQuitWhileTheDiskFailsLogsTheLoss) {
    const Entries lastGood = game->committed().back();
    vfs.failFrom(FileOp::Write, 1);
    game->buyInShop();
    play(5);
    const size_t pending = game->store().writeState().pendingKeys;
    ASSERT_GT(pending, 0U);
    game->session().quit();
    EXPECT_THAT(
        game->session().logLines(),
        testing::Contains(HasSubstr(std::to_string(pending) + " changed keys could not be written to " +
                                    dir.save().string() + " at close (disk I/O error) and are lost")));
    vfs.heal();
    EXPECT_EQ(difference(entriesOnDisk(dir.save()), lastGood), "");
}

}  // namespace
}  // namespace storagetest
