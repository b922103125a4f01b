// The "Could not save" message in a mission: the player is asked to act, so the mission's
// time stops under it as under the help, and goes on once it is closed.
#include "frontend/view/save_notice.hpp"

#include "tests/terminal/mission_fixture.hpp"

namespace terminaltest {
namespace {

using view::KeyCode;

class SaveNoticeHoldTest : public MissionTest {};

TEST_F(SaveNoticeHoldTest, TheMessageStopsTheMissionsTimeUntilItIsClosed) {
    build();
    key(U'd');
    frames(5);
    ASSERT_TRUE(player().moving);
    ASSERT_EQ(engine.time().timeScale, 1.0f);

    engine::SaveWriteState failing;
    failing.failing = true;
    failing.failedAttempts = 1;
    failing.problem = engine::SaveWriteState::Problem::DiskFull;
    view::SaveNotice notice("/home/ann/save.sqlite3");
    ASSERT_TRUE(notice.update(failing, 0, ui().notices()));
    // The message is taken up at the end of a frame and holds from the next.
    frames(2);
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    const auto held = player().position();
    frames(30);
    EXPECT_EQ(player().position(), held) << "the mission went on under the message";

    key(KeyCode::Enter);  // closes the message
    frames(1);
    EXPECT_EQ(engine.time().timeScale, 1.0f);

    // Other messages (a link opened) leave the mission running, as before.
    ui().notices().message("Link", "https://example.org");
    frames(2);
    EXPECT_EQ(engine.time().timeScale, 1.0f);
}

}  // namespace
}  // namespace terminaltest
