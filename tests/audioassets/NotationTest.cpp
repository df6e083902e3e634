// Note names, note lengths and the two pattern notations of music definitions.
#include "NotePattern.h"
#include "Pitch.h"
#include "SynthError.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using synth::NotePattern;
using synth::Pitch;
using synth::SynthError;

// Checks how note names, note lengths and whole patterns are turned into numbers. The tests climb
// from the single name and the single length to patterns in text and grid form, where those pieces
// become events with start ticks, lengths, notes and velocities. Expected values are in MIDI note
// numbers and in ticks, 48 to a quarter note. A bad note name gives an empty result, while a bad
// length or pattern throws an error that names the place.
struct NoteCase {
    const char* name;
    std::optional<int> midi;
};

TEST(Pitch, ReadsNoteNames)
{
    // A note is 12 * (octave + 1) plus its semitone, so C4 is 60. The octave belongs to the letter
    // before the accidental is applied: Cb4 is 60 - 1 = 59, the same key as B3. Results outside
    // 0..127 are refused, such as G#9 at 128 and Cb-1 at -1.
    const NoteCase cases[] = {
        {"A4", 69}, {"C4", 60}, {"C#4", 61}, {"Db4", 61}, {"B3", 59}, {"Cb4", 59}, {"E#4", 65},
        {"C-1", 0}, {"G9", 127}, {"a4", 69}, {"G#9", std::nullopt}, {"Cb-1", std::nullopt}, {"C10", std::nullopt},
        {"H4", std::nullopt}, {"C", std::nullopt}, {"4", std::nullopt}, {"C#", std::nullopt},
        {"Cx4", std::nullopt}, {"", std::nullopt}, {"C4 ", std::nullopt}, {"r", std::nullopt}};
    for (const NoteCase& c : cases)
        EXPECT_EQ(Pitch::ParseNote(c.name), c.midi) << "'" << c.name << "'";
}

TEST(Pitch, TunesToA440)
{
    EXPECT_DOUBLE_EQ(Pitch::Frequency(69), 440.0);
    EXPECT_DOUBLE_EQ(Pitch::Frequency(81), 880.0);
    // Nine semitones below A4: 440 * 2^(-9/12).
    EXPECT_NEAR(Pitch::Frequency(60), 261.6256, 1e-3);
}

struct LengthCase {
    const char* token;
    long long ticks; // 48 to a quarter note
};

TEST(NotePattern, ReadsNoteLengths)
{
    // A whole note is 192 ticks. Each dot adds half of what was added before, so 2.. is 96 + 48 +
    // 24 = 168. A t takes two thirds, so 8t is 16, and a plus joins lengths, so 2+8 is 96 + 24 =
    // 120.
    const LengthCase cases[] = {
        {"1", 192}, {"2", 96}, {"4", 48}, {"8", 24}, {"16", 12}, {"32", 6}, {"64", 3},
        {"4.", 72}, {"8.", 36}, {"2..", 168}, {"8t", 16}, {"4t", 32}, {"16t", 8}, {"2+8", 120}, {"4+4.", 120}};
    for (const LengthCase& c : cases)
        EXPECT_EQ(NotePattern::ParseLength(c.token, "test"), c.ticks) << c.token;
}

TEST(NotePattern, RejectsLengthsThatAreNoNoteValue)
{
    // Some of these are well formed but do not come to whole ticks: 128 would be 1.5, 64. would be
    // 3 + 1.5, and 32.. would be 6 + 3 + 1.5.
    for (const char* token : {"3", "0", "128", "8x", "", "+4", "4+", "t8", "64.", "32.."})
        EXPECT_THROW(NotePattern::ParseLength(token, "test"), SynthError) << "'" << token << "'";
}

TEST(NotePattern, PlacesNotesRestsAndChordsOneAfterAnother)
{
    NotePattern p = NotePattern::ParseText("C4 8, E4 8, G4 4., r 8, C4+E4+G4 2", "test");
    // Five entries give four events, since a rest only moves the time forward. The chord is one
    // event with three notes.
    ASSERT_EQ(p.events.size(), 4u);
    EXPECT_EQ(p.lengthTicks, 24 + 24 + 72 + 24 + 96);
    EXPECT_EQ(p.events[0].startTick, 0);
    EXPECT_EQ(p.events[1].startTick, 24);
    EXPECT_EQ(p.events[2].startTick, 48);
    EXPECT_EQ(p.events[2].lengthTicks, 72);
    EXPECT_EQ(p.events[3].startTick, 144); // after the rest
    EXPECT_EQ(p.events[3].notes, (std::vector<int>{60, 64, 67}));
}

TEST(NotePattern, RepeatsTheLastLengthWhenOneIsLeftOut)
{
    NotePattern p = NotePattern::ParseText("D5 16, F#5, A5,\nD6", "test");
    ASSERT_EQ(p.events.size(), 4u);
    // The three notes left without a length take the 12 ticks of the first, so the last starts at
    // 3 * 12. The line break after the comma counts as plain space.
    EXPECT_EQ(p.events[3].startTick, 36);
    EXPECT_EQ(p.events[3].lengthTicks, 12);
    EXPECT_EQ(p.lengthTicks, 48);
}

TEST(NotePattern, ReadsAStepGrid)
{
    NotePattern p = NotePattern::ParseGrid("X.x.|o--.", 16, 36, "test");
    ASSERT_EQ(p.events.size(), 3u);
    // The bar line takes no time, which leaves eight steps of a sixteenth each. Only X, x and o
    // start events, and they differ in velocity.
    EXPECT_EQ(p.lengthTicks, 8 * 12);
    EXPECT_EQ(p.events[1].startTick, 24);
    EXPECT_EQ(p.events[2].startTick, 48);
    EXPECT_DOUBLE_EQ(p.events[0].velocity, 1.0);
    EXPECT_DOUBLE_EQ(p.events[1].velocity, 0.8);
    EXPECT_DOUBLE_EQ(p.events[2].velocity, 0.5);
    EXPECT_EQ(p.events[2].notes, std::vector<int>{36});
}

// A faulty pattern and the part of the error text that must point at it; events are counted from 1
// there.
struct BadPattern {
    const char* text;
    const char* message;
};

TEST(NotePattern, NamesTheBadEventInItsMessage)
{
    const BadPattern cases[] = {
        {"C4 8, X4 8", "event 2 'X4 8': 'X4' is not a note"},
        {"C4", "event 1 'C4': the first event needs a length"},
        {"C4 8, E4 3", "event 2 'E4 3': length '3' is not a note value"},
        {"C4 8 8", "expected a pitch and a length"},
        {" , ", "the pattern has no events"},
    };
    for (const BadPattern& c : cases) {
        try {
            NotePattern::ParseText(c.text, "tune.music.json: patterns.a");
            ADD_FAILURE() << "accepted '" << c.text << "'";
        } catch (const SynthError& e) {
            // The location handed to the parser has to come back in the message, as that is what
            // leads the reader to the right file and pattern.
            EXPECT_NE(std::string(e.what()).find("tune.music.json: patterns.a"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(NotePattern::ParseGrid("x..y", 16, 36, "test"), SynthError);
    // Only a bar line and spaces: without a single step there is no pattern.
    EXPECT_THROW(NotePattern::ParseGrid(" | ", 16, 36, "test"), SynthError);
}

}
