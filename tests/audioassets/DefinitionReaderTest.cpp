// Reading effect and music definitions: what the fields mean, and clear messages for mistakes.
#include "DefinitionReader.h"
#include "SynthError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using synth::DefinitionReader;
using synth::SynthError;

// Feeds inline JSON to the definition reader and checks both the specs it builds and the errors it
// raises. Valid text is read once per kind, and the fields, defaults and laid-out events are
// compared with values worked out by hand. The music failures are all made from this one valid
// piece by swapping a fragment of its text, so each bad case differs from a working definition in
// one place. The piece must therefore stay valid, and its two tracks must each fill the two bars
// exactly.
const char* const kGoodMusic = R"({
  "tempo": 120, "bars": 2,
  "instruments": {"lead": {"wave": "square", "gate": 0.5}, "drum": {"layers": [{"wave": "noise"}]}},
  "patterns": {"a": "C4 2, E4 2", "b": "G4 1", "beat": {"grid": "x...x...x...x...", "step": 16}},
  "tracks": [
    {"instrument": "lead", "sequence": ["a", "b:+2"]},
    {"name": "drums", "instrument": "drum", "sequence": ["beat*2"]}
  ]
})";

// Covers both ways of writing several fields: a note name becomes a frequency in Hz, and a filter
// can be a plain number or an object with a target cutoff.
TEST(DefinitionReader, ReadsAnEffectLayer)
{
    synth::SfxSpec spec = DefinitionReader::ReadSfx(R"({"layers": [
        {"wave": "square", "duty": 0.25, "note": "A4", "start": 0.1, "length": 0.2,
         "envelope": {"attack": 0.01, "sustain": 0.5},
         "sweep": {"semitones": 12}, "vibrato": {"rate": 6, "depth": 0.3},
         "arpeggio": {"steps": [0, 4, 7], "rate": 0.04}, "lowpass": 3000,
         "highpass": {"cutoff": 200, "to": 800, "q": 2}},
        {"wave": "noise", "length": 0.05}]})", "test.sfx.json");
    // An assertion that stops the test, because the layers are indexed below.
    ASSERT_EQ(spec.layers.size(), 2u);
    const synth::LayerSpec& a = spec.layers[0];
    EXPECT_EQ(a.wave, synth::Wave::Square);
    EXPECT_DOUBLE_EQ(a.pitchHz, 440.0);
    EXPECT_DOUBLE_EQ(a.start, 0.1);
    EXPECT_DOUBLE_EQ(a.envelope.attack, 0.01);
    // Compared with a default-constructed spec rather than a number, so the check still holds if
    // the default decay is changed.
    EXPECT_DOUBLE_EQ(a.envelope.decay, synth::EnvelopeSpec{}.decay); // left at its default
    EXPECT_EQ(a.arpeggio.size(), 3u);
    EXPECT_TRUE(a.lowpass.enabled);
    // The plain number 3000 also becomes the end cutoff, so a filter written that way does not
    // move.
    EXPECT_DOUBLE_EQ(a.lowpass.to, 3000.0);
    EXPECT_DOUBLE_EQ(a.highpass.to, 800.0);
    // Noise without a rate of its own is white.
    EXPECT_DOUBLE_EQ(spec.layers[1].freq, 44100.0);
}

TEST(DefinitionReader, ReadsMusicAndLaysTheSequenceOut)
{
    synth::MusicSpec spec = DefinitionReader::ReadMusic(kGoodMusic, "test.music.json");
    // Bars times beats per bar times ticks per beat: 2 * 4 * 48 = 384.
    EXPECT_EQ(spec.LoopTicks(), 2 * 4 * 48);
    EXPECT_EQ(spec.LoopSamples(), 4 * 44100); // 8 beats at 120
    ASSERT_EQ(spec.tracks.size(), 2u);
    const synth::Track& lead = spec.tracks[0];
    // This track has no name of its own and takes that of its instrument; the second track is
    // named in the JSON.
    EXPECT_EQ(lead.name, "lead");
    ASSERT_EQ(lead.events.size(), 3u);
    // Pattern a holds two half notes of 96 ticks each, so the first note of pattern b starts at
    // 192.
    EXPECT_EQ(lead.events[2].startTick, 192);
    EXPECT_EQ(lead.events[2].notes, std::vector<int>{69}); // G4 raised by two
    // The grid has four hits in its 16 steps, and the sequence plays it twice.
    EXPECT_EQ(spec.tracks[1].events.size(), 8u);
    EXPECT_DOUBLE_EQ(spec.instruments[lead.instrument].gate, 0.5);
    EXPECT_EQ(spec.instruments[lead.instrument].name, "lead");
}

