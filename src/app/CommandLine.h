#pragma once
// CommandLine: the options of the game binary.
//
//   crystal-trail [options]
//     --headless               no window, no sound device (dummy video driver,
//                              null audio backend); screenshots still render
//     --save <file>            the saved-data file (default: the per-user data folder)
//     --lang <code>            interface language: en, ru, fr or de (default: the device's)
//     --seed <n>               seed of the random generator (default 12345)
//     --script <file>          run automation commands from a file, then exit
//     --console                read automation commands from standard input
//     --scene <name>           start in this scene instead of the project's start scene
//     --fullscreen             open the window full screen
//     --notch                  simulate a notched phone: the safe area leaves out the cut-out
//     --frames-per-second <n>  frame-rate cap of the real loop (0: uncapped); it
//                              wins over the cap a scene sets
//     --size <W>x<H>           screen size in pixels (default 1280x720), headless too
//     --stats                  log the frame counters once a second (StatsLog.h)
//     --help                   this text
//
// Both "--opt value" and "--opt=value" work. An unknown option or a bad value
// (a --script that is a folder included) prints the usage to standard error
// and the binary exits with status 2.
#include <cstdint>
#include <optional>
#include <string>

namespace ct {

struct CommandLine {
    bool headless = false;
    std::string savePath;
    /// Empty: the device's language.
    std::string language;
    std::optional<uint32_t> seed;
    std::string scriptPath;
    bool console = false;
    /// Empty: the project's start scene.
    std::string scene;
    bool fullscreen = false;
    bool notch = false;
    /// Unset: the engine's default cap.
    std::optional<int> framesPerSecond;
    /// Unset: 1280 x 720.
    std::optional<int> width, height;
    bool stats = false;
    bool help = false;

    /// True when the automation console drives the run (--script or --console).
    bool automated() const { return !scriptPath.empty() || console; }

    /// Fills `out` from argv[1..argc-1]; false with `error` on an unknown option,
    /// a missing or bad value, or options that exclude each other.
    static bool Parse(int argc, const char* const* argv, CommandLine& out, std::string& error);
    static std::string Usage();
};

} // namespace ct
