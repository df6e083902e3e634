#pragma once
// Writes a whole file through a temporary renamed into place, so a failed write leaves any
// older file untouched and never a half-written one.
#include <filesystem>
#include <string>

namespace synth {

// Throws SynthError naming `path` when the bytes cannot be written or moved into place.
void WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes);

}
