#pragma once
// Reading JSON text with messages a person can act on: a syntax error names the
// file, line and column ("assets/scenes/Level_0.json: line 12, column 5: ...").
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace ct {

/// Parses `text`; false with `error` naming `file`, the line and the column.
bool ParseJsonText(const std::string& text, const std::string& file, nlohmann::json& out, std::string& error);

/// The 1-based line of byte `offset` in `text`.
int LineAt(const std::string& text, size_t offset);

/// The line of the `occurrence`-th `token` after the first `fromToken` (both
/// searched as plain text); 0 when absent. Lets a settings reader point at the
/// entry it rejects, since parsed values carry no positions.
int LineOfToken(const std::string& text, const std::string& token, const std::string& fromToken = {},
                int occurrence = 1);

} // namespace ct
