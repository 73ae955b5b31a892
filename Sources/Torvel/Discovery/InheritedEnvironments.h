#pragma once

#include "Torvel/Process/InheritedEnvironmentWalkMemo.h"
#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Discovery/InheritedEnvironmentWalk.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The inherited-environment walk over a scan's finds, with the app-wide memo of walks that
// found nothing. Any thread.
namespace torvel::InheritedEnvironments {

using Environment = InheritedEnvironmentWalk::Environment;

// The one memo the scan and the restore share.
InheritedEnvironmentWalkMemo& inheritedEnvironmentWalkMisses();

// This machine's processes through the process table in force, so a scan reads each path once.
InheritedEnvironmentWalk::Host systemWalkHost();

// The walk of one process, unless an earlier walk of it found nothing; a miss is remembered when
// `memoiseMiss` is set.
std::optional<Environment> walkedInheritedEnvironment(std::int32_t pid, std::optional<TimePoint> startTime,
                                                      bool memoiseMiss, InheritedEnvironmentWalkMemo& memo,
                                                      const InheritedEnvironmentWalk::Host& host);

// The finds in order, each Codex process not in `skipping` carrying what its walk found; those in
// `reAsking` hold a guess and are walked without remembering a miss.
std::vector<DiscoveredSession> withInheritedEnvironments(
    std::vector<DiscoveredSession> sessions, const std::set<std::string>& skipping, const std::set<std::string>& reAsking,
    InheritedEnvironmentWalkMemo& memo, const InheritedEnvironmentWalk::Host& host,
    const std::function<std::optional<TimePoint>(std::int32_t pid)>& startTimeOf);

} // namespace torvel::InheritedEnvironments
