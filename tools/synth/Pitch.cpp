/*
 * Converts note names to MIDI numbers and MIDI numbers to hertz. ParseNote reads letter,
 * accidental, sign and octave from left to right and returns nothing at the first misfit, leaving
 * the error message to its caller.
 */
#include "Pitch.h"

#include <cctype>
#include <cmath>

namespace synth {

std::optional<int> Pitch::ParseNote(const std::string& name)
{
    static const int kLetterSemitone[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2)
        return std::nullopt;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G')
        return std::nullopt;
    int semitone = kLetterSemitone[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        // May go below zero: Cb4 is 5 * 12 - 1 = 59, the same key as B3.
        --semitone;
        ++i;
    }
    if (i >= name.size())
        return std::nullopt;
    bool negative = false;
    if (name[i] == '-') {
        negative = true;
        ++i;
    }
    if (i >= name.size())
        return std::nullopt;
    int octave = 0;
    for (; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return std::nullopt;
        octave = octave * 10 + (name[i] - '0');
        // Ends long digit strings before they can overflow.
        if (octave > 10)
            return std::nullopt;
    }
    if (negative)
        octave = -octave;
    // Octave -1 starts at 0, so A4 is 5 * 12 + 9 = 69.
    int midi = (octave + 1) * 12 + semitone;
    if (midi < 0 || midi > 127)
        return std::nullopt;
    return midi;
}

double Pitch::Frequency(double midi)
{
    return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

}
