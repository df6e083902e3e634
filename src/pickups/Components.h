#pragma once
// The pickups folder's component table: main (through app/Registration) and
// the tests call it; nothing registers itself.
namespace ct {

class TypeRegistry;

/// Registers every component class of src/pickups under its own name.
void RegisterPickupsComponents(TypeRegistry& types);

} // namespace ct
