/*
 * Registers the video and rating panel components by name; the local services look for these on
 * the panels they spawn.
 */
#include "platform/services/Components.h"

#include "platform/core/Reflection.h"
#include "platform/services/LocalReviewPanel.h"
#include "platform/services/LocalVideoPanel.h"

namespace ct {

void RegisterServicesPlatformComponents(TypeRegistry& types) {
    types.Register<LocalVideoPanel>("LocalVideoPanel", "Behaviour");
    types.Register<LocalReviewPanel>("LocalReviewPanel", "Behaviour");
}

} // namespace ct
