#pragma once
// Reads sound definitions (JSON, described in assets/audio/README.md) into specs.
//
// Every problem throws SynthError with the file and the field, e.g.
// "jump.sfx.json: layers[1].envelope: unknown field 'atack'". Unknown fields are errors
// rather than ignored, so a typo cannot silently fall back to a default.
#include "MusicSpec.h"
#include "SfxSpec.h"

#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace synth {

class DefinitionReader {
public:
    static SfxSpec ReadSfxFile(const std::filesystem::path& path);
    static MusicSpec ReadMusicFile(const std::filesystem::path& path);

    // `name` stands for the file in messages.
    static SfxSpec ReadSfx(const std::string& text, const std::string& name);
    static MusicSpec ReadMusic(const std::string& text, const std::string& name);

private:
    static SfxSpec Sfx(const nlohmann::json& root, const std::string& where);
    static MusicSpec Music(const nlohmann::json& root, const std::string& where);
    // `inEffect`: the layer has its own pitch, start and length instead of a played note.
    static LayerSpec Layer(const nlohmann::json& value, const std::string& where, bool inEffect);
    static Instrument ReadInstrument(const nlohmann::json& value, const std::string& name, const std::string& where);
};

}
