/*
 * Picks the game identifier for the build's platform and starts the advertising service with it as
 * soon as the component is created.
 */
#include "services/AdInitializer.h"

#include "platform/core/Reflection.h"
#include "platform/services/Advertising.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace ct {

namespace {
// An undefined macro counts as 0 in a preprocessor condition, so without TargetConditionals.h an
// iPhone build would quietly get false and use the Android identifier.
constexpr bool kOnIPhone =
#if defined(__APPLE__) && TARGET_OS_IPHONE
    true;
#else
    false;
#endif
} // namespace

void AdInitializer::OnCreate() { InitializeAds(); }

void AdInitializer::InitializeAds() {
    gameID = kOnIPhone ? iOSGameID : androidGameID;
    Advertising::Of(engine()).Initialize(gameID, isTestMode);
}

void AdInitializer::Reflect(TypeBuilder<AdInitializer>& t) {
    t.Field("androidGameID", &AdInitializer::androidGameID)
        .Field("iOSGameID", &AdInitializer::iOSGameID)
        .Field("isTestMode", &AdInitializer::isTestMode)
        .Field("gameID", &AdInitializer::gameID)
        .Operation("InitializeAds", &AdInitializer::InitializeAds);
}

} // namespace ct
