// The save store's costs as the game meets them: a read (every frame reads a few keys), the
// end-of-frame flush after 1 and after 50 changed keys, a frame that changed nothing, and
// opening a save (integrity check and load). Figures and the command in bench/README.md.
//
// The save lives in a scratch folder under the system's temp folder (TMPDIR). With WAL and
// synchronous=NORMAL a commit does not wait for the disk, so the flush figures measure
// SQLite's work plus the occasional checkpoint, and depend little on the disk.
#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): mkdtemp is POSIX, declared here

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/save_store.hpp"

namespace {

namespace fs = std::filesystem;

// About as many keys as the game's key table plus the packages' own.
constexpr int kKeys = 300;

class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "vornhelm-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    [[nodiscard]] fs::path save() const { return path_ / "save.sqlite3"; }
    [[nodiscard]] bool ok() const { return !path_.empty(); }

private:
    fs::path path_;
};

std::vector<std::string> keyNames() {
    std::vector<std::string> names;
    names.reserve(kKeys);
    for (int i = 0; i < kKeys; ++i) names.push_back("key" + std::to_string(i));
    return names;
}

std::unique_ptr<engine::SaveStore> filledStore(const fs::path& path, const std::vector<std::string>& names) {
    auto store = engine::SaveStore::open(path);
    for (size_t i = 0; i < names.size(); ++i) {
        if (i % 4 == 0) {
            store->setString(names[i], "value " + std::to_string(i));
        } else {
            store->setInt(names[i], static_cast<int32_t>(i));
        }
    }
    store->flush();
    return store;
}

void BM_GetInt(benchmark::State& state) {
    Scratch dir;
    if (!dir.ok()) return state.SkipWithError("no scratch folder");
    const auto names = keyNames();
    auto store = filledStore(dir.save(), names);
    const std::string& key = names[kKeys / 2 + 1];
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt(key));
}
BENCHMARK(BM_GetInt);

// A frame that changes `changed` keys (to new values, so each is really written), then flushes.
void BM_FrameFlush(benchmark::State& state) {
    Scratch dir;
    if (!dir.ok()) return state.SkipWithError("no scratch folder");
    const auto names = keyNames();
    auto store = filledStore(dir.save(), names);
    const auto changed = static_cast<size_t>(state.range(0));
    int32_t frame = 1000;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < changed; ++i) store->setInt(names[(i * 7 + 1) % names.size()], frame);
        if (!store->flush()) return state.SkipWithError("flush failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameFlush)->Arg(1)->Arg(50);

// Most frames change nothing, or write back the values already held.
void BM_IdleFrameFlush(benchmark::State& state) {
    Scratch dir;
    if (!dir.ok()) return state.SkipWithError("no scratch folder");
    const auto names = keyNames();
    auto store = filledStore(dir.save(), names);
    for (auto _ : state) {
        store->setInt(names[1], 1);
        benchmark::DoNotOptimize(store->flush());
    }
}
BENCHMARK(BM_IdleFrameFlush);

void BM_Open(benchmark::State& state) {
    Scratch dir;
    if (!dir.ok()) return state.SkipWithError("no scratch folder");
    filledStore(dir.save(), keyNames())->close();
    for (auto _ : state) {
        auto store = engine::SaveStore::open(dir.save());
        benchmark::DoNotOptimize(store->getInt("key1"));
        store->close();
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
