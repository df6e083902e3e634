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
//   Every write is committed and on stable storage when it returns: each write
//   is its own transaction, the file runs in write-ahead-log mode with
//   synchronous=FULL (fullfsync too, where the OS distinguishes it).
//   WAL rather than a rollback journal because a commit then costs one sync of
//   the log instead of syncing a journal, the file and the directory, and a
//   crash can only lose a commit that had not returned yet. The price is two
//   sidecar files next to the save, `<path>-wal` and `<path>-shm`; they belong
//   to the save and must be copied or moved with it (closing the store folds
//   the log back in and removes them).
//
// Types
//   A value keeps the type it was written with. Writing a key replaces its
//   value whatever the old type was. Reading across types is lenient: an int
//   reads as its decimal text; a text reads as an int only when it is exactly
//   one in range (an optional '-' and digits), otherwise ReadInt returns 0 and
//   logs a warning. Reads never throw and never change what is stored.
//   Texts are stored byte for byte (embedded NULs included); keys likewise.
//
// Bad files
//   Open checks the file before using it. A file that is not a database, fails
//   SQLite's integrity check, or holds some other schema is renamed (with its
//   -wal, -shm and -journal sidecars) to `<path>.corrupt-<UTC timestamp>`, the
//   log says "save file <path> was unreadable (<why>), moved to <aside>,
//   starting fresh", and an empty store is created in its place. Nothing is
//   deleted, so a player's data can still be rescued by hand.
//
// Errors after opening (disk full, I/O error) are logged with the key and the
// write is lost; the previous value stays. Use from one thread only.
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ct {

class Store {
public:
    /// Opens, or creates, the store at `path`; missing folders are created.
    /// A bad file is moved aside as described above. Returns null, with an
    /// error in the log, only when no store can be made there at all (folder
    /// not creatable, bad file not movable, file locked by another process).
    static std::unique_ptr<Store> Open(const std::string& path);

    /// SDL's per-user data folder for the game + "save.db". Falls back to
    /// "save.db" in the working folder, with a warning, when the OS has none.
    static std::string DefaultPath();

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const std::string& Path() const { return path_; }

    bool Has(std::string_view key);
    /// 0 when absent or not readable as an int (warning logged for the latter).
    int ReadInt(std::string_view key);
    /// Empty when absent; an int reads as its decimal text.
    std::string ReadText(std::string_view key);
    void WriteInt(std::string_view key, int value);
    void WriteText(std::string_view key, std::string_view text);
    /// Removes the key; nothing happens when it is absent.
    void Delete(std::string_view key);

private:
    enum class Connection { Ready, Unreadable, Unavailable };

    explicit Store(std::string path);
    Connection Connect(std::string& problem);
    void Disconnect();
    bool Find(std::string_view key);
    void Write(sqlite3_stmt* statement, std::string_view key, const char* what);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* read_ = nullptr;
    sqlite3_stmt* write_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
};

} // namespace ct
