#pragma once
// Note names and frequencies. A name is a letter A-G, an optional '#' or 'b', and an octave
// number: "A4" is 440 Hz (MIDI 69), "C4" is middle C (MIDI 60), "Bb2", "F#5".
#include <optional>
#include <string>

namespace synth {

class Pitch {
public:
    // The MIDI number (0..127, C-1..G9) of a note name, or nothing if `name` is not one.
    static std::optional<int> ParseNote(const std::string& name);
    // Equal temperament around A4 = 440 Hz; fractional numbers are allowed.
    static double Frequency(double midi);
};

}
