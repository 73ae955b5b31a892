/*
 * A test double for the status driver that writes down the calls it receives and answers from
 * values a test has set. Its callbacks append a name and text arguments to one list, so a test can
 * check both what was called and in what order. Replies and app-server answers go to separate logs
 * keyed by prompt id. With runsIntake off, effects and events are just noted; with it on, events
 * go on to eventDoor and two kinds of effect are carried out.
 */
#include "TorvelCoreTests/Status/Driver/RecordingStatusDriver.h"

#include "TorvelCore/Status/Driver/StatusReplies.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

namespace torvel::testing {

namespace {

std::string text(const std::optional<std::string>& value) {
    return value.value_or("nil");
}

std::string flag(bool value) {
    return value ? "true" : "false";
}

// The closing branch takes whatever alternative is not named above it. A new kind of effect needs
// its own branch, or it will be logged as sniffTranscriptTail if it has a sessionId and fail to
// compile if it has none.
std::string describe(const SideEffect& effect) {
    return std::visit(
        [](const auto& payload) -> std::string {
            using Case = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<Case, SideEffect::PlaySound>) {
                return "playSound(" + payload.eventName + ")";
            } else if constexpr (std::is_same_v<Case, SideEffect::TryMonitorSession>) {
                return "tryMonitorSession(" + payload.sessionId + ")";
            } else if constexpr (std::is_same_v<Case, SideEffect::StopMonitor>) {
                return "stopMonitor(" + payload.sessionId + ")";
            } else if constexpr (std::is_same_v<Case, SideEffect::RemoveSession>) {
                return "removeSession(" + payload.sessionId + ")";
            } else if constexpr (std::is_same_v<Case, SideEffect::EnqueueCompletion>) {
                return "enqueueCompletion(" + payload.sessionId + ")";
            } else if constexpr (std::is_same_v<Case, SideEffect::SetActiveSession>) {
                return "setActiveSession(" + text(payload.sessionId) + ")";
            } else {
                return "sniffTranscriptTail(" + payload.sessionId + ")";
            }
        },
        effect.payload);
}

std::string describe(StatusDriverLogCategory category) {
    switch (category) {
    case StatusDriverLogCategory::permissionDeny: return "permissionDeny";
    case StatusDriverLogCategory::appState: return "appState";
    case StatusDriverLogCategory::cardActions: return "cardActions";
    }
    return "permissionDeny";
}

// Ids are parted by semicolons and the texts of one id by bars: q1 with a and b, then q2 with c,
// gives q1=a|b;q2=c. An id without texts still shows as q1=, and an empty set gives an empty
// string.
std::string describe(const QuestionResolution::Answers& answers) {
    std::string result;
    for (const auto& [id, texts] : answers) {
        if (!result.empty()) result += ";";
        result += id + "=";
        for (std::size_t index = 0; index < texts.size(); ++index) result += (index ? "|" : "") + texts[index];
    }
    return result;
}

} // namespace

// The engine's clock reads now through this at each call, so a test moves time by setting now. The
// lambda holds this object's address, so a copied or moved driver would still read the first one's
// time.
RecordingStatusDriver::RecordingStatusDriver()
    : engine(TorvelClock([this] { return now; }), StatusConstants::standard()) {}

// Inside the class this name hides the free describe functions, which is why calls for effects,
// answers and categories spell out the namespace. A Stop event without a session becomes Stop@nil.
std::string RecordingStatusDriver::describe(const HookEvent& event) {
    return event.eventName + "@" + text(event.sessionId);
}

void RecordingStatusDriver::record(std::string name, std::vector<std::string> arguments) {
    calls.push_back(Call{std::move(name), std::move(arguments)});
}

std::vector<std::string> RecordingStatusDriver::callNames() const {
    return callNamesIgnoring({});
}

// Keeps call order and repeats, so noisy calls can be left out without disturbing the rest of a
// sequence.
std::vector<std::string> RecordingStatusDriver::callNamesIgnoring(const std::set<std::string>& ignoring) const {
    std::vector<std::string> names;
    for (const Call& call : calls) {
        if (!ignoring.contains(call.name)) names.push_back(call.name);
    }
    return names;
}

// Gives one argument list per matching call, in call order. A call without arguments still adds an
// empty list, so the size counts the calls.
std::vector<std::vector<std::string>> RecordingStatusDriver::callsNamed(const std::string& name) const {
    std::vector<std::vector<std::string>> found;
    for (const Call& call : calls) {
        if (call.name == name) found.push_back(call.arguments);
    }
    return found;
}

