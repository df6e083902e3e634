/*
 * Sweeps the grid row by row, cutting each row into runs of equal kind. Runs that may still grow
 * wait in `open`; a row's runs either extend one of them or start anew, and those not extended
 * move to `done`.
 */
#include "platform/render/BlockRuns.h"

#include <algorithm>

namespace ct {

std::vector<BlockRuns::Run> BlockRuns::Of(int cols, int rows, const std::function<int(int, int)>& kindAt) {
    std::vector<Run> open, done;
    std::vector<int> kinds(size_t(std::max(cols, 0)));
    for (int by = 0; by < rows; ++by) {
        for (int bx = 0; bx < cols; ++bx) kinds[size_t(bx)] = kindAt(bx, by);
        std::vector<Run> next;
        for (int bx = 0; bx < cols;) {
            int kind = kinds[size_t(bx)], end = bx + 1;
            while (end < cols && kinds[size_t(end)] == kind) ++end;
            if (kind != 0) {
                Run run{bx, by, end - bx, 1, kind};
                // The same run in the row above grows down instead.
                auto same = std::find_if(open.begin(), open.end(), [&](const Run& o) {
                    // Position, width and kind must all match: a run one block wider starts a new
                    // rectangle.
                    return o.x == run.x && o.w == run.w && o.kind == run.kind;
                });
                if (same != open.end()) {
                    run.y = same->y;
                    run.h = same->h + 1;
                    // Taken out so that the insert below doesn't also emit the shorter rectangle.
                    open.erase(same);
                }
                next.push_back(run);
            }
            bx = end;
        }
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    return done;
}

} // namespace ct
