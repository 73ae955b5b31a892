/*
 * Decodes one registry document in two stages: pid and session id decide whether there is an entry
 * at all, and the other fields are then filled in as far as they are usable.
 */
#include "TorvelCore/Claude/ClaudeChildLinkRegistryEntry.h"

#include "TorvelCore/Claude/ClaudeChildLinkValues.h"
#include "TorvelCore/Support/JSON.h"

namespace torvel::ClaudeChildLink {

std::optional<RegistryEntry> RegistryEntry::decode(std::string_view bytes) {
    const std::optional<JSON> json = JSONReading::parse(bytes);
    if (!json || !json->is_object()) return std::nullopt;
    const auto field = [&](std::string_view key) { return JSONReading::member(*json, key); };
    // The floor is exclusive, so 2 is the lowest pid accepted.
    const std::optional<std::int32_t> pid = processID(field("pid"), 1);
    std::optional<std::string> sessionID = token(field("sessionId"));
    if (!pid || !sessionID) return std::nullopt;
    RegistryEntry entry;
    entry.pid = *pid;
    entry.sessionID = std::move(*sessionID);
    entry.startedAt = millisecondsSince1970(field("startedAt"));
    // Comparing with true leaves an absent value as not spare.
    entry.spare = JSONReading::boolean(*json, "spare") == true;
    entry.parkedJobID = token(field("parkedJobId"));
    entry.jobID = token(field("jobId"));
    return entry;
}

} // namespace torvel::ClaudeChildLink
