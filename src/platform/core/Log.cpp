/*
 * Funnels the three level-named calls into Write, which escapes the text once and hands the same
 * line to standard error and to the capture buffer, each behind its own flag. All calls share one
 * LogState. The level prefix is added only on standard error; a captured line keeps its level as a
 * separate field.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace ct {

namespace {
struct LogState {
    bool capturing = false;
    bool echo = true;
    std::vector<LogLine> lines;
};
// Created on the first call, so code that logs during static initialisation finds it ready.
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

// One line per call, whatever the text holds: a NUL would cut the line short
// and a newline or escape sequence would forge or garble the next one.
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative; they pass the test
        // below and are copied unchanged.
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7f) {
            out += c;
            continue;
        }
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\0': out += "\\0"; break;
        default: {
            static const char kHex[] = "0123456789abcdef";
            out += "\\x";
            // High half first: escape, 0x1b, gives '1' and then 'b', so \x1b.
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        }
        }
    }
    return out;
}
} // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::string line = Escaped(text);
    if (s.echo) std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
    if (s.capturing) s.lines.push_back({level, std::move(line)});
}

void Log::BeginCapture() {
    State().lines.clear();
    State().capturing = true;
}
void Log::EndCapture() { State().capturing = false; }
const std::vector<LogLine>& Log::Captured() { return State().lines; }
std::vector<LogLine> Log::TakeCaptured() {
    std::vector<LogLine> out;
    // The swap leaves the buffer empty and the capturing flag as it was.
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
