#pragma once
// RequestGoogleReview: asks the store for its review prompt at the end of a
// finished level (GameManager::RequestGameReview calls Request).
//
// For now Request only writes "request" to the log: the two-step review flow
// (ask the store for a flow, then launch it) comes with the review service
// of platform/services. `ready` false switches requests off.
#include "platform/core/Behaviour.h"

namespace ct {

template <class T> class TypeBuilder;

class RequestGoogleReview : public Behaviour {
public:
    /// The instance of the scene now loaded. Set on creation; never cleared.
    static RequestGoogleReview* RMG;
    /// The access point forgets a destroyed instance (a scene without one must not reach a freed one).
    ~RequestGoogleReview() override;

    /// Requests are allowed.
    bool ready = true;

    /// Writes "request" to the log when `ready`.
    void Request();

    void OnCreate() override;

    static void Reflect(TypeBuilder<RequestGoogleReview>& t);
};

} // namespace ct
