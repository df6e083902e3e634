#pragma once
// The mechanisms folder's table of component types.
namespace ct {

class TypeRegistry;

/// Registers the traps, platforms and activation zones with their fields and operations.
void RegisterMechanismsComponents(TypeRegistry& types);

} // namespace ct
