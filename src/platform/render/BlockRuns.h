#pragma once
// BlockRuns: a grid of blocks, each of some kind, gathered into rectangles of
// one kind: runs along each row, merged down while the next rows repeat them.
// Image analysis (PixelPiece, FlatTile) uses it to cut pictures into a few
// rectangles worth drawing.
#include <functional>
#include <vector>

namespace ct {

struct BlockRuns {
    /// A rectangle of blocks (x, y, w, h in blocks) of one kind.
    struct Run {
        int x = 0, y = 0, w = 0, h = 0;
        int kind = 0;
    };

    /// The runs of a `cols` x `rows` grid whose block (bx, by) is of kind
    /// `kindAt(bx, by)`; blocks of kind 0 are in none. Runs never overlap.
    static std::vector<Run> Of(int cols, int rows, const std::function<int(int bx, int by)>& kindAt);
};

} // namespace ct
