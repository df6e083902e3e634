#include "platform/core/JsonText.h"

#include <algorithm>

namespace ct {

int LineAt(const std::string& text, size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n'));
}

bool ParseJsonText(const std::string& text, const std::string& file, nlohmann::json& out, std::string& error) {
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // `byte` counts from 1 and points at the character that was read last.
        size_t at = e.byte > 0 ? e.byte - 1 : 0;
        at = std::min(at, text.size());
        size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
        if (at < lineStart) lineStart = at;
        int column = int(at - lineStart) + 1;
        // Keep nlohmann's description, drop its own prefix and position.
        std::string what = e.what();
        size_t colon = what.find(": ");
        std::string detail = colon == std::string::npos ? what : what.substr(colon + 2);
        error = file + ": line " + std::to_string(LineAt(text, at)) + ", column " + std::to_string(column) +
                ": " + detail;
        return false;
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("1e400") is not a syntax error but must not escape either.
        std::string what = e.what();
        size_t bracket = what.find("] ");
        error = file + ": " + (bracket == std::string::npos ? what : what.substr(bracket + 2));
        return false;
    }
}

int LineOfToken(const std::string& text, const std::string& token, const std::string& fromToken, int occurrence) {
    size_t from = 0;
    if (!fromToken.empty()) {
        size_t f = text.find(fromToken);
        if (f != std::string::npos) from = f;
    }
    if (token.empty()) return LineAt(text, from);
    size_t at = from;
    for (int n = 0; n < occurrence; ++n) {
        at = text.find(token, n == 0 ? at : at + token.size());
        if (at == std::string::npos) return from > 0 ? LineAt(text, from) : 0;
    }
    return LineAt(text, at);
}

} // namespace ct
