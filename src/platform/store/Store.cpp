#include "platform/store/Store.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <sqlite3.h>

#include <charconv>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace ct {

namespace {

// Bumped when the table layout changes; a file with another version is not ours.
constexpr int kSchemaVersion = 1;

// No declared type on `value`, so SQLite keeps each value's own storage class
// (INTEGER or TEXT): that is the type the value was written with.
constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

// The files SQLite may keep beside a database; all of them travel with it.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    out.append(text);
    out += '"';
    return out;
}

// A default-constructed view has no data pointer, and SQLite binds a null
// pointer as NULL rather than as an empty text.
const char* Bytes(std::string_view text) { return text.data() ? text.data() : ""; }

// Locks and memory are someone else's or passing trouble, not the file's fault:
// moving the save aside for them would throw a good save away.
bool IsTransient(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
}

// Runs a statement that yields one text or integer cell; returns the SQLite code.
int QueryOne(sqlite3* db, const char* sql, std::string& cell) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            cell = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            cell.clear();
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

// True when the kv table has exactly the columns this code writes.
bool HasOurTable(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('kv') ORDER BY cid", -1,
                           &statement, nullptr) != SQLITE_OK)
        return false;
    std::string columns;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(statement, 0);
        columns += name ? reinterpret_cast<const char*>(name) : "";
        columns += ':' + std::to_string(sqlite3_column_int(statement, 1)) + ' ';
    }
    sqlite3_finalize(statement);
    return columns == "key:1 value:0 ";
}

// `<path>.corrupt-<UTC time>`, with a counter when that name is taken already
// (two bad files within one second).
std::string AsideName(const std::string& path) {
    std::time_t now = std::time(nullptr);
    char stamp[32] = "unknown-time";
    if (const std::tm* utc = std::gmtime(&now)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%SZ", utc);
    std::string base = path + ".corrupt-" + stamp;
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Renames the save and its sidecars; returns the new name, empty on failure.
std::string MoveAside(const std::string& path, std::string& problem) {
    std::string aside = AsideName(path);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) {
        fs::rename(path, aside, ec);
        if (ec) {
            problem = "cannot rename it: " + ec.message();
            return {};
        }
    }
    for (const char* suffix : kSidecars) {
        std::string sidecar = path + suffix;
        if (!fs::exists(fs::symlink_status(sidecar, ec))) continue;
        fs::rename(sidecar, aside + suffix, ec);
        // A stale sidecar left beside a fresh store would be read as part of it.
        if (ec) fs::remove(sidecar, ec);
    }
    return aside;
}

} // namespace

Store::Store(std::string path) : path_(std::move(path)) {}

Store::~Store() { Disconnect(); }

std::unique_ptr<Store> Store::Open(const std::string& path) {
    // SQLite would quietly open a throwaway temp database for an empty name.
    if (path.empty()) {
        Log::Error("no save file path given");
        return nullptr;
    }
    std::error_code ec;
    fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) {
            Log::Error("cannot create the save folder " + folder.string() + ": " + ec.message());
            return nullptr;
        }
    }

    std::unique_ptr<Store> store(new Store(path));
    std::string problem;
    Connection state = store->Connect(problem);
    if (state == Connection::Ready) return store;
    store->Disconnect();
    if (state == Connection::Unavailable) {
        Log::Error("save file " + path + " cannot be opened now (" + problem + "); it was left untouched");
        return nullptr;
    }

    std::string moveProblem;
    std::string aside = MoveAside(path, moveProblem);
    if (aside.empty()) {
        Log::Error("save file " + path + " was unreadable (" + problem + ") and " + moveProblem);
        return nullptr;
    }
    Log::Warning("save file " + path + " was unreadable (" + problem + "), moved to " + aside + ", starting fresh");

    state = store->Connect(problem);
    if (state != Connection::Ready) {
        store->Disconnect();
        Log::Error("cannot create a fresh save file " + path + ": " + problem);
        return nullptr;
    }
    return store;
}

std::string Store::DefaultPath() {
    char* folder = SDL_GetPrefPath("CrystalTrail", "crystal-trail");
    if (!folder) {
        Log::Warning(std::string("no per-user data folder (") + SDL_GetError() + "), saving to ./save.db");
        return "save.db";
    }
    std::string path = std::string(folder) + "save.db";
    SDL_free(folder);
    return path;
}

