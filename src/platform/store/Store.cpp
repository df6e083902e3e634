/*
 * Saves integers and texts by key in a one-table SQLite database, with a checksum in each row, and
 * carries on from memory when the file cannot be used. Open connects and, on failure, chooses
 * between moving the file aside for a fresh one and leaving it in place with its readable values
 * loaded into pending_. A write goes into pending_ first, and Flush commits that whole map in one
 * transaction, at once or when the outermost Batch ends. Reads look in pending_ before the
 * database, so a write that failed is still seen and is retried with the next one.
 */
#include "platform/store/Store.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <sqlite3.h>

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace ct {

namespace {

// Bumped when the table layout changes. 1 had no checksums; such files are
// upgraded in place on open. A higher version is a newer game's save.
constexpr int kSchemaVersion = 2;

// No declared type on `value`, so SQLite keeps each value's own storage class
// (INTEGER or TEXT): that is the type the value was written with.
constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL, sum INTEGER NOT NULL) WITHOUT ROWID;"
    "PRAGMA user_version = 2;"
    "COMMIT;";

// pragma_table_info of each version's table: name:type:notnull:pk.
constexpr const char* kShapeV1 = "key:TEXT:1:1 value::1:0 ";
// Compared byte for byte with what TableShape builds, so the order of the columns and the trailing
// space count too.
constexpr const char* kShapeV2 = "key:TEXT:1:1 value::1:0 sum:INTEGER:1:0 ";

// The files SQLite may keep beside a database; all of them travel with it.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

// What is wrong with a file that did not open.
enum class Trouble { None, Corrupt, Foreign, Newer, Other };

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    out.append(text);
    out += '"';
    return out;
}

// A default-constructed view has no data pointer, and SQLite binds a null
// pointer as NULL rather than as an empty text.
const char* Bytes(std::string_view text) { return text.data() ? text.data() : ""; }

// Only SQLite's own verdict on the bytes counts as a damaged file; a full
// disk, a permission, a lock or a lack of memory says nothing about them.
Trouble FromCode(int rc) {
    // Extended codes carry detail above the low byte, which is the primary code:
    // SQLITE_CORRUPT_VTAB, 267, comes down to SQLITE_CORRUPT, 11.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Trouble::Corrupt : Trouble::Other;
}

// FNV-1a over the key, the storage class and the value's bytes.
uint64_t Checksum(std::string_view key, char kind, long long number, std::string_view text) {
    // Sums already stored in saves depend on the exact bytes mixed here and their order; a change
    // would make every existing row read as damaged.
    uint64_t h = 14695981039346656037ull;
    auto mix = [&h](unsigned char byte) {
        h ^= byte;
        h *= 1099511628211ull;
    };
    for (char c : key) mix(static_cast<unsigned char>(c));
    // The zero byte marks the end of the key, so key "ab" with text "c" and key "a" with text "bc"
    // feed different bytes.
    mix(0);
    mix(static_cast<unsigned char>(kind));
    if (kind == 'i') {
        uint64_t bits = static_cast<uint64_t>(number);
        // Lowest byte first, whatever the machine's byte order: 258 feeds 2, 1 and six zeros.
        for (int i = 0; i < 8; ++i) mix(static_cast<unsigned char>(bits >> (8 * i)));
    } else {
        for (char c : text) mix(static_cast<unsigned char>(c));
    }
    return h;
}

// Reads column `col` of a row as (storage class, number, bytes).
char Cell(sqlite3_stmt* s, int col, long long& number, std::string& text) {
    // Only 'i' sets `number`, and only 't' and 'b' set `text`; the other kinds leave both alone,
    // so callers pass freshly cleared variables.
    switch (sqlite3_column_type(s, col)) {
    case SQLITE_INTEGER: number = sqlite3_column_int64(s, col); return 'i';
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        char kind = sqlite3_column_type(s, col) == SQLITE_TEXT ? 't' : 'b';
        const void* bytes = kind == 't' ? static_cast<const void*>(sqlite3_column_text(s, col)) : sqlite3_column_blob(s, col);
        // The length is asked for after the bytes, because it describes the form SQLite last
        // produced. An explicit length keeps zero bytes inside a text, and the null check covers
        // an empty blob, for which SQLite returns no pointer.
        text.assign(bytes ? static_cast<const char*>(bytes) : "", size_t(sqlite3_column_bytes(s, col)));
        return kind;
    }
    case SQLITE_FLOAT: return 'f';
    default: return 'n';
    }
}

