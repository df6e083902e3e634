// The shop: buying and selecting characters, buying boosters, the wallet, and
// what it stores.
#include <gtest/gtest.h>

#include "MenuRun.h"
#include "level/SaveKeys.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "presentation/ChangeImager.h"

namespace ct::test {
namespace {

// Plays the shop through MenuRun and checks each outcome in several places at once: the shop
// object's fields, the stored keys, the texts on screen and, where it matters, the captured log.
// Starting values go into the store before Open(), because the menu loads them there. After that a
// test either clicks a control by its path or calls a CharacterShop method by name through
// game.Run. The BuyCase table feeds one parameterised purchase test; the later tests build their
// own MenuRun with their own stored values.
struct BuyCase {
    const char* name;
    int wallet;
    bool bought;
};

class BuyCharacter : public ::testing::TestWithParam<BuyCase> {};

TEST_P(BuyCharacter, CostsItsPriceWhenTheWalletHoldsEnough)
{
    const BuyCase& c = GetParam();
    MenuRun game("en");
    // Has to precede Open(): a stored wallet is kept, while an absent one would be filled with the
    // first-run 50.
    game.store().WriteInt(SaveKeys::kDimond, c.wallet);
    ASSERT_TRUE(game.Open());
    CharacterShop& shop = game.shop();
    // The amounts below are worked out from a price of 50, so a changed price stops the test here
    // with a clear reason.
    ASSERT_EQ(shop.pricesOfCharacter[1], 50);
    game.Click("StartBlock/Shop");
    // Captures only around the click, so the list found in the log comes from the purchase and not
    // from the menu's start.
    Log::BeginCapture();
    game.Click("ShopPanel/Card/Characters/Slot1");
    Log::EndCapture();
    // A wallet of 120 leaves 70 and 50 leaves 0, while 49 stays 49 because a refused purchase
    // takes nothing.
    const int left = c.bought ? c.wallet - 50 : c.wallet;
    EXPECT_EQ(shop.dimondAmount, left);
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kDimond), left);
    EXPECT_EQ(game.TextAt("DimondBlock/Wallet/Value"), std::to_string(left));  // the wallet shown at once
    // One field per character, 1 for owned. Only character 0 is owned at first, so buying
    // character 1 turns the second field.
    EXPECT_EQ(game.store().ReadText(SaveKeys::kUnlockededCharacter), c.bought ? "1,1,0,0" : "1,0,0,0");
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kSelected), c.bought ? 1 : 0);
    EXPECT_EQ(Log::CapturedContains("1,1,0,0"), c.bought);
    // Captions: the selected one says so, the other owned one offers a selection, a price otherwise.
    EXPECT_EQ(game.TextAt("ShopPanel/Card/Characters/Price"), c.bought ? "Select" : "Selected");
    EXPECT_EQ(shop.textPricesCharacter[1]->text, c.bought ? "Selected" : "50");
    // The icon belongs to the price: it goes when the caption changes from 50 to a word.
    EXPECT_EQ(shop.dimondIconsCharacter[1]->activeSelf(), !c.bought);
    EXPECT_EQ(shop.charactersOnMenu[1]->activeSelf(), c.bought);
    EXPECT_EQ(shop.charactersOnMenu[0]->activeSelf(), !c.bought);
    // White marks the selected character's place. For the other one the test asks only that it is
    // not white, so its exact tint may change.
    const Color white{1, 1, 1, 1};
    EXPECT_EQ(shop.charactersPlaces[1]->color == white, c.bought);
    EXPECT_EQ(shop.charactersPlaces[0]->color == white, !c.bought);
}

