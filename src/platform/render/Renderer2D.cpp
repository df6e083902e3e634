/*
 * Describes the sorting fields shared by renderers to the reflection system, turning whatever JSON
 * form a layer was written in into the one string kept in the object.
 */
#include "platform/render/Renderer2D.h"

#include <cmath>

#include "platform/core/Reflection.h"

namespace ct {

void Renderer2D::Reflect(TypeBuilder<Renderer2D>& t) {
    // A layer is a name or a number; numbers are kept as their text.
    t.Property<Json>(
         "sortingLayer", [](const Renderer2D& r) { return Json(r.sortingLayer); },
         [](Renderer2D& r, Json v) {
             // An empty string fails this test and is not a number either, so it ends in the error
             // below.
             if (v.is_string() && !v.get<std::string>().empty()) {
                 r.sortingLayer = v.get<std::string>();
             } else if (v.is_number()) {
                 double d = v.get<double>();
                 // 2.0 passes and is stored as "2", while 2.5 is refused instead of being cut to
                 // 2.
                 if (d != std::floor(d)) throw FieldError("a sorting layer number must be whole");
                 r.sortingLayer = std::to_string(long(d));
             } else {
                 throw FieldError("expected a sorting layer name or number, got " + JsonKind(v));
             }
         })
        .Field("orderInLayer", &Renderer2D::orderInLayer);
}

} // namespace ct
