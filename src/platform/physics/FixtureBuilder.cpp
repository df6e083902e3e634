/*
 * Decodes a flat list of floats into Box2D fixtures on one body. Each record starts with its kind,
 * followed by a circle's centre and radius or by a point count and that many x, y pairs. A circle
 * becomes one fixture, a polygon is cut into convex pieces, and any other kind is read as a line
 * of separate edges. What fails a check is left out, and the rest is still built.
 */
#include "platform/physics/FixtureBuilder.h"

#include <cmath>

#include <box2d/box2d.h>

#include "platform/physics/PolygonTools.h"
#include "platform/physics/ShapeSink.h"

namespace ct {

namespace {
// Box2D welds points closer than half its slop and cannot collide pieces thinner than that.
constexpr float kWeld = 0.5f * b2_linearSlop;
// With Box2D's default slop of 0.005 this is 0.0001, the area of a square two slops wide.
constexpr float kMinArea = 4 * b2_linearSlop * b2_linearSlop;
constexpr float kMinRadius = 1e-3f;

void Note(std::string& problems, const std::string& what) {
    if (!problems.empty()) problems += "; ";
    problems += what;
}
} // namespace

std::string FixtureBuilder::Build(b2Body& body, const std::vector<float>& g, const Material& material,
                                  std::vector<b2Fixture*>& out) {
    std::string problems;
    b2FixtureDef def;
    def.isSensor = material.sensor;
    // With 0 as the first argument, std::max turns NaN into 0 as well as negative values.
    def.friction = std::max(0.f, material.friction);
    def.restitution = std::max(0.f, material.restitution);
    def.density = 1;  // the body's mass field sets the total
    def.userData.pointer = material.owner;
    // CreateFixture clones the shape, so the callers' local shapes may go out of scope right
    // after.
    auto add = [&](const b2Shape& shape) {
        def.shape = &shape;
        out.push_back(body.CreateFixture(&def));
    };

    // The cursor passes a whole record before that record is judged, so a rejected one never loses
    // the place of the next. A circle at 0 moves it to 4, and a 3-point line after that to 4 + 2 +
    // 6 = 12.
    size_t i = 0;
    while (i < g.size()) {
        int kind = int(g[i]);
        if (kind == ShapeSink::kCircle) {
            b2CircleShape circle;
            circle.m_p.Set(g[i + 1], g[i + 2]);
            circle.m_radius = g[i + 3];
            i += 4;
            // Written as a negated >= so that a NaN radius is refused too.
            if (!(circle.m_radius >= kMinRadius) || !circle.m_p.IsValid())
                Note(problems, "circle radius must be above 0 (is " + std::to_string(circle.m_radius) + ")");
            else
                add(circle);
            continue;
        }
        size_t n = size_t(g[i + 1]);
        std::vector<Vector2> pts(n);
        for (size_t k = 0; k < n; ++k) pts[k] = {g[i + 2 + 2 * k], g[i + 3 + 2 * k]};
        i += 2 + 2 * n;
        if (kind == ShapeSink::kPolygon) {
            std::string problem;
            // The vertex limit passed here is what lets each piece fit the fixed array below.
            auto pieces = PolygonTools::ConvexPieces(pts, b2_maxPolygonVertices, kWeld, kMinArea, problem);
            if (pieces.empty()) Note(problems, "polygon " + problem);
            for (const auto& piece : pieces) {
                b2Vec2 v[b2_maxPolygonVertices];
                for (size_t k = 0; k < piece.size(); ++k) v[k].Set(piece[k].x, piece[k].y);
                b2PolygonShape poly;
                poly.Set(v, int32(piece.size()));
                add(poly);
            }
        } else {
            if (n < 2) Note(problems, "edge needs at least 2 points, has " + std::to_string(n));
            int made = 0;
            // The line stays open, so 4 points give at most 3 edges. Writing k + 1 < n keeps an
            // empty list from wrapping the unsigned count.
            for (size_t k = 0; k + 1 < n; ++k) {
                b2Vec2 a(pts[k].x, pts[k].y), b(pts[k + 1].x, pts[k + 1].y);
                if (!a.IsValid() || !b.IsValid() || b2Distance(a, b) < b2_linearSlop) continue;
                b2EdgeShape edge;
                edge.SetTwoSided(a, b);
                add(edge);
                ++made;
            }
            if (n >= 2 && made == 0) Note(problems, "edge has no segment longer than " + std::to_string(b2_linearSlop));
        }
    }
    return problems;
}

} // namespace ct
