// The store against files changed under it by hand, in one process: a second store on a save
// already open is refused until the first lets go, and a backup put back with its own -wal
// while the game runs keeps that -wal (the store removes only the files that were its own)
// and opens afterwards with the backup's keys.
#include <filesystem>
#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/save_store.hpp"

#include "tests/storage/storage_support.hpp"

namespace storagetest {
namespace {

using ::testing::HasSubstr;

TEST(ByHandStore, ASecondStoreOnAnOpenSaveIsRefusedUntilTheFirstCloses) {
    savetest::ScratchDir dir;
    auto first = engine::SaveStore::open(dir.save());
    first->setInt("gems", 3);
    ASSERT_TRUE(first->flush());
    try {
        (void)engine::SaveStore::open(dir.save());
        FAIL() << "a second store opened a save already open";
    } catch (const engine::SaveError& e) {
        EXPECT_THAT(e.what(), HasSubstr(dir.save().string() + " is already in use by another Vornhelm"));
    }
    EXPECT_TRUE(fs::exists(walOf(dir.save()))) << "the refusal took the first store's -wal away";
    first->setInt("gems", 4);
    EXPECT_TRUE(first->flush()) << "the refusal disturbed the first store";
    first->close();
    auto second = engine::SaveStore::open(dir.save());
    EXPECT_EQ(second->getInt("gems"), 4);
}

TEST(ByHandStore, ABackupPutBackWithItsOwnWalKeepsItAndTheStoreWritesNoMore) {
    savetest::ScratchDir dir;
    // The backup: a save whose last commits are still in its -wal, as a copy taken from a
    // running game would be.
    const fs::path backup = dir.path() / "backup.sqlite3";
    {
        auto b = engine::SaveStore::open(backup);
        b->setInt("gems", 500);
        b->setString("name", "Kestrel");
        ASSERT_TRUE(b->flush());
        b->abandon();
    }
    ASSERT_TRUE(fs::exists(walOf(backup)));
    const SaveFiles restored = readFiles(backup);

    savetest::LogLines log;
    auto store = engine::SaveStore::open(dir.save(), log.sink());
    store->setInt("gems", 7);
    ASSERT_TRUE(store->flush());
    fs::rename(backup, dir.save());
    fs::rename(walOf(backup), walOf(dir.save()));
    fs::remove(shmOf(backup));

    store->setInt("gems", 8);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->writeState().problem, engine::SaveWriteState::Problem::Replaced);
    EXPECT_EQ(store->getInt("gems"), 8) << "memory lost the change";
    EXPECT_EQ(readFiles(dir.save()).db, restored.db);
    EXPECT_EQ(readFiles(dir.save()).wal, restored.wal) << "the backup's own -wal was touched";
    store->setInt("gems", 9);
    EXPECT_FALSE(store->flush());
    store->close();
    EXPECT_THAT(store->lossAtClose(), HasSubstr("1 changed key could not be written"));
    EXPECT_THAT(log.lines(),
                testing::Contains(HasSubstr("was moved, replaced or deleted while the game ran")));

    auto reopened = engine::SaveStore::open(dir.save());
    EXPECT_EQ(reopened->getInt("gems"), 500);
    EXPECT_EQ(reopened->getString("name"), "Kestrel");
}

// cp writes the backup into the very file the store holds: no new inode to notice, only the
// file's bytes changing while the store's own commits went to the -wal.
TEST(ByHandStore, ABackupCopiedOverTheSaveIsNoticedBeforeTheNextWrite) {
    savetest::ScratchDir dir;
    const fs::path backup = dir.path() / "backup.sqlite3";
    {
        auto b = engine::SaveStore::open(backup);
        b->setInt("gems", 500);
        ASSERT_TRUE(b->save());
    }
    const std::optional<std::string> backupBytes = readFiles(backup).db;

    savetest::LogLines log;
    auto store = engine::SaveStore::open(dir.save(), log.sink());
    store->setInt("gems", 7);
    ASSERT_TRUE(store->save());
    store->setInt("gems", 8);
    ASSERT_TRUE(store->flush());
    fs::copy_file(backup, dir.save(), fs::copy_options::overwrite_existing);

    store->setInt("gems", 9);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->writeState().problem, engine::SaveWriteState::Problem::Replaced);
    EXPECT_EQ(store->getInt("gems"), 9) << "memory lost the change";
    store->close();
    EXPECT_THAT(store->lossAtClose(), HasSubstr("1 changed key could not be written"));
    EXPECT_THAT(log.lines(),
                testing::Contains(HasSubstr("was moved, replaced or deleted while the game ran")));
    EXPECT_EQ(readFiles(dir.save()).db, backupBytes) << "the copied backup was written to";
    EXPECT_FALSE(fs::exists(walOf(dir.save()))) << "the old save's -wal would be read into the backup";
    EXPECT_EQ(engine::SaveStore::open(dir.save())->getInt("gems"), 500);
}

}  // namespace
}  // namespace storagetest
