/*
 * Binds the service component classes to text names in the registry passed in; data that refers to
 * a component by name depends on these strings.
 */
#include "services/Components.h"

#include "platform/core/Reflection.h"
#include "services/AdInitializer.h"
#include "services/RequestGoogleReview.h"
#include "services/RewardedAdsButton.h"

namespace ct {

void RegisterServicesComponents(TypeRegistry& types) {
    types.Register<RequestGoogleReview>("RequestGoogleReview", "Behaviour");
    types.Register<AdInitializer>("AdInitializer", "Behaviour");
    types.Register<RewardedAdsButton>("RewardedAdsButton", "Behaviour");
}

} // namespace ct
