// What the play loop shows besides the scene, on the null display: the kit's world in a
// mission (and the kit switched on for every run), the phone's toasts and share sheet,
// and the ad networks' full-screen ads, watched or closed.
#include <unistd.h>

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kit/arena.hpp"
#include "kit/kit.hpp"
#include "kit/training_ground.hpp"
#include "platform/platform.hpp"
#include "frontend/play.hpp"
#include "frontend/terminal/null_display.hpp"

namespace terminaltest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using view::InputEvent;
using view::KeyCode;

// A game with one scene, built by the kit with a single soldier. The phone is connected to the
// engine before the scene is added, and the same platform object is what the tests later reach
// through phone().
frontend::Game trainingGame() {
    frontend::Game game;
    game.name = "Training";
    game.registerTypes = [] { kit::registerTypes(); };
    game.install = [](engine::Engine& e, platform::Platform& phone) {
        phone.connect(e);
        e.addScene("Ground", 0, [](engine::Engine& en) {
            kit::TrainingGroundOptions options;
            options.soldiers = 1;
            kit::buildTrainingGround(en, options);
        });
    };
    return game;
}

class PlayPlatformTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    engine::VirtualClock clock;
    terminal::NullDisplay display{100, 30};
    view::Ui ui;
    // Both are optional because they can only be built in SetUp, once the temporary directory
    // exists. The loop is built on the session, so it is created after it and must go before it.
    std::optional<frontend::Session> session;
    std::optional<frontend::PlayLoop> loop;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornhelm-play-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so pattern holds the real directory's
        // path from here on.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        session.emplace(trainingGame(), clock, dir / "save.sqlite3");
        session->setAutomaticAds(platform::AutoAds::forPlay());
        session->start(std::nullopt);
        loop.emplace(*session, display, ui);
        loop->mission().setStatusStrip(true);  // as the terminal program has it
    }
    void TearDown() override {
        // The order matters: the loop goes before the session it was built on, and the session
        // before the directory that holds its save file.
        loop.reset();
        session.reset();
        std::filesystem::remove_all(dir);
    }

    platform::Platform& phone() { return session->platform(); }
    // Each frame is one step of the loop followed by 1/60 s on the virtual clock, so frames(60) is
    // one second of game time with no real waiting.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            loop->step();
            clock.advance(1.0 / 60);
        }
    }
    // Input is only queued here; the frame that follows is what polls it and draws the result.
    void press(InputEvent e) {
        display.queue(e);
        frames(1);
    }
    std::string screen() { return display.lastFrame().text(); }
};

TEST_F(PlayPlatformTest, EveryRunSwitchesTheKitOnAndShowsTheWorld) {
    EXPECT_FALSE(kit::Arena::autonomous()) << "a fresh start has the kit still, as scripts want it";
    frames(1);
    EXPECT_TRUE(kit::Arena::autonomous());
    EXPECT_TRUE(loop->mission().shown(session->engine()));
    EXPECT_THAT(screen(), HasSubstr("@"));
    EXPECT_THAT(screen(), HasSubstr("MiniGun"));

    // The restart turns the kit off again, so the loop has to switch it on for each run and not
    // just once; the next step does so.
    session->restart();
    EXPECT_FALSE(kit::Arena::autonomous());
    frames(1);
    EXPECT_TRUE(kit::Arena::autonomous());
    EXPECT_THAT(screen(), HasSubstr("@"));
}

