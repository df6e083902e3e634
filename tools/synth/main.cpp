// synth: renders one sound definition to a 16-bit mono 44100 Hz WAV, or to a mono
// Ogg Vorbis file when the output ends in .ogg (music).
//
//   synth DEFINITION OUTPUT.wav|OUTPUT.ogg
//
// DEFINITION is "<name>.sfx.json" (an effect) or "<name>.music.json" (a seamless loop); the
// format is described in assets/audio/README.md. Problems go to standard error as
// "file: field: message" and the exit status is 1 (2 for a bad command line); the output is
// then left untouched.
#include "SynthCommand.h"
#include "SynthError.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: synth DEFINITION OUTPUT.wav|OUTPUT.ogg\n");
        return 2;
    }
    try {
        synth::SynthCommand::Run(argv[1], argv[2]);
    } catch (const synth::SynthError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: error: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
