/*
 * Checks how a command line turns into options and how locale names turn into two-letter language
 * codes. The parsing tests go through one helper that puts a program name in front, then look
 * either at the filled options or at the error text. The language tests swap environment variables
 * for the length of a scope, so a table row sees its own LANG and LANGUAGE, and the process gets
 * its old values back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "app/CommandLine.h"
#include "platform/core/SystemLanguage.h"

namespace ct {
namespace {

// Callers list the options alone; a program name goes in as element 0, the place argv keeps for
// it, so {"--save"} reaches the parser as a count of 2. The vector is a copy, which leaves the
// caller's table row as it was.
bool Parse(std::vector<const char*> args, CommandLine& out, std::string& error) {
    args.insert(args.begin(), "crystal-trail");
    return CommandLine::Parse(int(args.size()), args.data(), out, error);
}

TEST(CommandLine, ReadsEveryOption) {
    CommandLine o;
    std::string error;
    // Values come in both spellings, as a word of their own and joined with "=" as in
    // --scene=Level_3. One --size value fills two fields: 720x1280 becomes width 720 and height
    // 1280.
    ASSERT_TRUE(Parse({"--headless", "--save", "/tmp/s.db", "--lang", "ru", "--seed", "77", "--script", "run.txt",
                       "--scene=Level_3", "--fullscreen", "--notch", "--frames-per-second", "30", "--size", "720x1280"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.savePath, "/tmp/s.db");
    EXPECT_EQ(o.language, "ru");
    EXPECT_EQ(o.seed, 77u);
    EXPECT_EQ(o.scriptPath, "run.txt");
    EXPECT_EQ(o.scene, "Level_3");
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.notch);
    EXPECT_EQ(o.framesPerSecond, 30);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_TRUE(o.automated());
    EXPECT_FALSE(o.console);
    EXPECT_FALSE(o.help);
}

TEST(CommandLine, DefaultsLeaveChoicesToTheGame) {
    CommandLine o;
    std::string error;
    ASSERT_TRUE(Parse({}, o, error));
    EXPECT_FALSE(o.headless);
    EXPECT_TRUE(o.language.empty());
    // An empty optional tells "not given" apart from any number that could have been typed, 0
    // included.
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_FALSE(o.framesPerSecond.has_value());
    EXPECT_FALSE(o.automated());
}

TEST(CommandLine, RejectsBadInputWithAMessage) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    // 4294967296 is 2^32, one more than a 32-bit unsigned seed can hold. "12abc" begins with
    // digits, so a number has to be read to its end before it counts. The /tmp row relies on that
    // folder being there.
    const Case cases[] = {
        {{"--windowed"}, "unknown option \"--windowed\""},
        {{"level.txt"}, "unknown option \"level.txt\""},
        {{"--save"}, "--save needs a value"},
        {{"--scene="}, "--scene needs a value"},
        {{"--lang", "es"}, "unknown language \"es\""},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", "12abc"}, "--seed"},
        {{"--frames-per-second", "fast"}, "--frames-per-second"},
        {{"--headless=yes"}, "takes no value"},
        {{"--script", "a.txt", "--console"}, "exclude each other"},
        {{"--script", "/tmp"}, "is a folder"},
        {{"--size", "1280"}, "--size"},
        {{"--size", "0x720"}, "--size"},
        {{"--size", "1280x720x2"}, "--size"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so an option or message left by one row cannot decide the next.
        CommandLine o;
        std::string error;
        EXPECT_FALSE(Parse(c.args, o, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

TEST(CommandLine, UsageListsEveryOption) {
    const std::string usage = CommandLine::Usage();
    for (const char* option : {"--headless", "--save", "--lang", "--seed", "--script", "--console", "--scene",
                               "--fullscreen", "--notch", "--frames-per-second", "--size", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(SystemLanguage, TwoLetterCodeOfLocaleNames) {
    // Exactly two letters must stand before the end or a separator, and they come back in lower
    // case: "pt-BR" gives "pt" and "RU" gives "ru". "fil" gives an empty code rather than being
    // cut to "fi".
    const std::pair<const char*, const char*> cases[] = {
        {"de", "de"}, {"de_AT", "de"}, {"pt-BR", "pt"}, {"RU", "ru"}, {"fr.UTF-8", "fr"},
        {"fil", ""},  {"e", ""},       {"", ""},        {"1a", ""},
    };
    for (const auto& [locale, code] : cases) EXPECT_EQ(SystemLanguage::TwoLetterCode(locale), code) << locale;
}

/// Sets an environment variable for one scope and puts the old value back.
class EnvGuard {
public:
    // A null value means unset. The old value is copied into a string before the change, because
    // setenv may overwrite what getenv pointed to. Only the pointer to the name is kept, so the
    // name must outlive the guard; a literal does.
    EnvGuard(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // A variable that did not exist before is removed again, not left behind as an empty one.
    ~EnvGuard() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SystemLanguage, DetectsTheFirstPreferredLanguage) {
    // On Linux SDL reads the preferred locales from LANG, then LANGUAGE.
    struct Case {
        const char* lang;
        const char* language;
        const char* expected;
    };
    const Case cases[] = {
        {"de_AT.UTF-8", nullptr, "de"},
        {"ru_RU.UTF-8", "fr:en", "ru"},
        {nullptr, "fr_FR:de", "fr"},
        {nullptr, nullptr, "en"},
        {"C", nullptr, "en"},
    };
    // Both outrank LANG when a locale is looked up, so a value from the machine running the test
    // could hide the rows below.
    EnvGuard all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr);
    for (const Case& c : cases) {
        // These live for one pass of the loop, so the old values are back before the next row sets
        // its own.
        EnvGuard lang("LANG", c.lang), language("LANGUAGE", c.language);
        EXPECT_EQ(SystemLanguage::Detect(), c.expected)
            << "LANG=" << (c.lang ? c.lang : "(unset)") << " LANGUAGE=" << (c.language ? c.language : "(unset)");
    }
}

TEST(SystemLanguage, CommandLineChoiceWins) {
    EXPECT_EQ(SystemLanguage::Resolve("fr"), "fr");
    // The detected language depends on the machine, so only the length of the code can be checked.
    const std::string detected = SystemLanguage::Resolve("");
    EXPECT_EQ(detected.size(), 2u) << detected;
}

} // namespace
} // namespace ct