// Runs a statement that yields one text or integer cell; returns the SQLite code.
int QueryOne(sqlite3* db, const char* sql, std::string& cell) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            // Copied at once, as SQLite's pointer dies with the statement.
            cell = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            // No row counts as success with an empty cell.
            cell.clear();
            rc = SQLITE_OK;
        }
    }
    // Finalize accepts null, so a failed prepare can take this way out too.
    sqlite3_finalize(statement);
    return rc;
}

// The kv table's columns as name:TYPE:notnull:pk, each followed by a space.
std::string TableShape(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('kv') ORDER BY cid", -1,
                           &statement, nullptr) != SQLITE_OK)
        return {};
    // A missing table gives no rows and so an empty string, which matches neither expected shape.
    std::string columns;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(statement, 0);
        const unsigned char* type = sqlite3_column_text(statement, 1);
        std::string t = type ? reinterpret_cast<const char*>(type) : "";
        // Folds the case so that a type declared as `text` compares equal to TEXT.
        for (char& c : t) c = char(std::toupper(static_cast<unsigned char>(c)));
        columns += name ? reinterpret_cast<const char*>(name) : "";
        columns += ':' + t + ':' + std::to_string(sqlite3_column_int(statement, 2)) + ':' +
                   std::to_string(sqlite3_column_int(statement, 3)) + ' ';
    }
    sqlite3_finalize(statement);
    return columns;
}

// "file:" URI of a path, for the query parameters plain names cannot carry.
std::string Uri(const std::string& path, const char* query) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "file:";
    // Bytes are taken as unsigned, which keeps `c >> 4` within the 16 digits for values above 127.
    // A space becomes %20 and a question mark %3F; left as it is, the latter would start the query
    // part.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out + "?" + query;
}

// A read-only look at the file; `immutable` ignores its -wal and every lock.
sqlite3* OpenReadOnly(const std::string& path, bool immutable) {
    sqlite3* db = nullptr;
    std::string name = immutable ? Uri(path, "immutable=1") : path;
    int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
    if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it has to be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 200);
    return db;
}

// The second opinion before a file is moved aside: does SQLite's integrity
// check, on a connection of its own, also find it damaged?
bool IntegrityCheckAgrees(const std::string& path) {
    sqlite3* db = OpenReadOnly(path, false);
    // A file that cannot be opened gives no second opinion, and the caller then leaves it where it
    // is.
    if (!db) return false;
    std::string cell;
    int rc = QueryOne(db, "PRAGMA integrity_check(1)", cell);
    sqlite3_close(db);
    // A sound file answers with the single word "ok". If the check cannot run at all, only a code
    // that itself means damage counts as agreement.
    return rc == SQLITE_OK ? cell != "ok" : FromCode(rc) == Trouble::Corrupt;
}

// True when the file without its -wal is a sound save of ours (or empty): the
// log beside it then belongs to some other database.
bool MainFileAloneIsOurs(const std::string& path) {
    sqlite3* db = OpenReadOnly(path, true);
    if (!db) return false;
    std::string check, version, tables;
    bool ours = QueryOne(db, "PRAGMA integrity_check(1)", check) == SQLITE_OK && check == "ok" &&
                QueryOne(db, "PRAGMA user_version", version) == SQLITE_OK &&
                QueryOne(db, "SELECT count(*) FROM sqlite_schema", tables) == SQLITE_OK;
    // Version 0 with no schema entries is an empty database and passes. Anything else needs the
    // table shape that belongs to its own version.
    if (ours && !(version == "0" && tables == "0")) {
        std::string shape = TableShape(db);
        ours = (version == "1" && shape == kShapeV1) || (version == "2" && shape == kShapeV2);
    }
    sqlite3_close(db);
    return ours;
}

