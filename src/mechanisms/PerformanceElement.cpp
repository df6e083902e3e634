/*
 * Registers the three object lists under their field names, so that a set can be described as one
 * nested value.
 */
#include "mechanisms/PerformanceElement.h"

#include "platform/core/Codec.h"
#include "platform/core/GameObject.h"

namespace ct {

void PerformanceElement::Reflect(StructBuilder<PerformanceElement>& b) {
    b.Field("enemys", &PerformanceElement::enemys)
        .Field("fruits", &PerformanceElement::fruits)
        .Field("traps", &PerformanceElement::traps);
}

} // namespace ct
