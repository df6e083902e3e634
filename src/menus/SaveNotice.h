#pragma once
// SaveNotice: one small line on the menu that tells the player, once per run,
// that this run's progress is not being saved (the save file could not be
// used: a full disk, no permission, another copy of the game holding it). The
// log says why; the game plays on and tries the file again at the next start.
//
// Put it on a label's object (the prefab prefabs/menu/SaveNotice.json is one,
// ready to hang under any menu canvas). On creation it hides its own object,
// unless the store is not saving and the notice has not been given yet this
// run; then it shows `texts` at the saved interface language (field 2 of
// "mainsettings"; 0 when unreadable) on `label`.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class Text;

class SaveNotice : public Behaviour {
public:
    Ref<Text> label;
    /// The line in each interface language, by language id (0 to 3).
    std::vector<std::string> texts;

    void OnCreate() override;

    static void Reflect(TypeBuilder<SaveNotice>& t);
};

} // namespace ct
