/*
 * Turns JSON text into SfxSpec and MusicSpec values, checking fields and ranges on the way. The
 * file entry points pass the text on with the path as its name, and the text entry points parse it
 * and call Sfx or Music. Both reach Layer, directly or through ReadInstrument. Music reads
 * instruments and patterns before tracks, because tracks refer to both by name. The helpers carry
 * a `where` text that grows with the nesting, so a SynthError tells which element was refused, and
 * the first such error ends the reading.
 */
#include "DefinitionReader.h"

#include "NotePattern.h"
#include "Pitch.h"
#include "SampleRate.h"
#include "SynthError.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace synth {

using nlohmann::json;

namespace {

// Reads in binary so that the parser gets the bytes unchanged. An empty file gives an empty
// string, which Parse then refuses as invalid JSON.
std::string Text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw SynthError(path.string() + ": cannot read the file");
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Rewraps the library's parse error, so the caller gets a SynthError that starts with the
// definition's name.
json Parse(const std::string& text, const std::string& name)
{
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        throw SynthError(name + ": not valid JSON (" + e.what() + ")");
    }
}

// Comes before OnlyFields, which calls it.key(); the JSON library allows that on objects only.
void ExpectObject(const json& value, const std::string& where)
{
    if (!value.is_object())
        throw SynthError(where + ": expected an object");
}

// Rejects fields that the reader would not look at. "comment" is allowed everywhere.
void OnlyFields(const json& object, const std::string& where, std::initializer_list<const char*> allowed)
{
    std::set<std::string> known(allowed.begin(), allowed.end());
    known.insert("comment");
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!known.count(it.key()))
            throw SynthError(where + ": unknown field '" + it.key() + "'");
    }
}

std::string Field(const std::string& where, const std::string& key)
{
    return where + "." + key;
}

// The fallback is returned before the range check, so it may lie outside low .. high. Callers use
// this to mark an absent field: `freq` falls back to 0 although a written value must be at least
// 1. Both limits are themselves accepted.
double Number(const json& object, const char* key, double fallback, const std::string& where,
              double low, double high)
{
    if (!object.contains(key))
        return fallback;
    const json& value = object.at(key);
    if (!value.is_number())
        throw SynthError(Field(where, key) + ": expected a number");
    double number = value.get<double>();
    if (number < low || number > high) {
        std::ostringstream message;
        // For example "a.json: layers[0].gain: 5 is outside 0 .. 4".
        message << Field(where, key) << ": " << number << " is outside " << low << " .. " << high;
        throw SynthError(message.str());
    }
    return number;
}

// The 0.0 handed to Number is never returned, since the field is known to be present by then.
double RequiredNumber(const json& object, const char* key, const std::string& where, double low, double high)
{
    if (!object.contains(key))
        throw SynthError(where + ": missing field '" + key + "'");
    return Number(object, key, 0.0, where, low, high);
}

// Here `where` must already name the field, whereas Number appends the key itself.
std::string String(const json& value, const std::string& where)
{
    if (!value.is_string())
        throw SynthError(where + ": expected a string");
    return value.get<std::string>();
}

int Note(const json& value, const std::string& where)
{
    std::string name = String(value, where);
    std::optional<int> midi = Pitch::ParseNote(name);
    if (!midi)
        throw SynthError(where + ": '" + name + "' is not a note (like C4, F#3, Bb5)");
    return *midi;
}

Wave ReadWave(const json& value, const std::string& where)
{
    // Built once, on the first call. Lookup is case-sensitive, so "Sine" is refused. A wave added
    // here also belongs in the error text below, which lists the names by hand.
    static const std::map<std::string, Wave> kWaves = {
        {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle},
        {"saw", Wave::Saw}, {"noise", Wave::Noise}};
    std::string name = String(value, where);
    auto it = kWaves.find(name);
    if (it == kWaves.end())
        throw SynthError(where + ": unknown wave '" + name + "' (sine, square, triangle, saw, noise)");
    return it->second;
}

