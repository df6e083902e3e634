// Level_0's interface in each of the four languages of the saved settings.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "level/SaveKeys.h"
#include "platform/ui/Text.h"

namespace ct::test {
namespace {

// Loads Level_0 once per language and compares five captions of its canvas with the expected
// words. The language is the third number of the settings, 0 to 3, and the store is filled before
// the start so that the level loads with it.
struct Language {
    const char* settings;
    const char* score;
    const char* time;
    const char* resume;
    const char* results;
    const char* timesUp;
};

class Level0Languages : public ::testing::TestWithParam<Language> {};

TEST_P(Level0Languages, TheLevelSpeaksTheSavedLanguage)
{
    const Language& l = GetParam();
    GameRun game("en", "Level_0");
    game.store().WriteText(SaveKeys::kMainSettings, l.settings);
    ASSERT_TRUE(game.Start());
    game.Run("frames 1");
    const std::string canvas = "LevelManager/LevelCanvas/SafeArea/";
    // A path that finds no object yields "<missing>", so a renamed or lost label fails as a
    // readable text mismatch instead of a null dereference.
    auto text = [&](const std::string& path) {
        GameObject* o = game.Find(canvas + path);
        return o ? o->GetComponent<Text>()->text : std::string("<missing>");
    };
    EXPECT_EQ(text("TopBar/Score/Caption"), l.score);
    EXPECT_EQ(text("TopBar/Time/Caption"), l.time);
    EXPECT_EQ(text("PausePanel/Box/Resume/Label"), l.resume);
    EXPECT_EQ(text("Results/Title"), l.results);
    EXPECT_EQ(text("TimesUp/Label"), l.timesUp);
}

// French shares SCORE with English, so its other four captions are what tell the two apart. The
// German row also changes the first two settings, which must not affect the language.
INSTANTIATE_TEST_SUITE_P(Ids, Level0Languages,
                         ::testing::Values(Language{"1,1,0", "SCORE", "TIME", "Resume", "Level complete!", "Time's up!"},
                                           Language{"1,1,1", "ОЧКИ", "ВРЕМЯ", "Продолжить", "Уровень пройден!", "Время вышло!"},
                                           Language{"1,1,2", "SCORE", "TEMPS", "Reprendre", "Niveau terminé !", "Temps écoulé !"},
                                           Language{"0,0,3", "PUNKTE", "ZEIT", "Weiter", "Level geschafft!", "Zeit ist um!"}));

} // namespace
} // namespace ct::test
