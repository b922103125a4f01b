// Where the player's keys file and log live, and what the log does with lines that hold
// control characters.
#include "frontend/host/user_files.hpp"

#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): setenv is POSIX, declared here
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace hosttest {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

// Sets (or unsets, with nullopt) an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The value is copied into a string because a later setenv or unsetenv may invalidate the
        // pointer getenv returns. An unset variable leaves old_ empty, which keeps it distinct
        // from one set to "".
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserFiles, FoldersFollowXdgWithTheHomeFallback) {
    struct Case {
        std::optional<std::string> xdgConfig, xdgState, home;
        std::string config, state;
    };
    // nullopt unsets a variable while "" sets it to nothing, and both must fall back to HOME. With
    // HOME unset as well, the expected folder is an empty path.
    const Case cases[] = {
        {"/x/config", "/x/state", "/home/p", "/x/config/vornhelm", "/x/state/vornhelm"},
        {std::nullopt, std::nullopt, "/home/p", "/home/p/.config/vornhelm", "/home/p/.local/state/vornhelm"},
        {"", "", "/home/p", "/home/p/.config/vornhelm", "/home/p/.local/state/vornhelm"},
        // A relative XDG folder is ignored, as the XDG rules say.
        {"rel/config", "rel/state", "/home/p", "/home/p/.config/vornhelm", "/home/p/.local/state/vornhelm"},
        {std::nullopt, std::nullopt, std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        // The three guards end with each pass of the loop, so every case starts from the
        // environment the process had before the test.
        ScopedEnv config("XDG_CONFIG_HOME", c.xdgConfig);
        ScopedEnv state("XDG_STATE_HOME", c.xdgState);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(host::configFolder().string(), c.config);
        EXPECT_EQ(host::stateFolder().string(), c.state);
    }
}

TEST(UserFiles, TheLogAppendsStampedLinesWithControlsEscaped) {
    // mkdtemp overwrites the XXXXXX in place, so the template must be a writable string;
    // afterwards it holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "vornhelm-log-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    // Nothing has made the folder "deep" yet, so open() succeeds only if the log creates its
    // parent folders.
    const auto path = dir / "deep" / "vornhelm.log";
    {
        host::LogFile log(path);
        ASSERT_TRUE(log.open()) << log.error();
        log.write("SAVE: opened");
        log.write("NAME: \x1b[2Jevil\x07");
    }
    {
        // This second object writes without a call to open(), and its line must follow the first
        // two rather than replace them.
        host::LogFile again(path);
        again.write("PLAY: again");
    }
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0], EndsWith(" SAVE: opened"));
    // The escape byte 0x1b comes out as the four characters \x1B, with upper-case hex digits,
    // while the printable "[2J" after it stays as it was.
    EXPECT_THAT(lines[1], EndsWith(" NAME: \\x1B[2Jevil\\x07"));
    EXPECT_THAT(lines[2], EndsWith(" PLAY: again"));
    EXPECT_THAT(lines[0], ::testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8} .*"));

    // Standard error goes to the log while a StderrToLog lives, and comes back after.
    {
        host::StderrToLog quiet(path);
        std::fputs("a stray warning\n", stderr);
    }
    std::ifstream again(path);
    std::string all((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    // The stray line follows the newline directly, so redirected output carries no time stamp.
    EXPECT_THAT(all, EndsWith(" PLAY: again\na stray warning\n"));
    ::testing::internal::CaptureStderr();
    std::fputs("back on stderr\n", stderr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "back on stderr\n");

    std::string error;
    // A missing keys file returns false but leaves the error empty, so a caller can tell absence
    // from a failure.
    EXPECT_FALSE(host::readKeysFile(dir / "none.conf", error));
    EXPECT_EQ(error, "");
    std::filesystem::remove_all(dir);

    // Folders cannot be created under /proc, even by root, so opening fails whoever runs the test.
    host::LogFile nowhere("/proc/no/such/folder/vornhelm.log");
    EXPECT_FALSE(nowhere.open());
    EXPECT_THAT(nowhere.error(), HasSubstr("/proc/no/such/folder/vornhelm.log"));
    // Writing after a failed open must simply return; a crash or an exception here would fail the
    // test.
    nowhere.write("dropped");
}

}  // namespace
}  // namespace hosttest