// Takes either a bare number or an object. 800 gives cutoff 800 and to 800, with time and q left
// as FilterSpec sets them; {"cutoff": 800, "to": 200, "time": 0.5} gives two different ends. In
// the object form a missing `to` also equals the cutoff.
FilterSpec ReadFilter(const json& value, const std::string& where)
{
    FilterSpec filter;
    filter.enabled = true;
    if (value.is_number()) {
        filter.cutoff = value.get<double>();
        // Checked by hand because Number looks a key up in an object, and here the value has none.
        // The limits should match those of the object form below.
        if (filter.cutoff < 20.0 || filter.cutoff > 20000.0)
            throw SynthError(where + ": cutoff must be 20 .. 20000 Hz");
        filter.to = filter.cutoff;
        return filter;
    }
    ExpectObject(value, where);
    OnlyFields(value, where, {"cutoff", "to", "time", "q"});
    filter.cutoff = RequiredNumber(value, "cutoff", where, 20.0, 20000.0);
    filter.to = Number(value, "to", filter.cutoff, where, 20.0, 20000.0);
    filter.time = Number(value, "time", 0.0, where, 0.0, 60.0);
    filter.q = Number(value, "q", 0.707, where, 0.1, 20.0);
    return filter;
}

// "name", "name*4", "name:+5", "name:-2*2"
struct SequenceEntry {
    std::string pattern;
    // In semitones; a negative value moves the notes down.
    int transpose = 0;
    int repeat = 1;
};

// Takes the text apart from the right: first the count after '*', then the shift after ':' in what
// is left. "name:-2*2" gives repeat 2, then "name:-2", then transpose -2 and pattern "name". The
// suffixes cannot trade places: "name*2:5" leaves "2:5" as the count, which is refused.
SequenceEntry ReadSequenceEntry(const std::string& text, const std::string& where)
{
    SequenceEntry entry;
    std::string rest = text;
    size_t star = rest.find('*');
    if (star != std::string::npos) {
        std::string count = rest.substr(star + 1);
        rest = rest.substr(0, star);
        try {
            size_t used = 0;
            entry.repeat = std::stoi(count, &used);
            // stoi stops at the first character it cannot use, so "4x" would pass as 4 if the used
            // length were not compared. The throw lands in the same catch as stoi's own errors for
            // empty or too large numbers, and all get one message.
            if (used != count.size())
                throw std::invalid_argument(count);
        } catch (const std::exception&) {
            throw SynthError(where + ": '" + text + "': repeat count after '*' must be a whole number");
        }
        if (entry.repeat < 1 || entry.repeat > 256)
            throw SynthError(where + ": '" + text + "': repeat count must be 1 .. 256");
    }
    size_t colon = rest.find(':');
    if (colon != std::string::npos) {
        std::string shift = rest.substr(colon + 1);
        rest = rest.substr(0, colon);
        try {
            size_t used = 0;
            // stoi accepts a leading sign, so "+5" gives 5 and "-2" gives -2.
            entry.transpose = std::stoi(shift, &used);
            if (used != shift.size())
                throw std::invalid_argument(shift);
        } catch (const std::exception&) {
            throw SynthError(where + ": '" + text + "': transposition after ':' must be whole semitones");
        }
    }
    // Whether a pattern of this name exists is left to Music, which holds the patterns.
    entry.pattern = rest;
    return entry;
}

// Spells a length out for the error about a sequence that does not fit. With 4 beats to the bar,
// 18 beats read "4 bars 2 beats". Left-over ticks are added only when there are some, so two
// lengths less than a beat apart still read differently. beatsPerBar must not be 0; Music accepts
// 1 .. 16.
std::string BarsAndBeats(long long ticks, int beatsPerBar)
{
    long long beats = ticks / kTicksPerBeat;
    long long left = ticks % kTicksPerBeat;
    std::string text = std::to_string(beats / beatsPerBar) + " bars " + std::to_string(beats % beatsPerBar) + " beats";
    if (left != 0)
        text += " " + std::to_string(left) + " ticks";
    return text;
}

}

