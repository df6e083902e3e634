/*
 * Decides at creation whether its object stays visible, and picks the line to show from the
 * language field of the saved settings.
 */
#include "menus/SaveNotice.h"

#include "level/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/store/SavedData.h"
#include "platform/ui/Text.h"

namespace ct {

void SaveNotice::OnCreate() {
    if (!SavedData::TakeNotSavingNotice(engine())) {
        gameObject().SetActive(false);
        return;
    }
    std::vector<std::string> fields = SaveKeys::Split(SavedData::Of(engine()).ReadText(SaveKeys::kMainSettings), ',');
    int language = 0;
    // The upper bound is the length of texts, not a fixed 3: with two lines, a saved id of 2 falls
    // back to 0. The emptiness test below covers a list where even 0 is out of range.
    if (fields.size() != 3 || !SaveKeys::ParseInt(fields[2], language) || language < 0 || size_t(language) >= texts.size())
        language = 0;
    if (label && !texts.empty()) label->SetText(texts[size_t(language)]);
    gameObject().SetActive(true);
}

void SaveNotice::Reflect(TypeBuilder<SaveNotice>& t) {
    t.Field("label", &SaveNotice::label).Field("texts", &SaveNotice::texts);
}

} // namespace ct
