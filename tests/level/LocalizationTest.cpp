// The translation table: labels take the chosen language's phrase, and the
// chosen language's object variants are shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level/MiniLocalization.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

// Tests fill the two tables through AddLabel and AddVariants and then call the table's methods
// directly, with no manager involved. The framework makes a new fixture for each test, so the
// engine built by the initializer and the tables start fresh.
struct LocalizationTest : ::testing::Test {
    std::unique_ptr<Engine> engine = test::MakeBareEngine();
    Scene* scene = nullptr;
    MiniLocalization* ml = nullptr;

    void SetUp() override {
        scene = &engine->NewEmptyScene();
        ml = scene->CreateObject("GameManager").AddComponent<MiniLocalization>();
        Log::BeginCapture();
    }
    void TearDown() override { Log::EndCapture(); }

    // The starting text differs from the phrases, so a label that was never written can be
    // recognised.
    Text* Label(const std::string& name, const std::string& initial = "?") {
        Text* t = scene->CreateObject(name).AddComponent<Text>();
        t->text = initial;
        return t;
    }
    // Phrases are ordered by language id. The length isn't checked here, which lets a test add a
    // row that is too short.
    void AddLabel(Text* label, std::vector<std::string> phrases) {
        LocalizeCell cell;
        cell.localizeFrazes = std::move(phrases);
        cell.fieldToLocalize = label;
        ml->localizeCell.push_back(cell);
    }
    /// A row of four hidden variants named <name>0..<name>3.
    std::vector<GameObject*> AddVariants(const std::string& name) {
        LocalizeGameObjectCell cell;
        std::vector<GameObject*> objects;
        for (int i = 0; i < 4; ++i) {
            GameObject& o = scene->CreateObject(name + std::to_string(i));
            // Hidden first, because choosing a language only switches objects on.
            o.SetActive(false);
            cell.localizeObject[size_t(i)] = &o;
            objects.push_back(&o);
        }
        ml->localizeGameObjectCells.push_back(cell);
        return objects;
    }
};

TEST_F(LocalizationTest, EveryLabelTakesThePhraseOfTheLanguage) {
    Text* play = Label("Play");
    Text* shop = Label("Shop");
    AddLabel(play, {"Play", "Играть", "Jouer", "Spielen"});
    AddLabel(shop, {"Shop", "Магазин", "Boutique", "Laden"});
    const char* wantPlay[] = {"Play", "Играть", "Jouer", "Spielen"};
    const char* wantShop[] = {"Shop", "Магазин", "Boutique", "Laden"};
    // The ids jump about, and each call must overwrite the phrase of the call before, so a label
    // that could be written just once would fail.
    for (int id : {2, 0, 3, 1}) {
        ml->Localize(id);
        EXPECT_EQ(play->text, wantPlay[id]) << "language " << id;
        EXPECT_EQ(shop->text, wantShop[id]) << "language " << id;
    }
}

TEST_F(LocalizationTest, AnEmptyPhraseEmptiesItsLabel) {
    Text* label = Label("Hint", "old text");
    AddLabel(label, {"Hint", "", "Astuce", "Tipp"});
    // An empty phrase is still a phrase and gets written. A phrase that is missing because the row
    // is too short leaves the label as it was.
    ml->Localize(1);
    EXPECT_EQ(label->text, "");
}

TEST_F(LocalizationTest, RowsAreWrittenInOrderSoALaterRowForTheSameLabelWins) {
    Text* label = Label("Title");
    AddLabel(label, {"first", "first", "first", "first"});
    AddLabel(label, {"second", "second", "second", "second"});
    ml->Localize(0);
    EXPECT_EQ(label->text, "second");
}

TEST_F(LocalizationTest, EmptyTablesDoNothing) {
    GameObject& lone = scene->CreateObject("Lone");
    lone.SetActive(false);
    ml->Localize(2);
    ml->ChooseLocalizeGameobjet(2);
    EXPECT_FALSE(lone.activeSelf());
    // An empty table is a normal case and must not be logged as a problem.
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(LocalizationTest, ChoosingShowsExactlyThatLanguagesVariantOfEveryRow) {
    std::vector<GameObject*> logo = AddVariants("Logo");
    std::vector<GameObject*> banner = AddVariants("Banner");
    ml->ChooseLocalizeGameobjet(2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(logo[size_t(i)]->activeSelf(), i == 2) << "logo " << i;
        EXPECT_EQ(banner[size_t(i)]->activeSelf(), i == 2) << "banner " << i;
    }
}

TEST_F(LocalizationTest, ChoosingNeverHidesAnotherLanguagesVariant) {
    std::vector<GameObject*> logo = AddVariants("Logo");
    ml->ChooseLocalizeGameobjet(1);
    // The second choice leaves variant 1 showing next to variant 3. Code that changes the language
    // while a level runs has to hide the earlier variant itself.
    ml->ChooseLocalizeGameobjet(3);
    EXPECT_TRUE(logo[1]->activeSelf());
    EXPECT_TRUE(logo[3]->activeSelf());
    EXPECT_FALSE(logo[0]->activeSelf());
}

TEST_F(LocalizationTest, RowsWithoutASlotOrTargetAreSkippedAndNamed) {
    Text* shortRow = Label("Short", "kept");
    Text* good = Label("Good");
    // Becomes row 0, with one phrase and so nothing at index 3. The orphan without a label is row
    // 1 and the good label row 2, which is how the logged row numbers arise.
    AddLabel(shortRow, {"only one"});
    LocalizeCell orphan;  // no label at all
    orphan.localizeFrazes = {"a", "b", "c", "d"};
    ml->localizeCell.push_back(orphan);
    AddLabel(good, {"a", "b", "c", "d"});
    // Row 0 of the object table, so the logo variants that must still be shown are in row 1.
    LocalizeGameObjectCell gap;  // four empty slots
    ml->localizeGameObjectCells.push_back(gap);
    std::vector<GameObject*> logo = AddVariants("Logo");

    ml->Localize(3);
    ml->ChooseLocalizeGameobjet(3);
    EXPECT_EQ(shortRow->text, "kept");
    EXPECT_EQ(good->text, "d") << "the rows after a bad one are still done";
    EXPECT_TRUE(logo[3]->activeSelf());
    EXPECT_TRUE(Log::CapturedContains("localizeCell row 0"));
    EXPECT_TRUE(Log::CapturedContains("localizeCell row 1"));
    EXPECT_TRUE(Log::CapturedContains("localizeGameObjectCells row 0"));

    // Empties the capture, so the last check can only be met by what the call with -1 logs. That
    // call writes no label: the good one keeps "d" from language 3.
    Log::TakeCaptured();
    ml->Localize(-1);
    EXPECT_EQ(good->text, "d");
    EXPECT_TRUE(Log::CapturedContains("language -1"));
}

TEST_F(LocalizationTest, ALabelFreedSinceTheTableWasSetIsSkipped) {
    Text* gone = Label("Gone");
    AddLabel(gone, {"a", "b", "c", "d"});
    scene->Destroy(&gone->gameObject());
    // Runs a frame so that the destruction has taken effect before the table is used. The row then
    // refers to a label that is gone, and it must be reported like a row that never had one.
    engine->Frame(1.f / 60.f);
    ml->Localize(0);
    EXPECT_TRUE(Log::CapturedContains("no label"));
}

} // namespace
} // namespace ct
