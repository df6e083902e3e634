#pragma once
// The scene and prefab reader under fire: one input is read as a scene file
// and then as a prefab spawned into an empty scene, and whatever loads plays a
// few frames (creation, start, physics steps). A refused file is the expected
// outcome for most inputs; a crash, an abort (a Box2D assertion), a sanitizer
// report or a hang is a finding.
//
// Two drivers share it: `scenefuzz` (libFuzzer, built with clang when
// -DCT_FUZZ=ON) and `scenefuzz-mutate` (any compiler; seeds from the fixture
// files, mutates them itself; CI runs it for a few seconds).
#include <cstddef>
#include <cstdint>
#include <string>

namespace ct::fuzz {

/// Reads `size` bytes as a scene and as a prefab. Never throws.
void ReadSceneBytes(const uint8_t* data, size_t size);
/// The file the input being read is written to (kept when a run dies on it).
std::string LastInputPath();

} // namespace ct::fuzz
