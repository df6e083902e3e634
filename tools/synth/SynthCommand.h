#pragma once
// What the synth tool does for one definition: read it, render it, write the clip:
// Ogg Vorbis when the output ends in .ogg, else WAV.
//
// The kind comes from the file name: "<name>.sfx.json" is an effect, "<name>.music.json" a
// loop. A bad definition throws SynthError before anything is written, so the clip from the
// last good build stays in place.
#include <filesystem>
#include <vector>

namespace synth {

class SynthCommand {
public:
    enum class Kind { Effect, Music };

    // Throws SynthError for a name that is neither kind.
    static Kind KindOf(const std::filesystem::path& definition);
    // The rendered clip of a definition file.
    static std::vector<float> RenderFile(const std::filesystem::path& definition);
    static void Run(const std::filesystem::path& definition, const std::filesystem::path& output);
};

}
