// A frame's writes reach the file all together or not at all: another connection never sees
// half a frame, and a process killed at a random moment loses no frame it had flushed and
// leaves a sound file.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/save_store.hpp"

#include "tests/engine/save_store_support.hpp"

namespace {

using engine::SaveStore;
using savetest::RawDb;
using savetest::ScratchDir;

TEST(SaveStoreCrash, AnotherConnectionNeverSeesHalfAFrame) {
    constexpr int kSlots = 10;
    constexpr int kFrames = 1500;
    ScratchDir dir;
    auto store = SaveStore::open(dir.save());
    for (int i = 0; i < kSlots; ++i) store->setInt("slot" + std::to_string(i), 0);
    ASSERT_TRUE(store->flush());

    std::atomic<bool> writing{true};
    std::atomic<int> snapshots{0};
    std::atomic<int> torn{0};
    std::atomic<int> lastSeen{0};
    std::thread reader([&] {
        RawDb raw(dir.save(), SQLITE_OPEN_READONLY);
        while (writing) {
            // One SELECT is one read transaction, so it sees one committed state.
            const auto rows = raw.rows("SELECT value FROM prefs WHERE key LIKE 'slot%'");
            ++snapshots;
            if (rows.size() != static_cast<size_t>(kSlots)) {
                ++torn;
                continue;
            }
            for (const auto& row : rows) {
                if (row[0] != rows[0][0]) ++torn;
            }
            lastSeen = std::stoi(rows[0][0]);
        }
    });
    for (int frame = 1; frame <= kFrames; ++frame) {
        for (int i = 0; i < kSlots; ++i) store->setInt("slot" + std::to_string(i), frame);
        ASSERT_TRUE(store->flush());
    }
    writing = false;
    reader.join();
    EXPECT_EQ(torn, 0);
    EXPECT_GT(snapshots, 20);
    EXPECT_GT(lastSeen, 0) << "the reader never saw a frame land, so it checked nothing";
}

// The child's frame k writes "frame" = k, a balance that goes down with k, one of 20 owned
// flags, and a note; flushes; then tells the parent k. Every 50th frame is an explicit save,
// so the kill can also land inside a checkpoint.
[[noreturn]] void writeFramesForever(const std::filesystem::path& path, int ackFd) {
    try {
        auto store = SaveStore::open(path);
        for (int32_t frame = 1; frame < 10'000'000; ++frame) {
            store->setInt("frame", frame);
            store->setInt("balance", 1'000'000 - frame);
            store->setInt("owned" + std::to_string(frame % 20), frame);
            store->setString("note", "frame " + std::to_string(frame));
            const bool ok = frame % 50 == 0 ? store->save() : store->flush();
            if (!ok) _exit(3);
            if (write(ackFd, &frame, sizeof frame) != sizeof frame) _exit(4);
        }
    } catch (...) {
        _exit(2);
    }
    _exit(5);
}

TEST(SaveStoreCrash, KilledWriterLosesNoAcknowledgedFrame) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ScratchDir dir;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            writeFramesForever(dir.save(), fds[1]);
        }
        ::close(fds[1]);

        int32_t acknowledged = 0;
        ASSERT_EQ(read(fds[0], &acknowledged, sizeof acknowledged), static_cast<ssize_t>(sizeof acknowledged))
            << "the child wrote no frame";
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 60'000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child ended by itself, status " << status;
        for (int32_t k; read(fds[0], &k, sizeof k) == static_cast<ssize_t>(sizeof k);) acknowledged = k;
        ::close(fds[0]);

        EXPECT_EQ(RawDb(dir.save()).value("PRAGMA integrity_check"), "ok");
        auto store = SaveStore::open(dir.save());
        const int32_t frame = store->getInt("frame");
        // The frame after the last acknowledged one may have committed just before the kill.
        EXPECT_GE(frame, acknowledged);
        EXPECT_LE(frame, acknowledged + 1);
        EXPECT_EQ(store->getInt("balance"), 1'000'000 - frame);
        EXPECT_EQ(store->getString("note"), "frame " + std::to_string(frame));
        for (int32_t slot = 0; slot < 20; ++slot) {
            const int32_t last = frame - ((frame - slot) % 20 + 20) % 20;  // last frame that wrote this slot
            const std::string key = "owned" + std::to_string(slot);
            if (last >= 1) {
                EXPECT_EQ(store->getInt(key), last) << key;
            } else {
                EXPECT_FALSE(store->hasKey(key)) << key;
            }
        }
    }
}

}  // namespace
