#pragma once
// The menus folder's component table: main (through app/Registration) and the
// tests call it; nothing registers itself.
namespace ct {
class TypeRegistry;
/// Registers every component class of src/menus under its own name.
void RegisterMenusComponents(TypeRegistry& types);
} // namespace ct
