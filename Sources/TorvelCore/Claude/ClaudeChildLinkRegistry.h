#pragma once

#include "TorvelCore/Claude/ClaudeChildLinkParent.h"
#include "TorvelCore/Claude/ClaudeChildLinkParkedJobReading.h"
#include "TorvelCore/Claude/ClaudeChildLinkProcessFacts.h"
#include "TorvelCore/Claude/ClaudeChildLinkRegistryEntry.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Links background jobs to the interactive session that parked them, through the session
// registry. A parked job runs as its own `claude` process resuming a fork of the conversation,
// so the parking entry, both live processes and the job's arguments must all agree.
namespace torvel::ClaudeChildLink {

// A spare process of the agent view that nobody has typed into yet; with a session id, only
// the spare entry of that session counts.
bool isUnclaimedSpare(std::int32_t pid, const std::optional<std::string>& sessionID,
                      const std::vector<RegistryEntry>& registry);

// The session that parked the job the agent list names `backgroundID`.
std::optional<Parent> parkedJobParent(const std::string& backgroundID, std::optional<std::int32_t> jobPid,
                                      std::optional<TimePoint> jobRegisteredAt,
                                      const std::vector<RegistryEntry>& registry, const ProcessFacts& facts);

ParkedJobReading parkedJobReading(std::int32_t jobPid, const std::string& jobSessionID,
                                  const std::vector<RegistryEntry>& registry, const ProcessFacts& facts);

// The arguments fork the parent's conversation: "--fork-session" with a resume value that is the
// parent's session id or a path to its transcript.
bool argvResumes(const std::vector<std::string>& arguments, const std::string& parentSessionID);

} // namespace torvel::ClaudeChildLink