Store::Connection Store::Connect(std::string& problem) {
    // Until the file has passed the checks, any failure must leave it as found.
    auto fail = [&](int rc, const std::string& why) {
        problem = why.empty() ? std::string(sqlite3_errstr(rc)) : why;
        return IsTransient(rc) ? Connection::Unavailable : Connection::Unreadable;
    };

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, db_ ? sqlite3_errmsg(db_) : "");
    sqlite3_busy_timeout(db_, 2000);
    // Closing would otherwise fold a leftover -wal into a file we may yet move aside.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string cell;
    rc = QueryOne(db_, "PRAGMA integrity_check(1)", cell);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    if (cell != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + cell);

    rc = QueryOne(db_, "PRAGMA user_version", cell);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    int version = std::atoi(cell.c_str());
    rc = QueryOne(db_, "SELECT count(*) FROM sqlite_schema", cell);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    bool empty = version == 0 && cell == "0";
    if (!empty && version != kSchemaVersion)
        return fail(SQLITE_FORMAT, "schema version " + std::to_string(version) + ", expected " +
                                        std::to_string(kSchemaVersion));
    if (!empty && !HasOurTable(db_)) return fail(SQLITE_FORMAT, "no key-value table of the expected shape");

    rc = QueryOne(db_, "PRAGMA journal_mode = WAL", cell);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    if (cell != "wal") return fail(SQLITE_CANTOPEN, "write-ahead log not available (mode " + cell + ")");
    rc = sqlite3_exec(db_, "PRAGMA synchronous = FULL; PRAGMA fullfsync = ON; PRAGMA checkpoint_fullfsync = ON;",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));

    if (empty) {
        rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    }

    const struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&read_, "SELECT value FROM kv WHERE key = ?1"},
        {&write_, "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&delete_, "DELETE FROM kv WHERE key = ?1"},
    };
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    }

    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Connection::Ready;
}

void Store::Disconnect() {
    sqlite3_finalize(read_);
    sqlite3_finalize(write_);
    sqlite3_finalize(delete_);
    read_ = write_ = delete_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Leaves read_ on the key's row when it returns true; the caller resets it.
bool Store::Find(std::string_view key) {
    sqlite3_bind_text(read_, 1, Bytes(key), int(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(read_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Log::Error("could not read key " + Quoted(key) + " in " + path_ + ": " + sqlite3_errmsg(db_));
    sqlite3_reset(read_);
    sqlite3_clear_bindings(read_);
    return false;
}

bool Store::Has(std::string_view key) {
    if (!Find(key)) return false;
    sqlite3_reset(read_);
    sqlite3_clear_bindings(read_);
    return true;
}

int Store::ReadInt(std::string_view key) {
    if (!Find(key)) return 0;
    int result = 0;
    if (sqlite3_column_type(read_, 0) == SQLITE_INTEGER) {
        sqlite3_int64 value = sqlite3_column_int64(read_, 0);
        if (value >= INT_MIN && value <= INT_MAX)
            result = int(value);
        else
            Log::Warning("save key " + Quoted(key) + " holds " + std::to_string(value) +
                         ", outside the 32-bit range; reading 0");
    } else {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(read_, 0));
        std::string_view view(text ? text : "", size_t(sqlite3_column_bytes(read_, 0)));
        auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), result);
        if (ec != std::errc() || end != view.data() + view.size() || view.empty()) {
            result = 0;
            Log::Warning("save key " + Quoted(key) + " holds the text " + Quoted(view) +
                         ", not an integer; reading 0");
        }
    }
    sqlite3_reset(read_);
    sqlite3_clear_bindings(read_);
    return result;
}

std::string Store::ReadText(std::string_view key) {
    if (!Find(key)) return {};
    // An INTEGER cell converts to its decimal text here.
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(read_, 0));
    std::string result(text ? text : "", size_t(sqlite3_column_bytes(read_, 0)));
    sqlite3_reset(read_);
    sqlite3_clear_bindings(read_);
    return result;
}

void Store::WriteInt(std::string_view key, int value) {
    sqlite3_bind_int(write_, 2, value);
    Write(write_, key, "write");
}

void Store::WriteText(std::string_view key, std::string_view text) {
    sqlite3_bind_text(write_, 2, Bytes(text), int(text.size()), SQLITE_STATIC);
    Write(write_, key, "write");
}

void Store::Delete(std::string_view key) { Write(delete_, key, "delete"); }

// Runs a prepared write in autocommit mode: one statement, one durable transaction.
void Store::Write(sqlite3_stmt* statement, std::string_view key, const char* what) {
    sqlite3_bind_text(statement, 1, Bytes(key), int(key.size()), SQLITE_STATIC);
    if (sqlite3_step(statement) != SQLITE_DONE)
        Log::Error(std::string("could not ") + what + " key " + Quoted(key) + " in " + path_ + ": " + sqlite3_errmsg(db_));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

} // namespace ct
