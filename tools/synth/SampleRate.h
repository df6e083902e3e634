#pragma once
// Every clip the synth makes is mono, 16-bit, at this rate.
namespace synth {
constexpr int kSampleRate = 44100;
}
