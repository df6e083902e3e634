#pragma once
// CharacterShop: the menu's shop, with a characters page and a boosters page.
// It owns the diamond wallet while the menu is open, the four characters'
// ownership flags, the selected character and the four booster stocks, and
// writes each saved key back whenever it changes.
//
// Creation reads "dimond", "unlockededCharacter", "selected" and "boosters";
// a fresh install writes 50, "1,0,0,0", 0 and "5,5,5,5" (the last also to
// the log), each only when absent. The selected character's figure on the
// start screen is shown at once; the pages are filled by PrepareShop.
//
// BuyCharacter(id): a character not owned is bought when the wallet holds
// its price or more, and selected; too few diamonds only play notBuy; an
// owned one is selected for free. Selecting 2 or 3 shows the time-bonus
// panel with "+15" or "+30". BuyBoosters(id) buys one booster (any count,
// no upper limit) when the wallet holds its price. Ids outside 0..3 are
// ignored with a warning.
//
// A saved list that is not four fields is logged; the shop then works on
// its first-run list in memory and stores it at the next purchase.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class AudioClip;
class ChangeImager;
class GameObject;
class Image;
class MainMenu;
class Text;

class CharacterShop : public Behaviour {
public:
    static constexpr int kCount = 4;

    Ref<GameObject> shopPanel;
    Ref<GameObject> characterShop;
    Ref<GameObject> boosterShop;
    std::vector<int> pricesOfCharacter = std::vector<int>(kCount, 0);
    std::vector<int> pricesOfBoosters = std::vector<int>(kCount, 0);
    std::vector<Ref<ChangeImager>> animationCharacter = std::vector<Ref<ChangeImager>>(kCount);
    std::vector<Ref<GameObject>> charactersOnMenu = std::vector<Ref<GameObject>>(kCount);
    std::vector<Ref<GameObject>> dimondIconsCharacter = std::vector<Ref<GameObject>>(kCount);
    std::vector<Ref<Text>> textPricesCharacter = std::vector<Ref<Text>>(kCount);
    std::vector<Ref<Text>> textPricesBoosters = std::vector<Ref<Text>>(kCount);
    std::vector<Ref<Text>> boostersAmountTexts = std::vector<Ref<Text>>(kCount);
    std::vector<Ref<Image>> charactersPlaces = std::vector<Ref<Image>>(kCount);
    Color characterPlacesColor{1, 1, 1, 1};
    Ref<GameObject> timeBonusLevelConcretPanel;
    Ref<Text> timeAddForCharacter;
    std::vector<std::string> unlockedInfo;
    int selectedCharacter = 0;
    std::vector<std::string> boostersInfo;
    Ref<Text> dimondAmountText;
    int dimondAmount = 0;
    Ref<MainMenu> MM;
    std::shared_ptr<AudioClip> succesBuyCharacter;
    std::shared_ptr<AudioClip> succesBuyBonus;
    std::shared_ptr<AudioClip> notBuy;

    void OnCreate() override;

    void DimondTextUpdate();
    void AddDimond(int dimond);
    void PrepareShop();
    void CharacterPrepare();
    void BoostersPrepare();
    void BuyCharacter(int id);
    void BuyBoosters(int id);
    void OpenShop();
    void OpenCharacteShop();
    void OpenBoosterShop();
    void CloseShop();

    static void Reflect(TypeBuilder<CharacterShop>& t);

private:
    std::string ScriptPhrase(size_t row) const;
    void Play(const std::shared_ptr<AudioClip>& clip);
    static std::vector<std::string> FourFields(const std::string& key, const std::string& text, const char* fallback);
};

} // namespace ct
