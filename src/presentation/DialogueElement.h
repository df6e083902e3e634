#pragma once
// DialogueElement: one line of a DialogueZone, as level data.
//
// DialogueLine is the line as written. localizeFrazes holds the same line per
// language id (0 to 3, the ids of MiniLocalization); the zone shows the phrase
// of the level's language (its GameManager's languageId) when that slot is filled, else
// DialogueLine, so a zone written in one language still speaks.
#include <string>
#include <vector>

namespace ct {

template <class S> class StructBuilder;

struct DialogueElement {
    std::string DialogueLine;
    /// One phrase per language id; empty slots fall back to DialogueLine.
    std::vector<std::string> localizeFrazes = std::vector<std::string>(4);

    /// The phrase for `languageId`, or DialogueLine when there is none.
    const std::string& LineFor(int languageId) const;

    static void Reflect(StructBuilder<DialogueElement>& b);
};

} // namespace ct
