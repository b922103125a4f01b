// A flush that cannot write (the file locked by another program, the disk full) says so, logs
// once, keeps every change in memory and pending, and a later flush writes it all.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/save_store.hpp"

#include "tests/engine/save_store_support.hpp"

namespace {

namespace fs = std::filesystem;
using engine::SaveStore;
using savetest::RawDb;
using savetest::ScratchDir;

// Something that makes writing to the save fail until it is destroyed.
class Blocker {
public:
    Blocker() = default;
    Blocker(const Blocker&) = delete;
    Blocker& operator=(const Blocker&) = delete;
    virtual ~Blocker() = default;
};

// A player's sqlite3 shell in the middle of a write transaction.
class OtherWriter : public Blocker {
public:
    explicit OtherWriter(const fs::path& path) : raw_(path) { raw_.exec("BEGIN IMMEDIATE"); }
    ~OtherWriter() override { sqlite3_exec(raw_.handle(), "ROLLBACK", nullptr, nullptr, nullptr); }

private:
    RawDb raw_;
};

// A full disk: this process may not grow any file past the size the WAL has now. A write past
// it fails with EFBIG instead of raising SIGXFSZ, which is ignored meanwhile.
class FileSizeLimit : public Blocker {
public:
    explicit FileSizeLimit(const fs::path& path) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = fs::file_size(path.string() + "-wal");
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() override {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    sighandler_t oldHandler_ = SIG_DFL;
};

TEST(SaveStoreFailure, FailedFlushKeepsChangesPendingUntilALaterOneWrites) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Blocker>(const fs::path&)> block;
    };
    const Case cases[] = {
        {"file locked by another writer", [](auto& p) { return std::make_unique<OtherWriter>(p); }},
        {"file may not grow", [](auto& p) { return std::make_unique<FileSizeLimit>(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        savetest::LogLines log;
        auto store = SaveStore::open(dir.save(), log.sink());
        store->setInt("gems", 10);
        ASSERT_TRUE(store->flush());
        RawDb peek(dir.save(), SQLITE_OPEN_READONLY);
        const std::string big(65536, 'x');  // more than one page, so the WAL must grow

        auto blocker = c.block(dir.save());
        store->setInt("gems", 5);
        store->setInt("gun3", 1);
        store->setString("note", big);
        EXPECT_FALSE(store->flush());
        ASSERT_EQ(log.lines().size(), 1U);
        EXPECT_EQ(log.lines()[0].rfind("SAVE: ", 0), 0U) << log.lines()[0];
        EXPECT_EQ(store->getInt("gems"), 5) << "the copy in memory keeps the change";
        EXPECT_EQ(peek.rows("SELECT key, value FROM prefs"),
                  (std::vector<std::vector<std::string>>{{"gems", "10"}}))
            << "nothing of the failed frame reached the file";

        EXPECT_FALSE(store->flush());
        EXPECT_FALSE(store->save());
        EXPECT_EQ(log.lines().size(), 1U) << "a run of failures is logged once";

        blocker.reset();
        store->setInt("gun4", 1);
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(log.lines().size(), 2U) << "the recovery is logged";
        EXPECT_EQ(peek.rows("SELECT key, length(value) FROM prefs ORDER BY key"),
                  (std::vector<std::vector<std::string>>{
                      {"gems", "1"}, {"gun3", "1"}, {"gun4", "1"}, {"note", "65536"}}));
        EXPECT_EQ(peek.value("SELECT value FROM prefs WHERE key = 'gems'"), "5");

        store.reset();
        EXPECT_EQ(RawDb(dir.save()).value("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(SaveStore::open(dir.save())->getString("note"), big);
    }
}

TEST(SaveStoreFailure, ChangesThatCannotBeWrittenAtCloseAreLogged) {
    ScratchDir dir;
    savetest::LogLines log;
    auto store = SaveStore::open(dir.save(), log.sink());
    store->setInt("gems", 10);
    ASSERT_TRUE(store->flush());
    {
        OtherWriter blocker(dir.save());
        store->setInt("gems", 5);
        store->close();  // waits a while for the lock, then gives up
    }
    ASSERT_EQ(log.lines().size(), 1U);
    EXPECT_NE(log.lines()[0].find("lost"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(SaveStore::open(dir.save())->getInt("gems"), 10);
}

}  // namespace
