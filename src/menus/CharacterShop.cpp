/*
 * Runs the menu shop, where diamonds buy characters and boosters. OnCreate loads the balance,
 * ownership flags, selection and booster counts from the store, or writes starting values on a
 * first run. The Prepare methods draw that in-memory state, and the Buy methods change it, save it
 * and redraw. Lists are matched by index, so entry 2 of the prices, texts and figures all belong
 * to character 2. OnCreate has to run before any purchase, because the Buy methods index
 * unlockedInfo and boostersInfo on the strength of the kCount fields it puts there.
 */
#include "menus/CharacterShop.h"

#include "level/MiniLocalization.h"
#include "level/SaveKeys.h"
#include "menus/MainMenu.h"
#include "menus/SettingFunction.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/store/SavedData.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/ChangeImager.h"

namespace ct {

namespace {
constexpr const char* kFirstFlags = "1,0,0,0";
constexpr const char* kFirstBoosters = "5,5,5,5";

// Gives null both for an index outside the list and for an empty entry, so callers need one test
// and a list shorter than the shop just leaves those widgets untouched.
template <class T> T* At(const std::vector<Ref<T>>& v, int i) {
    return i >= 0 && size_t(i) < v.size() ? v[size_t(i)].get() : nullptr;
}
} // namespace

// Guarantees a list of kCount entries to callers that index it. Only the number of fields is
// checked, not their content: "5,5,5" is replaced by the fallback, while "5,x,5,5" passes and
// BuyBoosters deals with the bad field. The replacement is made in memory; the saved text stays
// until a purchase writes it.
std::vector<std::string> CharacterShop::FourFields(const std::string& key, const std::string& text, const char* fallback) {
    std::vector<std::string> fields = SaveKeys::Split(text, ',');
    if (fields.size() == size_t(kCount)) return fields;
    Log::Warning("saved " + key + " \"" + text + "\" is not four fields: the shop uses " + fallback);
    return SaveKeys::Split(fallback, ',');
}

void CharacterShop::OnCreate() {
    Store& store = SavedData::Of(engine());
    // Tests for the key rather than for a zero balance, so a player who has spent everything keeps
    // 0 and does not get the starting 50 again.
    if (store.Has(SaveKeys::kDimond)) {
        dimondAmount = store.ReadInt(SaveKeys::kDimond);
        if (dimondAmountText) dimondAmountText->SetText(std::to_string(dimondAmount));
    } else {
        dimondAmount = 50;
        // Also writes the starting balance to the store, so the next start takes the branch above.
        DimondTextUpdate();
    }

    if (!store.Has(SaveKeys::kUnlockededCharacter)) store.WriteText(SaveKeys::kUnlockededCharacter, kFirstFlags);
    unlockedInfo = FourFields(SaveKeys::kUnlockededCharacter, store.ReadText(SaveKeys::kUnlockededCharacter), kFirstFlags);

    if (!store.Has(SaveKeys::kSelected)) store.WriteInt(SaveKeys::kSelected, 0);
    selectedCharacter = store.ReadInt(SaveKeys::kSelected);
    // selectedCharacter is used as an index and compared with the loop index in CharacterPrepare,
    // so a value outside the range would leave no character shown as selected. The correction is
    // not written back here.
    if (selectedCharacter < 0 || selectedCharacter >= kCount) {
        Log::Warning("saved selected character " + std::to_string(selectedCharacter) + " is not 0 to 3: the shop shows character 0");
        selectedCharacter = 0;
    }
    // Switches on only the chosen figure; the figures of other owned characters are switched off
    // later, by CharacterPrepare.
    if (GameObject* figure = At(charactersOnMenu, selectedCharacter)) figure->SetActive(true);

    if (!store.Has(SaveKeys::kBoosters)) {
        store.WriteText(SaveKeys::kBoosters, kFirstBoosters);
        boostersInfo = SaveKeys::Split(kFirstBoosters, ',');
        Log::Info(SaveKeys::Join(boostersInfo, ','));
    } else {
        boostersInfo = FourFields(SaveKeys::kBoosters, store.ReadText(SaveKeys::kBoosters), kFirstBoosters);
    }
}

// Shows and saves together, so changing dimondAmount and then calling this keeps the label, the
// member and the store in agreement.
void CharacterShop::DimondTextUpdate() {
    if (dimondAmountText) dimondAmountText->SetText(std::to_string(dimondAmount));
    SavedData::Of(engine()).WriteInt(SaveKeys::kDimond, dimondAmount);
}

void CharacterShop::AddDimond(int dimond) {
    dimondAmount += dimond;
    SavedData::Of(engine()).WriteInt(SaveKeys::kDimond, dimondAmount);
    DimondTextUpdate();
    Log::Info("added - " + std::to_string(dimond));
}

// Redraws both halves from the members alone; nothing is read from the store, so OnCreate must
// have filled them.
void CharacterShop::PrepareShop() {
    CharacterPrepare();
    BoostersPrepare();
}

// The row selects the phrase and languageKey its translation. Without settings, localization or a
// matching entry it returns an empty string, which leaves the label blank instead of failing.
// CharacterPrepare uses row 0 for the selected character and row 1 for one that is owned but not
// selected.
std::string CharacterShop::ScriptPhrase(size_t row) const {
    const SettingFunction* sf = SettingFunction::SF;
    if (!sf || !sf->ML || row >= sf->ML->localizeCellToScript.size()) return {};
    const auto& phrases = sf->ML->localizeCellToScript[row].localizeFrazes;
    return size_t(sf->languageKey) < phrases.size() ? phrases[size_t(sf->languageKey)] : std::string();
}

// Draws each character in one of three states: selected, owned or locked. With flags "1,0,1,0" and
// character 2 selected, 2 gets phrase 0 and a white place, 0 gets phrase 1, and 1 and 3 show their
// prices. It reads both unlockedInfo and selectedCharacter, so callers update these first.
void CharacterShop::CharacterPrepare() {
    for (int i = 0; i < int(unlockedInfo.size()); ++i) {
        Text* price = At(textPricesCharacter, i);
        Image* place = At(charactersPlaces, i);
        if (unlockedInfo[size_t(i)] == "1") {
            // The label of an owned character holds a phrase instead of a price, so the diamond
            // icon beside it goes.
            if (GameObject* icon = At(dimondIconsCharacter, i)) icon->SetActive(false);
            if (i == selectedCharacter) {
                if (price) price->SetText(ScriptPhrase(0));
                if (ChangeImager* anim = At(animationCharacter, i)) anim->BeginRepeat();
                if (GameObject* figure = At(charactersOnMenu, i)) figure->SetActive(true);
                if (place) place->color = Color{1, 1, 1, 1};
                // Characters 0 and 1 show no time bonus; 2 shows "+15" and 3 shows "+30". These
                // are only the displayed texts.
                if (selectedCharacter < 2) {
                    if (timeBonusLevelConcretPanel) timeBonusLevelConcretPanel->SetActive(false);
                } else {
                    if (timeBonusLevelConcretPanel) timeBonusLevelConcretPanel->SetActive(true);
                    if (timeAddForCharacter) timeAddForCharacter->SetText(selectedCharacter == 2 ? "+15" : "+30");
                }
            } else {
                if (price) price->SetText(ScriptPhrase(1));
                // Stops the animation of the character that was selected before; without this
                // every character chosen in turn would go on animating.
                if (ChangeImager* anim = At(animationCharacter, i)) anim->CancelInvoke();
                if (place) place->color = characterPlacesColor;
                if (GameObject* figure = At(charactersOnMenu, i)) figure->SetActive(false);
            }
        } else {
            // A character without a price entry shows 0, but BuyCharacter refuses its id, so it
            // cannot be had for nothing.
            if (price) price->SetText(std::to_string(size_t(i) < pricesOfCharacter.size() ? pricesOfCharacter[size_t(i)] : 0));
            if (place) place->color = characterPlacesColor;
        }
    }
}

void CharacterShop::BoostersPrepare() {
    for (int i = 0; i < int(boostersInfo.size()); ++i) {
        if (Text* amount = At(boostersAmountTexts, i)) amount->SetText(boostersInfo[size_t(i)]);
        if (Text* price = At(textPricesBoosters, i))
            price->SetText(std::to_string(size_t(i) < pricesOfBoosters.size() ? pricesOfBoosters[size_t(i)] : 0));
    }
}

// One button serves for buying and for selecting: a locked character is bought and selected if the
// balance allows, or refused with a sound, and an owned one is selected at no cost.
void CharacterShop::BuyCharacter(int id) {
    // The sign is tested before the casts to size_t, where a negative id would turn into a huge
    // index.
    if (id < 0 || id >= kCount || size_t(id) >= pricesOfCharacter.size()) {
        Log::Warning("BuyCharacter: no character " + std::to_string(id));
        return;
    }
    const int price = pricesOfCharacter[size_t(id)];
    const bool owned = unlockedInfo[size_t(id)] != "0";
    // A balance equal to the price is enough: 50 diamonds buy a character priced 50 and leave 0.
    if (dimondAmount >= price && !owned) {
        dimondAmount -= price;
        DimondTextUpdate();
        unlockedInfo[size_t(id)] = "1";
        const std::string flags = SaveKeys::Join(unlockedInfo, ',');
        Log::Info(flags);
        SavedData::Of(engine()).WriteText(SaveKeys::kUnlockededCharacter, flags);
        // Set together with the flag above before CharacterPrepare runs, so the redraw shows the
        // new character as selected and not still locked.
        selectedCharacter = id;
        CharacterPrepare();
        SavedData::Of(engine()).WriteInt(SaveKeys::kSelected, id);
        Play(succesBuyCharacter);
    } else if (dimondAmount < price && !owned) {
        Play(notBuy);
    } else {
        // Only owned characters get here, since both branches above require a locked one; the
        // balance plays no part.
        Play(succesBuyCharacter);
        selectedCharacter = id;
        SavedData::Of(engine()).WriteInt(SaveKeys::kSelected, id);
        CharacterPrepare();
    }
}

// Boosters can be bought repeatedly, so there is no ownership test; each purchase adds one to the
// count for that id and saves the whole list.
void CharacterShop::BuyBoosters(int id) {
    if (id < 0 || id >= kCount || size_t(id) >= pricesOfBoosters.size()) {
        Log::Warning("BuyBoosters: no booster " + std::to_string(id));
        return;
    }
    const int price = pricesOfBoosters[size_t(id)];
    if (dimondAmount < price) {
        Play(notBuy);
        return;
    }
    dimondAmount -= price;
    DimondTextUpdate();
    int count = 0;
    // A field that is not a number, or is negative, counts as 0, so the purchase still gives one:
    // "5" becomes "6", "x" becomes "1".
    if (!SaveKeys::ParseInt(boostersInfo[size_t(id)], count) || count < 0) count = 0;
    boostersInfo[size_t(id)] = std::to_string(count + 1);
    const std::string counts = SaveKeys::Join(boostersInfo, ',');
    Log::Info(counts);
    SavedData::Of(engine()).WriteText(SaveKeys::kBoosters, counts);
    // Redraws after the count has changed, because the amount labels copy the strings in
    // boostersInfo.
    BoostersPrepare();
    Play(succesBuyBonus);
}

// Sounds go through the main menu object; when MM is not set, purchases still work silently.
void CharacterShop::Play(const std::shared_ptr<AudioClip>& clip) {
    if (MM) MM->PlaySound(clip);
}

// Opens on the character page whichever page was showing at the last close. It does not refresh
// prices or states; that is the work of PrepareShop.
void CharacterShop::OpenShop() {
    if (shopPanel) shopPanel->SetActive(true);
    OpenCharacteShop();
}

// Sets both pages, as OpenBoosterShop does in reverse, so exactly one of them is active whatever
// was open before.
void CharacterShop::OpenCharacteShop() {
    if (characterShop) characterShop->SetActive(true);
    if (boosterShop) boosterShop->SetActive(false);
}

void CharacterShop::OpenBoosterShop() {
    if (characterShop) characterShop->SetActive(false);
    if (boosterShop) boosterShop->SetActive(true);
}

// Hides the outer panel only and leaves the page flags alone, as OpenShop sets them again.
void CharacterShop::CloseShop() {
    if (shopPanel) shopPanel->SetActive(false);
}

// The registered names are strings independent of the C++ identifiers, so renaming a member leaves
// its registered name as it was until the string is changed too.
void CharacterShop::Reflect(TypeBuilder<CharacterShop>& t) {
    t.Field("shopPanel", &CharacterShop::shopPanel)
        .Field("characterShop", &CharacterShop::characterShop)
        .Field("boosterShop", &CharacterShop::boosterShop)
        .Field("pricesOfCharacter", &CharacterShop::pricesOfCharacter)
        .Field("pricesOfBoosters", &CharacterShop::pricesOfBoosters)
        .Field("animationCharacter", &CharacterShop::animationCharacter)
        .Field("charactersOnMenu", &CharacterShop::charactersOnMenu)
        .Field("dimondIconsCharacter", &CharacterShop::dimondIconsCharacter)
        .Field("textPricesCharacter", &CharacterShop::textPricesCharacter)
        .Field("textPricesBoosters", &CharacterShop::textPricesBoosters)
        .Field("boostersAmountTexts", &CharacterShop::boostersAmountTexts)
        .Field("charactersPlaces", &CharacterShop::charactersPlaces)
        .Field("characterPlacesColor", &CharacterShop::characterPlacesColor)
        .Field("timeBonusLevelConcretPanel", &CharacterShop::timeBonusLevelConcretPanel)
        .Field("timeAddForCharacter", &CharacterShop::timeAddForCharacter)
        .Field("unlockedInfo", &CharacterShop::unlockedInfo)
        .Field("selectedCharacter", &CharacterShop::selectedCharacter)
        .Field("boostersInfo", &CharacterShop::boostersInfo)
        .Field("dimondAmountText", &CharacterShop::dimondAmountText)
        .Field("dimondAmount", &CharacterShop::dimondAmount)
        .Field("MM", &CharacterShop::MM)
        .Field("succesBuyCharacter", &CharacterShop::succesBuyCharacter)
        .Field("succesBuyBonus", &CharacterShop::succesBuyBonus)
        .Field("notBuy", &CharacterShop::notBuy)
        .Operation("DimondTextUpdate", &CharacterShop::DimondTextUpdate)
        .Operation("AddDimond", &CharacterShop::AddDimond)
        .Operation("PrepareShop", &CharacterShop::PrepareShop)
        .Operation("CharacterPrepare", &CharacterShop::CharacterPrepare)
        .Operation("BoostersPrepare", &CharacterShop::BoostersPrepare)
        .Operation("BuyCharacter", &CharacterShop::BuyCharacter)
        .Operation("BuyBoosters", &CharacterShop::BuyBoosters)
        .Operation("OpenShop", &CharacterShop::OpenShop)
        .Operation("OpenCharacteShop", &CharacterShop::OpenCharacteShop)
        .Operation("OpenBoosterShop", &CharacterShop::OpenBoosterShop)
        .Operation("CloseShop", &CharacterShop::CloseShop);
}

} // namespace ct
