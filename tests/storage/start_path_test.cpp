// What the player sees when the save is damaged: `vornhelm run --save FILE script` and
// `vornhelm play --save FILE` (which stops before it takes the terminal) print the store's
// message on one line and exit with status 2, and the save, its -wal and its -shm are as
// they were. The built program runs with a scratch home, so its log and settings stay there.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/save_store.hpp"

#include "tests/storage/damage_cases.hpp"
#include "tests/storage/storage_support.hpp"

extern char** environ;

namespace storagetest {
namespace {

using ::testing::HasSubstr;

struct Ran {
    int status = -1;  // the exit status; -1 when it did not exit by itself
    std::string out, err;
};

// Runs the program with stdin from /dev/null and a home of its own; kills it after a minute.
Ran runVornhelm(const std::vector<std::string>& args, const fs::path& home) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_", 0) == 0) continue;
        env.push_back(entry);
    }
    for (const char* name : {"DATA", "STATE", "CONFIG"}) {
        env.push_back("XDG_" + std::string(name) + "_HOME=" + (home / name).string());
    }
    env.push_back("HOME=" + home.string());
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argv = {VORNHELM_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp;
    argp.reserve(argv.size() + 1);
    for (auto& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);

    const fs::path out = home / "stdout.txt", err = home / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Ran ran;
    if (spawned != 0) {
        ran.err = std::string("spawn failed: ") + std::strerror(spawned);
        return ran;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ran.err = "killed after a minute";
            return ran;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) ran.status = WEXITSTATUS(status);
    ran.out = savetest::readBytes(out);
    ran.err = savetest::readBytes(err);
    return ran;
}

TEST(StartPath, ADamagedSaveStopsTheProgramWithTheMessageAndIsLeftAsItWas) {
    savetest::ScratchDir dir;
    const RealSaves real = makeRealSaves(dir.path(), 1);
    std::mt19937 rng(7);

    // One refused case of each kind; a crash image too, so its -wal and -shm are compared.
    std::map<std::string, DamagedSave> picked;
    std::vector<DamagedSave> candidates = notDatabases(real, rng, 8);
    for (auto& d : wrongTables(real, dir.path() / "work.sqlite3")) candidates.push_back(std::move(d));
    for (auto& d : cutDatabases(real, rng, 40)) candidates.push_back(std::move(d));
    for (auto& d : flippedDatabases(real, rng, 40)) candidates.push_back(std::move(d));
    const fs::path probe = dir.path() / "probe.sqlite3";
    for (auto& d : candidates) {
        const std::string kind = d.kind + (d.files.wal && d.files.shm ? " (with -wal and -shm)" : "");
        if (picked.count(kind)) continue;
        writeFiles(probe, d.files);
        try {
            (void)engine::SaveStore::open(probe);
        } catch (const engine::SaveError&) {
            picked.emplace(kind, std::move(d));
        }
    }
    ASSERT_GE(picked.size(), 5U);
    ASSERT_EQ(picked.count("cut database beside its -wal (with -wal and -shm)"), 1U);

    const fs::path script = dir.path() / "start.scn";
    savetest::writeBytes(script, "start\nframe\n");
    for (const auto& [kind, d] : picked) {
        for (const char* command : {"run", "play"}) {
            SCOPED_TRACE(std::string(command) + " on " + kind + ": " + d.what);
            const fs::path home = dir.path() / ("home-" + std::string(command));
            fs::create_directories(home);
            const fs::path save = home / "damaged save.sqlite3";
            writeFiles(save, d.files);
            const SaveFiles before = readFiles(save);
            const Ran ran = std::string(command) == "run"
                                ? runVornhelm({"run", script.string(), "--save", save.string()}, home)
                                : runVornhelm({"play", "--save", save.string()}, home);
            EXPECT_EQ(ran.status, 2) << ran.err;
            EXPECT_THAT(ran.err,
                        HasSubstr("SAVE: " + save.string() + " is damaged or is not a Vornhelm save"));
            EXPECT_THAT(ran.err, HasSubstr("Move it aside to start a new save, or restore a backup."));
            EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << "one line: " << ran.err;
            EXPECT_THAT(ran.err, testing::Not(HasSubstr("terminal"))) << "the terminal was reached first";
            EXPECT_EQ(describeChange(before, readFiles(save)), "");
            fs::remove_all(home);
        }
    }
}

}  // namespace
}  // namespace storagetest
