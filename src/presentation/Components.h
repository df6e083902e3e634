#pragma once
// The presentation folder's component table: main (through app/Registration)
// and the tests call it; nothing registers itself.
namespace ct {

class TypeRegistry;

/// Registers every component class of src/presentation under its own name.
void RegisterPresentationComponents(TypeRegistry& types);

} // namespace ct
