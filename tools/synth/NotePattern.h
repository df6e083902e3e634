#pragma once
// A stretch of notes for one track, parsed from the two notations of music definitions:
//
//   text:  "C4 8, E4 8, G4 4., r 8, C4+E4+G4 2"   pitch (note, chord joined by '+', or r
//          for a rest) and length as a note value: 1 2 4 8 16 32 64, '.' dotted, 't' triplet,
//          '+' to tie values ("2+8"). A missing length repeats the previous one.
//   grid:  "x...x...X..x.o.."  one step per character: X accent, x hit, o soft, . or - rest;
//          spaces and '|' are ignored so bars can be laid out for reading.
#include "MusicSpec.h"

#include <string>
#include <vector>

namespace synth {

struct NotePattern {
    std::vector<NoteEvent> events; // start ticks counted from the pattern's start
    long long lengthTicks = 0;

    // `where` prefixes every error message (file and field).
    static NotePattern ParseText(const std::string& text, const std::string& where);
    // `stepValue` is the note value of one character (16: sixteenths); every hit plays `note`.
    static NotePattern ParseGrid(const std::string& grid, int stepValue, int note, const std::string& where);
    // Ticks of a length token such as "8." or "2+8", or throws.
    static long long ParseLength(const std::string& token, const std::string& where);
};

}
