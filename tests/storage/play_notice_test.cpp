// The terminal game on a disk that stops taking writes: the play loop shows the player that
// the game could not save, keeps running, and says so again when writing works and the
// waiting changes are in the file.
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/clock.hpp"
#include "frontend/play.hpp"
#include "frontend/session.hpp"
#include "frontend/terminal/null_display.hpp"
#include "frontend/view/display.hpp"
#include "frontend/view/ui.hpp"

#include "tests/engine/save_store_support.hpp"
#include "tests/storage/fault_vfs.hpp"
#include "tests/storage/storage_support.hpp"

namespace storagetest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The integer under `key` in the file itself, if it holds one.
std::optional<int32_t> intOnDisk(const std::filesystem::path& save, const std::string& key) {
    for (const auto& [k, value] : entriesOnDisk(save)) {
        if (k == key && std::holds_alternative<int32_t>(value)) return std::get<int32_t>(value);
    }
    return std::nullopt;
}

TEST(PlayNotice, ThePlayerSeesThatTheGameCannotSaveAndWhenItCanAgain) {
    FaultVfs vfs;
    savetest::ScratchDir dir;
    engine::VirtualClock clock;
    terminal::NullDisplay display{100, 30};
    view::Ui ui;
    frontend::Session session(vornhelmGame(), clock, dir.save());
    session.setKeepLog(false);
    session.start(std::nullopt);
    frontend::PlayLoop loop(session, display, ui);
    frontend::VirtualPacer pacer(clock);
    const auto play = [&](int frames) {
        int n = 0;
        loop.run(pacer, [&] { return n++ >= frames; });
    };
    play(10);
    ASSERT_THAT(display.lastFrame().text(), Not(HasSubstr("Could not save")));

    vfs.failFrom(FileOp::Write, 1);
    session.store().setInt("gems", 77);
    play(10);
    EXPECT_THAT(display.lastFrame().text(), HasSubstr("Could not save"));
    EXPECT_TRUE(session.running()) << "the game stopped on a failing disk";
    EXPECT_EQ(session.store().getInt("gems"), 77) << "memory lost the change";
    EXPECT_NE(intOnDisk(dir.save(), "gems"), 77) << "the change reached a file that takes no writes";

    vfs.heal();
    // The message waits for the player; the toast of the recovery comes with the next write.
    display.queue(view::InputEvent::of(view::KeyCode::Enter));
    play(3);
    EXPECT_THAT(display.lastFrame().text(), HasSubstr("Saving works again"));
    EXPECT_EQ(intOnDisk(dir.save(), "gems"), 77);
    session.quit();
}

}  // namespace
}  // namespace storagetest
