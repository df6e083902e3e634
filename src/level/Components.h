#pragma once
// The level folder's component table: main (through app/Registration) and the
// tests call it; nothing registers itself.
namespace ct {

class TypeRegistry;

/// Registers every component class of src/level under its own name.
void RegisterLevelComponents(TypeRegistry& types);

} // namespace ct