SfxSpec DefinitionReader::ReadSfxFile(const std::filesystem::path& path)
{
    return ReadSfx(Text(path), path.string());
}

MusicSpec DefinitionReader::ReadMusicFile(const std::filesystem::path& path)
{
    return ReadMusic(Text(path), path.string());
}

SfxSpec DefinitionReader::ReadSfx(const std::string& text, const std::string& name)
{
    return Sfx(Parse(text, name), name);
}

MusicSpec DefinitionReader::ReadMusic(const std::string& text, const std::string& name)
{
    return Music(Parse(text, name), name);
}

// Reads one layer for an effect or an instrument. In an effect the layer stands alone: it needs a
// length and, unless it is noise, a note or a freq. In an instrument `note`, `start` and `length`
// are refused as unknown fields, and pitchHz is not set here.
LayerSpec DefinitionReader::Layer(const json& value, const std::string& where, bool inEffect)
{
    ExpectObject(value, where);
    if (inEffect) {
        OnlyFields(value, where, {"wave", "duty", "gain", "transpose", "detune", "note", "freq", "start", "length",
                                  "envelope", "sweep", "slide", "vibrato", "arpeggio", "lowpass", "highpass", "seed"});
    } else {
        OnlyFields(value, where, {"wave", "duty", "gain", "transpose", "detune", "freq", "envelope", "sweep", "slide",
                                  "vibrato", "arpeggio", "lowpass", "highpass", "seed"});
    }
    LayerSpec layer;
    if (!value.contains("wave"))
        throw SynthError(where + ": missing field 'wave'");
    layer.wave = ReadWave(value.at("wave"), Field(where, "wave"));
    layer.duty = Number(value, "duty", 0.5, where, 0.01, 0.99);
    layer.gain = Number(value, "gain", 1.0, where, 0.0, 4.0);
    layer.transpose = Number(value, "transpose", 0.0, where, -48.0, 48.0);
    layer.detune = Number(value, "detune", 0.0, where, -100.0, 100.0);
    // 0 means that no freq was given; the tests against 0.0 below depend on it.
    layer.freq = Number(value, "freq", 0.0, where, 1.0, 200000.0);
    if (inEffect) {
        layer.start = Number(value, "start", 0.0, where, 0.0, 30.0);
        layer.length = RequiredNumber(value, "length", where, 0.001, 30.0);
        if (value.contains("note") && value.contains("freq"))
            throw SynthError(where + ": give either 'note' or 'freq', not both");
        // Noise may come with neither field; its pitchHz is then taken from freq further down.
        if (value.contains("note"))
            layer.pitchHz = Pitch::Frequency(Note(value.at("note"), Field(where, "note")));
        else if (layer.freq > 0.0)
            layer.pitchHz = layer.freq;
        else if (layer.wave != Wave::Noise)
            throw SynthError(where + ": missing 'note' or 'freq'");
    }
    // Noise without a rate of its own is plain white noise, whatever note is played.
    if (layer.wave == Wave::Noise && layer.freq == 0.0)
        layer.freq = kSampleRate;
    // Has to follow the noise default above, so that a noise layer with neither note nor freq ends
    // up with kSampleRate in both fields.
    if (inEffect && layer.pitchHz == 0.0)
        layer.pitchHz = layer.freq;
    if (value.contains("envelope")) {
        const json& e = value.at("envelope");
        std::string at = Field(where, "envelope");
        ExpectObject(e, at);
        OnlyFields(e, at, {"attack", "decay", "sustain", "release"});
        // The envelope's own initial values serve as fallbacks, so a partial envelope changes only
        // the fields it names and the defaults are kept in one place.
        layer.envelope.attack = Number(e, "attack", layer.envelope.attack, at, 0.0, 30.0);
        layer.envelope.decay = Number(e, "decay", layer.envelope.decay, at, 0.0, 30.0);
        layer.envelope.sustain = Number(e, "sustain", layer.envelope.sustain, at, 0.0, 1.0);
        layer.envelope.release = Number(e, "release", layer.envelope.release, at, 0.0, 30.0);
    }
    if (value.contains("sweep")) {
        const json& s = value.at("sweep");
        std::string at = Field(where, "sweep");
        ExpectObject(s, at);
        OnlyFields(s, at, {"semitones", "time"});
        layer.sweepSemitones = RequiredNumber(s, "semitones", at, -96.0, 96.0);
        layer.sweepTime = Number(s, "time", 0.0, at, 0.0, 30.0);
    }
    layer.slide = Number(value, "slide", 0.0, where, -1000.0, 1000.0);
    if (value.contains("vibrato")) {
        const json& v = value.at("vibrato");
        std::string at = Field(where, "vibrato");
        ExpectObject(v, at);
        OnlyFields(v, at, {"rate", "depth", "delay"});
        layer.vibratoRate = RequiredNumber(v, "rate", at, 0.01, 100.0);
        layer.vibratoDepth = RequiredNumber(v, "depth", at, 0.0, 12.0);
        layer.vibratoDelay = Number(v, "delay", 0.0, at, 0.0, 30.0);
    }
    if (value.contains("arpeggio")) {
        const json& a = value.at("arpeggio");
        std::string at = Field(where, "arpeggio");
        ExpectObject(a, at);
        OnlyFields(a, at, {"steps", "rate"});
        // An empty list is refused, so an arpeggio that is present has at least one step.
        if (!a.contains("steps") || !a.at("steps").is_array() || a.at("steps").empty())
            throw SynthError(at + ".steps: expected a list of semitone offsets");
        for (const json& step : a.at("steps")) {
            if (!step.is_number())
                throw SynthError(at + ".steps: expected a list of semitone offsets");
            layer.arpeggio.push_back(step.get<double>());
        }
        layer.arpeggioRate = Number(a, "rate", 0.05, at, 0.005, 10.0);
    }
    if (value.contains("lowpass"))
        layer.lowpass = ReadFilter(value.at("lowpass"), Field(where, "lowpass"));
    if (value.contains("highpass"))
        layer.highpass = ReadFilter(value.at("highpass"), Field(where, "highpass"));
    if (value.contains("seed")) {
        const json& s = value.at("seed");
        // The parser marks only whole numbers without a minus sign as unsigned, so -1, 1.0 and "1"
        // are all refused.
        if (!s.is_number_unsigned())
            throw SynthError(Field(where, "seed") + ": expected a whole number 0 or more");
        layer.seed = s.get<std::uint32_t>();
    }
    return layer;
}

