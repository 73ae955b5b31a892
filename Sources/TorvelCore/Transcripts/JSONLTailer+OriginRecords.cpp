/*
 * Turns parsed records into two kinds of evidence in the delta: origin records, which tell what
 * started, continued or ended a piece of work, and progress records, which mark a turn's start,
 * completion or stop. collectOrigin builds one OriginLine per record and sends its findings
 * through that object, which filters them and appends to the origin window. collectProgress works
 * apart from it and appends to progressRecords. For event payloads both prefer the payload's
 * turn_id and fall back to the turn id passed in, so the caller must keep that id current.
 */
#include "TorvelCore/Transcripts/JSONLTailer.h"
#include "TorvelCore/Support/JSONNonEmptyText.h"

#include "TorvelCore/Claude/MachineStartedTurn.h"
#include "TorvelCore/Codex/CodexInjectedContext.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Transcripts/TranscriptNoise.h"

namespace torvel {

namespace {

using JSONReading::member;
using JSONReading::string;

using JSONReading::nonEmptyText;

// The records of one line share its revision, time and causal ids.
struct OriginLine {
    // Borrowed from the caller, so an OriginLine must not outlive the collectOrigin call that
    // built it.
    JSONLTailer::ScanResult::Delta& into;
    std::uint64_t revision;
    std::optional<TimePoint> occurredAt;
    std::optional<std::string> causalID;
    std::optional<std::string> causalParentID;

    void record(DoneActivityKind kind, std::optional<std::string> work, bool end,
                std::optional<std::string> child = std::nullopt, std::optional<ProgressFactKind> childKind = std::nullopt,
                std::optional<std::string> eventID = std::nullopt,
                std::optional<bool> needsTurnContext = std::nullopt) const {
        // The window exists when scanLines was given an origin context; without it nothing is
        // collected.
        if (!into.originWindow) return;
        const bool hasWork = work && !work->empty();
        // A record must be attributable, either by a non-empty work id or by both causal ids. One
        // with a uuid but no parentUuid and no work id is dropped.
        if (!hasWork && !(causalID && causalParentID)) return;
        into.originWindow->records.push_back(DoneOriginRecord{revision, occurredAt, kind, std::move(work), end,
                                                              std::move(child), childKind, std::move(eventID),
                                                              causalID, causalParentID, needsTurnContext});
    }