// UTC time without colons, fit for a file name; the preset text remains when the time cannot be
// converted.
std::string Stamp() {
    std::time_t now = std::time(nullptr);
    char stamp[32] = "unknown-time";
    if (const std::tm* utc = std::gmtime(&now)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%SZ", utc);
    return stamp;
}

// `<base><stamp>`, with a counter when that name is taken already (two bad
// files within one second).
std::string FreeName(const std::string& base) {
    std::string stamped = base + Stamp();
    std::string name = stamped;
    std::error_code ec;
    // Counting starts at 2, so the second file of one second ends in "-2". The -wal name is tested
    // as well because MoveAside can move a log that has no main file beside it.
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n) name = stamped + "-" + std::to_string(n);
    return name;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    // Looks at a symbolic link itself, so a link whose target is gone still counts as present.
    return fs::exists(fs::symlink_status(path, ec));
}

// Renames the save and its sidecars to `<path>.corrupt-<stamp>`. Returns the
// new name when something was moved; empty, with `problem` set, when the main
// file could not be moved, and empty with no problem when there was nothing.
std::string MoveAside(const std::string& path, std::string& problem) {
    std::string aside = FreeName(path + ".corrupt-");
    std::error_code ec;
    bool moved = false;
    if (Exists(path)) {
        // The main file goes first: if it cannot be renamed, no sidecar has moved yet and the set
        // is still together.
        fs::rename(path, aside, ec);
        if (ec) {
            problem = "cannot rename it: " + ec.message();
            return {};
        }
        moved = true;
    }
    for (const char* suffix : kSidecars) {
        std::string sidecar = path + suffix;
        if (!Exists(sidecar)) continue;
        // The suffix stays at the end of the new name, so SQLite still finds the log when the
        // moved file is opened.
        fs::rename(sidecar, aside + suffix, ec);
        // A stale sidecar left beside a fresh store would be read as part of it.
        if (ec) fs::remove(sidecar, ec);
        else moved = true;
    }
    return moved ? aside : std::string();
}

// Renames a -wal (and its -shm index) that belongs to another database.
std::string MoveLogAside(const std::string& path, std::string& problem) {
    std::string aside = FreeName(path + "-wal.stale-");
    std::error_code ec;
    fs::rename(path + "-wal", aside, ec);
    if (ec) {
        problem = "cannot rename its write-ahead log: " + ec.message();
        return {};
    }
    // The -shm is only an index that SQLite can rebuild from the log, so it is deleted when it
    // cannot be renamed.
    if (Exists(path + "-shm")) {
        fs::rename(path + "-shm", aside + "-shm", ec);
        if (ec) fs::remove(path + "-shm", ec);
    }
    return aside;
}

// Names at most four keys to keep log lines short: six entries give four names and "and 2 more".
template <class Map>
std::string KeyList(const Map& keys) {
    std::string out;
    size_t shown = 0;
    for (const auto& entry : keys) {
        if (shown == 4) return out + " and " + std::to_string(keys.size() - 4) + " more";
        out += (shown++ ? ", key " : "key ") + Quoted(entry.first);
    }
    return out;
}

} // namespace

Store::Store(std::string path) : path_(std::move(path)) {}

Store::~Store() {
    // Something is left here after an earlier write failed. Flush keeps pending_ filled when it
    // fails again, so the count in the message is that of the lost writes.
    if (db_ && !pending_.empty() && !Flush())
        Log::Error("save file " + path_ + ": " + std::to_string(pending_.size()) +
                   " kept writes could not be saved before closing and are lost");
    Disconnect();
}

