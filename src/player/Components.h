#pragma once
// The player folder's table of component types.
namespace ct {

class TypeRegistry;

/// PlayerMoovement, Stomper, MobileInput, EventCheck, ChangeMobileConroller.
void RegisterPlayerComponents(TypeRegistry& types);

} // namespace ct
