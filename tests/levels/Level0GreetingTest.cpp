// The greeting at the start of Level_0: it speaks the saved language, follows
// the character and is gone once its lines are over.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "level/GameManager.h"
#include "level/SaveKeys.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "presentation/DialogueBox.h"
#include "presentation/DialogueZone.h"

namespace ct::test {
namespace {

// Plays the opening dialogue of Level_0 once per saved settings string and samples it at three
// moments: shortly after the start, during the second line, and after the last one. The device
// language stays English throughout, so a Russian, French or German line can only come from the
// settings. The settings have to be in the store before the game starts, because the level takes
// its language from there.
struct Greeting {
    const char* settings;
    const char* first;
    const char* controls;
};

class Level0Greeting : public ::testing::TestWithParam<Greeting> {};

TEST_P(Level0Greeting, GreetsInTheSavedLanguageAndPointsAtTheControls)
{
    GameRun game("en", "Level_0");
    game.store().WriteText(SaveKeys::kMainSettings, GetParam().settings);
    ASSERT_TRUE(game.Start());
    game.Run("seconds 0.5");
    DialogueZone* zone = game.scene().FindComponent<DialogueZone>();
    // Fatal checks guard the pointers, since the lines below go through zone and its DB.
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(zone->isAcitveDialogue) << "the character starts inside the zone";
    ASSERT_NE(zone->DB.get(), nullptr);
    EXPECT_EQ(zone->DB->dialogueText->text, GetParam().first);
    EXPECT_EQ(zone->DB->dialogueCanvasGroup->alpha, 1.f);

    // It rides along over the character's head.
    const Vector3 hero = GameManager::GM->activePlayer->transform().position();
    const Vector3 box = zone->gO->transform().position();
    EXPECT_NEAR(box.x - hero.x, 0.3f, 0.01f);
    EXPECT_NEAR(box.y - hero.y, 1.9f, 0.01f);

    // The clock is now at about 4 s, inside the second line, which runs from 3.5 s to 7 s.
    game.Run("seconds 3.5");
    EXPECT_EQ(zone->DB->dialogueText->text, GetParam().controls);
    // This brings it to about 11 s, past the 10.5 s that three lines take. The scene is searched
    // afresh because zone may no longer point at a live object.
    game.Run("seconds 7");
    EXPECT_EQ(game.scene().FindComponent<DialogueZone>(), nullptr) << "three lines of 3.5 s, then the zone goes";
    EXPECT_EQ(game.scene().FindComponent<DialogueBox>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ids, Level0Greeting,
    ::testing::Values(
        Greeting{"1,1,0", "Welcome to the Crystal Trail!",
                 "Run with the arrows at the bottom left, jump with the button on the right."},
        Greeting{"1,1,1", "Добро пожаловать на Кристальную тропу!", "Беги стрелками внизу слева, прыгай кнопкой справа."},
        Greeting{"1,1,2", "Bienvenue sur le Sentier de cristal\u00a0!",
                 "Cours avec les flèches en bas à gauche, saute avec le bouton à droite."},
        Greeting{"0,0,3", "Willkommen auf dem Kristallpfad!", "Lauf mit den Pfeilen unten links, spring mit der Taste rechts."}));

} // namespace
} // namespace ct::test