// The callback holds its own copy of the log handle, not this, and files each body under the
// prompt id. Permissions and hook questions share that log, so a test needs distinct ids to tell
// their replies apart.
PermissionRequest RecordingStatusDriver::permissionRequest(const HookEvent& event, const std::string& promptId,
                                                           bool allowsPersistentApproval) {
    auto log = replyLog;
    ReplySlot slot([log, promptId](std::string body) { (*log)[promptId].push_back(std::move(body)); },
                   StatusReplies::deny());
    return PermissionRequest{event, slot, promptId, allowsPersistentApproval, false, std::nullopt};
}

QuestionRequest RecordingStatusDriver::hookQuestion(const HookEvent& event, const std::string& promptId,
                                                    const QuestionPayload& question, bool isFromPermission,
                                                    std::optional<AskUserQuestionState> askUserQuestionState) {
    auto log = replyLog;
    // The body passed beside the callback depends on where the question came from: deny when it
    // arrived as a permission ask, noDecision otherwise.
    ReplySlot slot([log, promptId](std::string body) { (*log)[promptId].push_back(std::move(body)); },
                   isFromPermission ? StatusReplies::deny() : StatusReplies::noDecision());
    return QuestionRequest{event,    question,         QuestionResolution::hook(slot),
                           promptId, isFromPermission, std::move(askUserQuestionState)};
}

// This kind is built with neither a reply slot nor an answer callback, so its outcome is to be
// looked for in the recorded codexCLI calls and not in the reply logs.
QuestionRequest RecordingStatusDriver::codexCLIQuestion(const HookEvent& event, const std::string& promptId,
                                                        const QuestionPayload& question) {
    return QuestionRequest{event, question, QuestionResolution::codexCLI(), promptId, false, std::nullopt};
}

QuestionRequest RecordingStatusDriver::codexAppServerQuestion(const HookEvent& event, const std::string& promptId,
                                                              const QuestionPayload& question) {
    auto log = appServerLog;
    // An empty optional is logged too, so a question resolved with no answers has an entry while
    // one not yet resolved has none.
    auto answer = [log, promptId](std::optional<QuestionResolution::Answers> answers) {
        (*log)[promptId].push_back(std::move(answers));
    };
    return QuestionRequest{event, question, QuestionResolution::codexAppServer(answer), promptId, false, std::nullopt};
}

// configure runs on a local card before it is stored, so it must not expect to find that card in
// cards. Using an id again replaces the old card. The returned reference points at the stored
// card, so edits through it change what cards holds.
SessionSnapshot& RecordingStatusDriver::addCard(const std::string& id,
                                                const std::function<void(SessionSnapshot&)>& configure) {
    SessionSnapshot card(std::nullopt, engine.clock());
    if (configure) configure(card);
    return cards.insert_or_assign(id, std::move(card)).first->second;
}

// ---- Requirements

void RecordingStatusDriver::executeEffect(const SideEffect& effect, const std::string& sessionId) {
    record("executeEffect", {torvel::testing::describe(effect), sessionId});
    if (!runsIntake) return;
    // Just these two effects are acted on; the others end as a record. The session is taken from
    // the effect itself, not from the sessionId argument.
    if (const auto* sniff = effect.as<SideEffect::SniffTranscriptTail>()) {
        sniffTranscriptTailForFailure(sniff->sessionId);
    } else if (const auto* removal = effect.as<SideEffect::RemoveSession>()) {
        removeSession(removal->sessionId, StatusRemovalReason::sessionDied);
    }
}

void RecordingStatusDriver::handleEvent(const HookEvent& event) {
    record("handleEvent", {describe(event)});
    if (runsIntake) eventDoor(event);
}

void RecordingStatusDriver::driverPromptEnded(const std::string& promptId) {
    record("driverPromptEnded", {promptId});
}

std::optional<TailErrorRecord> RecordingStatusDriver::transcriptTailError(const std::string& atPath) {
    // The call is logged before the lookup, so asking for an unknown path leaves a trace even
    // though the answer is empty. The other lookups below keep the same order.
    record("transcriptTailError", {atPath});
    auto found = tailErrors.find(atPath);
    if (found == tailErrors.end()) return std::nullopt;
    return found->second;
}

std::optional<HookEvent> RecordingStatusDriver::hostAdoptedEvent(const HookEvent& event) {
    record("hostAdoptedEvent", {describe(event)});
    if (!adopt) return std::nullopt;
    return adopt(event);
}

