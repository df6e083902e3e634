/*
 * Turns the text and grid notations into note events placed on a tick timeline. Both parsers use
 * the pattern's lengthTicks as a cursor: a note starts at its current value, then the cursor moves
 * on by the note's length, so a rest is nothing but a cursor move. Event lengths and the grid step
 * both go through ParseLength, which splits ties and sums the parts in whole ticks. Input that
 * does not fit a notation throws SynthError, with the caller's `where` in front of the message.
 */
#include "NotePattern.h"

#include "Pitch.h"
#include "SynthError.h"

#include <sstream>

namespace synth {

namespace {

// A whole note is four beats, so note value n lasts kWholeTicks / n ticks: 4 gives exactly one
// beat.
constexpr long long kWholeTicks = 4LL * kTicksPerBeat;

// Keeps empty pieces: "2++8" gives "2", "" and "8", and an empty text gives one empty piece.
// ParseLength needs them to notice a stray '+'.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

std::string Trim(const std::string& s)
{
    size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    size_t last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Collects the length as a fraction, ticks over divisor, and divides once at the end so that
// nothing is rounded on the way. "8." becomes 3 / (8 * 2), or 3/16 of a whole note; "4t" becomes 2
// / (4 * 3), or 1/6.
long long ParseOneValue(const std::string& token, const std::string& where)
{
    size_t i = 0;
    int value = 0;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9') {
        value = value * 10 + (token[i] - '0');
        ++i;
        // Stopping here keeps a long run of digits from overflowing the int: the value can reach
        // 649 at most before the loop ends.
        if (value > 64)
            break;
    }
    bool known = value == 1 || value == 2 || value == 4 || value == 8 || value == 16 || value == 32 || value == 64;
    if (i == 0 || !known)
        throw SynthError(where + ": length '" + token + "' is not a note value (1 2 4 8 16 32 64)");
    long long ticks = kWholeTicks;
    long long divisor = value;
    int dots = 0;
    bool triplet = false;
    // Dots and the 't' may come in either order; a second 't' falls through to the error.
    for (; i < token.size(); ++i) {
        if (token[i] == '.')
            ++dots;
        else if (token[i] == 't' && !triplet)
            triplet = true;
        else
            throw SynthError(where + ": length '" + token + "' has an unknown mark '" + token[i] + "'");
    }
    // Three triplet notes take the time of two plain ones, hence the factor 2/3.
    if (triplet) {
        ticks *= 2;
        divisor *= 3;
    }
    // Each dot adds half of what the previous part added: 3/2, then 7/4.
    long long numerator = 1;
    long long denominator = 1;
    for (int d = 0; d < dots; ++d) {
        numerator = numerator * 2 + 1;
        denominator *= 2;
    }
    ticks *= numerator;
    divisor *= denominator;
    // A length that would need a fraction of a tick is refused, not rounded, because rounding
    // errors would add up along the pattern.
    if (ticks % divisor != 0)
        throw SynthError(where + ": length '" + token + "' is finer than the tick grid (" +
                         std::to_string(kTicksPerBeat) + " per beat)");
    return ticks / divisor;
}

}

// Tied parts simply add up: "2+8" is 1/2 + 1/8, or 5/8 of a whole note. An empty token splits into
// one empty part and so throws too.
long long NotePattern::ParseLength(const std::string& token, const std::string& where)
{
    long long total = 0;
    for (const std::string& part : Split(token, '+')) {
        if (part.empty())
            throw SynthError(where + ": length '" + token + "' has an empty part");
        total += ParseOneValue(part, where);
    }
    return total;
}

NotePattern NotePattern::ParseText(const std::string& text, const std::string& where)
{
    NotePattern pattern;
    long long lastLength = 0;
    int index = 0;
    // A line break separates events just as a comma does. The blank event left by a comma at the
    // end of a line is skipped below and not counted in the index.
    std::string normalised = text;
    for (char& c : normalised) {
        if (c == '\n')
            c = ',';
    }
    for (const std::string& rawEvent : Split(normalised, ',')) {
        std::string event = Trim(rawEvent);
        if (event.empty())
            continue;
        ++index;
        std::string context = where + ": event " + std::to_string(index) + " '" + event + "'";
        std::istringstream in(event);
        std::string pitchToken;
        std::string lengthToken;
        // Catches a third word, so a forgotten comma as in "C4 8 E4 8" is reported instead of
        // losing the second note.
        std::string extra;
        in >> pitchToken >> lengthToken >> extra;
        if (!extra.empty())
            throw SynthError(context + ": expected a pitch and a length");
        // Zero can stand for "no length so far" because a parsed length is at least one tick.
        long long length = lastLength;
        if (!lengthToken.empty())
            length = ParseLength(lengthToken, context);
        else if (lastLength == 0)
            throw SynthError(context + ": the first event needs a length");
        // Rests pass their length on as well: in "r 8, C4" the note is an eighth.
        lastLength = length;

        if (pitchToken != "r") {
            NoteEvent note;
            note.startTick = pattern.lengthTicks;
            note.lengthTicks = length;
            // The notes of a chord share one event, and thus one start and length. "C4+" yields an
            // empty name, which ParseNote turns down.
            for (const std::string& name : Split(pitchToken, '+')) {
                std::optional<int> midi = Pitch::ParseNote(name);
                if (!midi)
                    throw SynthError(context + ": '" + name + "' is not a note (like C4, F#3, Bb5) or r");
                note.notes.push_back(*midi);
            }
            pattern.events.push_back(note);
        }
        pattern.lengthTicks += length;
    }
    // A pattern of rests alone passes this check: it has a length but no events.
    if (pattern.lengthTicks == 0)
        throw SynthError(where + ": the pattern has no events");
    return pattern;
}

// The step value goes through ParseLength as text, so it obeys the same rules as a written length:
// 16 is accepted, 12 or 0 throws.
NotePattern NotePattern::ParseGrid(const std::string& grid, int stepValue, int note, const std::string& where)
{
    long long step = ParseLength(std::to_string(stepValue), where + ": step");
    NotePattern pattern;
    for (char c : grid) {
        if (c == ' ' || c == '|')
            continue;
        // Staying at zero marks a rest, which adds no event but still takes up a step.
        double velocity = 0.0;
        switch (c) {
        case 'X': velocity = 1.0; break;
        case 'x': velocity = 0.8; break;
        case 'o': velocity = 0.5; break;
        case '.':
        case '-': break;
        default:
            throw SynthError(where + ": grid character '" + std::string(1, c) + "' is none of X x o . - | space");
        }
        if (velocity > 0.0) {
            NoteEvent hit;
            hit.startTick = pattern.lengthTicks;
            hit.lengthTicks = step;
            hit.notes.push_back(note);
            hit.velocity = velocity;
            pattern.events.push_back(hit);
        }
        pattern.lengthTicks += step;
    }
    // Only a grid with no step characters ends here; "...." is a valid silent pattern.
    if (pattern.lengthTicks == 0)
        throw SynthError(where + ": the grid is empty");
    return pattern;
}

}