    void human(const std::optional<std::string>& text, const std::optional<std::string>& kind,
               const std::optional<std::string>& id) const {
        if (!text || Text::isBlank(*text)) return;
        // A missing kind is accepted, a kind other than "plain" is not.
        if (kind && *kind != "plain") return;
        // Text that did not come from a person must not count as a human prompt. The reply tag
        // disqualifies the text wherever it occurs, not just at its start.
        if (CodexInjectedContext::isInjectedWrapper(*text) ||
            text->find(CodexInjectedContext::questionReplyOpenTag) != std::string::npos ||
            TranscriptNoise::isMechanical(*text) || MachineStartedTurn::isMachinePrompt(*text)) {
            return;
        }
        // Id "m1" gives "human:m1"; without an id, revision 42 gives "human:record:42", which
        // keeps prompts from different revisions apart.
        record(DoneActivityKind::humanPrompt, "human:" + (id ? *id : "record:" + std::to_string(revision)), false);
    }
};

// A single element that is not an object empties the whole result instead of being skipped. The
// pointers lead into the list and hold as long as the parsed record does.
std::vector<const JSON*> objectsOf(const JSON* list) {
    std::vector<const JSON*> objects;
    if (!list || !list->is_array()) return objects;
    for (const JSON& element : *list) {
        if (!element.is_object()) return {};
        objects.push_back(&element);
    }
    return objects;
}

} // namespace

void JSONLTailer::collectOrigin(const JSON& record, const std::optional<std::string>& turnID, std::uint64_t revision,
                                Delta& into) {
    if (JSONReading::boolean(record, "isSidechain") == true) return;
    const OriginLine line{into, revision, recordTimestamp(string(record, "timestamp")), nonEmptyText(record, "uuid"),
                          nonEmptyText(record, "parentUuid")};
    const auto type = string(record, "type");
    if (!type) return;
    const JSON* payload = member(record, "payload");
    const bool hasPayload = payload && payload->is_object();

    if (*type == "event_msg") {
        if (!hasPayload) return;
        const auto eventType = string(*payload, "type");
        if (!eventType) return;
        std::optional<std::string> turn = string(*payload, "turn_id");
        if (!turn) turn = turnID;
        if (*eventType == "task_started") {
            line.record(DoneActivityKind::autonomousStart, turn, false);
        } else if (*eventType == "task_complete" || *eventType == "turn_aborted" || *eventType == "turn_failed") {
            // The three endings look alike here, as a refresh with its end flag set;
            // collectProgress is where completion and stopping are told apart.
            line.record(DoneActivityKind::refresh, turn, true);
        } else if (*eventType == "user_message") {
            line.human(string(*payload, "message"), string(*payload, "kind"), string(*payload, "id"));
        } else if (*eventType == "item_completed") {
            const JSON* item = member(*payload, "item");
            if (!item || !item->is_object()) return;
            const auto itemType = string(*item, "type");
            const std::optional<std::string> itemId = string(*item, "id");
            if (itemType == "SubAgentActivity") {
                const auto child = nonEmptyText(*item, "agent_thread_id");
                if (!child) return;
                const auto kind = string(*item, "kind");
                // Without a turn the item's id stands in as work id, and the started or resumed
                // record below is flagged as needing turn context.
                const std::optional<std::string> work = turn ? turn : itemId;
                if (kind == "started" || kind == "interacted") {
                    line.record(DoneActivityKind::childWork, work, false, child,
                                kind == "started" ? ProgressFactKind::started : ProgressFactKind::resumed, itemId,
                                turn ? std::nullopt : std::optional<bool>(true));
                } else if (kind == "completed") {
                    line.record(DoneActivityKind::childEnd, work, false, child, ProgressFactKind::completed, itemId);
                }
            } else if (itemType == "UserMessage") {
                std::optional<std::string> text;
                for (const JSON* element : objectsOf(member(*item, "content"))) {
                    if (string(*element, "type") != "text") continue;
                    // The assignment inside the condition is intended: the loop stops at the first
                    // text element that yields a string.
                    if ((text = string(*element, "text"))) break;
                }
                line.human(text, std::nullopt, itemId);
            }
        }
        return;
    }
    if (*type == "response_item") {
        if (!hasPayload) return;
        const auto payloadType = string(*payload, "type");
        if (payloadType != "function_call" && payloadType != "custom_tool_call") return;
        const auto callId = nonEmptyText(*payload, "call_id");
        if (!callId) return;
        // With call_id "c7" and no turn the work id is "tool:c7" and the turn-context flag is
        // true; with turn "t1" it is "t1" and the flag stays unset.
        line.record(DoneActivityKind::toolStart, turnID ? *turnID : "tool:" + *callId, false, std::nullopt,
                    std::nullopt, std::nullopt, turnID ? std::nullopt : std::optional<bool>(true));
        return;
    }
    const JSON* messageObject = member(record, "message");
    // The record itself stands in when there is no message object, so content at the top level is
    // read as well.
    const JSON& message = messageObject && messageObject->is_object() ? *messageObject : record;
    if (*type == "user") {
        if (!MachineStartedTurn::isMachineRecord(record)) {
            line.human(extractText(member(message, "content")), std::nullopt, string(record, "uuid"));
        }
        // Recorded for machine-started turns too. It has no work id, so it survives only when the
        // line carries both causal ids.
        line.record(DoneActivityKind::refresh, std::nullopt, false);
    } else if (*type == "assistant") {
        if (!isRealAssistantReply(record, message) || isErrorRecord(record)) return;
        const std::optional<std::string> promptId = string(record, "promptId");
        bool sawToolUse = false;
        for (const JSON* block : objectsOf(member(message, "content"))) {
            if (string(*block, "type") != "tool_use") continue;
            const auto id = nonEmptyText(*block, "id");
            if (!id) continue;
            line.record(DoneActivityKind::toolStart, promptId ? *promptId : "tool:" + *id, false);
            // Set after the id check, so a tool_use block without an id does not suppress the
            // plain refresh further down.
            sawToolUse = true;
        }
        // An end_turn closes the work even if tools were started in the same message. Without it,
        // tool starts stand as the sole evidence, and a message with neither leaves a plain
        // refresh.
        if (string(message, "stop_reason") == "end_turn") {
            line.record(DoneActivityKind::refresh, promptId, true);
        } else if (!sawToolUse) {
            line.record(DoneActivityKind::refresh, std::nullopt, false);
        }
    }
}

void JSONLTailer::collectProgress(const JSON& record, const std::optional<std::string>& turnID,
                                  const ProgressScanContext& context, std::uint64_t recordEnd, Delta& into) {
    const JSON* payload = member(record, "payload");
    if (!payload || !payload->is_object()) return;
    const auto eventType = string(*payload, "type");
    if (!eventType) return;
    std::optional<std::string> turn = string(*payload, "turn_id");
    if (!turn) turn = turnID;
    if (!turn || turn->empty()) return;
    // Left unset because the branches below either assign it or return; a new event type must do
    // one or the other.
    ProgressFactKind kind;
    if (*eventType == "task_started") {
        kind = ProgressFactKind::started;
    } else if (*eventType == "task_complete") {
        kind = ProgressFactKind::completed;
    } else if (*eventType == "turn_aborted" || *eventType == "turn_failed") {
        kind = ProgressFactKind::stopped;
    } else {
        return;
    }
    // Adding the base turns the block-relative end into a position in the stream: base 80 and
    // recordEnd 30 give 110, stamped as "record:110".
    const std::uint64_t offset = context.baseOffset + recordEnd;
    const ProgressStamp stamp{context.streamID, offset, "record:" + std::to_string(offset),
                              recordTimestamp(string(record, "timestamp"))};
    into.progressRecords.push_back(
        ProgressOriginRecord{context.parentID, ProgressFact{context.child, context.batch, *turn, kind, stamp, std::nullopt},
                             std::nullopt, std::nullopt});
}

} // namespace torvel