// One broken definition. The text is an owned string because the music cases are built at run
// time, and the message is only a fragment that the error must contain.
struct BadDefinition {
    const char* what;
    std::string text;
    const char* message;
};

// Returns the valid piece with the first occurrence of one fragment replaced. The fragment has to
// match the JSON character for character, spaces included. If it is not found, the expectation
// records which one it was, and the replace call then throws because npos lies past the end of the
// text.
std::string Music(const std::string& from, const std::string& to)
{
    std::string text = kGoodMusic;
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(DefinitionReader, NamesTheFileAndFieldOfEveryMistake)
{
    // Every entry holds a single mistake, so the expected message cannot be hidden by an earlier
    // error.
    const BadDefinition effects[] = {
        {"bad JSON", R"({"layers": [)", "not valid JSON"},
        {"no layers", R"({"layers": []})", "'layers' must be a list"},
        {"wave typo", R"({"layers": [{"wave": "sqare", "note": "A4", "length": 0.1}]})", "layers[0].wave: unknown wave 'sqare'"},
        {"field typo", R"({"layers": [{"wave": "sine", "note": "A4", "length": 0.1, "envelope": {"atack": 0.1}}]})",
         "layers[0].envelope: unknown field 'atack'"},
        {"no pitch", R"({"layers": [{"wave": "sine", "length": 0.1}]})", "layers[0]: missing 'note' or 'freq'"},
        {"bad note", R"({"layers": [{"wave": "sine", "note": "H4", "length": 0.1}]})", "layers[0].note: 'H4' is not a note"},
        {"out of range", R"({"layers": [{"wave": "square", "note": "A4", "length": 0.1, "duty": 1.5}]})",
         "layers[0].duty: 1.5 is outside"},
        {"wrong type", R"({"layers": [{"wave": "sine", "note": "A4", "length": "long"}]})", "layers[0].length: expected a number"},
    };
    for (const BadDefinition& c : effects) {
        try {
            // Reaching the next line means nothing was thrown. That failure does not end the loop,
            // so the remaining cases are still tried.
            DefinitionReader::ReadSfx(c.text, "jump.sfx.json");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const SynthError& e) {
            std::string message = e.what();
            // Searching backwards from position 0 can only match at the very start, which makes
            // this a test that the message begins with the file name.
            EXPECT_EQ(message.rfind("jump.sfx.json: ", 0), 0u) << c.what << ": " << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        }
    }

    // Pattern a alone lasts 192 ticks, which is one bar, and three passes of the beat last 576,
    // which is three; both miss the two-bar loop. The tempo case removes the trailing comma as
    // well, so that the text stays valid JSON and fails on the missing field.
    const BadDefinition music[] = {
        {"short track", Music(R"(["a", "b:+2"])", R"(["a"])"),
         "tracks[0] (lead): the sequence lasts 1 bars 0 beats, the loop is 2 bars 0 beats"},
        {"long track", Music(R"(["beat*2"])", R"(["beat*3"])"), "tracks[1] (drums): the sequence lasts 3 bars"},
        {"unknown pattern", Music(R"("b:+2")", R"("c")"), "tracks[0] (lead).sequence[1]: no pattern named 'c'"},
        {"unknown instrument", Music(R"("instrument": "lead")", R"("instrument": "leed")"),
         "tracks[0].instrument: no instrument named 'leed'"},
        {"bad repeat", Music(R"("beat*2")", R"("beat*two")"), "repeat count after '*'"},
        {"bad transpose", Music(R"("b:+2")", R"("b:up")"), "transposition after ':'"},
        {"note in pattern", Music(R"("C4 2, E4 2")", R"("C4 2, Q4 2")"), "patterns.a: event 2 'Q4 2'"},
        {"effect field in instrument", Music(R"("gate": 0.5)", R"("gate": 0.5, "start": 1)"),
         "instruments.lead: unknown field 'start'"},
        {"no tempo", Music(R"("tempo": 120,)", ""), "missing field 'tempo'"},
        {"fractional bars", Music(R"("bars": 2)", R"("bars": 2.5)"), "must be whole numbers"},
    };
    for (const BadDefinition& c : music) {
        try {
            DefinitionReader::ReadMusic(c.text, "level1.music.json");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const SynthError& e) {
            std::string message = e.what();
            EXPECT_EQ(message.rfind("level1.music.json: ", 0), 0u) << c.what << ": " << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        }
    }
}

}
