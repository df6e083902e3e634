/*
 * Picks the renderer by the definition's name and the writer by the output's extension, with plain
 * float samples passing between them. The writer is called only once the whole clip is rendered.
 */
#include "SynthCommand.h"

#include "DefinitionReader.h"
#include "MusicRenderer.h"
#include "SfxRenderer.h"
#include "SynthError.h"
#include "OggFile.h"
#include "WavFile.h"

namespace synth {

namespace {

// The size test must come first, as the subtraction would wrap around for a text shorter than the
// ending.
bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}

SynthCommand::Kind SynthCommand::KindOf(const std::filesystem::path& definition)
{
    // Only the last path component counts, so a folder's name cannot decide the kind.
    std::string name = definition.filename().string();
    if (EndsWith(name, ".sfx.json"))
        return Kind::Effect;
    if (EndsWith(name, ".music.json"))
        return Kind::Music;
    throw SynthError(definition.string() + ": the name must end in .sfx.json or .music.json");
}

std::vector<float> SynthCommand::RenderFile(const std::filesystem::path& definition)
{
    if (KindOf(definition) == Kind::Effect)
        return SfxRenderer::Render(DefinitionReader::ReadSfxFile(definition));
    MusicSpec spec = DefinitionReader::ReadMusicFile(definition);
    return MusicRenderer(spec).Render();
}

void SynthCommand::Run(const std::filesystem::path& definition, const std::filesystem::path& output)
{
    std::vector<float> samples = RenderFile(definition);
    // The match is exact: any other extension, ".OGG" included, gives a WAV.
    if (output.extension() == ".ogg")
        OggFile::Write(output, samples);
    else
        WavFile::Write(output, samples);
}

}
