#pragma once
// A problem in an art source, located by file and line (line 0: the file as a whole).
#include <stdexcept>
#include <string>

class ArtError : public std::runtime_error {
public:
    ArtError(const std::string& file, int line, const std::string& message)
        : std::runtime_error(Where(file, line) + "error: " + message), file_(file), line_(line) {}

    const std::string& File() const { return file_; }
    int Line() const { return line_; }

private:
    static std::string Where(const std::string& file, int line)
    {
        return line > 0 ? file + ":" + std::to_string(line) + ": " : file + ": ";
    }

    std::string file_;
    int line_;
};
