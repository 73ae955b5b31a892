#pragma once

#include "TorvelCore/Intents/IntentSessionState.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The vocabulary the Shortcuts intents speak about sessions, kept here so that the intents,
// the panel and the tests agree.
namespace torvel::IntentFeedModel {

struct Counts {
    std::int64_t needsYou = 0;
    std::int64_t reminder = 0;
    std::int64_t working = 0;
    std::int64_t pending = 0;
    std::int64_t done = 0;

    // A rung reminder asks for the user too.
    std::int64_t needYou() const { return needsYou + reminder; }
    std::int64_t count(IntentSessionState state) const;
    std::int64_t& counter(IntentSessionState state);

    bool operator==(const Counts&) const = default;
};

// None when the session stays out of the feed.
std::optional<IntentSessionState> state(const SessionSnapshot& session);

// A tally of `state` over the sessions; those outside the feed are skipped.
Counts counts(const std::vector<SessionSnapshot>& sessions);

// Source identifier to display label of the agents the app knows by itself.
const std::map<std::string, std::string, std::less<>>& builtInAgentLabels();
// Exact, case-sensitive; none for custom agents.
std::optional<std::string> builtInAgentLabel(std::string_view source);

} // namespace torvel::IntentFeedModel
