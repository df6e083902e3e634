#pragma once
// The engine core's registered types: "Behaviour" (its `enabled` flag), the base
// that every behaviour class names when it registers, so scene files and the
// console can switch any behaviour on and off by name.
namespace ct {

class TypeRegistry;

void RegisterCoreComponents(TypeRegistry& types);

} // namespace ct
