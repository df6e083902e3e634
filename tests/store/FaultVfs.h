#pragma once
// FaultVfs: an SQLite file layer for tests that passes every call to the real
// one but can make the files of one save fail the way a real machine does: a
// full disk, a file the user may not read, an I/O error, or a process killed
// in the middle of its writes.
//
// While a FaultVfs lives it is SQLite's default, so the store under test uses
// it without knowing; the faults apply only to files whose name starts with
// `target` (the save and its sidecars).
#include <string>

namespace ct::testing {

struct FaultPlan {
    std::string target;
    /// Returned by xOpen of the target's files (e.g. SQLITE_CANTOPEN); 0 for none.
    int openError = 0;
    /// Returned by every xRead of the target's files; 0 for none.
    int readError = 0;
    /// Returned by every xWrite and xTruncate of the target's files; 0 for none.
    int writeError = 0;
    /// The process SIGKILLs itself just before this write (counted from 0) to
    /// the target's files; -1 for never.
    int killAtWrite = -1;
    /// Writes to the target's files so far.
    int writes = 0;
};

class FaultVfs {
public:
    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    FaultPlan& plan();
};

} // namespace ct::testing
