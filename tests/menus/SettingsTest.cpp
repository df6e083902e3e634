// The settings panel: music, sound, the language applied at once, the touch
// layout editor, and what a level then does with them.
#include <gtest/gtest.h>

#include "MenuRun.h"
#include "level/MiniLocalization.h"
#include "level/SaveKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputService.h"
#include "platform/ui/RectTransform.h"
#include "player/ChangeMobileConroller.h"
#include "player/MobileInput.h"

namespace ct::test {
namespace {

// Drives the settings panel and touch layout editor through a running menu, then compares the
// saved text with what is on screen. A test makes its own MenuRun, and where a saved value matters
// it is written before Open, because the start hooks read it there. Clicks and script calls change
// SettingFunction, which writes "music,sound,language" under one key and, on Save,
// "x,y;x,y;x,y;x,y" under another. The level tests then load Level_0 in the same run to see
// MobileInput pick up that layout. Preview order is shared by cmc, the defaults, the stored
// entries and the level's buttons.
const char* kLayout = "ChangeControllerPanel/BottomBar/";

TEST(Settings, EachSwitchTogglesAndStoresAllThreeFields)
{
    // Starting in "fr" makes the stored language 2, so a switch that reset the third field to 0
    // would show up.
    MenuRun game("fr");
    ASSERT_TRUE(game.Open());
    SettingFunction& sf = game.settings();
    EXPECT_TRUE(sf.isMusic);
    EXPECT_TRUE(sf.isSound);
    EXPECT_TRUE(sf.musicSource->isPlaying());
    game.Click("StartBlock/Settings");
    struct Step {
        const char* button;
        const char* stored;
        bool music, sound;
    };
    // The rows run on one menu and build on each other: after Sound gives "1,0,2", Music must give
    // "0,0,2", keeping the sound off. They cannot be reordered on their own.
    const Step steps[] = {{"Music", "0,1,2", false, true}, {"Music", "1,1,2", true, true},
                          {"Sound", "1,0,2", true, false}, {"Music", "0,0,2", false, false},
                          {"Sound", "0,1,2", false, true}};
    for (const Step& s : steps) {
        game.Click(std::string("SettingPanel/Card/") + s.button);
        EXPECT_EQ(game.store().ReadText(SaveKeys::kMainSettings), s.stored) << s.button;
        EXPECT_EQ(sf.isMusic, s.music) << s.stored;
        EXPECT_EQ(sf.isSound, s.sound) << s.stored;
        EXPECT_EQ(sf.musicSource->isPlaying(), s.music) << s.stored;
        // Both icons draw from the same pair of sprites, so the music pair is the right one to
        // compare for sound too.
        EXPECT_EQ(sf.musicIcon->sprite, s.music ? sf.musicSoundOn : sf.musicSoundOff) << s.stored;
        EXPECT_EQ(sf.soundIcon->sprite, s.sound ? sf.musicSoundOn : sf.musicSoundOff) << s.stored;
    }
}

TEST(Settings, SavedSwitchesOffAreAppliedOnTheNextMenuAndTheNextLevel)
{
    MenuRun game("en");
    // This must come before Open, since the saved switches are applied while the menu starts.
    game.store().WriteText(SaveKeys::kMainSettings, "0,0,0");
    ASSERT_TRUE(game.Open());
    SettingFunction& sf = game.settings();
    EXPECT_FALSE(sf.isMusic);
    EXPECT_FALSE(sf.isSound);
    EXPECT_FALSE(sf.musicSource->isPlaying());
    EXPECT_EQ(sf.musicIcon->sprite, sf.musicSoundOff);
    EXPECT_EQ(sf.soundIcon->sprite, sf.musicSoundOff);
    // Opening and closing the level panel is silent: nothing but the (stopped) track on the source.
    game.Click("StartBlock/Play");
    game.Click("LevelPanel/Card/Close");
    EXPECT_FALSE(game.main().audios->isPlaying());
}

TEST(Settings, ALanguageIsAppliedAtOnceToEveryMenuLabel)
{
    MenuRun game("en");
    ASSERT_TRUE(game.Open());
    game.Click("StartBlock/Play");
    game.Click("LevelPanel/Card/Level1");  // the level info stays open behind the settings
    // The shop is not opened here, so its price texts are prepared by a direct call before they
    // are compared below.
    game.shop().PrepareShop();
    MiniLocalization& ml = *game.settings().ML;
    // The loop below checks nothing on an empty table, so a menu that lost its labels would pass
    // without this.
    ASSERT_GT(ml.localizeCell.size(), 30u);
    // Starting at 3 and ending at 0 makes each call a real change from an English menu, and leaves
    // English for the last check after the loop.
    for (int language : {3, 1, 2, 0}) {
        game.Run("call Menu SettingFunction SetLanguage " + std::to_string(language));
        EXPECT_EQ(game.store().ReadText(SaveKeys::kMainSettings), "1,1," + std::to_string(language));
        for (const LocalizeCell& cell : ml.localizeCell) {
            // An assert, not an expect, because the next line dereferences the label.
            ASSERT_TRUE(cell.fieldToLocalize) << language;
            EXPECT_EQ(cell.fieldToLocalize->text, cell.localizeFrazes[size_t(language)]) << cell.localizeFrazes[0];
            EXPECT_FALSE(cell.localizeFrazes[size_t(language)].empty()) << cell.localizeFrazes[0];
        }
        // The texts built from script phrases change at once as well.
        const auto& script = ml.localizeCellToScript;
        EXPECT_EQ(game.shop().textPricesCharacter[0]->text, script[0].localizeFrazes[size_t(language)]);
        // The level number is a phrase with the digit added: phrase 2 followed by "1" for Level1,
        // which was opened above.
        EXPECT_EQ(game.TextAt("LevelPanel/LevelInfo/Card/Number"), script[2].localizeFrazes[size_t(language)] + "1");
        // Checks all four icons, so the previously chosen language must also lose its mark.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(game.settings().languagesSelectedIcons[size_t(i)]->sprite,
                      i == language ? game.settings().active : game.settings().noActive);
    }
    EXPECT_EQ(game.TextAt("StartBlock/Play/Label"), "Play");
}

TEST(Settings, TheLanguageButtonsAndPanelsOpenAndClose)
{
    MenuRun game("en");
    ASSERT_TRUE(game.Open());
    game.Click("StartBlock/Settings");
    EXPECT_TRUE(game.Shown("SettingPanel"));
    game.Click("SettingPanel/Card/Language");
    EXPECT_TRUE(game.Shown("SettingPanel/Card/LanguagePanel"));
    game.Click("SettingPanel/Card/LanguagePanel/Русский");
    EXPECT_EQ(game.TextAt("SettingPanel/Card/Title"), "Настройки");
    game.Click("SettingPanel/Card/LanguagePanel/Close");
    EXPECT_FALSE(game.Shown("SettingPanel/Card/LanguagePanel"));
    // Opens the language panel again, so that closing the settings has an open sub-panel to close.
    game.Click("SettingPanel/Card/Language");
    game.Click("SettingPanel/Card/Controls");
    EXPECT_TRUE(game.Shown("ChangeControllerPanel"));
    // Closing the panel closes both sub-panels: the next opening starts at the main page.
    game.Click("SettingPanel/Card/Close");
    EXPECT_FALSE(game.Shown("SettingPanel"));
    // Shown would be false here merely because the parent panel is closed. activeSelf tells
    // whether the sub-panel itself was switched off.
    EXPECT_FALSE(game.Find(std::string(kUi) + "SettingPanel/Card/LanguagePanel")->activeSelf());
    EXPECT_FALSE(game.Shown("ChangeControllerPanel"));
}

TEST(Settings, MalformedSavedSettingsAreLoggedLeftStoredAndTheMenuRunsOnDefaults)
{
    // One case for each way to be malformed: wrong separators, a language outside 0 to 3, a
    // missing field, and words in place of the switches.
    for (const char* bad : {"1;1;9", "1,1,9", "1,1", "yes,no,2"}) {
        MenuRun game("de");
        game.store().WriteText(SaveKeys::kMainSettings, bad);
        // Capture has to begin before Open, as the message is logged during start.
        Log::BeginCapture();
        ASSERT_TRUE(game.Open()) << bad;
        EXPECT_TRUE(Log::CapturedContains("are not music,sound,language")) << bad;
        Log::EndCapture();
        EXPECT_EQ(game.store().ReadText(SaveKeys::kMainSettings), bad);
        // The run starts in "de", yet a malformed value leads to language 0 and English labels.
        EXPECT_EQ(game.settings().languageKey, 0) << bad;
        EXPECT_TRUE(game.settings().isMusic) << bad;
        EXPECT_EQ(game.TextAt("StartBlock/Play/Label"), "Play") << bad;
        // A switch then writes a whole, good value.
        game.Run("call Menu SettingFunction SoundOnOff");
        // Music keeps its default 1, sound goes from 1 to 0, and the language is the default 0.
        // Nothing of the bad text survives.
        EXPECT_EQ(game.store().ReadText(SaveKeys::kMainSettings), "1,0,0") << bad;
    }
}

// Reaches a preview by object name instead of by index: "Left" is cmc[0], "Jump" cmc[2] and
// "Booster" cmc[3]. The name must exist under the bottom bar, as the result is dereferenced
// directly.
RectTransform& Preview(MenuRun& game, const std::string& name)
{
    return *game.Find(std::string(kUi) + kLayout + name)->GetComponent<RectTransform>();
}

TEST(LayoutEditor, SavesTheDraggedPositionsTruncatedAndRevertsToTheDefaults)
{
    MenuRun game("en");
    ASSERT_TRUE(game.Open());
    game.Click("StartBlock/Settings");
    game.Click("SettingPanel/Card/Controls");
    SettingFunction& sf = game.settings();
    // The fractions tell truncation toward zero from other roundings: -15.9 must become -15, where
    // rounding or flooring gives -16, and 120.7 must become 120, not 121.
    const Vector2 at[] = {{120.7f, -40.2f}, {300, 80}, {-15.9f, 0.4f}, {640, -200}};
    // Set directly instead of dragged, because the end of a drag snaps to whole units and Save
    // would then see no fractions.
    for (size_t i = 0; i < 4; ++i) sf.cmc[i]->button->SetAnchoredPosition(at[i]);
    game.Click("ChangeControllerPanel/Save");
    EXPECT_EQ(game.store().ReadText(SaveKeys::kChangeController), "120,-40;300,80;-15,0;640,-200");

    game.Click("ChangeControllerPanel/Defaults");
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(sf.cmc[i]->button->anchoredPosition, sf.controllerDefaultPositon[i]) << i;
    // Defaults moves only the previews. The stored text stays as it was until the next Save.
    EXPECT_EQ(game.store().ReadText(SaveKeys::kChangeController), "120,-40;300,80;-15,0;640,-200");
    // Leaving without saving and coming back shows the stored layout again.
    game.Click("ChangeControllerPanel/Close");
    game.Click("SettingPanel/Card/Controls");
    EXPECT_EQ(Preview(game, "Left").anchoredPosition, (Vector2{120, -40}));
    EXPECT_EQ(Preview(game, "Booster").anchoredPosition, (Vector2{640, -200}));
}

TEST(LayoutEditor, WithNothingStoredThePreviewsSitWhereTheLevelPutsItsButtons)
{
    MenuRun game("en");
    ASSERT_TRUE(game.Open());
    game.Click("StartBlock/Settings");
    game.Click("SettingPanel/Card/Controls");
    game.Run("load Level_0");
    game.Run("frames 1");
    const MobileInput* touch = game.scene().FindComponent<MobileInput>();
    ASSERT_NE(touch, nullptr);
    // The first run is now in the level, so the menu's defaults are read from a second run.
    // Neither run saves a layout.
    MenuRun fresh("en");
    ASSERT_TRUE(fresh.Open());
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(fresh.settings().controllerDefaultPositon[i], touch->buttons[i]->anchoredPosition) << i;
}

TEST(LayoutEditor, APreviewCannotBeDraggedOffTheScreen)
{
    MenuRun game("en");
    ASSERT_TRUE(game.Open());
    game.Click("StartBlock/Settings");
    game.Click("SettingPanel/Card/Controls");
    game.Run("frames 1");
    SettingFunction& sf = game.settings();
    const float screen = game.Find(std::string(kUi) + "ChangeControllerPanel/BottomBar")->GetComponent<RectTransform>()->rect().width;
    // Pairs of preview index and horizontal push. Preview 2 is pushed over its own right edge,
    // while preview 3, also placed from the right, must cross the whole bar to the left.
    const std::pair<size_t, float> pushes[] = {{0, -2000}, {1, 2000}, {2, 2000}, {3, -2000}};
    for (const auto& [i, dx] : pushes) {
        PointerEventData e;
        e.delta = {dx, 0};
        sf.cmc[i]->OnDrag(e);
        sf.cmc[i]->OnEndDrag(e);
        const Rect r = sf.cmc[i]->button->canvasRect();
        // Half a unit of slack on both sides allows for rounding in the rectangle.
        EXPECT_GE(r.xMin(), -0.5f) << i;
        EXPECT_LE(r.xMax(), screen + 0.5f) << i;
    }
}

TEST(LayoutEditor, AStoredEntryThatIsNotXYShowsThatPreviewAtItsDefault)
{
    MenuRun game("en");
    // Three entries for four previews: entry 1 is not numeric and entry 3 is absent, and both fall
    // back to the default. Entry 2 must still land on preview 2, so a bad entry may not shift the
    // later ones.
    game.store().WriteText(SaveKeys::kChangeController, "10,100;x,y;-20,90");
    ASSERT_TRUE(game.Open());
    Log::BeginCapture();
    game.Run("call Menu SettingFunction PrepareController");
    EXPECT_TRUE(Log::CapturedContains("saved layout entry 1"));
    Log::EndCapture();
    SettingFunction& sf = game.settings();
    EXPECT_EQ(sf.cmc[0]->button->anchoredPosition, (Vector2{10, 100}));
    EXPECT_EQ(sf.cmc[1]->button->anchoredPosition, sf.controllerDefaultPositon[1]);
    EXPECT_EQ(sf.cmc[2]->button->anchoredPosition, (Vector2{-20, 90}));
    EXPECT_EQ(sf.cmc[3]->button->anchoredPosition, sf.controllerDefaultPositon[3]);
}

TEST(LayoutEditor, AMouseDragMovesAPreviewAndTheNextLevelUsesTheSavedLayout)
{
    MenuRun game("en");
    ASSERT_TRUE(game.Open());
    game.Click("StartBlock/Settings");
    game.Click("SettingPanel/Card/Controls");
    game.Run("frames 1");
    InputService* input = game.engine().Service<InputService>();
    ASSERT_NE(input, nullptr);
    const Vector2 start = Preview(game, "Jump").anchoredPosition;  // (-150, 140) from the right edge
    using K = InputEvent::Kind;
    // The pointer works in screen coordinates, so 150 from the right edge of a 1280 wide screen is
    // x = 1130.
    Vector2 p{1280 - 150, 140};
    input->Push(InputEvent::Pointer(K::PointerDown, -1, p));
    game.Run("frames 1");
    // Twenty moves of (-10.3, 4.1), a frame apiece, add up to (-206, 82), the shift expected
    // below.
    for (int i = 0; i < 20; ++i) {
        p = p + Vector2{-10.3f, 4.1f};
        input->Push(InputEvent::Pointer(K::PointerMove, -1, p));
        game.Run("frames 1");
    }
    input->Push(InputEvent::Pointer(K::PointerUp, -1, p));
    game.Run("frames 1");
    const Vector2 moved = Preview(game, "Jump").anchoredPosition;
    // The slack of 12 is a little more than one move of 10.3, and also covers the snapping.
    EXPECT_NEAR(moved.x, start.x - 206, 12);
    EXPECT_NEAR(moved.y, start.y + 82, 12);
    EXPECT_EQ(moved.x, float(int(moved.x)));  // snapped to whole units when the drag ended
    EXPECT_EQ(moved.y, float(int(moved.y)));
    game.Click("ChangeControllerPanel/Save");
    const std::string stored = game.store().ReadText(SaveKeys::kChangeController);
    // Save writes all four previews, so the three that were not dragged appear at their defaults.
    // The casts lose nothing, as the moved position is already whole.
    EXPECT_EQ(stored, "130,130;290,130;" + std::to_string(int(moved.x)) + "," + std::to_string(int(moved.y)) + ";-330,100");

    game.Run("load Level_0");
    game.Run("frames 1");
    const MobileInput* touch = game.scene().FindComponent<MobileInput>();
    ASSERT_NE(touch, nullptr);
    // Index 2 is the jump button in the level as in the editor. Button 0 below shows that an
    // undragged one keeps its place.
    EXPECT_EQ(touch->buttons[2]->anchoredPosition, moved);
    EXPECT_EQ(touch->buttons[0]->anchoredPosition, (Vector2{130, 130}));
}

} // namespace
} // namespace ct::test
