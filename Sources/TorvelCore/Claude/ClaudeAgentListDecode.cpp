/*
 * Turns the bytes of an agent list into a snapshot of records. decode checks the document's shape,
 * then each entry is read field by field and its state word mapped to an activity. A document of
 * the wrong shape returns an error, while an unusable entry is skipped and clears isComplete, so
 * the remaining records survive.
 */
#include "TorvelCore/Claude/ClaudeAgentListDecode.h"

#include "TorvelCore/Claude/ClaudeChildLinkValues.h"

namespace torvel::ClaudeAgentList {

namespace {

// "busy" is a session's word and "working" a background job's; the crossed pairs stay unknown.
Activity activity(const std::optional<std::string>& word, bool background) {
    if (!word) return Activity::unknown;
    if (*word == "busy") return background ? Activity::unknown : Activity::working;
    if (*word == "working") return background ? Activity::working : Activity::unknown;
    // From here on the words mean the same for sessions and background jobs.
    if (*word == "waiting" || *word == "blocked") return Activity::waiting;
    if (*word == "idle" || *word == "done" || *word == "failed" || *word == "stopped") return Activity::idle;
    return Activity::unknown;
}

Record record(const JSON& entry) {
    using ClaudeChildLink::token;
    const auto field = [&](std::string_view key) { return JSONReading::member(entry, key); };
    Record record;
    record.pid = ClaudeChildLink::processID(field("pid"), 0);
    record.startedAt = ClaudeChildLink::millisecondsSince1970(field("startedAt"));
    record.kind = token(field("kind"));
    // The kind must be known first: a background job's activity word is under "state", any other
    // entry's under "status".
    const bool background = record.kind == "background";
    const std::optional<std::string> status = token(field("status"));
    record.activity = activity(background ? token(field("state")) : status, background);
    record.sessionID = token(field("sessionId"));
    record.backgroundID = token(field("id"));
    record.cwd = token(field("cwd"));
    // A name that is not text is left unset and does not reject the entry.
    if (const JSON* name = field("name"); name && name->is_string()) {
        record.name = cleanName(name->get_ref<const std::string&>());
    }
    // Taken from "status" even for a background job. With state "blocked" and status "waiting",
    // the activity is waiting and this flag is true, which keeps isDormant false.
    record.processWaiting = status == "waiting";
    return record;
}

} // namespace

DecodeResult decode(std::string_view bytes) {
    const std::optional<JSON> json = JSONReading::parse(bytes);
    // Like the platform's parser, a bare scalar at the top is no document.
    if (!json || !(json->is_array() || json->is_object())) return DecodeError::parse;
    // An object parses but is no list, so {} gives expectedArray where a bare 5 gives parse.
    if (!json->is_array()) return DecodeError::expectedArray;
    Snapshot snapshot;
    snapshot.records.reserve(json->size());
    for (const JSON& entry : *json) {
        if (!entry.is_object()) {
            snapshot.isComplete = false;
            continue;
        }
        Record decoded = record(entry);
        if (!decoded.hasIdentity()) {
            snapshot.isComplete = false;
            continue;
        }
        snapshot.records.push_back(std::move(decoded));
    }
    return snapshot;
}

} // namespace torvel::ClaudeAgentList
