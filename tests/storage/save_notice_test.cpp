// The notice that tells the player the game could not save: one message when saving starts
// to fail, one toast when it works again, nothing on the frames between, a toast rather than
// a second message when the disk fails again soon after, and a text that says what to do.
#include "frontend/view/save_notice.hpp"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace storagetest {
namespace {

using engine::SaveWriteState;
using Problem = SaveWriteState::Problem;
using ::testing::HasSubstr;

SaveWriteState failing(Problem problem, const std::string& error = "database or disk is full") {
    SaveWriteState s;
    s.failing = true;
    s.failedAttempts = 1;
    s.problem = problem;
    s.lastError = error;
    s.pendingKeys = 2;
    return s;
}

TEST(SaveNotice, TellsOncePerChangeNotEveryFrame) {
    struct Step {
        double at;     // seconds
        bool failing;  // the store's state on the frames from `at` to the next step
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> notices;  // "message" or "toast: <part of its text>"
    };
    const Case cases[] = {
        {"never failing", {{0, false}}, {}},
        {"fails and recovers", {{0, false}, {1, true}, {5, false}}, {"message", "toast: Saving works again"}},
        {"fails from the first frame", {{0, true}, {3, false}}, {"message", "toast: Saving works again"}},
        {"fails again soon after",
         {{0, false}, {1, true}, {2, false}, {10, true}, {12, false}},
         {"message", "toast: Saving works again", "toast: Could not save again",
          "toast: Saving works again"}},
        {"fails again long after",
         {{0, false}, {1, true}, {2, false}, {100, true}, {101, false}},
         {"message", "toast: Saving works again", "message", "toast: Saving works again"}},
        {"still failing at the end", {{0, true}}, {"message"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view::SaveNotice notice("/home/ann/.local/share/vornhelm/save.sqlite3");
        view::Notices notices;
        std::vector<std::string> got;
        int pushed = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const double end = i + 1 < c.steps.size() ? c.steps[i + 1].at : c.steps[i].at + 5;
            // Sixty frames a second, each asking once.
            for (double t = c.steps[i].at; t < end; t += 1.0 / 60) {
                const SaveWriteState state =
                    c.steps[i].failing ? failing(Problem::DiskFull) : SaveWriteState{};
                pushed += notice.update(state, t, notices) ? 1 : 0;
                for (const view::Notice& n : notices.take()) {
                    got.push_back(n.kind == view::Notice::Kind::Message ? "message" : "toast: " + n.text);
                }
            }
        }
        ASSERT_EQ(got.size(), c.notices.size()) << testing::PrintToString(got);
        EXPECT_EQ(pushed, static_cast<int>(got.size())) << "update() said it pushed what it did not";
        for (size_t i = 0; i < got.size(); ++i) EXPECT_THAT(got[i], HasSubstr(c.notices[i]));
    }
}

TEST(SaveNotice, TheMessageSaysWhatWentWrongAndWhatToDo) {
    struct Case {
        SaveWriteState state;
        const char* cause;
        const char* todo;
    };
    const Case cases[] = {
        {failing(Problem::DiskFull), "The disk is full", "Free some disk space"},
        {failing(Problem::Locked, "database is locked"), "Another program is using", "Close it"},
        {failing(Problem::Other, "disk I/O error"), "(disk I/O error)", "Check that the disk is connected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        view::SaveNotice notice("/home/ann/save.sqlite3");
        view::Notices notices;
        ASSERT_TRUE(notice.update(c.state, 0, notices));
        const auto shown = notices.take();
        ASSERT_EQ(shown.size(), 1U);
        EXPECT_EQ(shown[0].kind, view::Notice::Kind::Message);
        EXPECT_EQ(shown[0].title, "Could not save");
        EXPECT_THAT(shown[0].text, HasSubstr(c.cause));
        EXPECT_THAT(shown[0].text, HasSubstr(c.todo));
        EXPECT_THAT(shown[0].text, HasSubstr("/home/ann/save.sqlite3"));
        EXPECT_THAT(shown[0].text, HasSubstr("keeps trying"));
        EXPECT_THAT(shown[0].text, HasSubstr("quitting loses what was not saved"));
    }
    EXPECT_THAT(view::SaveNotice().failureText(failing(Problem::DiskFull)), HasSubstr("the save file"));
}

}  // namespace
}  // namespace storagetest