bool RecordingStatusDriver::codexRolloutIsInternal(const std::string& atPath) {
    record("codexRolloutIsInternal", {atPath});
    return internalRollouts.contains(atPath);
}

std::optional<std::string> RecordingStatusDriver::codexRolloutOriginator(const std::string& atPath) {
    record("codexRolloutOriginator", {atPath});
    auto found = rolloutOriginators.find(atPath);
    if (found == rolloutOriginators.end()) return std::nullopt;
    return found->second;
}

bool RecordingStatusDriver::isPromptEngaged(const std::string& promptId) {
    record("isPromptEngaged", {promptId});
    return engagedPrompts.contains(promptId);
}

std::optional<std::string> RecordingStatusDriver::completedGitProbeCwd(const std::string& forSession) {
    record("completedGitProbeCwd", {forSession});
    auto found = gitProbeCwds.find(forSession);
    if (found == gitProbeCwds.end()) return std::nullopt;
    return found->second;
}

bool RecordingStatusDriver::driverProcessIsAlive(std::int32_t pid) {
    record("driverProcessIsAlive", {std::to_string(pid)});
    return alivePids.contains(pid);
}

bool RecordingStatusDriver::canPersistCodexAlwaysAllowRule(const HookEvent& event) {
    record("canPersistCodexAlwaysAllowRule", {describe(event)});
    return codexRuleCanPersist;
}

// Being able to save a rule and saving it are separate switches, so a test can permit the attempt
// and then let it fail.
bool RecordingStatusDriver::persistCodexAlwaysAllowRule(const HookEvent& event) {
    record("persistCodexAlwaysAllowRule", {describe(event)});
    return codexRulePersists;
}

void RecordingStatusDriver::driverRememberAlwaysAllow(const HookEvent& event) {
    record("driverRememberAlwaysAllow", {describe(event)});
}

void RecordingStatusDriver::answerPermission(const PermissionRequest& permission, const std::string& body) {
    record("answerPermission", {permission.promptId, body});
    // The body is already logged at this point, so a refused second reply still appears in calls.
    // ADD_FAILURE marks the test as failed but lets it run on.
    if (permission.continuation.send(body) == ReplySlot::SendResult::alreadyReplied) {
        ADD_FAILURE() << "a second reply for " << permission.promptId;
    }
}

void RecordingStatusDriver::answerQuestion(const QuestionRequest& question, const std::string& body) {
    record("answerQuestion", {question.promptId, body});
    question.answer(body);
}

void RecordingStatusDriver::abandonQuestion(const QuestionRequest& question, const std::string& sessionId,
                                            const std::string& reason) {
    record("abandonQuestion", {question.promptId, sessionId, reason});
    question.abandon([](const std::string&) {});
}

void RecordingStatusDriver::resolveCodexAppServerQuestion(const QuestionRequest& question,
                                                          const std::optional<QuestionResolution::Answers>& answers) {
    // Absent answers are written as nil and an empty set as an empty string, so the two stay apart
    // in the record.
    record("resolveCodexAppServerQuestion", {question.promptId, answers ? torvel::testing::describe(*answers) : "nil"});
    question.resolveCodexAppServer(answers);
}

void RecordingStatusDriver::codexCLISubmit(const QuestionResolution::Answers& answers, const std::string& promptId) {
    record("codexCLISubmit", {torvel::testing::describe(answers), promptId});
}

void RecordingStatusDriver::codexCLIReturnToCodex(const std::string& promptId) {
    record("codexCLIReturnToCodex", {promptId});
}

void RecordingStatusDriver::codexCLIAbandon(const std::string& promptId) {
    record("codexCLIAbandon", {promptId});
}

void RecordingStatusDriver::driverMonitorSession(const std::string& sessionId) {
    record("driverMonitorSession", {sessionId});
}

void RecordingStatusDriver::driverWithdrawStandaloneCodexSubagentCard(const HookEvent& forEvent,
                                                                      const std::string& parentKey) {
    record("driverWithdrawStandaloneCodexSubagentCard", {describe(forEvent), parentKey});
}

void RecordingStatusDriver::repairProviderIdentityIfContradicted(const HookEvent& event) {
    record("repairProviderIdentityIfContradicted", {describe(event)});
}

void RecordingStatusDriver::driverHumanPromptArrived(const std::string& sessionId) {
    record("driverHumanPromptArrived", {sessionId});
}