TEST_F(PlayPlatformTest, AToastShowsForAboutTwoSecondsAndASharedTextAsAMessage) {
    frames(1);
    auto toasts = phone().android.findClass<platform::ToastClass>(platform::AndroidBridge::kToastClass);
    toasts
        ->makeText(std::make_shared<platform::Context>(),
                   std::make_shared<platform::JavaString>("Gift claimed"), platform::ToastClass::kLengthShort)
        ->show();
    frames(view::PlatformNotices::kEveryFrames);
    EXPECT_THAT(screen(), HasSubstr("Gift claimed"));
    frames(60);
    EXPECT_THAT(screen(), HasSubstr("Gift claimed"));
    // With the 60 frames before it this makes 135 frames, or 2.25 s since the toast was first
    // seen, enough for it to be gone.
    frames(75);
    EXPECT_THAT(screen(), Not(HasSubstr("Gift claimed")));

    auto share = std::dynamic_pointer_cast<platform::ShareComponent>(
        phone().android.findClass(platform::AndroidBridge::kShareClass)->getStaticObject("instance"));
    share->ShareOnClick("Come and play Vornhelm");
    frames(view::PlatformNotices::kEveryFrames);
    EXPECT_THAT(screen(), HasSubstr("Share"));
    EXPECT_THAT(screen(), HasSubstr("Come and play Vornhelm"));
    // Five seconds, well beyond the time in which the toast above vanished.
    frames(300);
    EXPECT_THAT(screen(), HasSubstr("Come and play Vornhelm")) << "a message stays until dismissed";
    press(InputEvent::of(KeyCode::Enter));
    EXPECT_THAT(screen(), Not(HasSubstr("Come and play Vornhelm")));
}

TEST_F(PlayPlatformTest, AnInterstitialStaysUpUntilThePlayerClosesIt) {
    frames(1);
    auto ad = phone().primary.createInterstitial("loading-unit");
    int closed = 0;
    ad->onAdClosed.add([&] { ++closed; });
    ad->loadAd({});
    // Loading takes virtual time, so the clock has to move, here by two thirds of a second, before
    // the ad can be shown.
    frames(40);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    frames(2);
    EXPECT_THAT(screen(), HasSubstr("Advertisement"));
    EXPECT_THAT(screen(), HasSubstr("The ad ends in 5 s"));
    // Two seconds off the countdown: 122 frames after show() about 2.97 s remain, which the screen
    // gives as 3.
    frames(120);
    EXPECT_THAT(screen(), HasSubstr("The ad ends in 3 s"));
    // About 7 s have now passed since show(), so the five-second countdown is over and only the
    // player's key can close the ad.
    frames(300);
    EXPECT_THAT(screen(), HasSubstr("Advertisement")) << "watched, it waits for the player";
    press(InputEvent::character(U'd'));  // the game's keys do not reach under it
    EXPECT_THAT(screen(), HasSubstr("Advertisement"));
    press(InputEvent::of(KeyCode::Escape));
    frames(1);
    EXPECT_THAT(screen(), Not(HasSubstr("Advertisement")));
    EXPECT_EQ(closed, 1);
}

TEST_F(PlayPlatformTest, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    frames(1);
    auto ad = phone().primary.createRewarded("rewarded-unit");
    int rewards = 0;
    ad->onUserEarnedReward.add([&](const platform::Reward&) { ++rewards; });
    // The same ad object is shown twice, and it is loaded again before each showing.
    auto showLoaded = [&] {
        ad->loadAd({});
        frames(40);
        ASSERT_TRUE(ad->isLoaded());
        ad->show();
        frames(2);
    };

    showLoaded();
    EXPECT_THAT(screen(), HasSubstr("Rewarded video"));
    EXPECT_THAT(screen(), HasSubstr("closing it now earns nothing"));
    // One second in, Enter closes the video early, and the reward count must stay at zero.
    frames(60);
    press(InputEvent::of(KeyCode::Enter));
    frames(2);
    EXPECT_THAT(screen(), Not(HasSubstr("Rewarded video")));
    EXPECT_EQ(rewards, 0);

    showLoaded();
    // Six seconds let the video run out. Enter then closes it, and the count of 1 covers both
    // showings, so the early close added nothing.
    frames(6 * 60);
    EXPECT_THAT(screen(), HasSubstr("Watched to the end"));
    press(InputEvent::of(KeyCode::Enter));
    frames(2);
    EXPECT_EQ(rewards, 1);
}

}  // namespace
}  // namespace terminaltest
