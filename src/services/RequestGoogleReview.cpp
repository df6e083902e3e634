#include "services/RequestGoogleReview.h"

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace ct {

RequestGoogleReview* RequestGoogleReview::RMG = nullptr;

RequestGoogleReview::~RequestGoogleReview() {
    if (RMG == this) RMG = nullptr;
}

void RequestGoogleReview::OnCreate() { RMG = this; }

void RequestGoogleReview::Request() {
    if (!ready) return;
    Log::Info("request");
}

void RequestGoogleReview::Reflect(TypeBuilder<RequestGoogleReview>& t) {
    t.Field("ready", &RequestGoogleReview::ready).Operation("Request", &RequestGoogleReview::Request);
}

} // namespace ct
