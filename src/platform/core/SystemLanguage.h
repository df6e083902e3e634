#pragma once
// SystemLanguage: the device's interface language as a two-letter code.
//
// Read once at start-up and handed to the engine (EngineOptions::systemLanguage);
// game code asks Engine::systemLanguage(), never the OS. The command line's
// `--lang` replaces what the device reports, so a run can be pinned to one
// language whatever machine it runs on.
#include <string>
#include <string_view>

namespace ct {

class SystemLanguage {
public:
    /// The first of the user's preferred locales (SDL_GetPreferredLocales) as a
    /// lower-case two-letter code ("de" for "de_AT"); "en" when the OS reports
    /// none or the first entry has no two-letter language. May query the OS:
    /// call it once.
    static std::string Detect();
    /// `override` when it is not empty (the command-line choice), else Detect().
    static std::string Resolve(std::string_view override);
    /// "pt_BR", "de-AT", "EN" -> "pt", "de", "en"; empty when `locale` does not
    /// start with two letters followed by the end, '_', '-' or '.'.
    static std::string TwoLetterCode(std::string_view locale);
};

} // namespace ct
