#include "platform/core/Log.h"

#include <cstdio>

namespace ct {

namespace {
struct LogState {
    bool capturing = false;
    bool echo = true;
    std::vector<LogLine> lines;
};
LogState& State() {
    static LogState state;
    return state;
}
const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    }
    return "";
}
} // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
    if (s.capturing) s.lines.push_back({level, std::string(text)});
}

void Log::BeginCapture() {
    State().lines.clear();
    State().capturing = true;
}
void Log::EndCapture() { State().capturing = false; }
const std::vector<LogLine>& Log::Captured() { return State().lines; }
std::vector<LogLine> Log::TakeCaptured() {
    std::vector<LogLine> out;
    out.swap(State().lines);
    return out;
}
bool Log::CapturedContains(std::string_view fragment) {
    for (const LogLine& l : State().lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}
void Log::SetEcho(bool echo) { State().echo = echo; }

} // namespace ct
