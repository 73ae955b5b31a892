#pragma once

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string_view>
#include <variant>

// Finds the newest real interaction in the tail of an agent's transcript: a human prompt or an
// agent turn with a real model, not tool results, meta or side-chain records, compaction summaries,
// local-command messages or task notifications.
namespace torvel::TranscriptInteraction {

struct Found {
    TimePoint date;
    bool operator==(const Found&) const = default;
};
// The newest real interaction is older than this, the first record older than the horizon.
struct OlderThan {
    TimePoint date;
    bool operator==(const OlderThan&) const = default;
};
struct Unknown {
    bool operator==(const Unknown&) const = default;
};
using Newest = std::variant<Found, OlderThan, Unknown>;

// Walks the tail's lines from the newest; without a horizon the whole tail is read.
Newest newestRealInteraction(std::string_view tail, std::optional<TimePoint> horizon);
// Whether one parsed transcript record is a real interaction.
bool qualifies(const JSON& record);

} // namespace torvel::TranscriptInteraction
