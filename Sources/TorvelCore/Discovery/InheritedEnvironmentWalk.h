#pragma once

#include "TorvelCore/Process/ProcessIdentity.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

// Recovers the terminal facts of a Codex process that sent no hook from its own environment or
// its nearest ancestor's, and decides what such a guess does to a card: kept, replaced or
// withdrawn, never over what a hook told.
namespace torvel::InheritedEnvironmentWalk {

using Environment = std::map<std::string, std::string>;

// The session's process and at most this many ancestors are examined.
inline constexpr int maximumDepth = 8;

// Executables whose environment is never read and where the walk stops: shells, login,
// multiplexers and terminals, lower case.
const std::set<std::string>& inheritedEnvironmentWalkStops();

// The process facts the walk reads; each answers none for a process it cannot read.
struct Host {
    std::function<std::optional<std::string>(std::int32_t pid)> executablePath;
    // From /proc/<pid>/environ: readable for the user's own processes only.
    std::function<std::optional<Environment>(std::int32_t pid)> environment;
    std::function<std::optional<std::int32_t>(std::int32_t pid)> parentPid;
    std::function<bool(std::int32_t pid)> isOwnAppServerChild;
    std::int32_t ownPid = 0;
};

// The terminal keys of the first environment on the way up from the process that carries any;
// none at a stop name, the app itself, one of its own app-server children, a loop or past the depth.
std::optional<Environment> liveCodexAncestorEnvironmentWitness(std::int32_t pid, const Host& host);

// A process named by pid and start time, for the memo of walks that found nothing.
std::string missKey(std::int32_t pid, std::optional<TimePoint> startTime);

// The card may take a guessed environment: a Codex card that knows nothing of its terminal.
bool canTakeInheritedEnvironment(const SessionSnapshot& session);

// Applies one walk to the card: withdraws a guess whose process is gone or whose walk now finds
// another environment, then takes the walk's environment when the card may. True when it changed.
bool applyInheritedEnvironment(SessionSnapshot& on, const std::optional<ProcessIdentity>& owningProcess,
                               const std::function<bool(const ProcessIdentity&)>& isLive,
                               std::optional<std::int32_t> walkedPid, const std::optional<Environment>& walkedEnvironment);

} // namespace torvel::InheritedEnvironmentWalk
