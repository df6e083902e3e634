#pragma once
// The services folder's component table: main (through app/Registration) and
// the tests call it; nothing registers itself.
namespace ct {
class TypeRegistry;
/// Registers every component class of src/services under its own name.
void RegisterServicesComponents(TypeRegistry& types);
} // namespace ct
