#pragma once
// The services layer's component table: the panels its local implementations
// show (the video and the rating prompt).
namespace ct {
class TypeRegistry;
void RegisterServicesPlatformComponents(TypeRegistry& types);
} // namespace ct