void RecordingStatusDriver::driverEventReduced(const HookEvent& event, const std::string& sessionId,
                                               const std::string& normalizedName,
                                               const std::optional<std::string>& cwdBeforeReduce) {
    record("driverEventReduced", {describe(event), sessionId, normalizedName, text(cwdBeforeReduce)});
}

void RecordingStatusDriver::driverEventWillRunEffects(const HookEvent& event, const std::string& sessionId) {
    record("driverEventWillRunEffects", {describe(event), sessionId});
}

void RecordingStatusDriver::driverEventLanded(const HookEvent& event, const std::string& sessionId,
                                              bool cardMintedByThisEvent) {
    record("driverEventLanded", {describe(event), sessionId, flag(cardMintedByThisEvent)});
}

void RecordingStatusDriver::driverEventDone(const HookEvent& event, const std::string& sessionId,
                                            const std::string& normalizedName) {
    record("driverEventDone", {describe(event), sessionId, normalizedName});
}

void RecordingStatusDriver::driverRepointActiveSession(const std::string& ifItWas) {
    record("driverRepointActiveSession", {ifItWas});
}

void RecordingStatusDriver::bindDraftKey(const std::string& promptId, const std::string& sessionKey, PromptKind kind,
                                         const HookEvent& event, const std::vector<std::string>& questionTexts,
                                         bool isSecret, const std::optional<std::string>& nativeDiscriminator) {
    // The texts are joined with bars into one argument, which keeps the record at seven entries
    // however many questions there are: texts at index 4, the secret flag at 5, and the
    // discriminator or nil at 6.
    std::string texts;
    for (std::size_t index = 0; index < questionTexts.size(); ++index) texts += (index ? "|" : "") + questionTexts[index];
    record("bindDraftKey", {promptId, sessionKey, std::string(rawValue(kind)), describe(event), texts, flag(isSecret),
                            text(nativeDiscriminator)});
}

void RecordingStatusDriver::clearPromptEngagement(const std::string& promptId) {
    record("clearPromptEngagement", {promptId});
}

void RecordingStatusDriver::driverFirstAskQueued(PromptKind kind, const std::string& sessionId,
                                                 const HookEvent& event) {
    record("driverFirstAskQueued", {std::string(rawValue(kind)), sessionId, describe(event)});
}

void RecordingStatusDriver::driverQuestionDismissed(bool dismissed, const std::string& promptId) {
    record("driverQuestionDismissed", {flag(dismissed), promptId});
}

void RecordingStatusDriver::driverSessionLeavingSurface(const std::string& sessionId) {
    record("driverSessionLeavingSurface", {sessionId});
}

void RecordingStatusDriver::driverCarryForeignAsks(const std::string& offLeavingCard) {
    record("driverCarryForeignAsks", {offLeavingCard});
}

void RecordingStatusDriver::driverSessionRemoved(const std::string& sessionId) {
    record("driverSessionRemoved", {sessionId});
}

void RecordingStatusDriver::driverShowNextPending() {
    record("driverShowNextPending", {});
}

void RecordingStatusDriver::driverPermissionHeadLeft() {
    record("driverPermissionHeadLeft", {});
}

void RecordingStatusDriver::driverRefresh() {
    record("driverRefresh", {});
}

void RecordingStatusDriver::driverPermissionsDrained(const std::string& forSession) {
    record("driverPermissionsDrained", {forSession});
}

// A log line goes into the same list as the other calls, so a strict sequence check has to expect
// it or ignore driverLog by name.
void RecordingStatusDriver::driverLog(const std::string& line, StatusDriverLogCategory category) {
    record("driverLog", {line, torvel::testing::describe(category)});
}

// Builds an event from loose fields, working on its own copy. eventName replaces a hook_event_name
// already in them. Without a session_id the event gets s1; an explicit null removes the key, which
// is how a test makes an event with no session.
HookEvent driverEvent(const std::string& eventName, JSON fields) {
    fields["hook_event_name"] = eventName;
    if (!fields.contains("session_id")) {
        fields["session_id"] = "s1";
    } else if (fields["session_id"].is_null()) {
        fields.erase("session_id");
    }
    std::optional<HookEvent> event = HookEvent::make(fields.dump());
    // A payload that does not parse fails the test without ending it; the fixed Unparsed event
    // then fills the optional so that the return has something to give back.
    if (!event) {
        ADD_FAILURE() << "hook payload did not parse: " << fields.dump();
        event = HookEvent::make(R"({"hook_event_name":"Unparsed"})");
    }
    return *event;
}

} // namespace torvel::testing
