/*
 * Folds transcript lines, one at a time, into a Delta: the latest prompt and reply, interrupts,
 * API errors and finished background tasks. apply() probes the raw line, parses it unless the
 * probe says skip, and routes the record by type to a user, assistant, queue or Codex handler.
 * Handlers overwrite or reset fields as they go, so lines must be applied in file order for the
 * latest one to win. Background completions pile up in a list instead, and later records settle
 * how an earlier one was delivered. The static readers lower down answer nullopt for input they
 * cannot use.
 */
#include "TorvelCore/Transcripts/JSONLTailer.h"
#include "TorvelCore/Support/InternetDateTime.h"
#include "TorvelCore/Support/JSONNonEmptyText.h"

#include "TorvelCore/Claude/MachineStartedTurn.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Transcripts/TranscriptNoise.h"

#include <algorithm>
#include <array>

namespace torvel {

namespace {

using JSONReading::boolean;
using JSONReading::member;
using JSONReading::string;

// harvestCompletion drops a notification with another status, so a task that has not ended leaves
// no completion behind.
const std::array<std::string_view, 2>& terminalCompletionStatuses() {
    static const std::array<std::string_view, 2> statuses{"completed", "failed"};
    return statuses;
}

using JSONReading::nonEmptyText;

bool hasNonBlankErrorText(const JSON& record) {
    const auto error = string(record, "error");
    return error && !Text::isBlank(*error);
}

} // namespace

// codexTurnID and permission are in-out state: Codex records change them, and later lines are
// judged by the turn or ask that earlier lines opened. recordEnd is counted from originContext's
// baseOffset, not from the start of the file.
void JSONLTailer::apply(std::string_view line, Delta& into, std::optional<std::string>& codexTurnID,
                        PermissionScan& permission, const std::optional<ProgressScanContext>& progressContext,
                        const std::optional<TranscriptOriginContext>& originContext, std::uint64_t recordEnd) {
    const QuickTypeKind kind = quickTypeProbe(line, originContext.has_value());
    if (kind == QuickTypeKind::skip) {
        // A skipped line may still be the output that closes a standing permission call, so it
        // gets this narrow check before it is dropped.
        if (permission.namesAStandingCall(line)) applyCodexPermissionOutputRow(line, permission);
        return;
    }
    const std::optional<JSON> parsed = JSONReading::parse(line);
    if (!parsed || !parsed->is_object()) return;
    const JSON& record = *parsed;
    if (MachineStartedTurn::isHarnessRecord(record)) return;

    const std::optional<std::string> type = string(record, "type");
    const JSON* messageObject = member(record, "message");
    // Some records carry role and content at the top level; the record then stands in for its own
    // message, and the handlers need no second path.
    const JSON& message = messageObject && messageObject->is_object() ? *messageObject : record;
    // Both collectors run before the dispatch below, which is where a Codex record may change
    // codexTurnID. The origin offset is absolute: base 4096 and recordEnd 200 give 4296.
    if (originContext) collectOrigin(record, codexTurnID, originContext->baseOffset + recordEnd, into);
    if (progressContext && type == "event_msg") collectProgress(record, codexTurnID, *progressContext, recordEnd, into);

    if (!type) {
        if (const auto role = string(record, "role")) applyCursorRoleLine(*role, message, into);
        return;
    }
    if (*type == "user" || *type == "USER_INPUT") {
        applyUserRecord(record, message, into);
    } else if (*type == "assistant" || *type == "PLANNER_RESPONSE") {
        applyAssistantRecord(record, message, into);
    } else if (*type == "queue-operation") {
        applyQueueOperation(record, into);
    } else if (*type == "attachment") {
        const JSON* attachment = member(record, "attachment");
        if (attachment && attachment->is_object()) {
            if (auto prompt = string(*attachment, "prompt")) {
                harvestCompletion(prompt, BackgroundCompletion::Delivery::removed, into);
            }
        }
    } else if (*type == "turn_context" || *type == "event_msg" || *type == "response_item") {
        applyCodexRecord(*type, record, into, codexTurnID, permission);
    } else if (kind == QuickTypeKind::agentInterrupt) {
        // Reached only for types not handled above; user records do their own agentInterruptAt
        // check in applyUserRecord.
        if (auto at = agentInterruptAt(*type, record)) into.agentInterruptAt = at;
    }
}

// Interrupts are recorded before the prompt is looked at, because a prompt the user typed resets
// claudeInterrupt and tailError: the conversation has moved on. Machine-started or mechanical text
// leaves both standing and does not become lastUserPrompt.
void JSONLTailer::applyUserRecord(const JSON& record, const JSON& message, Delta& into) {
    const JSON* content = member(message, "content");
    const std::optional<std::string> text = extractText(content);
    if (auto interrupt = claudeInterrupt(record, text)) into.claudeInterrupt = std::move(interrupt);
    if (auto at = agentInterruptAt("user", record)) into.agentInterruptAt = at;
    // A turn Claude Code started itself is worked through on the card under the user's prompt.
    const bool typed = !MachineStartedTurn::isMachineRecord(record) && !(text && MachineStartedTurn::isMachinePrompt(*text));
    if (text && typed && !TranscriptNoise::isMechanical(*text)) {
        into.lastUserPrompt = text;
        into.claudeInterrupt.reset();
        into.tailError.reset();
    }
    if (content && content->is_string()) {
        // Takes the raw string, not text, which extractText may have trimmed or cut down to the
        // part inside the request tags. Array content is not searched for completions.
        harvestCompletion(content->get<std::string>(), BackgroundCompletion::Delivery::inline_, into);
    }
}

void JSONLTailer::applyAssistantRecord(const JSON& record, const JSON& message, Delta& into) {
    // An error record ends here, so the last assistant message and any interrupt stay as they
    // were.
    if (auto error = tailError(record, message)) {
        into.tailError = std::move(error);
        return;
    }
    // Error records are already gone, so real is false here just for a message whose model is the
    // synthetic marker.
    const bool real = isRealAssistantReply(record, message);
    const std::optional<std::string> text = extractText(member(message, "content"));
    if (real) {
        into.claudeInterrupt.reset();
    } else if (auto interrupt = claudeInterrupt(record, text)) {
        into.claudeInterrupt = std::move(interrupt);
    }
    // Text that is not a real reply still replaces the last message; the flag beside it lets a
    // reader tell the two apart. Thinking is used only when the record has no text.
    if (text) {
        into.lastAssistantMessage = text;
        into.lastAssistantMessageIsRealReply = real;
    } else if (const auto thinking = string(message, "thinking")) {
        std::string trimmed = Text::trimmed(*thinking);
        if (!trimmed.empty()) {
            into.lastAssistantMessage = std::move(trimmed);
            into.lastAssistantMessageIsRealReply = real;
        }
    }
    // A synthetic message does not prove that the API works again, so it leaves an earlier error
    // in place.
    if (real) into.tailError.reset();
}

std::optional<TimePoint> JSONLTailer::isoWithFractionalSeconds(std::string_view text) {
    return InternetDateTime::parse(text, true);
}

std::optional<TimePoint> JSONLTailer::isoPlain(std::string_view text) { return InternetDateTime::parse(text, false); }

// Tries the form with fractional seconds first, then the plain one. A missing, empty or unreadable
// time gives nullopt, and callers keep the record without a time.
std::optional<TimePoint> JSONLTailer::recordTimestamp(std::optional<std::string_view> text) {
    if (!text || text->empty()) return std::nullopt;
    if (auto date = isoWithFractionalSeconds(*text)) return date;
    return isoPlain(*text);
}

// One of the three signs is enough, and an integer apiErrorStatus counts whatever its value.
bool JSONLTailer::isErrorRecord(const JSON& record) {
    if (!record.is_object()) return false;
    return boolean(record, "isApiErrorMessage") == true || hasNonBlankErrorText(record) ||
           JSONReading::integer(record, "apiErrorStatus").has_value();
}

// Builds a readable reason from the error code: "rate_limit" becomes "rate limit" and sets
// isRateLimit. Status 429 with no error text also sets isRateLimit, but the reason stays "API
// error".
std::optional<TailErrorRecord> JSONLTailer::tailError(const JSON& record, const JSON& message) {
    if (!isErrorRecord(record)) return std::nullopt;
    std::optional<std::string> errorText;
    if (const auto error = string(record, "error")) errorText = Text::trimmed(*error);
    const bool rateLimitStatus = JSONReading::integer(record, "apiErrorStatus") == 429;
    const std::optional<TimePoint> occurredAt = recordTimestamp(string(record, "timestamp"));
    const JSON* content = member(message, "content");
    std::optional<std::string> sentence = extractText(content);
    std::optional<std::string> window;
    if (const JSON* quota = member(record, "quotaLimits"); quota && quota->is_object()) {
        window = string(*quota, "rateLimitType");
    }
    std::optional<std::string> hint = recoveryHint(content);

    std::string reason = "API error";
    bool isRateLimit = rateLimitStatus;
    if (errorText && !errorText->empty()) {
        reason = *errorText;
        std::replace(reason.begin(), reason.end(), '_', ' ');
        // Compares errorText, not reason, whose underscores have just been replaced.
        isRateLimit = *errorText == "rate_limit" || rateLimitStatus;
    }
    return TailErrorRecord(std::move(reason), isRateLimit, std::move(hint), occurredAt, std::move(sentence),
                           std::move(window));
}

// Returns what follows the last separator, or the whole text when there is no separator or nothing
// but blanks after it.
std::optional<std::string> JSONLTailer::recoveryHint(const JSON* content) {
    std::optional<std::string> text = extractText(content);
    if (!text) return std::nullopt;
    const std::size_t separator = text->rfind(recoveryHintSeparator);
    if (separator != std::string::npos) {
        std::string after = Text::trimmed(std::string_view(*text).substr(separator + recoveryHintSeparator.size()));
        if (!after.empty()) return after;
    }
    return text;
}

bool JSONLTailer::isRealAssistantReply(const JSON& record, const JSON& message) {
    if (boolean(record, "isApiErrorMessage") == true || hasNonBlankErrorText(record)) return false;
    // A message without a model compares unequal to the marker and so counts as real.
    return string(message, "model") != "<synthetic>";
}

std::optional<ClaudeTranscriptInterrupt> JSONLTailer::claudeInterrupt(const JSON& record,
                                                                     const std::optional<std::string>& text) {
    if (!record.is_object() || boolean(record, "isSidechain") == true) return std::nullopt;
    // The mere presence of either key rules the record out, whatever its value.
    if (record.contains("origin") || record.contains("promptSource")) return std::nullopt;
    const JSON* message = member(record, "message");
    if (!message || !message->is_object()) return std::nullopt;
    const JSON* content = member(*message, "content");
    // The marker is accepted in array content alone; a plain string with the same words is not an
    // interrupt.
    if (!content || !content->is_array() || !text) return std::nullopt;
    const std::string trimmed = Text::trimmed(*text);
    // The prefix leaves out the closing bracket so that the "for tool use" form matches too;
    // forToolUse then tells them apart.
    if (!trimmed.starts_with("[Request interrupted by user")) return std::nullopt;
    ClaudeTranscriptInterrupt interrupt;
    interrupt.promptId = nonEmptyText(record, "promptId");
    interrupt.occurredAt = recordTimestamp(string(record, "timestamp"));
    interrupt.forToolUse = trimmed.starts_with("[Request interrupted by user for tool use]");
    return interrupt;
}

void JSONLTailer::applyQueueOperation(const JSON& record, Delta& into) {
    const auto operation = string(record, "operation");
    if (!operation) return;
    if (*operation == "enqueue") {
        harvestCompletion(string(record, "content"), BackgroundCompletion::Delivery::unresolved, into);
    } else if (*operation == "remove") {
        harvestCompletion(string(record, "content"), BackgroundCompletion::Delivery::removed, into);
    } else if (*operation == "dequeue") {
        bindDequeue(into);
    }
}

// Records a completion once per pair of task id and tool use id. A repeat can only settle a
// delivery that is still unresolved: enqueue stores unresolved, a user record with the same
// notification makes it inline_, and a later remove changes nothing. The status of a repeat is
// ignored.
void JSONLTailer::harvestCompletion(const std::optional<std::string>& text, BackgroundCompletion::Delivery delivery,
                                    Delta& into) {
    if (!text) return;
    if (!MachineStartedTurn::isTaskNotification(*text)) return;
    auto taskId = StatusEngine::envelopeValue(*text, "task-id");
    if (!taskId) return;
    auto toolUseId = StatusEngine::envelopeValue(*text, "tool-use-id");
    if (!toolUseId) return;
    auto status = StatusEngine::envelopeValue(*text, "status");
    if (!status) return;
    const auto& terminal = terminalCompletionStatuses();
    if (std::find(terminal.begin(), terminal.end(), *status) == terminal.end()) return;
    for (BackgroundCompletion& completion : into.backgroundCompletions) {
        if (completion.taskId == *taskId && completion.toolUseId == *toolUseId) {
            if (completion.delivery == BackgroundCompletion::Delivery::unresolved) completion.delivery = delivery;
            return;
        }
    }
    into.backgroundCompletions.push_back({std::move(*taskId), std::move(*toolUseId), std::move(*status), delivery});
}

// A dequeue is not matched by content, so it settles the earliest unresolved entry. With A
// removed, B and C unresolved, B becomes inline_ and C waits for the next dequeue.
void JSONLTailer::bindDequeue(Delta& into) {
    for (BackgroundCompletion& completion : into.backgroundCompletions) {
        if (completion.delivery == BackgroundCompletion::Delivery::unresolved) {
            completion.delivery = BackgroundCompletion::Delivery::inline_;
            return;
        }
    }
}

// Gives trimmed, non-empty text or nullopt. In an array the text blocks are joined by newlines and
// blank ones leave no empty line: " a ", " " and "b" give "a", a newline and "b".
std::optional<std::string> JSONLTailer::extractText(const JSON* content) {
    if (!content) return std::nullopt;
    if (content->is_string()) {
        std::string_view text = content->get_ref<const std::string&>();
        constexpr std::string_view open = "<USER_REQUEST>";
        constexpr std::string_view close = "</USER_REQUEST>";
        if (const std::size_t start = text.find(open); start != std::string_view::npos) {
            const std::size_t end = text.find(close, start + open.size());
            // The opening tag is 14 bytes, so with start 0 and end 20 this keeps the 6 bytes from
            // 14. Without a closing tag the full string is kept.
            if (end != std::string_view::npos) text = text.substr(start + open.size(), end - start - open.size());
        }
        std::string trimmed = Text::trimmed(text);
        if (trimmed.empty()) return std::nullopt;
        return trimmed;
    }
    if (!content->is_array()) return std::nullopt;
    std::string joined;
    bool any = false;
    for (const JSON& element : *content) {
        // Checked in a pass of its own, so one element that is not an object rejects the whole
        // array before anything is joined.
        if (!element.is_object()) return std::nullopt;
    }
    for (const JSON& element : *content) {
        if (string(element, "type") != "text") continue;
        const auto text = string(element, "text");
        if (!text) continue;
        std::string trimmed = Text::trimmed(*text);
        if (trimmed.empty()) continue;
        if (any) joined += '\n';
        joined += trimmed;
        any = true;
    }
    if (!any) return std::nullopt;
    return joined;
}

} // namespace torvel
