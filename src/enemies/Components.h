#pragma once
// The enemies folder's table of component types.
namespace ct {

class TypeRegistry;

/// Registers the enemy components with their fields and operations.
void RegisterEnemiesComponents(TypeRegistry& types);

} // namespace ct
