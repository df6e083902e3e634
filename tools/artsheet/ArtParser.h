#pragma once
// Reads an art source (.art) into an ArtSheet. The format is described in
// assets/art/README.md; this parser is its reference.
//
// Every problem throws ArtError naming the file and line, including problems found only at
// the end (an animation that does not move is reported at its `anim` line).
#include "ArtSheet.h"

#include <filesystem>
#include <string>
#include <vector>

class ArtParser {
public:
    // Parses the file; the sheet is named after the file's stem.
    ArtSheet ParseFile(const std::filesystem::path& path);
    // Parses `text` as though it were the file `path` (included files are looked up from there).
    ArtSheet ParseText(const std::string& text, const std::filesystem::path& path);
    // Every file read by the last parse, the source first.
    const std::vector<std::filesystem::path>& Dependencies() const { return dependencies_; }

private:
    struct Source {
        std::string file;
        int line = 0;
    };
    // A run of consecutive grid rows, not yet placed.
    struct GridBlock {
        std::vector<std::string> rows;
        Source where;
    };

    void Reset(const std::filesystem::path& path);
    void ParseLines(const std::string& text, const std::filesystem::path& path, int depth);
    void Statement(const std::vector<std::string>& tokens, const std::filesystem::path& file, int depth);
    void FrameOps(const std::vector<std::string>& tokens, size_t first);
    void GridRow(const std::string& row);
    void FlushGrid();
    void EndFrame();
    void EndPart();
    void EndBody();
    void Finish();

    void LoadPalette(const std::filesystem::path& path);
    void DefineColour(char c, const std::string& value);
    std::filesystem::path Resolve(const std::string& name, const std::filesystem::path& from) const;
    std::string ReadFile(const std::filesystem::path& path) const;

    int Int(const std::string& token, const char* what) const;
    std::string Name(const std::string& token, const char* what) const;
    [[noreturn]] void Fail(const std::string& message) const;
    [[noreturn]] void FailAt(const Source& where, const std::string& message) const;

    enum class Body { None, Part, Frame };

    ArtSheet sheet_;
    std::vector<std::filesystem::path> dependencies_;
    std::vector<Source> animationSources_;
    Source here_;
    bool pivotSet_ = false;

    Body body_ = Body::None;
    std::string partName_;
    Source partSource_;
    Canvas frame_;
    int frameDuration_ = 0;
    bool patchPending_ = false;
    int patchX_ = 0, patchY_ = 0;
    GridBlock grid_;
};
