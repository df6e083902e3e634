// A log line is one line, whatever the text it carries.
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace ct {
namespace {

TEST(Log, ControlCharactersAreEscapedNotPassedOn) {
    Log::SetEcho(false);
    Log::BeginCapture();
    struct Row {
        std::string text, logged;
    };
    // The length 10 keeps the embedded NUL; a string built from the bare literal would end after
    // "level". The last row shows that UTF-8 text and a plain backslash pass through unchanged.
    const Row rows[] = {
        {std::string("level\0name", 10), "level\\0name"},
        {"two\nlines", "two\\nlines"},
        {"cr\rtab\t", "cr\\rtab\\t"},
        {"\x1b[2Jclear", "\\x1b[2Jclear"},
        {"del\x7f", "del\\x7f"},
        {"Общий счёт ✓ C:\\path", "Общий счёт ✓ C:\\path"},
    };
    for (const Row& r : rows) {
        Log::Warning(r.text);
        // An ASSERT, because the next line calls back(), which needs at least one entry.
        ASSERT_FALSE(Log::Captured().empty());
        EXPECT_EQ(Log::Captured().back().text, r.logged);
    }
    Log::EndCapture();
    Log::SetEcho(true);
}

} // namespace
} // namespace ct
