// Helpers for the save store's tests: a scratch folder per test, raw file bytes, a log sink
// that keeps its lines, and a plain SQLite connection for looking at (or tampering with) a
// save behind the store's back.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/save_store.hpp"

namespace savetest {

namespace fs = std::filesystem;

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "vornhelm-save-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

    [[nodiscard]] const fs::path& path() const { return path_; }
    [[nodiscard]] fs::path save() const { return path_ / "save.sqlite3"; }

private:
    fs::path path_;
};

inline std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Collects log lines; the sink may be called from any thread.
class LogLines {
public:
    engine::SaveLog sink() {
        return [this](const std::string& line) {
            const std::lock_guard lock(mutex_);
            lines_.push_back(line);
        };
    }
    std::vector<std::string> lines() const {
        const std::lock_guard lock(mutex_);
        return lines_;
    }
    void clear() {
        const std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// A second connection to a save file: every column comes back as text ("" for NULL).
class RawDb {
public:
    explicit RawDb(const fs::path& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            const std::string what = sqlite3_errmsg(db_);
            sqlite3_close(db_);
            throw std::runtime_error("RawDb: " + what);
        }
        sqlite3_busy_timeout(db_, 5000);
    }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    ~RawDb() { sqlite3_close(db_); }

    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string what = error == nullptr ? "?" : error;
            sqlite3_free(error);
            throw std::runtime_error("RawDb: " + what + " in: " + sql);
        }
    }

    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("RawDb: ") + sqlite3_errmsg(db_) + " in: " + sql);
        }
        std::vector<std::vector<std::string>> result;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            auto& row = result.emplace_back();
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                row.emplace_back(text == nullptr ? "" : std::string(text, sqlite3_column_bytes(stmt, i)));
            }
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(std::string("RawDb: ") + sqlite3_errmsg(db_) + " in: " + sql);
        return result;
    }

    // The single value of a one-row, one-column query.
    std::string value(const std::string& sql) {
        const auto result = rows(sql);
        if (result.size() != 1 || result[0].size() != 1)
            throw std::runtime_error("RawDb: not one value: " + sql);
        return result[0][0];
    }

    [[nodiscard]] sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// A save as the game leaves it after an orderly quit, with enough keys to span many pages.
inline void writeRealSave(const fs::path& path, int keys = 400) {
    auto store = engine::SaveStore::open(path);
    for (int i = 0; i < keys; ++i) {
        const std::string index = std::to_string(i);
        if (i % 2 == 0) {
            store->setInt("gun" + index, i * 7);
        } else {
            store->setString("note" + index, "the quick brown fox jumps over lazy dog " + index);
        }
    }
    store->close();
}

}  // namespace savetest