SfxSpec DefinitionReader::Sfx(const json& root, const std::string& where)
{
    ExpectObject(root, where);
    OnlyFields(root, where, {"layers", "duration"});
    SfxSpec spec;
    // The order of the tests matters: at() on a missing key throws the JSON library's own
    // exception instead of a SynthError, so contains() has to come first. The other list and
    // object checks follow the same pattern.
    if (!root.contains("layers") || !root.at("layers").is_array() || root.at("layers").empty())
        throw SynthError(where + ": 'layers' must be a list of at least one layer");
    const json& layers = root.at("layers");
    for (size_t i = 0; i < layers.size(); ++i)
        spec.layers.push_back(Layer(layers[i], where + ": layers[" + std::to_string(i) + "]", true));
    // Stays 0 when not given, which a written duration cannot be, as it starts at 0.01.
    spec.duration = Number(root, "duration", 0.0, where, 0.01, 30.0);
    return spec;
}

// Accepts an object with a `layers` list or a flat one that is itself the only layer. gain and
// gate belong to the instrument in both forms, so they are read before the form is decided.
Instrument DefinitionReader::ReadInstrument(const json& value, const std::string& name, const std::string& where)
{
    ExpectObject(value, where);
    Instrument instrument;
    instrument.name = name;
    instrument.gain = Number(value, "gain", 1.0, where, 0.0, 4.0);
    instrument.gate = Number(value, "gate", 0.9, where, 0.01, 4.0);
    if (value.contains("layers")) {
        // Layer fields such as `wave` are unknown next to `layers`, so the two forms cannot be
        // mixed.
        OnlyFields(value, where, {"layers", "gain", "gate"});
        const json& layers = value.at("layers");
        if (!layers.is_array() || layers.empty())
            throw SynthError(where + ".layers: expected a list of at least one layer");
        for (size_t i = 0; i < layers.size(); ++i)
            instrument.layers.push_back(Layer(layers[i], where + ".layers[" + std::to_string(i) + "]", false));
    } else {
        // A one-layer instrument may be written flat: the layer's fields plus gain and gate.
        json layer = value;
        // Layer also knows `gain` and would read the same value a second time, so the layer's own
        // gain stays at 1.0. `gate` has to go because Layer would refuse it as unknown.
        layer.erase("gain");
        layer.erase("gate");
        instrument.layers.push_back(Layer(layer, where, false));
    }
    return instrument;
}

