#pragma once
// A problem in a sound definition. The message already names the file and the field
// ("assets/audio/sfx/jump.sfx.json: layers[0].wave: unknown wave 'sqare'").
#include <stdexcept>
#include <string>

namespace synth {

class SynthError : public std::runtime_error {
public:
    explicit SynthError(const std::string& message) : std::runtime_error(message) {}
};

}
