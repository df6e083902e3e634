/*
 * Turns the argument list into a CommandLine, one option at a time, and stops at the first mistake
 * with a message that names it. Each argument is split into a name and an optional inline value;
 * two small lambdas then either set a switch or fetch the value, and numeric values go through one
 * strict parser. Rules that involve two options wait until the loop is over. The caller should use
 * the result only when Parse returns true, since a failure can leave it half filled.
 */
#include "app/CommandLine.h"

#include <filesystem>

#include <charconv>
#include <string_view>

namespace ct {

namespace {

// Accepts plain digits only: from_chars takes no leading space or sign for an unsigned type, and
// the test on end refuses trailing text such as "12x". Numbers too big for 64 bits fail through
// ec. The result may be written even when the function returns false.
bool ParseUnsigned(std::string_view text, uint64_t max, uint64_t& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out <= max;
}

// An exact match, so "EN" and "en-US" are refused.
bool IsLanguage(std::string_view code) {
    return code == "en" || code == "ru" || code == "fr" || code == "de";
}

} // namespace

bool CommandLine::Parse(int argc, const char* const* argv, CommandLine& out, std::string& error) {
    // Starts from the defaults, so nothing survives from an earlier use of the same object.
    out = CommandLine{};
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Only arguments that start with "--" are split, and at the first '=': "--save=a=b" gives
        // the name --save and the value "a=b". An "-h=1" stays whole and ends up as an unknown
        // option.
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        auto flag = [&](bool& target) {
            if (inlineValue) {
                error = std::string(name) + " takes no value";
                return false;
            }
            target = true;
            return true;
        };
        // Takes the inline value if there is one, else the next argument whatever it starts with.
        // Advancing i keeps the outer loop from reading that argument again as an option.
        auto value = [&](std::string_view& v) {
            if (inlineValue) {
                v = *inlineValue;
            } else if (i + 1 < argc) {
                v = argv[++i];
            } else {
                error = std::string(name) + " needs a value";
                return false;
            }
            // Catches both "--scene=" and an empty quoted argument; elsewhere an empty text means
            // the option was not given.
            if (v.empty()) {
                error = std::string(name) + " needs a value";
                return false;
            }
            return true;
        };

        std::string_view v;
        if (name == "--headless") {
            if (!flag(out.headless)) return false;
        } else if (name == "--console") {
            if (!flag(out.console)) return false;
        } else if (name == "--fullscreen") {
            if (!flag(out.fullscreen)) return false;
        } else if (name == "--notch") {
            if (!flag(out.notch)) return false;
        } else if (name == "--stats") {
            if (!flag(out.stats)) return false;
        } else if (name == "--help" || name == "-h") {
            if (!flag(out.help)) return false;
        } else if (name == "--save") {
            if (!value(v)) return false;
            out.savePath = v;
        } else if (name == "--script") {
            if (!value(v)) return false;
            std::error_code ec;
            // The error_code form returns false for a path that doesn't exist instead of throwing,
            // so a missing script passes here and is reported when App::RunScript opens it. A
            // folder must be caught now, because on Linux it can open like a file and then look
            // like an empty script.
            if (std::filesystem::is_directory(std::filesystem::path(v), ec)) {
                error = "--script: \"" + std::string(v) + "\" is a folder, not a file of commands";
                return false;
            }
            out.scriptPath = v;
        } else if (name == "--scene") {
            if (!value(v)) return false;
            out.scene = v;
        } else if (name == "--lang") {
            if (!value(v)) return false;
            if (!IsLanguage(v)) {
                error = "--lang: unknown language \"" + std::string(v) + "\" (en, ru, fr or de)";
                return false;
            }
            out.language = v;
        } else if (name == "--seed") {
            if (!value(v)) return false;
            uint64_t n = 0;
            // The upper bound is what makes the narrowing to uint32_t below lossless.
            if (!ParseUnsigned(v, UINT32_MAX, n)) {
                error = "--seed: expected a whole number from 0 to 4294967295, got \"" + std::string(v) + "\"";
                return false;
            }
            out.seed = uint32_t(n);
        } else if (name == "--frames-per-second") {
            if (!value(v)) return false;
            uint64_t n = 0;
            if (!ParseUnsigned(v, 1000, n)) {
                error = "--frames-per-second: expected a whole number from 0 to 1000, got \"" + std::string(v) + "\"";
                return false;
            }
            // Zero is stored as a set value, which keeps "uncapped" apart from "not given".
            out.framesPerSecond = int(n);
        } else if (name == "--size") {
            if (!value(v)) return false;
            // For "1280x720" the split is at position 4, giving "1280" and "720". A second 'x' or
            // an empty side fails in ParseUnsigned.
            size_t x = v.find('x');
            uint64_t w = 0, h = 0;
            if (x == std::string_view::npos || !ParseUnsigned(v.substr(0, x), 8192, w) ||
                !ParseUnsigned(v.substr(x + 1), 8192, h) || w < 16 || h < 16) {
                error = "--size: expected <width>x<height> in pixels, 16 to 8192 each, got \"" + std::string(v) + "\"";
                return false;
            }
            out.width = int(w);
            out.height = int(h);
        } else {
            error = "unknown option \"" + std::string(arg) + "\"";
            return false;
        }
    }
    // Tested after the loop so that the order of the two options doesn't matter.
    if (!out.scriptPath.empty() && out.console) {
        error = "--script and --console exclude each other";
        return false;
    }
    return true;
}

std::string CommandLine::Usage() {
    return "usage: crystal-trail [options]\n"
           "  --headless               no window and no sound device; screenshots still render\n"
           "  --save <file>            saved-data file (default: the per-user data folder)\n"
           "  --lang <code>            interface language: en, ru, fr or de (default: the device's)\n"
           "  --seed <n>               seed of the random generator\n"
           "  --script <file>          run automation commands from a file, then exit\n"
           "  --console                read automation commands from standard input\n"
           "  --scene <name>           start scene instead of the project's\n"
           "  --fullscreen             full-screen window\n"
           "  --notch                  simulate a notched phone's safe area\n"
           "  --frames-per-second <n>  frame-rate cap (0: uncapped); wins over a scene's cap\n"
           "  --size <W>x<H>           screen size in pixels (default 1280x720)\n"
           "  --stats                  log draw calls and CPU time per frame by phase, once a second\n"
           "  --help                   show this text\n"
           "Automation commands answer one JSON object a line on standard output;\n"
           "a script exits with status 1 when any command failed.\n";
}

} // namespace ct