// Fills the spec in the order its parts depend on each other. Every error throws, so a partly
// filled spec is never returned.
MusicSpec DefinitionReader::Music(const json& root, const std::string& where)
{
    ExpectObject(root, where);
    OnlyFields(root, where, {"tempo", "beatsPerBar", "bars", "instruments", "patterns", "tracks"});
    MusicSpec spec;
    spec.tempo = RequiredNumber(root, "tempo", where, 20.0, 400.0);
    spec.beatsPerBar = static_cast<int>(Number(root, "beatsPerBar", 4, where, 1, 16));
    spec.bars = static_cast<int>(RequiredNumber(root, "bars", where, 1, 512));
    // The casts above drop fractions, so the results are compared with the numbers as written:
    // bars 4.5 became 4 and is refused. beatsPerBar goes through Number again so that a missing
    // one compares 4 with 4.
    if (root.at("bars").get<double>() != spec.bars || Number(root, "beatsPerBar", 4, where, 1, 16) != spec.beatsPerBar)
        throw SynthError(where + ": bars and beatsPerBar must be whole numbers");

    // Maps a name to its position in spec.instruments, which is what a track stores.
    std::map<std::string, int> instrumentIndex;
    if (!root.contains("instruments") || !root.at("instruments").is_object() || root.at("instruments").empty())
        throw SynthError(where + ": 'instruments' must be an object naming at least one instrument");
    // The JSON library's default object keeps its keys sorted, so positions follow the names and
    // not the order in the file.
    for (auto it = root.at("instruments").begin(); it != root.at("instruments").end(); ++it) {
        // The size before the push_back is the position the new instrument is about to take.
        instrumentIndex[it.key()] = static_cast<int>(spec.instruments.size());
        spec.instruments.push_back(ReadInstrument(it.value(), it.key(), where + ": instruments." + it.key()));
    }

    // Lives only while reading; tracks receive shifted copies of the events. A missing `patterns`
    // is not refused here: the map stays empty, and the lookup of a sequence entry reports the
    // unknown name.
    std::map<std::string, NotePattern> patterns;
    if (root.contains("patterns")) {
        if (!root.at("patterns").is_object())
            throw SynthError(where + ": 'patterns' must be an object of named patterns");
        for (auto it = root.at("patterns").begin(); it != root.at("patterns").end(); ++it) {
            std::string at = where + ": patterns." + it.key();
            const json& p = it.value();
            if (p.is_string()) {
                patterns[it.key()] = NotePattern::ParseText(p.get<std::string>(), at);
            } else if (p.is_object()) {
                OnlyFields(p, at, {"grid", "step", "note"});
                if (!p.contains("grid"))
                    throw SynthError(at + ": missing field 'grid'");
                std::string grid = String(p.at("grid"), at + ".grid");
                int step = static_cast<int>(Number(p, "step", 16, at, 1, 64));
                // A grid without a note of its own uses MIDI note 60, middle C.
                int note = p.contains("note") ? Note(p.at("note"), at + ".note") : 60;
                patterns[it.key()] = NotePattern::ParseGrid(grid, step, note, at);
            } else {
                throw SynthError(at + ": expected a note text or a {\"grid\": ...} object");
            }
        }
    }

    if (!root.contains("tracks") || !root.at("tracks").is_array() || root.at("tracks").empty())
        throw SynthError(where + ": 'tracks' must be a list of at least one track");
    const json& tracks = root.at("tracks");
    for (size_t t = 0; t < tracks.size(); ++t) {
        std::string at = where + ": tracks[" + std::to_string(t) + "]";
        const json& tj = tracks[t];
        ExpectObject(tj, at);
        OnlyFields(tj, at, {"name", "instrument", "gain", "echo", "sequence"});
        Track track;
        if (!tj.contains("instrument"))
            throw SynthError(at + ": missing field 'instrument'");
        std::string instrument = String(tj.at("instrument"), at + ".instrument");
        // find() is used because operator[] would add an unknown name with index 0 and quietly
        // pick the first instrument.
        auto found = instrumentIndex.find(instrument);
        if (found == instrumentIndex.end())
            throw SynthError(at + ".instrument: no instrument named '" + instrument + "'");
        track.instrument = found->second;
        track.name = tj.contains("name") ? String(tj.at("name"), at + ".name") : instrument;
        // Rebuilt now that the name is known, so later messages give both the track's position and
        // its name.
        at = where + ": tracks[" + std::to_string(t) + "] (" + track.name + ")";
        track.gain = Number(tj, "gain", 1.0, at, 0.0, 4.0);
        if (tj.contains("echo")) {
            const json& e = tj.at("echo");
            std::string eat = at + ".echo";
            ExpectObject(e, eat);
            OnlyFields(e, eat, {"delay", "feedback", "mix"});
            track.echo.enabled = true;
            track.echo.delayBeats = RequiredNumber(e, "delay", eat, 0.01, 16.0);
            track.echo.feedback = Number(e, "feedback", 0.3, eat, 0.0, 0.9);
            track.echo.mix = Number(e, "mix", 0.3, eat, 0.0, 1.0);
        }
        if (!tj.contains("sequence") || !tj.at("sequence").is_array() || tj.at("sequence").empty())
            throw SynthError(at + ": 'sequence' must be a list of pattern names");
        const json& sequence = tj.at("sequence");
        // Start of the current pattern copy, counted from the start of the track. A pattern 100
        // ticks long with repeat 3 is placed at 0, 100 and 200 and leaves tick at 300 for the next
        // entry.
        long long tick = 0;
        for (size_t s = 0; s < sequence.size(); ++s) {
            std::string sat = at + ".sequence[" + std::to_string(s) + "]";
            SequenceEntry entry = ReadSequenceEntry(String(sequence[s], sat), sat);
            auto pattern = patterns.find(entry.pattern);
            if (pattern == patterns.end())
                throw SynthError(sat + ": no pattern named '" + entry.pattern + "'");
            for (int r = 0; r < entry.repeat; ++r) {
                // Copied by value, because the shift and the transposition are made in place and
                // the pattern must stay as it was for its next use.
                for (NoteEvent event : pattern->second.events) {
                    event.startTick += tick;
                    for (int& note : event.notes) {
                        note += entry.transpose;
                        // Checked after the shift: note 120 moved by +8 gives 128 and is refused.
                        if (note < 0 || note > 127)
                            throw SynthError(sat + ": transposed out of the MIDI range");
                    }
                    track.events.push_back(event);
                }
                // Advances by the pattern's length and not to the end of its last note, so each
                // copy starts on the pattern's own grid.
                tick += pattern->second.lengthTicks;
            }
        }
        // A track must fill the loop exactly; it is neither padded nor cut. In an eight-bar loop a
        // two-bar pattern has to be written "name*4", and "name*3" is refused as 6 bars against 8.
        if (tick != spec.LoopTicks()) {
            throw SynthError(at + ": the sequence lasts " + BarsAndBeats(tick, spec.beatsPerBar) + ", the loop is " +
                             BarsAndBeats(spec.LoopTicks(), spec.beatsPerBar));
        }
        spec.tracks.push_back(std::move(track));
    }
    return spec;
}

}
