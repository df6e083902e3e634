#pragma once
// MiniLocalization: a scene's translation table, as scene data. Every scene
// (the menu and each level) carries one.
//
//   localizeCell             labels, each with its four phrases
//   localizeCellToScript     phrases that code reads by row number:
//                            0 the shop's "selected" caption, 1 its "owned"
//                            caption, 2 the level panel's number prefix
//   localizeGameObjectCells  per-language variants of an object
//
// Language ids are 0 to 3: 1 Russian, 2 French, 3 German, 0 every other
// device language. The level manager applies the saved id once on creation
// (Localize, then ChooseLocalizeGameobjet); the menu's settings panel calls
// Localize again whenever the player picks a language.
//
// Traps: a row whose array has no slot for the id, or whose label or object
// is missing, is skipped with a warning naming the row; the other rows are
// still done. ChooseLocalizeGameobjet only shows: it never hides the other
// languages' variants, so they must start hidden.
#include <string>
#include <vector>

#include "level/LocalizeCell.h"
#include "level/LocalizeGameObjectCell.h"
#include "level/LoclizeCellToScript.h"
#include "platform/core/Behaviour.h"

namespace ct {

template <class T> class TypeBuilder;

class MiniLocalization : public Behaviour {
public:
    std::vector<LocalizeCell> localizeCell;
    std::vector<LoclizeCellToScript> localizeCellToScript;
    std::vector<LocalizeGameObjectCell> localizeGameObjectCells;

    /// Every label of localizeCell, in order, gets its phrase for `languageID`.
    void Localize(int languageID);
    /// Every row of localizeGameObjectCells shows its object for `languageID`.
    void ChooseLocalizeGameobjet(int languageID);

    static void Reflect(TypeBuilder<MiniLocalization>& t);
};

} // namespace ct
