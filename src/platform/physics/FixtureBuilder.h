#pragma once
// FixtureBuilder: turns a collider's recorded geometry (ShapeSink) into Box2D
// fixtures, checking every piece first so that Box2D never sees a degenerate one
// (physics internals).
#include <cstdint>
#include <string>
#include <vector>

class b2Body;
class b2Fixture;

namespace ct {

class FixtureBuilder {
public:
    struct Material {
        bool sensor = false;
        float friction = 0.4f;
        float restitution = 0;
        uintptr_t owner = 0;  // the Collider2D, kept in each fixture's user data
    };

    /// Adds the fixtures to `body` and appends them to `out`. Returns what had to
    /// be left out, as a sentence for the log (empty when everything fitted).
    static std::string Build(b2Body& body, const std::vector<float>& geometry, const Material& material,
                             std::vector<b2Fixture*>& out);
};

} // namespace ct
