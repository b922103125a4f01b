// The fault shim itself, called the way SQLite calls a VFS: the fault tests are only as good
// as its promise that the Nth call fails, once or from then on, that a rule aimed at the WAL
// spares the database, and that the disk budget counts growth, not overwrites.
#include "tests/storage/fault_vfs.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/storage/storage_support.hpp"

namespace storagetest {
namespace {

// One file opened straight through the default VFS.
class RawFile {
public:
    // The default VFS is looked up here, at construction, so a FaultVfs must already be alive for
    // the file to go through the shim. Declared after it, the file is also closed before it goes.
    RawFile(const fs::path& path, int kindFlag) : vfs_(sqlite3_vfs_find(nullptr)) {
        // SQLite has the caller provide szOsFile bytes for the file object. Units of max_align_t
        // keep it aligned, and the extra one covers the remainder: with 16-byte units, 120 bytes
        // give 7 + 1 units, 128 bytes.
        storage_.resize(static_cast<size_t>(vfs_->szOsFile) / sizeof(std::max_align_t) + 1);
        file_ = reinterpret_cast<sqlite3_file*>(storage_.data());
        // A VFS may keep the name pointer until xClose, so the string has to live as long as the
        // file.
        path_ = path.string();
        const int rc = vfs_->xOpen(vfs_, path_.c_str(), file_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | kindFlag, nullptr);
        if (rc != SQLITE_OK) throw std::runtime_error("RawFile: open failed");
    }
    // A copy's file_ would point into the other object's storage, and the file would be closed
    // twice.
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;
    ~RawFile() { file_->pMethods->xClose(file_); }

