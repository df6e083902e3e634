/*
 * Names ad errors for the log and keeps an engine's advertising service in a ServiceSlot. Of and
 * Install use the same slot, so a service meant to replace the local one should be installed
 * before callers hold a reference from Of.
 */
#include "platform/services/Advertising.h"

#include "platform/services/LocalAdvertising.h"
#include "platform/services/ServiceSlot.h"

namespace ct {

const char* AdErrorName(AdLoadError error) {
    switch (error) {
    case AdLoadError::NotInitialized: return "NOT_INITIALIZED";
    case AdLoadError::NoFill: return "NO_FILL";
    case AdLoadError::Internal: return "INTERNAL_ERROR";
    case AdLoadError::InvalidArgument: return "INVALID_ARGUMENT";
    // Unknown shares the final return with values outside the enum, so a string always comes back.
    case AdLoadError::Unknown: break;
    }
    return "UNKNOWN";
}

const char* AdErrorName(AdShowError error) {
    switch (error) {
    case AdShowError::NotInitialized: return "NOT_INITIALIZED";
    case AdShowError::NotReady: return "NOT_READY";
    case AdShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
    case AdShowError::AlreadyShowing: return "ALREADY_SHOWING";
    case AdShowError::Internal: return "INTERNAL_ERROR";
    case AdShowError::Unknown: break;
    }
    return "UNKNOWN";
}

Advertising& Advertising::Of(Engine& engine) {
    // LocalAdvertising keeps a reference to the engine, which must outlive it.
    return ServiceSlot<Advertising>::Get(engine, [&engine] { return std::make_unique<LocalAdvertising>(engine); });
}

Advertising& Advertising::Install(Engine& engine, std::unique_ptr<Advertising> service) {
    return ServiceSlot<Advertising>::Put(engine, std::move(service));
}

} // namespace ct
