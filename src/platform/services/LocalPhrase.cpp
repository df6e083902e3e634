/*
 * Puts the device language's phrase on each label; DeviceLanguage's numbers are indexes into
 * phrases, so both must keep the same order.
 */
#include "platform/services/LocalPhrase.h"

#include "platform/core/Codec.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace ct {

void LocalPhrase::Reflect(StructBuilder<LocalPhrase>& b) {
    b.Field("label", &LocalPhrase::label).Field("phrases", &LocalPhrase::phrases);
}

int LocalPhrase::DeviceLanguage(const Engine& engine) {
    const std::string& l = engine.systemLanguage();
    if (l == "ru") return 1;
    if (l == "fr") return 2;
    if (l == "de") return 3;
    return 0;
}

void LocalPhrase::Apply(const std::vector<LocalPhrase>& rows, const Engine& engine) {
    const size_t id = size_t(DeviceLanguage(engine));
    for (const LocalPhrase& row : rows) {
        Text* label = row.label.get();
        // Entry 0 is the fallback, so a row with no entries is skipped. With language 2 and an
        // empty phrases[2], the label gets phrases[0].
        if (!label || row.phrases.empty()) continue;
        label->SetText(id < row.phrases.size() && !row.phrases[id].empty() ? row.phrases[id] : row.phrases[0]);
    }
}

} // namespace ct
