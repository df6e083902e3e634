#pragma once
// FieldSlot: one value of an object that the console reads and writes by name,
// in the JSON form of its C++ type (Codec.h).
//
// Of(o, c) lists them:
//   c null (the console's "GameObject")   name, tag, layer (0..31), active (its own flag)
//   a registered component                its reflected fields, base classes' first;
//                                         an Animator adds "state" (the playing
//                                         state's name) and "parameters" (an object of
//                                         every parameter's value), both read-only
//   the Transform, when no table declares it   position, localPosition, rotation,
//                                         localRotation, localScale
//   an unregistered component             nothing
// A slot points into the object: use it at once, not across frames.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Codec.h"

namespace ct {

class GameObject;
class Component;

struct FieldSlot {
    std::string name;
    /// The type's name as the reflection gives it ("float", "Vector3", ...).
    std::string type;
    std::function<Json(WriteContext&)> get;
    /// Throws FieldError on a value of the wrong form; the value is then unchanged.
    std::function<void(const Json&, ReadContext&)> set;

    static std::vector<FieldSlot> Of(GameObject& o, Component* c);
};

} // namespace ct
