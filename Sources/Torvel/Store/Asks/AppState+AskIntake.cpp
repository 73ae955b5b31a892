/*
 * Takes asks from the hook server into the store's queues and answers the intake's questions about
 * sessions, remembered permissions and Codex processes. The three ask handlers share one path:
 * open a batch, note the queue's length, pass the event through its door with a way to reply at
 * once and a way to build a queued request, bring the ask up if those ahead are hidden, then
 * schedule a save. Disconnects go back through the base driver's own handling.
 */
#include "Torvel/Store/StoreCore.h"

#include "Torvel/Claude/ClaudeAgentListLinks.h"
#include "Torvel/Codex/CodexHookTrustModel.h"
#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Store/Asks/AlwaysAllowMemory.h"
#include "Torvel/Store/Asks/AskIntake.h"
#include "Torvel/Store/Asks/ShownAsks.h"
#include "Torvel/Store/StoreServices.h"

#include "TorvelCore/Codex/CodexArgv.h"
#include "TorvelCore/Codex/CodexHookProvenance.h"
#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Status/Driver/AlwaysAllowKeeper.h"
#include "TorvelCore/Status/Driver/StatusDriverAsks.h"
#include "TorvelCore/Support/PathString.h"

namespace torvel {

namespace {

// The closure holds its own copy of the slot, so it does not depend on the handler's argument
// staying alive.
StatusDriver::AnswerNow answeringAtOnce(const ReplySlot& continuation) {
    return [continuation](const std::string& body) { continuation.send(body); };
}

// The driver brings up only the first ask of an empty queue. Asks in front may all be hidden
// (dismissed, or queued while the list was open): then nothing asks on the island, and the new
// one is brought up as a first ask would be.
template <typename Request>
void bringUpIfQueuedBehindHiddenAsks(StoreCore& store, PromptKind kind, std::size_t queuedBefore,
                                     const std::vector<Request>& queue) {
    // With 0 queued before, the driver has already brought the ask up. With 2 before and 2 after,
    // the door added nothing. With 2 before and 3 after, the new ask comes up only if no prompt is
    // visible on the present surface.
    if (queuedBefore == 0 || queue.size() <= queuedBefore || store.shownAsks().visiblePromptId(store.surface())) return;
    // A copy, since a reference into the vector would dangle if bringing up the card changed the
    // queue.
    const HookEvent queued = queue.back().event;
    store.driverFirstAskQueued(kind, StatusDriverAsks::sessionKey(queued), queued);
}

} // namespace

void AppStateStatusDriver::handlePermissionRequest(const HookEvent& event, const std::string& promptId, ReplySlot continuation) {
    StoreCore::ObservationBatch batch(store());
    store().services().liveness.spendSweptSession(event);
    // Must be read before the door runs: the growth of the queue is the only sign here that the
    // ask was queued and not settled at once.
    const std::size_t queuedBefore = store().permissionStore.size();
    store().permissionDoor(event, promptId, answeringAtOnce(continuation),
                           [this, continuation](const HookEvent& doorEvent, const std::string& doorPromptId) {
                               const CodexAlwaysAllowRules& rules = store().services().codexAlwaysAllowRules;
                               // When nobody would keep an "Always" answer, the request is marked
                               // as not persistable, whatever the Codex rules say about the event.
                               const bool kept = alwaysAllowKeeper(doorEvent) != AlwaysAllowKeeper::nobody;
                               return PermissionRequest{doorEvent, continuation, doorPromptId,
                                                        kept && rules.canPersist(doorEvent), false, rules.rule(doorEvent)};
                           });
    bringUpIfQueuedBehindHiddenAsks(store(), PromptKind::permission, queuedBefore, store().permissionStore);
    // A card that only asked must survive a crash as one made by any other event does.
    store().scheduleSave();
}

void AppStateStatusDriver::handleQuestion(const HookEvent& event, const std::string& promptId, ReplySlot continuation) {
    StoreCore::ObservationBatch batch(store());
    store().services().liveness.spendSweptSession(event);
    const std::size_t queuedBefore = store().questionStore.size();
    store().questionDoor(event, promptId, answeringAtOnce(continuation),
                         [continuation](const HookEvent& doorEvent, const std::string& doorPromptId,
                                        const QuestionPayload& question) {
                             // A plain question carries false and no item state, where the
                             // AskUserQuestion form passes true and its whole list.
                             return QuestionRequest{doorEvent, question, QuestionResolution::hook(continuation),
                                                    doorPromptId, false, std::nullopt};
                         });
    bringUpIfQueuedBehindHiddenAsks(store(), PromptKind::question, queuedBefore, store().questionStore);
    store().scheduleSave();
}

void AppStateStatusDriver::handleAskUserQuestion(const HookEvent& event, const std::string& promptId, ReplySlot continuation) {
    StoreCore::ObservationBatch batch(store());
    store().services().liveness.spendSweptSession(event);
    const std::size_t queuedBefore = store().questionStore.size();
    // The request shows the first item's payload and keeps the full list beside it: of three
    // items, the first is the question on show and all three are in the state.
    store().askUserQuestionDoor(event, promptId, answeringAtOnce(continuation),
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
    bringUpIfQueuedBehindHiddenAsks(store(), PromptKind::question, queuedBefore, store().questionStore);
    store().scheduleSave();
}

// True only for the same card and the same tool: an "Always" given to one tool leaves that card's
// other tools asking. Calls whose rule the app does not keep are not covered.
bool AppStateStatusDriver::alwaysAllowedForSession(const HookEvent& event) {
    return store().alwaysAllowMemory().covers(event);
}

void AppStateStatusDriver::driverRememberAlwaysAllow(const HookEvent& event) { store().alwaysAllowMemory().remember(event); }

// Tries the Claude agent list's adoption, then the Codex one, and falls back to the event's own
// session key. An adoption without a session id counts as none, so the next step is tried.
std::string AppStateStatusDriver::peerDisconnectSessionId(const HookEvent& event) {
    if (std::optional<HookEvent> adopted = store().claudeAgentListLinks().claudeAgentListAdoptedEvent(event); adopted && adopted->sessionId) {
        return *adopted->sessionId;
    }
    if (std::optional<HookEvent> adopted = store().codexAdoptedEvent(event); adopted && adopted->sessionId) {
        return *adopted->sessionId;
    }
    return StatusDriverAsks::sessionKey(event);
}

void AppStateStatusDriver::handlePeerDisconnect(const std::string& sessionId, const std::string& promptId) {
    StoreCore::ObservationBatch batch(store());
    // The qualified name skips virtual dispatch; a plain call would land in this override again
    // and recurse without end.
    store().StatusDriver::handlePeerDisconnect(sessionId, promptId);
}

// One batch, so the cards' derived state is refreshed once for all of them.
void AppStateStatusDriver::handlePeerDisconnects(const std::vector<std::pair<std::string, std::string>>& asks) {
    StoreCore::ObservationBatch batch(store());
    // Hold and release must stay paired: leaving between them would keep the derived refresh held.
    store().holdDerivedRefresh();
    for (const auto& [sessionId, promptId] : asks) store().StatusDriver::handlePeerDisconnect(sessionId, promptId);
    store().releaseDerivedRefresh();
}

std::set<std::string> AppStateStatusDriver::sessionKeys() const { return store().askIntake().sessionKeys(); }

std::optional<std::string> AppStateStatusDriver::findSessionId(const std::optional<std::string>& forSource,
                                                               std::int64_t ppid,
                                                               const std::optional<std::string>& excluding,
                                                               bool requireActive) {
    return store().askIntake().findSessionId(forSource, ppid, excluding, requireActive);
}

std::optional<std::string> AppStateStatusDriver::findSessionIdForProvider(const std::string& providerSessionId) {
    // Looks up by the provider's id alone through the base driver's overload, not through the
    // source and process search above.
    return store().StatusDriver::findSessionId(providerSessionId);
}

std::optional<CodexRolloutMeta> AppStateStatusDriver::codexRolloutMeta(const std::string& path) {
    return readCodexRolloutMeta(path);
}

// Each step can end the check early, and whatever cannot be read counts as no. A managed package
// path is enough by itself; otherwise the executable must be named exactly "codex" and its
// arguments must be those of a managed daemon.
bool AppStateStatusDriver::isManagedCodexDaemon(std::int32_t pid) {
    // Zero and negative numbers do not name a single process.
    if (pid <= 0) return false;
    const ProcessReader reader;
    const std::optional<std::string> executable = reader.executablePath(pid);
    if (!executable) return false;
    if (CodexHookProvenance::isManagedDaemonPackage(*executable)) return true;
    // A path ending in /bin/codex goes on to the argument check, one ending in /bin/codex-helper
    // stops here, before the arguments are read.
    if (PathString::lastPathComponent(*executable) != "codex") return false;
    const std::optional<std::vector<std::string>> arguments = reader.arguments(pid);
    return arguments && CodexArgv::isManagedDaemon(*arguments);
}

void AppStateStatusDriver::noteCodexHookTraffic(const std::string& eventName) {
    CodexHookTrustModel::shared().noteHookTraffic(eventName);
}

} // namespace torvel
