#pragma once
// A problem in a level source, located by file and line (line 0: the file as a whole).
#include <stdexcept>
#include <string>

namespace levelbuild {

class LevelError : public std::runtime_error {
public:
    LevelError(const std::string& file, int line, const std::string& message)
        : std::runtime_error(Where(file, line) + "error: " + message), line_(line) {}

    int Line() const { return line_; }

private:
    static std::string Where(const std::string& file, int line)
    {
        return line > 0 ? file + ":" + std::to_string(line) + ": " : file + ": ";
    }

    int line_;
};

} // namespace levelbuild
