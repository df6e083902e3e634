/*
 * Screens a polygon outline and cuts it into convex counter-clockwise pieces. ConvexPieces drives
 * the rest: it rejects short or non-finite input, welds close points, then tests area and
 * crossings before anything is cut. A convex outline goes through its hull and is sliced into a
 * fan; another shape is ear-clipped into triangles. The order matters, because ear clipping relies
 * on a welded outline without crossings. Nothing is shared between calls, and the caller's points
 * stay unchanged.
 */
#include "platform/physics/PolygonTools.h"

#include <algorithm>
#include <cmath>

namespace ct {

namespace {
// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a.
// For (0,0), (1,0), (0,1) it gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    float d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
    // The strict signs demand that both segments pass right through each other, so touching ends
    // and collinear overlaps do not count as crossing.
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // Counter-clockwise triangle; points on an edge count as inside so that
    // an ear never swallows another corner of the outline.
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
} // namespace

float PolygonTools::SignedArea(const std::vector<Vector2>& p) {
    float twice = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vector2& a = p[i];
        const Vector2& b = p[(i + 1) % n];
        // Shoelace sum. The unit square from (0,0) adds 0, 1, 1 and 0, so twice is 2 and the area
        // 1; walked clockwise it gives -1.
        twice += a.x * b.y - b.x * a.y;
    }
    return twice * 0.5f;
}

bool PolygonTools::IsSimple(const std::vector<Vector2>& p) {
    const size_t n = p.size();
    // Tests pairs of edges, named by their first corner. Starting j at i + 2 skips the next edge,
    // which shares a corner with edge i.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    return true;
}

// Compares with the last point kept, not the last one seen, so tiny steps cannot erase a long run:
// with weld 1, points at x = 0, 0.6 and 1.2 leave 0 and 1.2.
std::vector<Vector2> PolygonTools::Weld(const std::vector<Vector2>& points, float weld) {
    std::vector<Vector2> out;
    const float w2 = weld * weld;
    for (const Vector2& p : points)
        if (out.empty() || (p - out.back()).SqrLength() >= w2) out.push_back(p);
    while (out.size() > 1 && (out.front() - out.back()).SqrLength() < w2) out.pop_back();
    return out;
}

std::vector<Vector2> PolygonTools::ConvexHull(std::vector<Vector2> p) {
    if (p.size() < 3) return p;
    // The chains below need the points from left to right, with ties in x settled by y.
    std::sort(p.begin(), p.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vector2> hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    // Walks back for the upper chain. The floor t keeps the pops from eating into the finished
    // lower chain.
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    // The upper chain ends on the starting point again, so the last entry is dropped.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

bool PolygonTools::IsConvex(const std::vector<Vector2>& p) {
    const size_t n = p.size();
    if (n < 3) return false;
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        float c = Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]);
        // Nearly straight corners have no dependable turn direction and do not vote.
        if (std::fabs(c) < 1e-9f) continue;
        int s = c > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    // Same turn everywhere also holds for a star that winds twice; its area gives it away.
    float hullArea = SignedArea(ConvexHull(p));
    // The tolerance is relative above a hull area of 1 and absolute below: a hull of 50 allows a
    // difference of 0.005.
    return std::fabs(std::fabs(SignedArea(p)) - hullArea) <= 1e-4f * std::max(1.f, hullArea);
}

std::vector<std::vector<Vector2>> PolygonTools::Triangulate(std::vector<Vector2> p) {
    std::vector<std::vector<Vector2>> out;
    if (p.size() < 3) return out;
    // With counter-clockwise order a positive turn marks a convex corner, which the ear test
    // depends on.
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    std::vector<size_t> idx(p.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    // Each pass clips one ear; a pass without an ear means the outline crosses itself.
    while (idx.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            // Adding the size first keeps the unsigned index from wrapping below zero: at i = 0
            // with 5 corners left, the previous one is 4.
            size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            Vector2 a = p[ia], b = p[ib], c = p[ic];
            float turn = Cross(a, b, c);
            if (turn < 0) continue;  // reflex corner
            if (turn == 0) {         // collinear: drop the middle point, no triangle
                idx.erase(idx.begin() + long(i));
                clipped = true;
                // Erasing shifts the later entries and changes the neighbours, so the search
                // starts over.
                break;
            }
            bool empty = true;
            for (size_t j : idx) {
                // Corners are skipped by index, not by place: another corner lying exactly on a, b
                // or c still blocks the ear.
                if (j == ia || j == ib || j == ic) continue;
                if (InTriangle(p[j], a, b, c)) { empty = false; break; }
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            idx.erase(idx.begin() + long(i));
            clipped = true;
            break;
        }
        // Triangles already clipped are thrown away too, so the caller gets a full split or none.
        if (!clipped) return {};
    }
    if (Cross(p[idx[0]], p[idx[1]], p[idx[2]]) > 0) out.push_back({p[idx[0]], p[idx[1]], p[idx[2]]});
    return out;
}

std::vector<std::vector<Vector2>> PolygonTools::ConvexPieces(const std::vector<Vector2>& outline, int maxCorners,
                                                             float weld, float minArea, std::string& problem) {
    std::vector<std::vector<Vector2>> pieces;
    if (outline.size() < 3) {
        problem = "needs at least 3 points, has " + std::to_string(outline.size());
        return pieces;
    }
    // Has to come before Weld, whose distance test is false for NaN and would drop such points
    // without a message.
    for (const Vector2& v : outline)
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
            problem = "has a point that is not a number";
            return pieces;
        }
    std::vector<Vector2> p = Weld(outline, weld);
    if (p.size() < 3 || std::fabs(SignedArea(p)) <= minArea) {
        problem = "has no area (its points lie on a line or are too close together)";
        return pieces;
    }
    if (!IsSimple(p)) {
        problem = "crosses itself";
        return pieces;
    }
    if (IsConvex(p)) {
        std::vector<Vector2> hull = ConvexHull(p);
        // A convex outline with too many corners becomes a fan of convex pieces.
        size_t step = size_t(maxCorners) - 2;
        // Pieces share hull[0] and one border corner. With maxCorners 8 the step is 6, so a hull
        // of 12 gives corners 0, 1-7 and then 0, 7-11. maxCorners must be at least 3, or first
        // would not advance.
        for (size_t first = 1; first + 1 < hull.size(); first += step) {
            std::vector<Vector2> piece{hull[0]};
            for (size_t i = first; i < hull.size() && i <= first + step; ++i) piece.push_back(hull[i]);
            if (piece.size() >= 3 && SignedArea(piece) > minArea) pieces.push_back(std::move(piece));
        }
    } else {
        // Triangles are not merged back into larger pieces; slivers at or below minArea are left
        // out.
        for (auto& t : Triangulate(p))
            if (SignedArea(t) > minArea) pieces.push_back(std::move(t));
        if (pieces.empty()) problem = "could not be split into pieces";
    }
    return pieces;
}

} // namespace ct
