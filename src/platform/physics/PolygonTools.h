#pragma once
// PolygonTools: turns the outline of a polygon collider into the small convex
// pieces Box2D accepts (at most 8 corners each, not degenerate).
//
// Box2D stops the program on a degenerate polygon, so everything that reaches
// it goes through here first; a bad outline comes back as a message instead.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ct {

class PolygonTools {
public:
    /// The signed area (positive for counter-clockwise).
    static float SignedArea(const std::vector<Vector2>& points);
    /// Drops points closer than `weld` to the one before (and a repeated first point).
    static std::vector<Vector2> Weld(const std::vector<Vector2>& points, float weld);
    /// Convex hull, counter-clockwise, without collinear points.
    static std::vector<Vector2> ConvexHull(std::vector<Vector2> points);
    /// True for a convex outline in either winding (collinear points allowed).
    static bool IsConvex(const std::vector<Vector2>& points);
    /// True when no two edges cross (touching at shared corners is fine).
    static bool IsSimple(const std::vector<Vector2>& points);
    /// Triangles of a simple polygon by ear clipping; empty when the outline
    /// crosses itself or is degenerate.
    static std::vector<std::vector<Vector2>> Triangulate(std::vector<Vector2> points);

    /// Convex counter-clockwise pieces of at most `maxCorners` corners, each with
    /// an area above `minArea`. Empty with `problem` set when the outline cannot
    /// be used (fewer than 3 points, no area, crossing edges).
    static std::vector<std::vector<Vector2>> ConvexPieces(const std::vector<Vector2>& outline, int maxCorners,
                                                          float weld, float minArea, std::string& problem);
};

} // namespace ct
