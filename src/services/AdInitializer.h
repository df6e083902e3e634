#pragma once
// AdInitializer: starts the advertising service once per creation of the
// menu. gameID is iOSGameID on an iPhone, androidGameID everywhere else;
// nothing waits for the initialisation to finish.
#include <string>

#include "platform/core/Behaviour.h"

namespace ct {

template <class T> class TypeBuilder;

class AdInitializer : public Behaviour {
public:
    /// The game's identifiers at the advertising service (account settings).
    std::string androidGameID = "crystal-trail-android";
    std::string iOSGameID = "crystal-trail-ios";
    /// Ask the service for test videos.
    bool isTestMode = false;
    /// The identifier in use, chosen on creation.
    std::string gameID;

    void OnCreate() override;
    void InitializeAds();

    static void Reflect(TypeBuilder<AdInitializer>& t);
};

} // namespace ct