// 50 and 49 sit on either side of the limit, so a wallet equal to the price must be enough. The
// name field becomes part of the test's name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, BuyCharacter, ::testing::Values(
    BuyCase{"MoreThanEnough", 120, true},
    BuyCase{"ExactlyEnough", 50, true},
    BuyCase{"OneTooFew", 49, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Shop, AnOwnedCharacterIsSelectedForFreeAndTheLatterTwoShowTheirTimeBonus)
{
    MenuRun game("en");
    game.store().WriteText(SaveKeys::kUnlockededCharacter, "1,1,1,1");
    game.store().WriteInt(SaveKeys::kSelected, 1);
    // Far below the price of 50, so a selection that was treated as a purchase would show up as a
    // refusal or a changed wallet.
    game.store().WriteInt(SaveKeys::kDimond, 3);
    ASSERT_TRUE(game.Open());
    CharacterShop& shop = game.shop();
    EXPECT_TRUE(shop.charactersOnMenu[1]->activeSelf());  // shown on creation already
    game.Click("StartBlock/Shop");
    // The order matters: 3 comes just before 1, so the animation checks after the loop see that
    // leaving character 3 stopped its animation. A null bonus means that the bonus panel stays
    // hidden.
    const std::pair<int, const char*> cases[] = {{0, nullptr}, {2, "+15"}, {3, "+30"}, {1, nullptr}};
    for (const auto& [id, bonus] : cases) {
        game.Run("call Menu CharacterShop BuyCharacter " + std::to_string(id));
        EXPECT_EQ(game.store().ReadInt(SaveKeys::kSelected), id);
        EXPECT_EQ(shop.selectedCharacter, id);
        EXPECT_EQ(shop.dimondAmount, 3) << id;
        EXPECT_EQ(shop.timeBonusLevelConcretPanel->activeSelf(), bonus != nullptr) << id;
        if (bonus) {
            EXPECT_EQ(shop.timeAddForCharacter->text, bonus);
        }
        for (int other = 0; other < 4; ++other) {
            EXPECT_EQ(shop.charactersOnMenu[size_t(other)]->activeSelf(), other == id) << id << " " << other;
            EXPECT_EQ(shop.textPricesCharacter[size_t(other)]->text, other == id ? "Selected" : "Select");
        }
    }
    // Only the selected character's animation runs.
    EXPECT_TRUE(shop.animationCharacter[1]->IsInvoking());
    EXPECT_FALSE(shop.animationCharacter[3]->IsInvoking());
    EXPECT_EQ(game.store().ReadText(SaveKeys::kUnlockededCharacter), "1,1,1,1");
}

TEST(Shop, BoostersAreBoughtOneAtATimeAndStored)
{
    MenuRun game("en");
    // Exactly the price of one booster, so the first purchase empties the wallet and the second
    // has to be refused.
    game.store().WriteInt(SaveKeys::kDimond, 10);
    ASSERT_TRUE(game.Open());
    CharacterShop& shop = game.shop();
    ASSERT_EQ(shop.pricesOfBoosters[1], 10);
    game.Click("StartBlock/Shop");
    game.Click("ShopPanel/Card/BoostersTab");
    EXPECT_TRUE(game.Shown("ShopPanel/Card/Boosters"));
    EXPECT_FALSE(game.Shown("ShopPanel/Card/Characters"));
    // The 5 comes from the first-run stock 5,5,5,5, as this test stores no boosters itself.
    EXPECT_EQ(game.TextAt("ShopPanel/Card/Boosters/Booster1/Amount"), "5");
    Log::BeginCapture();
    game.Click("ShopPanel/Card/Boosters/Booster1/Buy");
    EXPECT_TRUE(Log::CapturedContains("5,6,5,5"));
    Log::EndCapture();
    EXPECT_EQ(game.store().ReadText(SaveKeys::kBoosters), "5,6,5,5");
    EXPECT_EQ(game.TextAt("ShopPanel/Card/Boosters/Booster1/Amount"), "6");
    EXPECT_EQ(shop.dimondAmount, 0);
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kDimond), 0);
    // Now too few: nothing changes.
    game.Click("ShopPanel/Card/Boosters/Booster0/Buy");
    EXPECT_EQ(game.store().ReadText(SaveKeys::kBoosters), "5,6,5,5");
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kDimond), 0);
    // Back to the first page.
    game.Click("ShopPanel/Card/CharactersTab");
    EXPECT_TRUE(game.Shown("ShopPanel/Card/Characters"));
    game.Click("ShopPanel/Card/Close");
    EXPECT_FALSE(game.Shown("ShopPanel"));
}

