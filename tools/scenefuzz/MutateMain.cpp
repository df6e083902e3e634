// A mutation fuzzer over the scene and prefab reader that needs no libFuzzer:
//   scenefuzz-mutate [--seconds S] [--seed N] <files or folders of .json seeds>...
// Every seed is read as it is, then mutated copies (bytes flipped, spans cut
// or doubled, numbers swapped for extreme ones, names for paths, seeds
// spliced) until the time is up. A finding stops the process (abort,
// sanitizer report); the input that caused it is the file named at the start.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "SceneFuzz.h"

namespace fs = std::filesystem;

namespace {

const char* const kNumbers[] = {"1e39",    "-1e39",  "1e308",      "-1e7",        "1e7",         "2147483647",
                                "-2147483648", "4294967296", "0",   "-0",          "1e-45",       "0.5",
                                "-3000",   "5000",   "1e30",       "3.4028235e38", "-1",          "65536"};
const char* const kTexts[] = {"\"../prefabs/Player0\"", "\"\"",        "\"/etc/passwd\"", "\"MainMenu\"",
                              "\"Level_0\"",            "\"a\\u0000b\"", "\"Player\"",     "\"prefabs/Player0.json\"",
                              "null",                   "true",        "[]",             "{}",
                              "{\"ref\": \"x\"}",       "[1e39, 0]",   "[0, -1e7, 0]",   "[2147483647, 2147483647]"};

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E' || c == '+'; }

std::string Mutate(const std::vector<std::string>& seeds, std::mt19937& rng) {
    auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    std::string s = seeds[pick(seeds.size())];
    int rounds = 1 + int(rng() % 4);
    for (int r = 0; r < rounds; ++r) {
        if (s.empty()) s = "{}";
        size_t at = pick(s.size());
        switch (rng() % 7) {
        case 0: s[at] = char(s[at] ^ (1u << (rng() % 8))); break;
        case 1: s.erase(at, 1 + pick(std::min<size_t>(64, s.size() - at))); break;
        case 2: s.insert(at, s.substr(at, 1 + pick(std::min<size_t>(64, s.size() - at)))); break;
        case 3: {  // a number swapped for an extreme one
            size_t start = s.find_first_of("-0123456789", at);
            if (start == std::string::npos) break;
            size_t end = start;
            while (end < s.size() && IsNumberChar(s[end])) ++end;
            s.replace(start, end - start, kNumbers[pick(std::size(kNumbers))]);
            break;
        }
        case 4: {  // a string or value swapped for an odd one
            size_t start = s.find('"', at);
            if (start == std::string::npos) break;
            size_t end = s.find('"', start + 1);
            if (end == std::string::npos) break;
            s.replace(start, end - start + 1, kTexts[pick(std::size(kTexts))]);
            break;
        }
        case 5: {  // a piece of another seed spliced in
            const std::string& other = seeds[pick(seeds.size())];
            if (other.empty()) break;
            size_t from = pick(other.size());
            s.insert(at, other.substr(from, 1 + pick(std::min<size_t>(256, other.size() - from))));
            break;
        }
        default: s.insert(at, kNumbers[pick(std::size(kNumbers))]); break;
        }
    }
    return s;
}

void AddSeed(const fs::path& file, std::vector<std::string>& seeds) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // Big generated files would slow every run; small ones carry every form.
    if (!text.empty() && text.size() < 64 * 1024) seeds.push_back(std::move(text));
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 5;
    unsigned seed = 1;
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (a == "--seed" && i + 1 < argc) {
            seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        } else if (fs::is_directory(a)) {
            for (const auto& e : fs::recursive_directory_iterator(a))
                if (e.is_regular_file() && e.path().extension() == ".json") AddSeed(e.path(), seeds);
        } else if (fs::is_regular_file(a)) {
            AddSeed(a, seeds);
        } else {
            std::fprintf(stderr, "usage: scenefuzz-mutate [--seconds S] [--seed N] <seed files or folders>...\n");
            return 2;
        }
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "scenefuzz-mutate: no .json seeds given\n");
        return 2;
    }
    std::fprintf(stderr, "scenefuzz-mutate: %zu seeds, %.0f s, seed %u; a crashing input is left in %s\n",
                 seeds.size(), seconds, seed, ct::fuzz::LastInputPath().c_str());
    auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    std::mt19937 rng(seed);
    long runs = 0;
    for (const std::string& s : seeds) {
        ct::fuzz::ReadSceneBytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
        ++runs;
    }
    while (elapsed() < seconds) {
        std::string input = Mutate(seeds, rng);
        ct::fuzz::ReadSceneBytes(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        ++runs;
    }
    std::fprintf(stderr, "scenefuzz-mutate: %ld executions in %.1f s, no findings\n", runs, elapsed());
    return 0;
}