    int write(std::int64_t offset, int amount) {
        const std::string bytes(static_cast<size_t>(amount), 'v');
        return file_->pMethods->xWrite(file_, bytes.data(), amount, offset);
    }
    int sync() { return file_->pMethods->xSync(file_, SQLITE_SYNC_NORMAL); }
    int truncate(std::int64_t size) { return file_->pMethods->xTruncate(file_, size); }
    std::int64_t size() {
        // No file has size -1, so a call that sets nothing can't pass for an empty file.
        sqlite3_int64 n = -1;
        file_->pMethods->xFileSize(file_, &n);
        return n;
    }

private:
    sqlite3_vfs* vfs_;
    std::vector<std::max_align_t> storage_;
    sqlite3_file* file_ = nullptr;
    std::string path_;
};

TEST(FaultVfs, IsTheDefaultOnlyWhileItLives) {
    // Copied into a string, so the later comparison is of names, not pointers.
    const std::string before = sqlite3_vfs_find(nullptr)->zName;
    {
        FaultVfs vfs;
        EXPECT_STREQ(sqlite3_vfs_find(nullptr)->zName, FaultVfs::kName);
    }
    EXPECT_EQ(sqlite3_vfs_find(nullptr)->zName, before);
    EXPECT_EQ(sqlite3_vfs_find(FaultVfs::kName), nullptr);
}

TEST(FaultVfs, FailsTheNthCallOnceOrFromThenOn) {
    struct Case {
        const char* name;
        FileOp op;
        bool persistent;
        std::vector<bool> failed;  // calls 1..6 after arming at the 3rd
    };
    const Case cases[] = {
        {"write once", FileOp::Write, false, {false, false, true, false, false, false}},
        {"write from then on", FileOp::Write, true, {false, false, true, true, true, true}},
        {"sync once", FileOp::Sync, false, {false, false, true, false, false, false}},
        {"sync from then on", FileOp::Sync, true, {false, false, true, true, true, true}},
        {"truncate once", FileOp::Truncate, false, {false, false, true, false, false, false}},
        {"truncate from then on", FileOp::Truncate, true, {false, false, true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory, shim and file for each case, so no count or rule carries over.
        savetest::ScratchDir dir;
        FaultVfs vfs;
        RawFile file(dir.save(), SQLITE_OPEN_MAIN_DB);
        // Writes append 10 bytes at 0, 10, 20 and so on; truncations ask for 100, 99, 98 bytes, so
        // they never grow the file.
        const auto call = [&](int i) {
            switch (c.op) {
                case FileOp::Write:
                    return file.write(std::int64_t{i} * 10, 10);
                case FileOp::Sync:
                    return file.sync();
                case FileOp::Truncate:
                    return file.truncate(100 - i);
            }
            return SQLITE_OK;
        };
        // Done before arming, to give the truncations 100 bytes to cut.
        if (c.op == FileOp::Truncate) {
            ASSERT_EQ(file.write(0, 100), SQLITE_OK);
        }
        if (c.persistent) {
            vfs.failFrom(c.op, 3);
        } else {
            vfs.failOnce(c.op, 3);
        }
        std::vector<bool> failed;
        for (int i = 0; i < 6; ++i) {
            const int rc = call(i);
            failed.push_back(rc != SQLITE_OK);
            if (rc != SQLITE_OK) {
                // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778,
                // and 778 & 0xff is 10, SQLITE_IOERR.
                EXPECT_EQ(rc & 0xff, SQLITE_IOERR) << "an I/O error, as the default VFS gives";
            }
        }
        EXPECT_EQ(failed, c.failed);
        vfs.heal();
        // Only the persistent cases need heal() for this; a one-time fault is already spent.
        EXPECT_EQ(call(7), SQLITE_OK) << "heal() ends the fault";
    }
}

TEST(FaultVfs, ARuleForTheWalSparesTheDatabase) {
    savetest::ScratchDir dir;
    FaultVfs vfs;
    RawFile db(dir.save(), SQLITE_OPEN_MAIN_DB);
    RawFile wal(walOf(dir.save()), SQLITE_OPEN_WAL);
    // If database writes counted too, the WAL's first write below would be the second call and
    // fail.
    vfs.failFrom(FileOp::Write, 2, SQLITE_IOERR_WRITE, FileKind::Wal);
    EXPECT_EQ(db.write(0, 10), SQLITE_OK);
    EXPECT_EQ(wal.write(0, 10), SQLITE_OK) << "the first WAL write is let through";
    EXPECT_EQ(db.write(10, 10), SQLITE_OK);
    EXPECT_EQ(wal.write(10, 10), SQLITE_IOERR_WRITE);
    // The rule is still failing WAL writes here, so this shows that it goes by kind.
    EXPECT_EQ(db.write(20, 10), SQLITE_OK);
    EXPECT_EQ(vfs.failures(), 1);
}

TEST(FaultVfs, AFullDiskRefusesGrowthButNotOverwrites) {
    savetest::ScratchDir dir;
    FaultVfs vfs;
    RawFile db(dir.save(), SQLITE_OPEN_MAIN_DB);
    RawFile wal(walOf(dir.save()), SQLITE_OPEN_WAL);
    ASSERT_EQ(db.write(0, 1000), SQLITE_OK);
    // The budget counts from the present 1000 bytes, so the two files may reach 1100 together.
    vfs.setFreeSpace(100);
    EXPECT_EQ(db.write(0, 1000), SQLITE_OK) << "bytes the file has cost nothing";
    EXPECT_EQ(wal.write(0, 60), SQLITE_OK);
    EXPECT_EQ(db.write(1000, 50), SQLITE_FULL) << "the two files share the 100 bytes: 60 + 50 is too many";
    EXPECT_EQ(db.size(), 1000) << "a refused write leaves the file as it was";
    // Bytes 990 to 999 exist already, so the file grows by 40, just what the WAL's 60 left of the
    // 100.
    EXPECT_EQ(db.write(990, 50), SQLITE_OK) << "40 more bytes fit";
    EXPECT_EQ(wal.write(60, 1), SQLITE_FULL) << "the disk is full now";
    // Gives back the WAL's 60 bytes, which the next write uses up again.
    ASSERT_EQ(wal.truncate(0), SQLITE_OK);
    EXPECT_EQ(wal.write(0, 60), SQLITE_OK) << "what a truncation frees can be used again";
    vfs.setFreeSpace(std::nullopt);
    // Ends at byte 10000, far past the old budget, so it passes only if the limit is gone.
    EXPECT_EQ(db.write(5000, 5000), SQLITE_OK);
}

}  // namespace
}  // namespace storagetest
