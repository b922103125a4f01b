// The save store on a storage that fails: every write, sync and truncation of a frame's
// flush, an explicit save and the quit is failed in turn, once and from then on, and a disk
// fills up under a game that keeps writing. What must hold every time: what a call reports
// is what the file holds, the changes stay in memory and pending until a write works, no
// fault passes without a log line, and the file stays a sound save.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"

#include "tests/storage/fault_vfs.hpp"
#include "tests/storage/storage_support.hpp"

namespace storagetest {
namespace {

using engine::SaveStore;
using engine::SaveWriteState;
using ::testing::HasSubstr;

// A save with a returning player's keys, written and checkpointed.
std::unique_ptr<SaveStore> openWithProgress(const fs::path& path, savetest::LogLines& log) {
    auto store = SaveStore::open(path, log.sink());
    for (int i = 0; i < 40; ++i) store->setInt("shirt" + std::to_string(i) + "videos", i);
    store->setInt("gems", 120);
    store->setInt("grenade", 2);
    store->setString("name", "Ann");
    if (!store->save()) throw std::runtime_error("the save could not be made");
    return store;
}

// A frame's changes: a purchase, and a text long enough to span pages.
void changeAFrame(SaveStore& store, int round) {
    store.setInt("gems", store.getInt("gems") - 50);
    store.setInt("grenade", store.getInt("grenade") + 10);
    store.setString("note", std::string(6000 + 100 * round, static_cast<char>('a' + round % 26)));
}

enum class Call { Flush, Save, Close };

const char* name(Call c) { return c == Call::Flush ? "flush" : c == Call::Save ? "save" : "close"; }
const char* name(FileOp op) {
    return op == FileOp::Write ? "write" : op == FileOp::Sync ? "sync" : "truncate";
}

// Runs the call; for close, true when nothing was logged as lost.
bool run(Call call, SaveStore& store, savetest::LogLines& log) {
    switch (call) {
        case Call::Flush:
            return store.flush();
        case Call::Save:
            return store.save();
        case Call::Close: {
            const size_t before = log.lines().size();
            store.close();
            for (size_t i = before; i < log.lines().size(); ++i) {
                if (log.lines()[i].find("are lost") != std::string::npos) return false;
            }
            return true;
        }
    }
    return false;
}

// How many calls of `op` the call makes on a healthy disk, from the same starting point.
int countCalls(Call call, FileOp op) {
    savetest::ScratchDir dir;
    FaultVfs vfs;
    savetest::LogLines log;
    auto store = openWithProgress(dir.save(), log);
    changeAFrame(*store, 1);
    const int before = vfs.calls(op);
    run(call, *store, log);
    const int calls = vfs.calls(op) - before;
    store.reset();
    return calls;
}

TEST(StoreFaults, EveryFailedCallOfAWriteIsReportedAndRetried) {
    for (const Call call : {Call::Flush, Call::Save, Call::Close}) {
        for (const FileOp op : {FileOp::Write, FileOp::Sync, FileOp::Truncate}) {
            const int calls = countCalls(call, op);
            if (call == Call::Flush && op == FileOp::Write) {
                ASSERT_GT(calls, 2) << "a multi-page commit";
            }
            for (const bool persistent : {false, true}) {
                for (int nth = 1; nth <= calls + 1; ++nth) {
                    SCOPED_TRACE(std::string(name(call)) + ", " + name(op) + " " + std::to_string(nth) +
                                 " of " + std::to_string(calls) +
                                 (persistent ? " and every later one" : " once"));
                    savetest::ScratchDir dir;
                    FaultVfs vfs;
                    savetest::LogLines log;
                    auto store = openWithProgress(dir.save(), log);
                    const Entries good = store->entries();
                    changeAFrame(*store, 1);
                    const Entries changed = store->entries();
                    const size_t linesBefore = log.lines().size();

                    if (persistent) {
                        vfs.failFrom(op, nth);
                    } else {
                        vfs.failOnce(op, nth);
                    }
                    const bool reported = run(call, *store, log);
                    const int failures = vfs.failures();
                    EXPECT_EQ(failures > 0, nth <= calls) << "the fault hit or missed as counted";
                    if (failures > 0) {
                        EXPECT_GT(log.lines().size(), linesBefore) << "a fault passed without a log line";
                    }
                    if (call == Call::Flush && op == FileOp::Write && nth <= calls) {
                        EXPECT_FALSE(reported) << "every write of a commit matters";
                    }

                    if (call != Call::Close) {
                        // What the call said is what another reader of the file sees now.
                        EXPECT_EQ(difference(entriesOnDisk(dir.save()), reported ? changed : good), "");
                        EXPECT_EQ(difference(store->entries(), changed), "") << "memory keeps every change";
                        const SaveWriteState state = store->writeState();
                        EXPECT_EQ(state.failing, !reported);
                        EXPECT_EQ(state.pendingKeys, reported ? 0U : 3U);
                        if (persistent && !reported) {
                            EXPECT_FALSE(store->flush());
                            EXPECT_FALSE(store->save());
                            EXPECT_EQ(store->writeState().failedAttempts, 3);
                        }
                        vfs.heal();
                        EXPECT_TRUE(store->flush()) << "the retry on a working disk";
                        EXPECT_EQ(difference(entriesOnDisk(dir.save()), changed), "");
                        EXPECT_FALSE(store->writeState().failing);
                        store.reset();
                    } else {
                        vfs.heal();
                    }
                    const auto reopened = SaveStore::open(dir.save());
                    EXPECT_EQ(
                        difference(reopened->entries(), reported || call != Call::Close ? changed : good), "")
                        << "a close that logged no loss lost nothing";
                    EXPECT_EQ(savetest::RawDb(dir.save()).value("PRAGMA integrity_check"), "ok");
                }
            }
        }
    }
}

TEST(StoreFaults, AFillingDiskKeepsTheGameInMemoryUntilSpaceIsFreed) {
    savetest::ScratchDir dir;
    FaultVfs vfs;
    savetest::LogLines log;
    auto store = openWithProgress(dir.save(), log);
    engine::PrefsStore::bind(store.get());
    log.clear();

    // The front end asks for the state every frame from its own thread.
    std::atomic<bool> playing{true};
    std::atomic<int> failingSeen{0};
    std::thread frontEnd([&] {
        while (playing) {
            if (store->writeState().failing) ++failingSeen;
            std::this_thread::yield();
        }
    });

    vfs.setFreeSpace(30 * 1024);
    Entries lastGood = store->entries();
    int firstFailure = -1;
    for (int frame = 0; frame < 60; ++frame) {
        store->setInt("frame", frame);
        store->setString("diary" + std::to_string(frame), std::string(2000, 'd'));
        const bool ok = store->flush();
        if (ok) {
            ASSERT_EQ(firstFailure, -1) << "a write worked on a disk that is still full";
            lastGood = store->entries();
            continue;
        }
        if (firstFailure < 0) firstFailure = frame;
        const SaveWriteState state = store->writeState();
        EXPECT_TRUE(state.failing);
        EXPECT_EQ(state.failedAttempts, frame - firstFailure + 1);
        EXPECT_EQ(state.problem, SaveWriteState::Problem::DiskFull);
        EXPECT_THAT(state.lastError, HasSubstr("full"));
        EXPECT_EQ(state.pendingKeys, static_cast<size_t>(1 + (frame - firstFailure + 1)))
            << "the frame counter and each frame's diary";
    }
    ASSERT_GT(firstFailure, 0) << "the disk never filled, or was full at once";
    EXPECT_EQ(engine::PrefsStore::getInt("frame"), 59) << "reads come from memory";
    EXPECT_EQ(store->getString("diary59").size(), 2000U);
    EXPECT_FALSE(store->save());
    EXPECT_FALSE(engine::PrefsStore::save());
    EXPECT_EQ(difference(entriesOnDisk(dir.save()), lastGood), "");
    ASSERT_EQ(log.lines().size(), 1U) << "a full disk is logged once, not once a frame";
    EXPECT_THAT(log.lines()[0], HasSubstr("database or disk is full"));

    // The front end's thread may not have run at all yet: it looks while the disk is
    // still full.
    waitUntil([&] { return failingSeen > 0; });
    vfs.setFreeSpace(std::nullopt);
    EXPECT_TRUE(store->flush()) << "the first frame after space is freed writes it all";
    EXPECT_EQ(difference(entriesOnDisk(dir.save()), store->entries()), "");
    ASSERT_EQ(log.lines().size(), 2U);
    EXPECT_THAT(log.lines()[1], HasSubstr("works again; pending changes saved after " +
                                          std::to_string(60 - firstFailure + 2) + " failed attempts"));
    playing = false;
    frontEnd.join();
    EXPECT_GT(failingSeen, 0) << "the front end never saw the failure";
    EXPECT_FALSE(store->writeState().failing);
    engine::PrefsStore::bind(nullptr);
}

TEST(StoreFaults, AQuitOnAFullDiskLogsWhatIsLostAndKeepsTheLastGoodSave) {
    savetest::ScratchDir dir;
    savetest::LogLines log;
    Entries good;
    {
        FaultVfs vfs;
        auto store = openWithProgress(dir.save(), log);
        good = store->entries();
        vfs.setFreeSpace(0);
        // More than the WAL has room for since the last checkpoint: it must grow.
        store->setInt("gems", 70);
        store->setInt("grenade", 12);
        store->setString("note", std::string(65536, 'n'));
        EXPECT_FALSE(store->flush());
        log.clear();
        store->close();
        EXPECT_THAT(log.lines(), testing::ElementsAre(HasSubstr("3 changed keys could not be written to " +
                                                                dir.save().string() +
                                                                " at close (database or disk "
                                                                "is full) and are lost")));
    }
    EXPECT_EQ(difference(SaveStore::open(dir.save())->entries(), good), "");
}

// The very first start on a disk that fails: whatever is left must not later pass for a
// damaged save, and a start on a working disk makes the save.
TEST(StoreFaults, AFirstStartThatCannotWriteLeavesNothingThatLooksDamaged) {
    int writes = 0;
    {
        savetest::ScratchDir dir;
        FaultVfs vfs;
        SaveStore::open(dir.save())->close();
        writes = vfs.calls(FileOp::Write);
    }
    ASSERT_GT(writes, 0);
    for (const bool full : {false, true}) {
        for (int nth = 1; nth <= writes; ++nth) {
            SCOPED_TRACE((full ? "full disk, " : "write ") + std::to_string(nth) + " of " +
                         std::to_string(writes));
            savetest::ScratchDir dir;
            FaultVfs vfs;
            if (full) {
                vfs.setFreeSpace(512 * (nth - 1));
            } else {
                vfs.failFrom(FileOp::Write, nth);
            }
            try {
                auto store = SaveStore::open(dir.save());
                store->setInt("once", 1);
                const bool ok = store->flush();
                if (!full) {
                    EXPECT_FALSE(ok) << "a write on a failing disk worked";
                }
                store->abandon();
            } catch (const engine::SaveError& e) {
                EXPECT_THAT(e.what(), HasSubstr("cannot be opened")) << "blamed on the file, not the disk";
            }
            vfs.heal();
            auto store = SaveStore::open(dir.save());
            store->setInt("once", 1);
            EXPECT_TRUE(store->flush());
            store.reset();
            EXPECT_EQ(SaveStore::open(dir.save())->getInt("once"), 1);
        }
    }
}

}  // namespace
}  // namespace storagetest
