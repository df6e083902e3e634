/*
 * Applies one language id to two scene tables, writing phrases into labels and switching on object
 * variants. Both passes walk their table row by row and share one warning helper, so a bad row
 * costs only itself. The phrases meant for scripts are merely registered here; neither pass
 * touches them.
 */
#include "level/MiniLocalization.h"

#include "platform/core/Codec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace ct {

void LocalizeCell::Reflect(StructBuilder<LocalizeCell>& b) {
    b.Field("localizeFrazes", &LocalizeCell::localizeFrazes).Field("fieldToLocalize", &LocalizeCell::fieldToLocalize);
}

void LoclizeCellToScript::Reflect(StructBuilder<LoclizeCellToScript>& b) {
    b.Field("localizeFrazes", &LoclizeCellToScript::localizeFrazes);
}

void LocalizeGameObjectCell::Reflect(StructBuilder<LocalizeGameObjectCell>& b) {
    b.Field("localizeObject", &LocalizeGameObjectCell::localizeObject);
}

namespace {

// `row` is the zero-based index in the table, so "row 2" in the log means the third entry.
void SkipRow(const MiniLocalization& ml, const char* table, size_t row, int languageID, const char* why) {
    Log::Warning("MiniLocalization on \"" + ml.gameObject().name + "\": " + table + " row " +
                 std::to_string(row) + " skipped for language " + std::to_string(languageID) + ": " + why);
}

} // namespace

void MiniLocalization::Localize(int languageID) {
    for (size_t i = 0; i < localizeCell.size(); ++i) {
        const LocalizeCell& cell = localizeCell[i];
        // Checked per row because each array is scene data and may differ in length: with four
        // phrases, ids 0 to 3 pass and 4 is skipped. This test comes before the label test, so a
        // row failing both reports the missing phrase.
        if (languageID < 0 || size_t(languageID) >= cell.localizeFrazes.size()) {
            SkipRow(*this, "localizeCell", i, languageID, "no phrase for that language");
            continue;
        }
        if (!cell.fieldToLocalize) {
            SkipRow(*this, "localizeCell", i, languageID, "no label");
            continue;
        }
        // The phrase is written as it stands, so an empty slot blanks the label without a warning.
        cell.fieldToLocalize->SetText(cell.localizeFrazes[size_t(languageID)]);
    }
}

void MiniLocalization::ChooseLocalizeGameobjet(int languageID) {
    for (size_t i = 0; i < localizeGameObjectCells.size(); ++i) {
        const LocalizeGameObjectCell& cell = localizeGameObjectCells[i];
        if (languageID < 0 || size_t(languageID) >= cell.localizeObject.size()) {
            SkipRow(*this, "localizeGameObjectCells", i, languageID, "no object for that language");
            continue;
        }
        // An id within range can still meet an unfilled slot, hence the second check before the
        // object is used.
        GameObject* variant = cell.localizeObject[size_t(languageID)].get();
        if (!variant) {
            SkipRow(*this, "localizeGameObjectCells", i, languageID, "no object");
            continue;
        }
        variant->SetActive(true);
    }
}

void MiniLocalization::Reflect(TypeBuilder<MiniLocalization>& t) {
    t.Field("localizeCell", &MiniLocalization::localizeCell)
        .Field("localizeCellToScript", &MiniLocalization::localizeCellToScript)
        .Field("localizeGameObjectCells", &MiniLocalization::localizeGameObjectCells)
        .Operation("Localize", &MiniLocalization::Localize)
        .Operation("ChooseLocalizeGameobjet", &MiniLocalization::ChooseLocalizeGameobjet);
}

} // namespace ct