// Returns null only for an empty path. Any other failure still gives a store, one that works from
// memory, so a caller has to ask the store whether it saves.
std::unique_ptr<Store> Store::Open(const std::string& path) {
    // SQLite would quietly open a throwaway temp database for an empty name.
    if (path.empty()) {
        Log::Error("no save file path given");
        return nullptr;
    }
    std::unique_ptr<Store> store(new Store(path));
    std::error_code ec;
    fs::path folder = fs::path(path).parent_path();
    // A bare name such as "save.db" has no parent folder to create.
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) {
            store->KeepInMemory("cannot create the save folder " + folder.string() + ": " + ec.message());
            return store;
        }
    }

    std::string problem;
    int code = 0;
    if (store->Connect(problem, code)) return store;
    // Connect can fail only before it lifts its no-checkpoint setting, so this close leaves a
    // leftover log as it is. The connection has to be gone before the files are renamed below.
    store->Disconnect();
    // Trouble is known only inside this file, so Connect passes it out as an int.
    Trouble trouble = Trouble(code);

    // A good save must never go aside for another database's leftover log.
    if ((trouble == Trouble::Corrupt || trouble == Trouble::Foreign) && Exists(path + "-wal") &&
        MainFileAloneIsOurs(path)) {
        std::string logProblem;
        std::string aside = MoveLogAside(path, logProblem);
        if (aside.empty()) {
            store->KeepInMemory(problem + "; " + logProblem);
            return store;
        }
        Log::Warning("save file " + path + ": its write-ahead log belongs to another database (" + problem +
                     "); moved the log to " + aside + " and kept the save");
        // With the foreign log gone the save gets a full second try; if that fails too, the steps
        // below judge the new trouble.
        if (store->Connect(problem, code)) return store;
        store->Disconnect();
        trouble = Trouble(code);
    }

    // Without agreement the verdict drops to Other, which keeps the file in place. Foreign skips
    // this check, as it rests on the version and table shape and not on damage.
    if (trouble == Trouble::Corrupt && !IntegrityCheckAgrees(path)) trouble = Trouble::Other;
    // A newer game's save, a locked file or a full disk ends here, so none of them is replaced by
    // an empty save.
    if (trouble != Trouble::Corrupt && trouble != Trouble::Foreign) {
        store->KeepInMemory(problem);
        return store;
    }

    std::string moveProblem;
    std::string aside = MoveAside(path, moveProblem);
    if (!moveProblem.empty()) {
        store->KeepInMemory(problem + " and " + moveProblem);
        return store;
    }
    if (aside.empty())
        Log::Warning("save file " + path + " was unreadable (" + problem + "), starting fresh");
    else
        Log::Warning("save file " + path + " was unreadable (" + problem + "), moved to " + aside + ", starting fresh");

    // The old name is free now, so Connect creates the file, finds it empty and adds the table.
    if (!store->Connect(problem, code)) {
        store->Disconnect();
        store->KeepInMemory("cannot create a fresh save file: " + problem);
    }
    return store;
}

std::string Store::DefaultPath() {
    // SDL creates the folder if needed and returns it with a trailing separator, so the file name
    // can simply be appended. The returned string must be released with SDL_free.
    char* folder = SDL_GetPrefPath("CrystalTrail", "crystal-trail");
    if (!folder) {
        Log::Warning(std::string("no per-user data folder (") + SDL_GetError() + "), saving to ./save.db");
        return "save.db";
    }
    std::string path = std::string(folder) + "save.db";
    SDL_free(folder);
    return path;
}