TEST(Shop, BoosterStocksHaveNoUpperLimitAndTheLevelReadsThem)
{
    MenuRun game("en");
    game.store().WriteInt(SaveKeys::kDimond, 1000);
    // 99 would reveal a limit of two digits, and 0 shows that an empty stock can be refilled: 99 +
    // 1 gives 100, 0 + 1 + 1 gives 2.
    game.store().WriteText(SaveKeys::kBoosters, "99,0,5,5");
    ASSERT_TRUE(game.Open());
    game.Run("call Menu CharacterShop BuyBoosters 0");
    game.Run("call Menu CharacterShop BuyBoosters 1");
    game.Run("call Menu CharacterShop BuyBoosters 1");
    EXPECT_EQ(game.store().ReadText(SaveKeys::kBoosters), "100,2,5,5");
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kDimond), 1000 - 10 - 10 - 10);
}

TEST(Shop, AddDimondPaysIntoTheWalletAndSaysSo)
{
    MenuRun game("en");
    game.store().WriteInt(SaveKeys::kDimond, 7);
    ASSERT_TRUE(game.Open());
    Log::BeginCapture();
    game.Run("call Menu CharacterShop AddDimond 20");
    EXPECT_TRUE(Log::CapturedContains("added - 20"));
    Log::EndCapture();
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kDimond), 27);
    EXPECT_EQ(game.TextAt("DimondBlock/Wallet/Value"), "27");
}

TEST(Shop, MalformedSavedListsAreLoggedLeftStoredAndMendedByTheNextPurchase)
{
    MenuRun game("en");
    // Each value is broken in its own way: two fields in place of four, a word in place of a list,
    // and a selection beyond 3.
    game.store().WriteText(SaveKeys::kBoosters, "5,5");
    game.store().WriteText(SaveKeys::kUnlockededCharacter, "yes");
    game.store().WriteInt(SaveKeys::kSelected, 9);
    game.store().WriteInt(SaveKeys::kDimond, 100);
    // Starts before Open() because the complaint is logged while the menu opens.
    Log::BeginCapture();
    ASSERT_TRUE(game.Open());
    EXPECT_TRUE(Log::CapturedContains("is not four fields"));
    Log::EndCapture();
    EXPECT_EQ(game.store().ReadText(SaveKeys::kBoosters), "5,5");
    EXPECT_EQ(game.store().ReadText(SaveKeys::kUnlockededCharacter), "yes");
    // The stored selection 9 names no character, so character 0 is shown.
    EXPECT_TRUE(game.shop().charactersOnMenu[0]->activeSelf());
    game.Run("call Menu CharacterShop PrepareShop");
    game.Run("call Menu CharacterShop BuyBoosters 3");
    // The full list is written back: the first-run stock 5,5,5,5 with its last field raised by
    // one.
    EXPECT_EQ(game.store().ReadText(SaveKeys::kBoosters), "5,5,5,6");
    game.Run("call Menu CharacterShop BuyCharacter 1");
    // An unreadable list counts as owning character 0 alone, so buying character 1 gives 1,1,0,0.
    EXPECT_EQ(game.store().ReadText(SaveKeys::kUnlockededCharacter), "1,1,0,0");
    // Ids from outside 0..3 are refused.
    game.Run("call Menu CharacterShop BuyCharacter 7");
    game.Run("call Menu CharacterShop BuyBoosters -1");
    // Booster 3 costs 15 and character 1 costs 50, which leaves 35; the refused ids 7 and -1 must
    // cost nothing.
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kDimond), 100 - 15 - 50);
}

} // namespace
} // namespace ct::test
