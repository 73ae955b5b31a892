#include "Torvel/Store/AppState.h"

#include "TorvelCore/Codex/CodexArgv.h"
#include "TorvelCore/Codex/CodexHookProvenance.h"
#include "TorvelCore/Status/Driver/StatusDriverAsks.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Process/ProcessReader.h"

#include <algorithm>
#include <limits>

namespace torvel {

namespace {

bool isActiveStatus(AgentActivity status) {
    return status == AgentActivity::working || status == AgentActivity::workingBackground ||
           status == AgentActivity::needsInput;
}

StatusDriver::AnswerNow answeringAtOnce(const ReplySlot& continuation) {
    return [continuation](const std::string& body) { continuation.send(body); };
}

// The driver brings up only the first ask of an empty queue. Asks in front may all be hidden
// (dismissed, or queued while the list was open): then nothing asks on the island, and the new
// one is brought up as a first ask would be.
template <typename Request>
void bringUpIfQueuedBehindHiddenAsks(AppState& store, PromptKind kind, std::size_t queuedBefore,
                                     const std::vector<Request>& queue) {
    if (queuedBefore == 0 || queue.size() <= queuedBefore || store.visiblePromptId(store.surface())) return;
    const HookEvent queued = queue.back().event;
    store.driverFirstAskQueued(kind, StatusDriverAsks::sessionKey(queued), queued);
}

} // namespace

void AppState::handlePermissionRequest(const HookEvent& event, const std::string& promptId, ReplySlot continuation) {
    ObservationBatch batch(*this);
    liveness.spendSweptSession(event);
    const std::size_t queuedBefore = permissionStore.size();
    permissionDoor(event, promptId, answeringAtOnce(continuation),
                   [this, continuation](const HookEvent& doorEvent, const std::string& doorPromptId) {
                       return PermissionRequest{doorEvent, continuation, doorPromptId,
                                                codexAlwaysAllowRules.canPersist(doorEvent), false};
                   });
    bringUpIfQueuedBehindHiddenAsks(*this, PromptKind::permission, queuedBefore, permissionStore);
    // A card that only asked must survive a crash as one made by any other event does.
    scheduleSave();
}

void AppState::handleQuestion(const HookEvent& event, const std::string& promptId, ReplySlot continuation) {
    ObservationBatch batch(*this);
    liveness.spendSweptSession(event);
    const std::size_t queuedBefore = questionStore.size();
    questionDoor(event, promptId, answeringAtOnce(continuation),
                 [continuation](const HookEvent& doorEvent, const std::string& doorPromptId,
                                const QuestionPayload& question) {
                     return QuestionRequest{doorEvent, question, QuestionResolution::hook(continuation), doorPromptId,
                                            false, std::nullopt};
                 });
    bringUpIfQueuedBehindHiddenAsks(*this, PromptKind::question, queuedBefore, questionStore);
    scheduleSave();
}

void AppState::handleAskUserQuestion(const HookEvent& event, const std::string& promptId, ReplySlot continuation) {
    ObservationBatch batch(*this);
    liveness.spendSweptSession(event);
    const std::size_t queuedBefore = questionStore.size();
    askUserQuestionDoor(event, promptId, answeringAtOnce(continuation),
                        [continuation](const HookEvent& doorEvent, const std::string& doorPromptId,
                                       const std::vector<AskUserQuestionItem>& items) {
                            // The door calls this only with at least one item.
                            return QuestionRequest{doorEvent,
                                                   items.front().payload,
                                                   QuestionResolution::hook(continuation),
                                                   doorPromptId,
                                                   true,
                                                   AskUserQuestionState{items}};
                        });
    bringUpIfQueuedBehindHiddenAsks(*this, PromptKind::question, queuedBefore, questionStore);
    scheduleSave();
}

// The user dismissed the visible permission prompt; its connection stays held.
void AppState::dismissPermissionPrompt() {
    ObservationBatch batch(*this);
    if (permissionStore.empty()) return;
    std::set<std::string> dismissed = dismissedPermissionSessionIdsValue;
    dismissed.insert(StatusDriverAsks::sessionKey(permissionStore.front().event));
    setDismissedPermissionSessionIds(std::move(dismissed));
    if (!nextVisiblePermissionIndex()) {
        if (surfaceValue.kind() == IslandSurface::Kind::approvalCard) setSurface(IslandSurface::collapsed());
    } else {
        showNextPending(terminalFrontmostProbe);
    }
    refreshDerivedState(now());
}

std::string AppState::peerDisconnectSessionId(const HookEvent& event) {
    if (std::optional<HookEvent> adopted = claudeAgentListAdoptedEvent(event); adopted && adopted->sessionId) {
        return *adopted->sessionId;
    }
    if (std::optional<HookEvent> adopted = codexAdoptedEvent(event); adopted && adopted->sessionId) {
        return *adopted->sessionId;
    }
    return StatusDriverAsks::sessionKey(event);
}

void AppState::handlePeerDisconnect(const std::string& sessionId, const std::string& promptId) {
    ObservationBatch batch(*this);
    StatusDriver::handlePeerDisconnect(sessionId, promptId);
}

// One batch, so the cards' derived state is refreshed once for all of them.
void AppState::handlePeerDisconnects(const std::vector<std::pair<std::string, std::string>>& asks) {
    ObservationBatch batch(*this);
    holdDerivedRefresh();
    for (const auto& [sessionId, promptId] : asks) StatusDriver::handlePeerDisconnect(sessionId, promptId);
    releaseDerivedRefresh();
}

std::set<std::string> AppState::sessionKeys() const {
    std::set<std::string> keys;
    for (const auto& [id, session] : sessionStore) keys.insert(keys.end(), id);
    return keys;
}

std::optional<std::string> AppState::findSessionId(const std::optional<std::string>& forSource, std::int64_t ppid,
                                                   const std::optional<std::string>& excluding, bool requireActive) {
    // A parent process id no card's 32-bit pid can hold matches nothing.
    if (ppid < std::numeric_limits<std::int32_t>::min() || ppid > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    const std::optional<std::string> source = SessionSnapshot::normalizedSupportedSource(forSource);
    const TimePoint oldest = addingSeconds(now(), -processLookupRecency);

    struct Candidate {
        const std::string* id;
        const SessionSnapshot* session;
    };
    std::vector<Candidate> candidates;
    for (const auto& [id, session] : sessionStore) {
        if (SessionSnapshot::normalizedSupportedSource(session.source) != source) continue;
        if (session.cliPid != static_cast<std::int32_t>(ppid)) continue;
        if (session.lastActivity < oldest) continue;
        if (excluding && id == *excluding) continue;
        if (requireActive && !isActiveStatus(session.status)) continue;
        candidates.push_back({&id, &session});
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& left, const Candidate& right) {
        const bool leftActive = isActiveStatus(left.session->status);
        const bool rightActive = isActiveStatus(right.session->status);
        if (leftActive != rightActive) return leftActive;
        return left.session->startTime < right.session->startTime;
    });
    if (candidates.empty()) return std::nullopt;
    return *candidates.front().id;
}

std::optional<std::string> AppState::findSessionIdForProvider(const std::string& providerSessionId) {
    return StatusDriver::findSessionId(providerSessionId);
}

std::optional<CodexRolloutMeta> AppState::codexRolloutMeta(const std::string& path) {
    return readCodexRolloutMeta(path);
}

bool AppState::isManagedCodexDaemon(std::int32_t pid) {
    if (pid <= 0) return false;
    const ProcessReader reader;
    const std::optional<std::string> executable = reader.executablePath(pid);
    if (!executable) return false;
    if (CodexHookProvenance::isManagedDaemonPackage(*executable)) return true;
    if (PathString::lastPathComponent(*executable) != "codex") return false;
    const std::optional<std::vector<std::string>> arguments = reader.arguments(pid);
    return arguments && CodexArgv::isManagedDaemon(*arguments);
}

void AppState::noteCodexHookTraffic(const std::string& eventName) { codexHookTrust.noteTraffic(eventName); }

} // namespace torvel
