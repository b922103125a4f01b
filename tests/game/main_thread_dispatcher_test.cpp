// The main-thread job queue: jobs in order within one frame, a job queued by a job runs
// in the same frame, and AddJob from another thread loses nothing.
#include "game/ads/main_thread_dispatcher.hpp"

#include <atomic>
#include <thread>

#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"

#include "ads_fixture.hpp"

namespace adstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Dispatcher : public AdsTest {
public:
    std::vector<std::string> ran;

    // The scene holds nothing but the dispatcher. The returned reference comes from the static
    // wkr, so the component must have published itself by the time startScene returns, and the
    // reference is good only while that scene lives.
    MainThreadDispatcher& start() {
        engine.addScene("Menu", 1, [](engine::Engine& e) {
            e.createObject("Dispatcher").addComponent<MainThreadDispatcher>();
        });
        engine.startScene("Menu");
        return *MainThreadDispatcher::wkr;
    }
    // The closure keeps its own copy of the text but a bare pointer to the fixture, so it must not
    // run after the test object is gone.
    std::function<void()> note(const std::string& what) {
        return [this, what] { ran.push_back(what); };
    }
};

TEST_F(Dispatcher, JobsAddedBeforeAFrameRunInOrderInThatFrame) {
    MainThreadDispatcher& jobs = start();
    frame();
    EXPECT_THAT(ran, IsEmpty());
    jobs.AddJob(note("a"));
    jobs.AddJob(note("b"));
    jobs.AddJob(note("c"));
    EXPECT_THAT(ran, IsEmpty());
    frame();
    EXPECT_THAT(ran, ElementsAre("a", "b", "c"));
    // A second frame with nothing new queued shows that jobs leave the queue once run; otherwise
    // the list would grow to six entries.
    frame();
    EXPECT_THAT(ran, ElementsAre("a", "b", "c"));
}

TEST_F(Dispatcher, AJobQueuedByARunningJobRunsInTheSameFrameAfterTheOthers) {
    MainThreadDispatcher& jobs = start();
    jobs.AddJob([&] {
        ran.emplace_back("first");
        // AddJob is called here while the queue is being worked through. "second" is already
        // waiting, so this job lands behind it, yet still runs before the single frame() below
        // returns.
        MainThreadDispatcher::wkr->AddJob(note("queued by first"));
    });
    jobs.AddJob(note("second"));
    frame();
    EXPECT_THAT(ran, ElementsAre("first", "second", "queued by first"));
}

TEST_F(Dispatcher, AFaultyJobIsALoggedErrorAndTheQueueGoesOn) {
    MainThreadDispatcher& jobs = start();
    // The exception has to be caught around the single job: if it ended the whole pass, "after"
    // would not run in this frame.
    jobs.AddJob([] { throw engine::NullReferenceError("the shirt model is gone"); });
    jobs.AddJob(note("after"));
    frame();
    EXPECT_THAT(ran, ElementsAre("after"));
    EXPECT_EQ(engine.log().errorCount(), 1);
}

TEST_F(Dispatcher, TheNewestDispatcherIsPublished) {
    MainThreadDispatcher& first = start();
    EXPECT_EQ(MainThreadDispatcher::wkr.get(), &first);
    // This Ref tests false once its component is destroyed, which the plain reference cannot show;
    // first must not be used after the scene change.
    const engine::Ref<MainThreadDispatcher> old(first);
    engine.addScene("Again", 2, [](engine::Engine& e) {
        e.createObject("Dispatcher").addComponent<MainThreadDispatcher>();
    });
    engine.loadScene("Again");
    frame();
    EXPECT_FALSE(old) << "it went with its scene";
    EXPECT_TRUE(MainThreadDispatcher::wkr) << "so wkr holds the new one";
}

// Jobs from a network thread and the main thread's own read-then-write of the same key:
// every increment must survive. Run under ThreadSanitizer in CI.
TEST_F(Dispatcher, JobsFromAnotherThreadRacingMainThreadWritesLoseNothing) {
    constexpr int kJobs = 2000;
    // A writable array, because mkdtemp replaces the X characters in place.
    char dir[] = "/tmp/vornhelm-dispatch-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    {
        auto store = engine::SaveStore::open(std::string(dir) + "/save.sqlite3");
        engine.setStore(store.get());
        MainThreadDispatcher& jobs = start();
        std::atomic<bool> done{false};
        std::thread network([&] {
            for (int i = 0; i < kJobs; ++i) {
                // Only AddJob runs on the network thread. The read and write inside the job happen
                // during frame() on the main thread, so they cannot interleave with the loop's own
                // increment.
                jobs.AddJob(
                    [] { engine::PrefsStore::setInt("cash", engine::PrefsStore::getInt("cash") + 1); });
            }
            done = true;
        });
        int frames = 0;
        while (!done) {
            engine::PrefsStore::setInt("cash", engine::PrefsStore::getInt("cash") + 1);
            ++frames;
            frame();
        }
        network.join();
        // Jobs added after the loop's last frame are still queued; join guarantees that all are
        // in, and this frame runs them. With 5 loop passes the total is 2005.
        frame();
        EXPECT_EQ(engine::PrefsStore::getInt("cash"), kJobs + frames);
        // Shutdown comes while the store is still attached, and the engine lets go of it before
        // the closing brace destroys it; the directory is removed last.
        engine.shutdown();
        engine.setStore(nullptr);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace adstest
