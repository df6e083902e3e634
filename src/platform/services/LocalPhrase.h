#pragma once
// LocalPhrase: a label of a local service's panel and its text per device
// language (en, ru, fr, de), as a phone's own dialogs follow the device
// language rather than the game's.
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace ct {

template <class S> class StructBuilder;
class Engine;
class Text;

struct LocalPhrase {
    Ref<Text> label;
    /// en, ru, fr, de; a missing or empty entry falls back to entry 0.
    std::vector<std::string> phrases = std::vector<std::string>(4);

    static void Reflect(StructBuilder<LocalPhrase>& b);

    /// 0 en (and every other language), 1 ru, 2 fr, 3 de.
    static int DeviceLanguage(const Engine& engine);
    /// Every label gets its phrase for the device language.
    static void Apply(const std::vector<LocalPhrase>& rows, const Engine& engine);
};

} // namespace ct
