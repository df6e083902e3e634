#pragma once
// The game's diagnostic log.
//
// Lines go to standard error and, while a capture is active, into a buffer that
// tests and the automation console read back. The log is one of the engine's
// static access points: any code may write to it without holding an engine.
// Each call is one line: control characters in the text (NUL, newline, escape)
// are written as \0, \n, \r, \t or \xNN, both on standard error and in the
// captured lines.
#include <string>
#include <string_view>
#include <vector>

namespace ct {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// Starts keeping every line written from now on (clearing what was kept).
    static void BeginCapture();
    /// Stops keeping lines; what was kept stays readable until the next capture.
    static void EndCapture();
    static const std::vector<LogLine>& Captured();
    /// Removes and returns what was captured so far; capture goes on.
    static std::vector<LogLine> TakeCaptured();
    /// True when some captured line contains `fragment`.
    static bool CapturedContains(std::string_view fragment);

    /// Silences standard error (headless test runs keep their output short).
    static void SetEcho(bool echo);
};

} // namespace ct