// Opens the file, checks it, then creates or upgrades the table and prepares the statements. The
// integrity, version and shape checks come before the first write. On false, `problem` holds the
// reason and `code` a Trouble, and db_ may still be open, so the caller must Disconnect.
bool Store::Connect(std::string& problem, int& code) {
    // Until the file has passed the checks, any failure must leave it as found.
    auto fail = [&](Trouble trouble, const std::string& why) {
        problem = why;
        code = int(trouble);
        return false;
    };
    // The connection's message is the more exact one; without a connection the general text for
    // the code has to do.
    auto failed = [&](int rc) { return fail(FromCode(rc), db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)); };

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    // Start-up may wait a little for another process; writes later may not.
    sqlite3_busy_timeout(db_, 2000);
    // Closing would otherwise fold a leftover -wal into a file we may yet move aside.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string cell;
    // The argument makes SQLite stop at the first fault, which is enough for a verdict.
    rc = QueryOne(db_, "PRAGMA integrity_check(1)", cell);
    if (rc != SQLITE_OK) return failed(rc);
    if (cell != "ok") return fail(Trouble::Corrupt, "integrity check: " + cell);

    rc = QueryOne(db_, "PRAGMA user_version", cell);
    if (rc != SQLITE_OK) return failed(rc);
    int version = std::atoi(cell.c_str());
    rc = QueryOne(db_, "SELECT count(*) FROM sqlite_schema", cell);
    if (rc != SQLITE_OK) return failed(rc);
    // A new or zero-length file has version 0 and no schema entries. Version 0 with one table was
    // made by something else, so it is not empty and fails as Foreign below.
    bool empty = version == 0 && cell == "0";
    if (!empty) {
        if (version > kSchemaVersion)
            return fail(Trouble::Newer, "written by a newer version of the game (schema " + std::to_string(version) + ")");
        if (version < 1)
            return fail(Trouble::Foreign, "schema version " + std::to_string(version) + ", expected " +
                                              std::to_string(kSchemaVersion));
        std::string shape = TableShape(db_);
        if (shape != (version == 1 ? kShapeV1 : kShapeV2))
            return fail(Trouble::Foreign, "no key-value table of the expected shape");
    }

    rc = QueryOne(db_, "PRAGMA journal_mode = WAL", cell);
    if (rc != SQLITE_OK) return failed(rc);
    // When SQLite cannot switch, it answers with the mode still in force instead of an error, so
    // the answer itself has to be compared.
    if (cell != "wal") return fail(Trouble::Other, "write-ahead log not available (mode " + cell + ")");
    // FULL syncs the log at each commit, so that a committed write outlasts a power cut. The two
    // fullfsync settings matter on macOS, where a plain fsync may leave data in the drive's cache.
    rc = sqlite3_exec(db_, "PRAGMA synchronous = FULL; PRAGMA fullfsync = ON; PRAGMA checkpoint_fullfsync = ON;",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);

    if (empty) {
        rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            int code2 = rc;
            // A script that stops halfway leaves its BEGIN open; if BEGIN itself failed, this does
            // nothing.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return failed(code2);
        }
    } else if (version == 1) {
        // Give the rows of a save written before checksums theirs, in one go.
        rc = sqlite3_exec(db_, "BEGIN IMMEDIATE; ALTER TABLE kv ADD COLUMN sum INTEGER NOT NULL DEFAULT 0;", nullptr,
                          nullptr, nullptr);
        // Sums are collected first and written afterwards, so no row changes while the SELECT is
        // still walking the table. The default of 0 above only lets a NOT NULL column be added to
        // existing rows.
        std::vector<std::pair<std::string, uint64_t>> sums;
        if (rc == SQLITE_OK) {
            sqlite3_stmt* all = nullptr;
            rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &all, nullptr);
            while (rc == SQLITE_OK && sqlite3_step(all) == SQLITE_ROW) {
                long long number = 0;
                std::string key, text;
                Cell(all, 0, number, key);
                char kind = Cell(all, 1, number, text);
                // A value that is neither integer nor text gets a sum too, yet Lookup and
                // ScanForDamage still reject it for its kind.
                sums.emplace_back(key, Checksum(key, kind, number, text));
            }
            sqlite3_finalize(all);
        }
        sqlite3_stmt* update = nullptr;
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "UPDATE kv SET sum = ?1 WHERE key = ?2", -1, &update, nullptr);
        for (size_t i = 0; rc == SQLITE_OK && i < sums.size(); ++i) {
            sqlite3_bind_int64(update, 1, static_cast<sqlite3_int64>(sums[i].second));
            // Bound without a copy: `sums` is not changed until the last update has run.
            sqlite3_bind_text(update, 2, Bytes(sums[i].first), int(sums[i].first.size()), SQLITE_STATIC);
            rc = sqlite3_step(update) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
            sqlite3_reset(update);
        }
        sqlite3_finalize(update);
        // The version changes in the same transaction as the sums, so a crash leaves either a
        // whole version 1 save or a whole version 2 one.
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "PRAGMA user_version = 2; COMMIT;", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // Taken before ROLLBACK, which would replace the message.
            std::string why = std::string("cannot upgrade the save: ") + sqlite3_errmsg(db_);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(FromCode(rc), why);
        }
    }

    // Prepared once per connection and reset after each use. The conflict clause lets one
    // statement serve both new and existing keys.
    const struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&read_, "SELECT value, sum FROM kv WHERE key = ?1"},
        {&write_, "INSERT INTO kv(key, value, sum) VALUES(?1, ?2, ?3) "
                  "ON CONFLICT(key) DO UPDATE SET value = excluded.value, sum = excluded.sum"},
        {&delete_, "DELETE FROM kv WHERE key = ?1"},
    };
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr);
        if (rc != SQLITE_OK) return failed(rc);
    }

    // The file is accepted from here on, so closing may fold the log into it again, and
    // kBusyMillis replaces the start-up wait.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db_, kBusyMillis);
    problem_.clear();
    // This only reports: a save with some damaged rows still opens, and its other keys stay
    // readable.
    ScanForDamage();
    return true;
}

