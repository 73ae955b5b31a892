#pragma once

#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Rules every finder shares.
namespace torvel::DiscoveryRules {

// A session file counts as a running session's when written this recently...
inline constexpr double horizonSeconds = 300;
// ...or, when the process's start time is unknown and so cannot vouch for the file, this recently.
inline constexpr double unknownStartHorizonSeconds = 30;

// A file modified exactly the horizon ago still counts.
bool isWithinHorizon(TimePoint modified, TimePoint now, double horizon);
double horizonFor(std::optional<TimePoint> processStart);

// A sub-agent's working copy belongs to the session that made it, never to a card of its own.
bool isSubagentWorktree(std::string_view cwd);
// The working folder a finder may match a session to: none when unread, empty or a sub-agent's copy.
std::optional<std::string> usableWorkingDirectory(std::optional<std::string> cwd);

// Both paths name one file: the same text, or the same file reached another way (a link).
bool transcriptPathsNameOneFile(const std::optional<std::string>& first, const std::string& second);

// The pids that are not the app's own usage-ask children, in their order.
using StartTimeOf = std::function<std::optional<TimePoint>(std::int32_t pid)>;
using IsOwnUsageAsk = std::function<bool(std::int32_t pid, TimePoint now, const StartTimeOf& startTimeOf)>;
std::vector<std::int32_t> excludingOwnUsageAsks(const std::vector<std::int32_t>& pids, TimePoint now,
                                                const StartTimeOf& startTimeOf, const IsOwnUsageAsk& isOwnUsageAsk);

} // namespace torvel::DiscoveryRules
