#pragma once
// The saved-data store: named 32-bit integers and UTF-8 texts kept in one
// SQLite file.
//
// Where the file lives
//   DefaultPath() is SDL's per-user data folder for the game plus "save.db"
//   (for example ~/.local/share/CrystalTrail/crystal-trail/save.db on Linux).
//   The game binary's `--save <path>` option, and tests, open any other path
//   instead; nothing else chooses the location.
//
// Durability
//   A write that returns true is committed and on stable storage: the file
//   runs in write-ahead-log mode with synchronous=FULL (fullfsync too, where
//   the OS distinguishes it). WAL rather than a rollback journal because a
//   commit then costs one sync of the log instead of syncing a journal, the
//   file and the directory, and a crash can only lose a commit that had not
//   returned yet. The price is two sidecar files next to the save,
//   `<path>-wal` and `<path>-shm`; they belong to the save and must be copied
//   or moved with it (closing the store folds the log back in and removes
//   them).
//
// Batches
//   Values that only make sense together are written inside a Batch: nothing
//   reaches the file until the outermost batch commits, and then all of it
//   lands in one transaction, so a crash leaves all old or all new values.
//
//     { Store::Batch batch(store); store.WriteInt("dimond", d); store.WriteText(key, r); }
//
// A busy save (another process holds it)
//   Writes wait at most kBusyMillis for the lock, so the frame loop never
//   stalls. A write that cannot land is logged as failed, kept in memory (the
//   game reads it back as written) and retried with the next write, and once
//   more when the store closes.
//
// Types
//   A value keeps the type it was written with. Writing a key replaces its
//   value whatever the old type was. Reading across types is lenient: an int
//   reads as its decimal text; a text reads as an int only when it is exactly
//   one in range (an optional '-' and digits), otherwise ReadInt returns 0 and
//   logs a warning. Reads never throw and never change what is stored.
//   Texts are stored byte for byte (embedded NULs included); keys likewise.
//
// Damaged values
//   Every row carries a checksum of its key, type and value. A row whose
//   checksum does not match (a flipped bit on the disk) is reported in the
//   log, at start-up and when read, and reads as absent; the next write of
//   that key replaces it.
//
// Bad files
//   Open checks the file before using it. Only a file that SQLite calls not a
//   database or corrupt, and whose integrity check agrees, or one that holds
//   another program's tables, is renamed (with its -wal, -shm and -journal
//   sidecars) to `<path>.corrupt-<UTC timestamp>`; the log says "save file
//   <path> was unreadable (<why>), moved to <aside>, starting fresh" and an
//   empty store is created in its place. Nothing is deleted, so a player's
//   data can still be rescued by hand. A write-ahead log left beside a good
//   save by another database is renamed to `<path>-wal.stale-<timestamp>`
//   and the save itself is kept.
//   Every other trouble (a full disk, a file the user may not read or write,
//   a lock held by another process, a save written by a newer version of the
//   game) leaves the file exactly as it is: the log says why, the store keeps
//   what it could read in memory and plays on without saving (Saving() is
//   false, Problem() says why), and the next start tries the file again.
//
// Use from one thread only.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ct {

class Store {
public:
    /// Longest wait for another process's lock on a write, in milliseconds.
    static constexpr int kBusyMillis = 10;

    /// Opens, or creates, the store at `path`; missing folders are created.
    /// Bad files and other trouble are handled as described above; this
    /// returns null, with an error in the log, only for an empty path.
    static std::unique_ptr<Store> Open(const std::string& path);

    /// SDL's per-user data folder for the game + "save.db". Falls back to
    /// "save.db" in the working folder, with a warning, when the OS has none.
    static std::string DefaultPath();

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const std::string& Path() const { return path_; }
    /// False when this run keeps its values in memory only (see above).
    bool Saving() const { return db_ != nullptr; }
    /// Why the store is not saving, in a few words for the log; empty while saving.
    const std::string& Problem() const { return problem_; }
    /// Writes waiting in memory for the file (a busy save), or everything when not saving.
    size_t PendingWrites() const { return pending_.size(); }

    bool Has(std::string_view key);
    /// 0 when absent or not readable as an int (warning logged for the latter).
    int ReadInt(std::string_view key);
    /// Empty when absent; an int reads as its decimal text.
    std::string ReadText(std::string_view key);
    /// True when the value (and every write kept before it) is now in the
    /// file. False when it is kept in memory for now; inside a batch always
    /// true, and the batch's Commit tells.
    bool WriteInt(std::string_view key, int value);
    bool WriteText(std::string_view key, std::string_view text);
    /// Removes the key; nothing happens when it is absent. Returns as the writes do.
    bool Delete(std::string_view key);

    /// Writes made while a batch is open land together when the outermost one
    /// commits (explicitly, or when it goes out of scope). Batches nest.
    class Batch {
    public:
        explicit Batch(Store& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        /// Ends this batch; for the outermost one, true when everything landed.
        bool Commit();

    private:
        Store& store_;
        bool open_ = true;
    };

private:
    struct Value {
        enum class Kind { Int, Text, Deleted } kind = Kind::Deleted;
        long long number = 0;
        std::string text;
    };
    enum class Found { Absent, Present, Damaged };

    explicit Store(std::string path);
    bool Connect(std::string& problem, int& code);
    void Disconnect();
    /// Reads the row of `key` into `value` (checksum checked).
    Found Lookup(std::string_view key, Value& value);
    /// The value the game sees: a kept write, else the file's row.
    bool Get(std::string_view key, Value& value);
    bool Put(std::string_view key, Value value);
    /// Commits every kept write in one transaction; true when none is left.
    bool Flush();
    void ReportDamage(std::string_view key);
    void ScanForDamage();
    void KeepInMemory(const std::string& problem);

    std::string path_;
    std::string problem_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* read_ = nullptr;
    sqlite3_stmt* write_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::map<std::string, Value, std::less<>> pending_;
    std::set<std::string, std::less<>> reported_;
    int batchDepth_ = 0;
    bool failing_ = false;
};

} // namespace ct
