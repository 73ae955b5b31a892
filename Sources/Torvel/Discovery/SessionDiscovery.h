#pragma once

#include "TorvelCore/Process/ProcessIdentity.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace torvel {

// What the store asks of session discovery: a scan of the agents' process table and folders,
// and the watch over the agents' folders that asks for scans as they change.
struct SessionDiscovery {
    std::function<void()> requestScan;
    std::function<void()> startProjectsWatcher;
    std::function<void()> tearDownProjectsWatcher;
    // The stand-in's scan finds nothing and has landed as soon as it was asked for.
    bool landsAtOnce = false;

    using Environment = std::map<std::string, std::string>;
    // Whether a Codex card's desktop-app bundle guess still holds for its owning process; none
    // when it cannot be told. The bundle to stamp on the card, when there is one.
    std::function<std::optional<bool>(const SessionSnapshot& card, const std::optional<ProcessIdentity>& owningProcess)>
        codexAppBundleGuessStillHolds;
    std::function<std::optional<std::string>(const SessionSnapshot& card)> codexAppBundleToStamp;
    // The terminal witness in the environment of a Codex process or its nearest ancestor.
    std::function<std::optional<Environment>(std::int32_t pid, std::optional<TimePoint> startTime, bool memoiseMiss)>
        walkedInheritedEnvironment;
    // Takes a walked environment into the card; true when the card changed.
    std::function<bool(SessionSnapshot& card, std::optional<std::int32_t> walkedPid,
                       const std::optional<Environment>& walkedEnvironment)>
        applyInheritedEnvironment;

    // Until discovery exists only hook events make cards.
    static SessionDiscovery standIn();
};

} // namespace torvel
