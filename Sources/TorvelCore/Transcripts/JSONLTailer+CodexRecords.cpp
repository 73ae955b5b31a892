/*
 * Applies Codex records to a Delta: turn starts and ends, questions put to the user, their
 * answers, and permission asks. applyCodexRecord handles turn contexts and events itself and
 * passes response items on, where calls and their outputs are paired by call id. Questions are
 * kept twice: an event list records what happened in order, while a single signal holds the
 * current state, and the two follow different rules. codexTurnID and the PermissionScan carry
 * state from one record to the next, so records must arrive in file order. The readers at the end
 * check shapes and clean text for display.
 */
#include "TorvelCore/Transcripts/JSONLTailer.h"
#include "TorvelCore/Support/JSONNonEmptyText.h"

#include "TorvelCore/Codex/CodexInjectedContext.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel {

namespace {

using JSONReading::member;
using JSONReading::string;

using JSONReading::nonEmptyText;

// An empty array passes; a single element of another type rejects the list.
bool isListOfObjects(const JSON* value) {
    return value && value->is_array() &&
           std::all_of(value->begin(), value->end(), [](const JSON& element) { return element.is_object(); });
}

// An object, or a string holding JSON text of an object.
std::optional<JSON> objectOrObjectText(const JSON* value) {
    if (!value) return std::nullopt;
    if (value->is_object()) return *value;
    if (value->is_string()) {
        auto parsed = JSONReading::parse(value->get_ref<const std::string&>());
        if (parsed && parsed->is_object()) return parsed;
    }
    return std::nullopt;
}

constexpr std::size_t questionTextMax = 120;

std::optional<std::string> cleanedText(const JSON& object, std::string_view key) {
    const auto text = string(object, key);
    if (!text) return std::nullopt;
    return JSONLTailer::sanitizedCodexText(*text, questionTextMax);
}

// An option needs a label that survives cleaning; the description may be missing.
std::optional<CodexQuestionOption> optionFromObject(const JSON& option) {
    auto label = cleanedText(option, "label");
    if (!label) return std::nullopt;
    return CodexQuestionOption{std::move(*label), cleanedText(option, "description")};
}

std::optional<CodexQuestion> blockingQuestion(const JSON& element) {
    CodexQuestion question;
    question.header = cleanedText(element, "header");
    question.question = cleanedText(element, "question").value_or("");
    if (const JSON* options = member(element, "options"); isListOfObjects(options)) {
        for (const JSON& option : *options) {
            if (auto read = optionFromObject(option)) question.options.push_back(std::move(*read));
        }
    }
    // A question is kept if a header, a text or an option survived. The id is read after this
    // check, so an id alone does not make a question.
    if (!question.header && question.question.empty() && question.options.empty()) return std::nullopt;
    question.id = string(element, "id");
    return question;
}

// Looser than blockingQuestion: title stands in for a missing question text, options may be plain
// strings, and an option of another type is skipped without losing the rest.
std::optional<CodexQuestion> asyncQuestion(const JSON& element) {
    CodexQuestion question;
    question.header = cleanedText(element, "header");
    std::optional<std::string> text = cleanedText(element, "question");
    if (!text) text = cleanedText(element, "title");
    question.question = text.value_or("");
    if (const JSON* options = member(element, "options"); options && options->is_array()) {
        for (const JSON& option : *options) {
            if (option.is_string()) {
                if (auto label = JSONLTailer::sanitizedCodexText(option.get_ref<const std::string&>(), questionTextMax)) {
                    question.options.push_back({std::move(*label), std::nullopt});
                }
            } else if (option.is_object()) {
                if (auto read = optionFromObject(option)) question.options.push_back(std::move(*read));
            }
        }
    }
    if (!question.header && question.question.empty() && question.options.empty()) return std::nullopt;
    question.id = string(element, "id");
    return question;
}

// Shared walk for both question kinds; read turns one element into a question or rejects it. A
// list with an element that is not an object gives no questions at all, whereas a rejected element
// is merely left out.
template <typename Reader>
std::vector<CodexQuestion> questionsFrom(const JSON* arguments, Reader read) {
    std::vector<CodexQuestion> result;
    const std::optional<JSON> object = objectOrObjectText(arguments);
    if (!object) return result;
    const JSON* questions = member(*object, "questions");
    if (!isListOfObjects(questions)) return result;
    for (const JSON& element : *questions) {
        if (auto question = read(element)) result.push_back(std::move(*question));
    }
    return result;
}

// These are the embedding, override and isolate controls, which could make shown text read in
// another order than it is stored.
bool isBidiFormatting(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

// type is the record's type as read by apply(), which calls this for turn_context, event_msg and
// response_item.
void JSONLTailer::applyCodexRecord(std::string_view type, const JSON& record, Delta& into,
                                   std::optional<std::string>& codexTurnID, PermissionScan& permission) {
    const JSON* payload = member(record, "payload");
    const bool hasPayload = payload && payload->is_object();
    if (type == "turn_context") {
        // A context without a usable turn_id clears the running turn rather than keeping an
        // outdated one. The same goes for the answer on whether asks reach a person.
        codexTurnID = hasPayload ? nonEmptyText(*payload, "turn_id") : std::nullopt;
        permission.reachesPerson = codexPermissionAskReachesPerson(hasPayload ? payload : nullptr);
        return;
    }
    if (type == "response_item") {
        applyCodexResponseItem(record, into, codexTurnID, permission);
        return;
    }
    // "event_msg": every event line counts as activity, whatever follows.
    into.hasActivity = true;
    if (!hasPayload) return;
    const auto eventType = string(*payload, "type");
    if (!eventType) return;
    if (*eventType == "task_started") {
        codexTurnID = nonEmptyText(*payload, "turn_id");
        into.turnStatus = ConversationTurnStatus::processing;
        // Undoes the flag of an earlier turn end in the same Delta, which would otherwise be read
        // as belonging to the new turn.
        into.turnEndInterrupted = false;
    } else if (*eventType == "task_complete" || *eventType == "turn_aborted" || *eventType == "turn_failed") {
        const std::optional<std::string> ended = nonEmptyText(*payload, "turn_id");
        // Pushed with the id the record gave, possibly none, before the running turn is compared
        // with it.
        into.codexQuestionEvents.push_back(CodexQuestionLifecycleEvent::turnEnded(ended));
        // A turn end of another turn than the running one leaves the running one alone.
        if (!(ended && codexTurnID && *ended != *codexTurnID)) codexTurnID.reset();
        into.turnStatus = ConversationTurnStatus::idle;
        into.turnEndInterrupted = *eventType != "task_complete";
        // An answer already seen survives the turn end; a pending or absent question becomes
        // cleared.
        if (!(into.codexQuestion && into.codexQuestion->asAnswered())) into.codexQuestion = CodexQuestionSignal::cleared();
        // Just an open ask is cleared here. A replied signal stays, though the flag and the event
        // below are set in either case.
        if (into.codexAsyncQuestion && into.codexAsyncQuestion->asAsked()) {
            into.codexAsyncQuestion = CodexAsyncQuestionSignal::cleared();
        }
        into.codexAsyncAsksCleared = true;
        into.codexAsyncQuestionEvents.push_back(CodexAsyncQuestionSignal::cleared());
        permission.withdraw();
    } else if (*eventType == "item_completed") {
        const JSON* item = member(*payload, "item");
        if (!item || !item->is_object() || string(*item, "type") != "UserMessage") return;
        std::optional<std::string> text;
        if (const JSON* content = member(*item, "content"); isListOfObjects(content)) {
            for (const JSON& element : *content) {
                if (string(element, "type") != "text") continue;
                auto candidate = string(element, "text");
                // The first text that is not blank stands for the whole message; later elements
                // are not joined to it.
                if (candidate && !Text::isBlank(*candidate)) {
                    text = std::move(candidate);
                    break;
                }
            }
        }
        applyCodexUserMessage(text, std::nullopt, into, permission);
    } else if (*eventType == "user_message") {
        applyCodexUserMessage(string(*payload, "message"), string(*payload, "kind"), into, permission);
    }
}

// turnID is the running turn as the records before this one left it; it is stored with a pending
// question so that the question can be tied to its turn.
void JSONLTailer::applyCodexResponseItem(const JSON& record, Delta& into, const std::optional<std::string>& turnID,
                                         PermissionScan& permission) {
    const JSON* payload = member(record, "payload");
    if (!payload || !payload->is_object()) return;
    const auto type = string(*payload, "type");
    if (!type) return;
    const std::optional<std::string> callId = nonEmptyText(*payload, "call_id");
    if (*type == "function_call") {
        const auto name = string(*payload, "name");
        // Without a call id the later output could not be matched to the call, so the call is
        // ignored.
        if (!name || !callId) return;
        const JSON* arguments = member(*payload, "arguments");
        if (*name == "request_permissions") {
            permission.ask(*callId, codexPermissionKinds(arguments));
        } else if (*name == "request_user_input_async") {
            auto signal = CodexAsyncQuestionSignal::asked(*callId, codexAsyncQuestions(arguments));
            // The event gets a copy first, because the signal is moved into the Delta on the next
            // line. The blocking question below follows the same order.
            into.codexAsyncQuestionEvents.push_back(signal);
            into.codexAsyncQuestion = std::move(signal);
        } else if (*name == "request_user_input") {
            std::vector<CodexQuestion> questions = codexQuestions(arguments);
            into.codexQuestionEvents.push_back(CodexQuestionLifecycleEvent::pending(*callId, questions, turnID));
            into.codexQuestion = CodexQuestionSignal::pending(*callId, std::move(questions));
        }
    } else if (*type == "function_call_output") {
        if (!callId) return;
        // Done for each function output with a call id, whichever tool it came from; the scan has
        // to match the id to its asks.
        permission.output(*callId);
        const JSON* output = member(*payload, "output");
        // This check is stricter than the one for the signal below: an output with misshapen
        // answers adds no event but can still mark the question as answered.
        if (const auto human = codexNativeOutputHasHumanAnswers(output)) {
            into.codexQuestionEvents.push_back(CodexQuestionLifecycleEvent::output(*callId, *human));
        }
        const auto* pending = into.codexQuestion ? into.codexQuestion->asPending() : nullptr;
        // A pending question is answered only by the output with its own call id. With none
        // pending in this Delta, the shape of the output decides alone.
        if ((!pending || pending->callId == *callId) && codexOutputCarriesAnswers(output)) {
            into.codexQuestion = CodexQuestionSignal::answered(*callId);
        }
    } else if (*type == "message") {
        if (string(*payload, "role") != "user") return;
        const JSON* content = member(*payload, "content");
        if (!isListOfObjects(content)) return;
        // Searches user messages for replies to async questions and stops at the first hit.
        // Ordinary user text has no effect here; it is handled through the event records.
        for (const JSON& element : *content) {
            const auto text = string(element, "text");
            if (!text) continue;
            if (auto replies = CodexInjectedContext::questionReplyCallIds(*text)) {
                applyCodexAsyncReply(*replies, into);
                return;
            }
        }
    } else if (*type == "custom_tool_call") {
        const auto input = string(*payload, "input");
        if (string(*payload, "name") != "exec" || !input) return;
        auto kinds = codexPermissionKindsFromCodeModeSource(*input);
        // An empty list of kinds still registers an ask; a script without the call does not.
        if (kinds && callId) permission.ask(*callId, std::move(*kinds));
    } else if (*type == "custom_tool_call_output") {
        if (callId) permission.output(*callId);
    }
}

// Treats the text as a reply to async questions or as a new message from the user. Replies are
// tested before kind, so a reply marked with a kind other than plain still counts. An
// item_completed message comes with no kind and passes that filter.
void JSONLTailer::applyCodexUserMessage(const std::optional<std::string>& text, const std::optional<std::string>& kind,
                                        Delta& into, PermissionScan& permission) {
    if (!text || Text::isBlank(*text)) return;
    if (auto replies = CodexInjectedContext::questionReplyCallIds(*text)) {
        applyCodexAsyncReply(*replies, into);
        return;
    }
    if (kind && *kind != "plain") return;
    if (CodexInjectedContext::isInjectedWrapper(*text)) return;
    // From here on the user has typed something new, which overtakes open permission asks and
    // async questions.
    permission.withdraw();
    into.codexAsyncAsksCleared = true;
    into.codexAsyncQuestionEvents.push_back(CodexAsyncQuestionSignal::cleared());
    // A replied signal is kept, while the event list has already received the clearing.
    if (!(into.codexAsyncQuestion && into.codexAsyncQuestion->asReplied())) {
        into.codexAsyncQuestion = CodexAsyncQuestionSignal::cleared();
    }
}

// callIds names the questions a reply answers. The event is pushed in every case; the signal
// changes by what it already holds.
void JSONLTailer::applyCodexAsyncReply(const std::vector<std::string>& callIds, Delta& into) {
    const bool replied = into.codexAsyncQuestion && into.codexAsyncQuestion->asReplied();
    // A reply that names no question clears an open ask but does not erase replies already
    // recorded.
    if (callIds.empty()) {
        into.codexAsyncQuestionEvents.push_back(CodexAsyncQuestionSignal::cleared());
        if (!replied) into.codexAsyncQuestion = CodexAsyncQuestionSignal::cleared();
        return;
    }
    into.codexAsyncQuestionEvents.push_back(CodexAsyncQuestionSignal::replied(callIds));
    if (replied) {
        std::vector<std::string> merged = into.codexAsyncQuestion->asReplied()->callIds;
        for (const std::string& id : callIds) {
            // Keeps earlier ids in order and adds new ones once: a, b followed by b, c gives a, b,
            // c.
            if (std::find(merged.begin(), merged.end(), id) == merged.end()) merged.push_back(id);
        }
        into.codexAsyncQuestion = CodexAsyncQuestionSignal::replied(std::move(merged));
    } else if (const auto* asked = into.codexAsyncQuestion ? into.codexAsyncQuestion->asAsked() : nullptr) {
        // A reply to other questions leaves the open ask standing.
        if (std::find(callIds.begin(), callIds.end(), asked->callId) != callIds.end()) {
            into.codexAsyncQuestion = CodexAsyncQuestionSignal::replied(callIds);
        }
    } else {
        into.codexAsyncQuestion = CodexAsyncQuestionSignal::replied(callIds);
    }
}

// Serves lines that apply() would otherwise skip. The earlier check works on the raw line, so the
// record is parsed here to make sure it really is a call output before the call is closed.
void JSONLTailer::applyCodexPermissionOutputRow(std::string_view line, PermissionScan& permission) {
    const std::optional<JSON> record = JSONReading::parse(line);
    if (!record || !record->is_object() || string(*record, "type") != "response_item") return;
    const JSON* payload = member(*record, "payload");
    if (!payload || !payload->is_object()) return;
    const auto type = string(*payload, "type");
    if (type != "custom_tool_call_output" && type != "function_call_output") return;
    if (const auto callId = string(*payload, "call_id")) permission.output(*callId);
}

std::vector<CodexQuestion> JSONLTailer::codexQuestions(const JSON* arguments) {
    return questionsFrom(arguments, blockingQuestion);
}

std::vector<CodexQuestion> JSONLTailer::codexAsyncQuestions(const JSON* arguments) {
    return questionsFrom(arguments, asyncQuestion);
}

// True means an ask is put to the user, false that it is not, and nullopt that the context doesn't
// say. The reviewer is judged first: an automatic one gives false whatever the policy. Case and
// outer blanks are ignored, so " User " with "On-Request" gives true.
std::optional<bool> JSONLTailer::codexPermissionAskReachesPerson(const JSON* turnContext) {
    if (!turnContext || !turnContext->is_object()) return std::nullopt;
    const auto reviewerText = string(*turnContext, "approvals_reviewer");
    if (!reviewerText) return std::nullopt;
    const std::string reviewer = Text::lowercased(Text::trimmed(*reviewerText));
    if (reviewer == "auto_review" || reviewer == "guardian_subagent") return false;
    if (reviewer != "user") return std::nullopt;
    const JSON* policy = member(*turnContext, "approval_policy");
    if (!policy) return std::nullopt;
    if (policy->is_string()) {
        const std::string value = Text::lowercased(Text::trimmed(policy->get_ref<const std::string&>()));
        if (value == "never") return false;
        if (value == "on-request" || value == "untrusted") return true;
        return std::nullopt;
    }
    if (policy->is_object()) {
        const JSON* granular = member(*policy, "granular");
        // Under a granular policy the request_permissions flag is itself the answer; if it is
        // missing, the answer stays open.
        if (granular && granular->is_object()) return JSONReading::boolean(*granular, "request_permissions");
    }
    return std::nullopt;
}

// True if at least one answer holds text, false if all are blank or there are none, nullopt if the
// shape is wrong. For q1 with the list ["yes"] the result is true, with [" "] false. One misshapen
// entry voids the whole output, even after a good answer.
std::optional<bool> JSONLTailer::codexNativeOutputHasHumanAnswers(const JSON* output) {
    const std::optional<JSON> object = objectOrObjectText(output);
    if (!object) return std::nullopt;
    const JSON* answers = member(*object, "answers");
    if (!answers || !answers->is_object()) return std::nullopt;
    bool anyNonBlank = false;
    for (const auto& [questionId, value] : answers->items()) {
        (void)questionId;
        if (!value.is_object()) return std::nullopt;
        const JSON* texts = member(value, "answers");
        if (!texts || !texts->is_array()) return std::nullopt;
        for (const JSON& text : *texts) {
            if (!text.is_string()) return std::nullopt;
            if (!Text::isBlank(text.get_ref<const std::string&>())) anyNonBlank = true;
        }
    }
    return anyNonBlank;
}

// Asks just for an answers object, so an empty one passes here while
// codexNativeOutputHasHumanAnswers calls it false.
bool JSONLTailer::codexOutputCarriesAnswers(const JSON* output) {
    const std::optional<JSON> object = objectOrObjectText(output);
    if (!object) return false;
    const JSON* answers = member(*object, "answers");
    return answers && answers->is_object();
}

// Makes text fit for one line of display: a blank-padded "Pick", newline, tab, "one" becomes "Pick
// one". Nullopt means nothing visible was left.
std::optional<std::string> JSONLTailer::sanitizedCodexText(std::string_view text, std::size_t max) {
    std::u32string scalars = Text::scalars(text);
    std::u32string kept;
    kept.reserve(scalars.size());
    for (char32_t c : scalars) {
        // Control characters become spaces so that the words around them stay apart; bidi controls
        // are dropped without a gap.
        if (c <= 0x1F || (c >= 0x7F && c <= 0x9F)) {
            kept.push_back(U' ');
        } else if (!isBidiFormatting(c)) {
            kept.push_back(c);
        }
    }
    std::u32string joined;
    bool pendingSpace = false;
    for (char32_t c : kept) {
        if (Text::isWhitespaceOrNewline(c)) {
            // A run of whitespace is held back as one space and written before the next visible
            // character. Leading blanks are never noted and trailing ones never written.
            pendingSpace = !joined.empty();
            continue;
        }
        if (pendingSpace) joined.push_back(U' ');
        pendingSpace = false;
        joined.push_back(c);
    }
    if (joined.empty()) return std::nullopt;
    std::string result = Text::utf8(joined);
    // Cuts between whole graphemes, so a combined emoji is not split. The ellipsis comes on top of
    // max: 121 graphemes with max 120 become 120 plus the ellipsis.
    if (Text::graphemeCount(result) > max) result = Text::graphemePrefix(result, max) + "\u2026";
    return result;
}

const std::array<std::string_view, 2>& JSONLTailer::codexAppOriginators() {
    static const std::array<std::string_view, 2> originators{codexDesktopOriginator, "codex_work_desktop"};
    return originators;
}

// An exact, case-sensitive match; a missing originator is false, not unknown.
bool JSONLTailer::isCodexAppOriginator(const std::optional<std::string>& originator) {
    if (!originator) return false;
    const auto& known = codexAppOriginators();
    return std::find(known.begin(), known.end(), *originator) != known.end();
}

} // namespace torvel
