// Sound databases with hostile contents, as a player with the sqlite3 shell makes them: the
// prefs table in the game's shape or another one, rows whose keys hold NULs or bad UTF-8,
// values of every storage type and size, then the game's own writes, a crash or a quit,
// and the next start. Random bytes (fuzz_save_file) rarely get past SQLite's header
// checks; these always reach the game's own code.
//
// What must hold, read off the file independently of the store:
//   - a table in the game's shape always opens (a save is never lost to a hand edit of
//     its values), any other shape, or any other object beside it, is refused;
//   - the store holds exactly the file's rows whose value is a 32-bit integer or a text;
//   - after the game's writes, a flush that said yes survives a crash, and a quit keeps
//     every write: the next start sees them all, and nothing else changed.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include <sqlite3.h>

#include "save_fuzz_support.hpp"

namespace {

constexpr const char* kName = "fuzz_save_rows";
using Model = std::map<std::string, engine::SaveValue>;

struct Shape {
    const char* table;  // made before the rows go in
    const char* rows;   // the table the rows go into
    const char* after;  // made after the rows: a trigger must not eat them
    bool accepted;      // the game opens a save made this way
    // Writes land as the model says (no trigger or key collation rewrites them).
    bool writesModelled;
};

constexpr const char* kGameTable = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT";

const Shape kShapes[] = {
    {kGameTable, "prefs", "", true, true},
    {"create table PREFS (key text primary key not null, value any) strict", "prefs", "", true, true},
    // Anything beyond the game's table is foreign: an index, another table, a trigger.
    {kGameTable, "prefs", "CREATE INDEX prefs_value ON prefs (value); CREATE TABLE extra (x);", false, false},
    {"CREATE TABLE prefs (key TEXT COLLATE NOCASE PRIMARY KEY NOT NULL, value ANY) STRICT", "prefs", "", true,
     false},
    {kGameTable, "prefs",
     "CREATE TRIGGER prefs_eat AFTER INSERT ON prefs BEGIN DELETE FROM prefs WHERE key = new.key; END;",
     false, false},
    {"CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY)", "prefs", "", false, false},
    {"CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT, WITHOUT ROWID", "prefs", "",
     false, false},
    {"CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY, note TEXT) STRICT", "prefs", "", false,
     false},
    {"CREATE TABLE prefs (key TEXT NOT NULL, value ANY) STRICT", "prefs", "", false, false},
    {"CREATE TABLE prefs (key INT PRIMARY KEY NOT NULL, value ANY) STRICT", "prefs", "", false, false},
    {"CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER) STRICT", "prefs", "", false, false},
    {"CREATE TABLE other (key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT", "other", "", false, false},
    {"CREATE TABLE base (key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT", "base",
     "CREATE VIEW prefs AS SELECT key, value FROM base;", false, false},
};

// SQLite keeps the bytes of a text in a UTF-8 database; a UTF-16 one converts them, and
// what bad UTF-8 becomes there is SQLite's business.
bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t n = b < 0x80             ? 1
                              : (b & 0xE0) == 0xC0 ? 2
                              : (b & 0xF0) == 0xE0 ? 3
                              : (b & 0xF8) == 0xF0 ? 4
                                                   : 0;
        if (n == 0 || i + n > s.size()) return false;
        uint32_t c = n == 1 ? b : b & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            c = (c << 6) | (t & 0x3F);
        }
        const uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < minimum[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

class Db {
public:
    explicit Db(const fuzzsave::fs::path& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) fuzzsave::broken(kName, "cannot make the save");
    }
    ~Db() { sqlite3_close(db_); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    sqlite3* get() { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// Binds a value of the kind the input picks: the storage types the game reads, at and past
// the edges of 32 bits, and those it must ignore.
void bindValue(FuzzedDataProvider& in, sqlite3_stmt* insert) {
    switch (in.ConsumeIntegralInRange(0, 6)) {
        case 0:
            sqlite3_bind_int(insert, 2, in.ConsumeIntegral<int32_t>());
            break;
        case 1: {
            const int64_t edges[] = {std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max(),
                                     int64_t{std::numeric_limits<int32_t>::min()} - 1,
                                     int64_t{std::numeric_limits<int32_t>::max()} + 1,
                                     std::numeric_limits<int64_t>::min(),
                                     std::numeric_limits<int64_t>::max()};
            sqlite3_bind_int64(insert, 2, in.PickValueInArray(edges));
            break;
        }
        case 2:
            sqlite3_bind_int64(insert, 2, in.ConsumeIntegral<int64_t>());
            break;
        case 3: {
            const std::string text = in.ConsumeRandomLengthString(64);
            sqlite3_bind_text(insert, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case 4:
            sqlite3_bind_double(insert, 2, in.ConsumeFloatingPoint<double>());
            break;
        case 5: {
            const std::string blob = in.ConsumeRandomLengthString(16);
            sqlite3_bind_blob(insert, 2, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            sqlite3_bind_null(insert, 2);
            break;
    }
}

// The file's rows as the game should read them, straight from SQLite.
Model readBack(sqlite3* db) {
    Model model;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr) != SQLITE_OK)
        fuzzsave::broken(kName, sqlite3_errmsg(db));
    while (sqlite3_step(select) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const std::string key(keyText ? keyText : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        if (sqlite3_column_type(select, 1) == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(select, 1);
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
                model[key] = static_cast<int32_t>(v);
        } else if (sqlite3_column_type(select, 1) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            model[key] = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select, 1)));
        }
    }
    sqlite3_finalize(select);
    return model;
}

struct Made {
    Model model;  // what the game should find, when the shape is its own
    bool utf16 = false;
};

Made makeSave(FuzzedDataProvider& in, const fuzzsave::fs::path& path, const Shape& shape) {
    Db db(path);
    Made made;
    made.utf16 = in.ConsumeBool();
    sqlite3_exec(db.get(), made.utf16 ? "PRAGMA encoding = 'UTF-16le'" : "PRAGMA encoding = 'UTF-8'", nullptr,
                 nullptr, nullptr);
    sqlite3_exec(db.get(), in.ConsumeBool() ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE",
                 nullptr, nullptr, nullptr);
    if (sqlite3_exec(db.get(), shape.table, nullptr, nullptr, nullptr) != SQLITE_OK)
        fuzzsave::broken(kName, std::string("shape: ") + sqlite3_errmsg(db.get()));
    sqlite3_stmt* insert = nullptr;
    const std::string sql =
        std::string("INSERT OR REPLACE INTO ") + shape.rows + " (key, value) VALUES (?1, ?2)";
    if (sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &insert, nullptr) != SQLITE_OK)
        fuzzsave::broken(kName, std::string("insert: ") + sqlite3_errmsg(db.get()));
    const int rows = in.ConsumeIntegralInRange(0, 40);
    for (int i = 0; i < rows && in.remaining_bytes() > 0; ++i) {
        const std::string key = in.ConsumeRandomLengthString(24);
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        bindValue(in, insert);
        sqlite3_step(insert);  // a STRICT table turns some values away: so be it
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (sqlite3_exec(db.get(), shape.after, nullptr, nullptr, nullptr) != SQLITE_OK)
        fuzzsave::broken(kName, std::string("shape: ") + sqlite3_errmsg(db.get()));
    if (shape.accepted) made.model = readBack(db.get());
    return made;
}

fuzzsave::Entries sorted(const Model& model) { return {model.begin(), model.end()}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzsave::Scratch scratch(kName);
    scratch.clear();
    FuzzedDataProvider in(data, size);
    const Shape& shape = in.PickValueInArray(kShapes);
    Made made = makeSave(in, scratch.save(), shape);
    Model& model = made.model;
    bool writesModelled = shape.writesModelled;

    std::unique_ptr<engine::SaveStore> store;
    try {
        store = engine::SaveStore::open(scratch.save(), fuzzsave::checkedLog(kName));
    } catch (const engine::SaveError& error) {
        if (shape.accepted)
            fuzzsave::broken(kName, std::string("a save in the game's shape is refused: ") + error.what());
        return 0;
    }
    if (!shape.accepted)
        fuzzsave::broken(kName, std::string("a save of another shape opened: ") + shape.table);
    const fuzzsave::Entries entries = store->entries();
    fuzzsave::checkReads(kName, *store, entries);
    if (entries != sorted(model)) fuzzsave::broken(kName, "the store holds other values than the file");

    // The game's writes, a flush now and then, and the end of the run.
    Model flushed = model;
    while (in.remaining_bytes() > 1) {
        const int op = in.ConsumeIntegralInRange(0, 3);
        if (op == 3) {
            if (store->flush()) flushed = model;
            continue;
        }
        // Often a key already there, so writes replace values and types.
        std::string key = in.ConsumeRandomLengthString(16);
        if (!model.empty() && in.ConsumeBool()) {
            auto it = model.begin();
            std::advance(it, in.ConsumeIntegralInRange<std::size_t>(0, model.size() - 1));
            key = it->first;
        }
        if (made.utf16 && !validUtf8(key)) writesModelled = false;
        if (op == 0) {
            const auto value = in.ConsumeIntegral<int32_t>();
            store->setInt(key, value);
            model[key] = value;
        } else {
            std::string value = in.ConsumeRandomLengthString(32);
            if (made.utf16 && !validUtf8(value)) writesModelled = false;
            store->setString(key, value);
            model[key] = std::move(value);
        }
    }
    const bool crash = in.ConsumeBool();
    if (crash) {
        store->abandon();
    } else {
        store->close();
    }
    store.reset();

    std::unique_ptr<engine::SaveStore> again;
    try {
        again = engine::SaveStore::open(scratch.save(), fuzzsave::checkedLog(kName));
    } catch (const engine::SaveError& error) {
        fuzzsave::broken(kName, std::string("the save is refused after the game wrote it: ") + error.what());
    }
    if (writesModelled && again->entries() != sorted(crash ? flushed : model))
        fuzzsave::broken(kName, crash ? "a flushed write was lost in a crash" : "a write was lost at quit");
    return 0;
}