// Works after a Connect that stopped at any step, since finalizing null does nothing, and a second
// call finds everything cleared. The statements go first because sqlite3_close refuses a
// connection that still has some.
void Store::Disconnect() {
    sqlite3_finalize(read_);
    sqlite3_finalize(write_);
    sqlite3_finalize(delete_);
    read_ = write_ = delete_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// With db_ null, Get answers from pending_ alone and Flush returns false, so filling pending_ here
// makes it the whole store for this run.
void Store::KeepInMemory(const std::string& problem) {
    Disconnect();
    problem_ = problem;
    pending_.clear();
    // Whatever can still be read is played with; the file itself stays as found.
    size_t read = 0;
    // The normal view comes first because it includes writes still in the -wal. The immutable one
    // can read the main file when a lock or the log stands in the way, and is tried only if the
    // first gave no values.
    for (bool immutable : {false, true}) {
        sqlite3* db = OpenReadOnly(path_, immutable);
        if (!db) continue;
        sqlite3_stmt* all = nullptr;
        // A version 1 table has no sum column, and asking for one would fail the whole query. Rows
        // of a table without the version 2 shape are taken without a checksum test.
        bool withSums = TableShape(db) == kShapeV2;
        const char* sql = withSums ? "SELECT key, value, sum FROM kv" : "SELECT key, value FROM kv";
        if (sqlite3_prepare_v2(db, sql, -1, &all, nullptr) == SQLITE_OK) {
            while (sqlite3_step(all) == SQLITE_ROW) {
                long long number = 0;
                std::string key, text;
                Cell(all, 0, number, key);
                char kind = Cell(all, 1, number, text);
                // Rows left out here or by the checksum test below read as absent later.
                if (kind != 'i' && kind != 't') continue;
                if (withSums && uint64_t(sqlite3_column_int64(all, 2)) != Checksum(key, kind, number, text)) continue;
                Value& v = pending_[key];
                v.kind = kind == 'i' ? Value::Kind::Int : Value::Kind::Text;
                v.number = number;
                v.text = std::move(text);
            }
        }
        sqlite3_finalize(all);
        sqlite3_close(db);
        read = pending_.size();
        if (read > 0) break;
    }
    Log::Error("save file " + path_ + " cannot be used now (" + problem_ + "); it was left untouched. Playing on " +
               "without saving (" + std::to_string(read) + " saved values read); the next start tries again");
}

// Sets `value` only when it returns Present. A read error is logged and answered as Absent, so a
// caller cannot tell it from a missing key.
Store::Found Store::Lookup(std::string_view key, Value& value) {
    sqlite3_bind_text(read_, 1, Bytes(key), int(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(read_);
    Found found = Found::Absent;
    if (rc == SQLITE_ROW) {
        long long number = 0;
        std::string text;
        char kind = Cell(read_, 0, number, text);
        // Asked before the number is read, because SQLite converts other types to a number without
        // complaint and the cell's type is undefined after a conversion.
        bool sumIsInt = sqlite3_column_type(read_, 1) == SQLITE_INTEGER;
        uint64_t sum = uint64_t(sqlite3_column_int64(read_, 1));
        if ((kind == 'i' || kind == 't') && sumIsInt && sum == Checksum(key, kind, number, text)) {
            value.kind = kind == 'i' ? Value::Kind::Int : Value::Kind::Text;
            value.number = number;
            value.text = std::move(text);
            found = Found::Present;
        } else {
            found = Found::Damaged;
        }
    } else if (rc != SQLITE_DONE) {
        Log::Error("could not read key " + Quoted(key) + " in " + path_ + ": " + sqlite3_errmsg(db_));
    }
    // Resetting ends the read transaction, which would otherwise hold back checkpoints. The key
    // was bound without a copy, so its binding must not outlast this call either.
    sqlite3_reset(read_);
    sqlite3_clear_bindings(read_);
    return found;
}

void Store::ReportDamage(std::string_view key) {
    // One warning per key; Put takes the key out of reported_ again.
    if (reported_.count(key)) return;
    reported_.emplace(key);
    Log::Warning("save key " + Quoted(key) + " in " + path_ + " is damaged (its checksum does not match); reading it as absent");
}

// Finds damaged rows at start-up, before the game asks for them. ReportDamage remembers each key,
// so a later Get of the same one adds no second warning.
void Store::ScanForDamage() {
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value, sum FROM kv", -1, &all, nullptr) != SQLITE_OK) return;
    while (sqlite3_step(all) == SQLITE_ROW) {
        long long number = 0;
        std::string key, text;
        Cell(all, 0, number, key);
        char kind = Cell(all, 1, number, text);
        bool ok = sqlite3_column_type(all, 2) == SQLITE_INTEGER &&
                  uint64_t(sqlite3_column_int64(all, 2)) == Checksum(key, kind, number, text) &&
                  (kind == 'i' || kind == 't');
        if (!ok) ReportDamage(key);
    }
    sqlite3_finalize(all);
}

bool Store::Get(std::string_view key, Value& value) {
    // The kept value is newer than the file's. A Deleted entry has to hide a row that is still in
    // the file, so it answers false without looking there.
    if (auto it = pending_.find(key); it != pending_.end()) {
        value = it->second;
        return value.kind != Value::Kind::Deleted;
    }
    if (!db_) return false;
    Found found = Lookup(key, value);
    if (found == Found::Damaged) ReportDamage(key);
    return found == Found::Present;
}

bool Store::Has(std::string_view key) {
    Value v;
    return Get(key, v);
}

int Store::ReadInt(std::string_view key) {
    Value v;
    if (!Get(key, v)) return 0;
    if (v.kind == Value::Kind::Int) {
        // Values are stored with 64 bits: 2147483648 can be in the file but does not fit an int,
        // so it reads as 0 with a warning.
        if (v.number >= INT_MIN && v.number <= INT_MAX) return int(v.number);
        Log::Warning("save key " + Quoted(key) + " holds " + std::to_string(v.number) +
                     ", outside the 32-bit range; reading 0");
        return 0;
    }
    int result = 0;
    const std::string& view = v.text;
    auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), result);
    // from_chars stops at the first character it cannot use: "12a" gives 12 with `end` before the
    // last character, so the whole text must have been used. "+5" and " 5" are refused too.
    if (ec != std::errc() || end != view.data() + view.size() || view.empty()) {
        Log::Warning("save key " + Quoted(key) + " holds the text " + Quoted(view) + ", not an integer; reading 0");
        return 0;
    }
    return result;
}

std::string Store::ReadText(std::string_view key) {
    Value v;
    if (!Get(key, v)) return {};
    // The integer -7 comes back as the text "-7". An absent key and a stored empty text both read
    // as empty; Has tells them apart.
    return v.kind == Value::Kind::Int ? std::to_string(v.number) : v.text;
}

bool Store::WriteInt(std::string_view key, int value) {
    Value v;
    v.kind = Value::Kind::Int;
    v.number = value;
    return Put(key, std::move(v));
}

bool Store::WriteText(std::string_view key, std::string_view text) {
    Value v;
    v.kind = Value::Kind::Text;
    v.text.assign(Bytes(text), text.size());
    return Put(key, std::move(v));
}

// A deletion is kept like any other write, so it is batched and retried the same way. This counts
// on a default Value having the kind Deleted.
bool Store::Delete(std::string_view key) { return Put(key, Value{}); }

// False means the value is not in the file yet, though it is kept and reads already see it. True
// inside a batch means only that it is kept.
bool Store::Put(std::string_view key, Value value) {
    // The damaged value is being replaced, so new damage to this key may be reported again.
    if (auto it = reported_.find(key); it != reported_.end()) reported_.erase(it);
    auto it = pending_.find(key);
    if (it == pending_.end()) it = pending_.emplace(std::string(key), Value{}).first;
    // One entry per key: writing 1, 2 and 3 to the same key within a batch saves only the 3.
    it->second = std::move(value);
    if (batchDepth_ > 0) return true;
    return Flush();
}

// Writes all kept values or none. On failure pending_ stays complete, so the next write tries the
// older values again together with its own.
bool Store::Flush() {
    if (!db_) return false;
    if (pending_.empty()) return true;
    // IMMEDIATE takes the write lock at once, so a busy database shows up before any row has been
    // written.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
        const std::string& key = it->first;
        const Value& v = it->second;
        sqlite3_stmt* statement = v.kind == Value::Kind::Deleted ? delete_ : write_;
        sqlite3_bind_text(statement, 1, Bytes(key), int(key.size()), SQLITE_STATIC);
        if (v.kind == Value::Kind::Int) {
            sqlite3_bind_int64(statement, 2, v.number);
            // Kind and number must be what Cell returns when the row is read back, or Lookup would
            // call it damaged.
            sqlite3_bind_int64(statement, 3, sqlite3_int64(Checksum(key, 'i', v.number, {})));
        } else if (v.kind == Value::Kind::Text) {
            sqlite3_bind_text(statement, 2, Bytes(v.text), int(v.text.size()), SQLITE_STATIC);
            sqlite3_bind_int64(statement, 3, sqlite3_int64(Checksum(key, 't', 0, v.text)));
        }
        rc = sqlite3_step(statement) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // Read before the ROLLBACK below can replace it.
        std::string why = sqlite3_errmsg(db_);
        // After some errors, such as a full disk, SQLite may have rolled back by itself;
        // autocommit is then on again and there is no transaction left to end.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        Log::Error("could not save " + KeyList(pending_) + " in " + path_ + ": " + why +
                   "; failed, kept in memory and retried at the next write");
        failing_ = true;
        return false;
    }
    // failing_ limits this message to the first success after a failure.
    if (failing_) Log::Info("save file " + path_ + " is writable again: the kept writes are saved");
    failing_ = false;
    // Cleared only after the COMMIT has succeeded, since until then this map may hold the only
    // copy of the values.
    pending_.clear();
    return true;
}

// Batches nest by counting: with one inside another the depth goes 1, 2, 1, 0, and only the step
// to 0 flushes.
Store::Batch::Batch(Store& store) : store_(store) { ++store_.batchDepth_; }

// The result is dropped here, so code that needs it calls Commit itself; open_ then keeps this
// second call from lowering the depth again.
Store::Batch::~Batch() { Commit(); }

bool Store::Batch::Commit() {
    if (!open_) return true;
    open_ = false;
    // True from an inner batch says only that its writes wait for the outer one.
    if (--store_.batchDepth_ > 0) return true;
    return store_.Flush();
}

} // namespace ct
