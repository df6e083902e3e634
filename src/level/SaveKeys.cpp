/*
 * Converts between saved text values and their parts, and reads counts with a floor of 0. Split
 * and Join undo each other as long as there is at least one field and none contains the separator.
 */
#include "level/SaveKeys.h"

#include <charconv>

#include "platform/core/Log.h"
#include "platform/store/Store.h"

namespace ct {

std::string SaveKeys::LevelInfo(int level) { return kLevelInfo + std::to_string(level); }

std::vector<std::string> SaveKeys::Split(std::string_view text, char separator) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            fields.emplace_back(text.substr(start));
            return fields;
        }
        // A trailing separator still yields a last field: "1," gives "1", then the search from the
        // end finds nothing and adds "".
        fields.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string SaveKeys::Join(const std::vector<std::string>& fields, char separator) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += separator;
        out += fields[i];
    }
    return out;
}

bool SaveKeys::ParseInt(std::string_view text, int& value) {
    // from_chars takes a '-' but no '+' and no spaces, which is the format here.
    if (text.empty()) return false;
    int parsed = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, parsed);
    // Both tests are needed: "12a" parses as 12 but stops before the end, while a number beyond
    // int range reports an error.
    if (error != std::errc() || stop != end) return false;
    value = parsed;
    return true;
}

int SaveKeys::ReadCount(Store& store, std::string_view key) {
    int value = store.ReadInt(key);
    if (value >= 0) return value;
    Log::Warning("save key \"" + std::string(key) + "\" holds the count " + std::to_string(value) +
                 ", below 0; reading 0");
    return 0;
}

} // namespace ct
