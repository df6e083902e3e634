#pragma once
// The shortest decimal text that reads back as the same float ("0.06", "1",
// "-0.5"), as the contact log lines print normals.
#include <charconv>
#include <string>

namespace ct {

inline std::string DecimalText(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

} // namespace ct
