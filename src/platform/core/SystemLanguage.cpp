#include "platform/core/SystemLanguage.h"

#include <SDL.h>

#include <cctype>

namespace ct {

std::string SystemLanguage::TwoLetterCode(std::string_view locale) {
    if (locale.size() < 2) return {};
    auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    if (!letter(locale[0]) || !letter(locale[1])) return {};
    // Three-letter ISO 639 codes ("fil") have no two-letter form: not ours to guess.
    if (locale.size() > 2 && locale[2] != '_' && locale[2] != '-' && locale[2] != '.') return {};
    std::string code;
    code += char(std::tolower(static_cast<unsigned char>(locale[0])));
    code += char(std::tolower(static_cast<unsigned char>(locale[1])));
    return code;
}

std::string SystemLanguage::Detect() {
    std::string code;
    // SDL answers this without SDL_Init; null means the platform does not say.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) code = TwoLetterCode(locales[0].language);
        SDL_free(locales);
    }
    return code.empty() ? "en" : code;
}

std::string SystemLanguage::Resolve(std::string_view override) {
    if (!override.empty()) return std::string(override);
    return Detect();
}

} // namespace ct
