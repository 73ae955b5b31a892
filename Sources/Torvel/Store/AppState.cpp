/*
 * Turns writes to the shared session and ask stores into Qt signals on the one AppState object.
 * Accessors that hand out mutable cards or queues mark a bit in `touched` first; the bits are
 * announced when the outermost ObservationBatch ends, or on a later event-loop turn if no batch is
 * open. Card writes also move card revisions, either for one card or for the whole map. Plain
 * values such as the surface bypass the bits and go through assignObserved with their own signal.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Discovery/Discovery.h"
#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Store/Asks/PendingAsks.h"
#include "Torvel/Store/Asks/SurfaceRules.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"
#include "TorvelCore/Status/Driver/StatusDriverAsks.h"

namespace torvel {

// ----- the observable face

AppState& StoreCore::appState() { return static_cast<AppState&>(*this); }
// The downcasts hold only because a StoreCore exists solely as a base of AppState; on a bare
// StoreCore they would be undefined behaviour.
const AppState& StoreCore::appState() const { return static_cast<const AppState&>(*this); }
QObject& StoreCore::context() { return appState(); }

// Lets the plain side, which has no signals of its own, emit through the QObject. The switch has
// no default, so a compiler can warn when a new StoreChange lacks a case.
void StoreCore::announce(StoreChange change) {
    AppState& store = appState();
    switch (change) {
    case StoreChange::justDone: Q_EMIT store.justDoneChanged(); break;
    case StoreChange::pinnedSessionIds: Q_EMIT store.pinnedSessionIdsChanged(); break;
    case StoreChange::sealedSessionIds: Q_EMIT store.sealedSessionIdsChanged(); break;
    case StoreChange::pendingSessionIds: Q_EMIT store.pendingSessionIdsChanged(); break;
    case StoreChange::archivedRowCount: Q_EMIT store.archivedRowCountChanged(); break;
    case StoreChange::archiveUndoStack: Q_EMIT store.archiveUndoStackChanged(); break;
    case StoreChange::herdrRoster: Q_EMIT store.herdrRosterChanged(); break;
    case StoreChange::herdrRosterSocketPath: Q_EMIT store.herdrRosterSocketPathChanged(); break;
    case StoreChange::pendingWitnessRosterSocketPath: Q_EMIT store.pendingWitnessRosterSocketPathChanged(); break;
    case StoreChange::herdrWitnessUsable: Q_EMIT store.herdrWitnessUsableChanged(); break;
    case StoreChange::sessionWorkspaceLabels: Q_EMIT store.sessionWorkspaceLabelsChanged(); break;
    case StoreChange::sessionHerdrAccounts: Q_EMIT store.sessionHerdrAccountsChanged(); break;
    case StoreChange::needsYouMoves: Q_EMIT store.needsYouMovesChanged(); break;
    case StoreChange::limitBoxDismissedStalls: Q_EMIT store.limitBoxDismissedStallsChanged(); break;
    case StoreChange::engagedPlaces: Q_EMIT store.engagedPlacesChanged(); break;
    case StoreChange::cardMenuOpen: Q_EMIT store.cardMenuOpenChanged(); break;
    case StoreChange::claudeOrphanChildTasks: Q_EMIT store.claudeOrphanChildTasksChanged(); break;
    case StoreChange::claudeBlindNoticeShown: Q_EMIT store.claudeBlindNoticeShownChanged(); break;
    case StoreChange::claudeBlindNoticeDismissed: Q_EMIT store.claudeBlindNoticeDismissedChanged(); break;
    case StoreChange::codexCLIQuestions: Q_EMIT store.codexCLIQuestionsChanged(); break;
    case StoreChange::codexCLIQuestionsStarted: Q_EMIT store.codexCLIQuestionsStarted(); break;
    }
}

void StoreCore::announceArchiveUndo(const QString& text) { Q_EMIT appState().archiveUndoAnnounced(text); }

// Both bases are complete before the list model receives the store.
AppState::AppState(std::function<TimePoint()> statusClock, std::shared_ptr<DoneRecordLog> doneRecordLog,
                   std::shared_ptr<UserDefaults> organizationDefaults, QObject* parent)
    : QObject(parent),
      StoreCore(std::move(statusClock), std::move(doneRecordLog), std::move(organizationDefaults)),
      sessionListModel(std::make_unique<SessionListModel>(*this)) {
    connectTopicSignals();
}

// The body runs before the list model and StoreCore are destroyed, so discovery is torn down while
// the store is still whole.
AppState::~AppState() {
    // Scans and folder batches still on their way find no store to land in.
    discovery().tearDownSessionDiscovery();
}

// ----- shared state and observation

AppStateSharedState::AppStateSharedState(std::function<TimePoint()> statusClock,
                                         std::shared_ptr<DoneRecordLog> doneRecordLog)
    : engine(std::move(statusClock), StatusConstants::standard()), doneRecordLogValue(std::move(doneRecordLog)) {}

AppStateSharedState::ObservationBatch::ObservationBatch(AppStateSharedState& store) : store(store) { store.beginObservation(); }

AppStateSharedState::ObservationBatch::~ObservationBatch() { store.endObservation(); }

void AppStateSharedState::endObservation() {
    // Batches nest by count: with two open, the inner end goes from 2 to 1 and stays silent, and
    // the outer goes from 1 to 0 and announces.
    if (--observationDepth == 0) announceTouched();
}

// Only records the change and never emits inside the call, so the caller can still write through
// the reference it is about to receive.
void AppStateSharedState::touch(Touched what) {
    // A write to the card map that names no card may have changed any of them.
    if (what & touchedSessions) store().cardRevisions.bumpAll();
    touched |= what;
    // An open batch announces at its end, and one queued call covers every touch made before it
    // runs.
    if (observationDepth > 0 || announcementQueued) return;
    announcementQueued = true;
    // The queued call can outlive the store, so it holds a guarded pointer rather than a
    // reference.
    QPointer<AppState> guarded(&store().appState());
    QMetaObject::invokeMethod(
        &store().context(),
        [guarded] {
            if (!guarded) return;
            guarded->announcementQueued = false;
            // If an event loop runs inside an open batch, the bits are left for that batch's end.
            // If a batch has already announced them, the loop finds zero and does nothing.
            if (guarded->observationDepth == 0) guarded->announceTouched();
        },
        Qt::QueuedConnection);
}

void AppStateSharedState::announceTouched() {
    // A slot may touch again; each round announces what the previous one left.
    while (touched != 0) {
        // Cleared before any signal goes out, so a bit set by a slot survives into the next round.
        // A slot that touches on every round would keep this loop running forever.
        const unsigned now = std::exchange(touched, 0u);
        // Every writer handed a card is through by the time its change is announced.
        if (now & touchedSessions) store().cardRevisions.settle();
        // The raised depth keeps batches opened by slots from re-entering this function; their
        // bits wait for the loop.
        ++observationDepth;
        // Pruning and the undo recheck come before the signals of their kind, so slots see the
        // result.
        if (now & touchedQuestions) store().surfaceRules().pruneDeferredQuestions();
        if (now & touchedSessions) {
            store().archiveUndo().recheckArchiveUndo();
            Q_EMIT store().appState().sessionsChanged();
        }
        if (now & touchedPermissions) Q_EMIT store().appState().permissionQueueChanged();
        if (now & touchedQuestions) Q_EMIT store().appState().questionQueueChanged();
        --observationDepth;
    }
}

AppStateSharedState::Sessions::value_type* AppStateSharedState::cardEntry(const std::string& sessionId) const {
    // The size is compared before the pointer is followed. Size alone misses one removal plus one
    // insertion, so code that may erase cards must call forgetCardEntry first. Inserting leaves
    // the pointer valid, as map nodes do not move.
    if (lastCardEntry && lastCardEntryCount == sessionStore.size() && lastCardEntry->first == sessionId) {
        return lastCardEntry;
    }
    // The map is the store's own and never const: only this lookup is.
    Sessions& cards = const_cast<Sessions&>(sessionStore);
    const auto card = cards.find(sessionId);
    // A miss leaves the remembered entry as it was.
    if (card == cards.end()) return nullptr;
    lastCardEntry = &*card;
    lastCardEntryCount = cards.size();
    return lastCardEntry;
}

// Marks every card as changed, so use writableSession for a single card. Ask again for each round
// of writes: writing later through a kept reference marks nothing.
std::map<std::string, SessionSnapshot>& AppStateStatusDriver::sessions() {
    store().touch(AppState::touchedSessions);
    // The holder may take cards away.
    store().forgetCardEntry();
    return store().sessionStore;
}

SessionSnapshot* AppStateStatusDriver::writableSession(const std::string& sessionId) {
    AppState::Sessions::value_type* card = store().cardEntry(sessionId);
    if (!card) return nullptr;
    // Announced as any write to the map is, but only this card's revision moves.
    store().touch(AppState::Touched{});
    store().touched |= AppState::touchedSessions;
    store().cardRevisions.bump(sessionId);
    return &card->second;
}

// Replaces a known card in place, which bumps its revision; an unknown id is recorded as an
// arrival instead.
void AppStateStatusDriver::putSession(const std::string& sessionId, SessionSnapshot card) {
    if (SessionSnapshot* existing = writableSession(sessionId)) {
        *existing = std::move(card);
        return;
    }
    store().touch(AppState::Touched{});
    store().touched |= AppState::touchedSessions;
    store().cardRevisions.came(sessionId);
    store().sessionStore.emplace(sessionId, std::move(card));
}

// The mark is set at hand-out, even if the caller only reads.
std::vector<PermissionRequest>& AppStateStatusDriver::permissionQueue() {
    store().touch(AppState::touchedPermissions);
    return store().permissionStore;
}

std::vector<QuestionRequest>& AppStateStatusDriver::questionQueue() {
    store().touch(AppState::touchedQuestions);
    return store().questionStore;
}

void AppStateSharedState::setSessions(Sessions sessions) {
    // Announces the replaced map as this call returns instead of on a later turn, unless an outer
    // batch is open.
    ObservationBatch batch(store());
    store().sessions() = std::move(sessions);
}

void AppStateSharedState::setActiveSessionId(std::optional<std::string> sessionId) {
    assignObserved(activeSessionIdValue, std::move(sessionId), &AppState::activeSessionIdChanged);
}

void AppStateSharedState::setEngagedPromptId(std::optional<std::string> promptId) {
    assignObserved(engagedPromptIdValue, std::move(promptId), &AppState::engagedPromptIdChanged);
}

void AppStateSharedState::setPreviewQuestionPayload(std::optional<QuestionPayload> payload) {
    assignObserved(previewQuestionPayloadValue, std::move(payload), &AppState::previewQuestionPayloadChanged);
}

void AppStateSharedState::setSurface(IslandSurface surface) {
    const IslandSurface old = surfaceValue;
    assignObserved(surfaceValue, std::move(surface), &AppState::surfaceChanged);
    // Runs even when the surface is unchanged, and needs the value read before the write.
    store().surfaceRules().surfaceDidChange(old);
}

void AppStateSharedState::setDismissedPermissionSessionIds(std::set<std::string> ids) {
    assignObserved(dismissedPermissionSessionIdsValue, std::move(ids), &AppState::dismissedPermissionSessionIdsChanged);
}

void AppStateSharedState::setDismissedQuestionPromptIds(std::set<std::string> ids) {
    assignObserved(dismissedQuestionPromptIdsValue, std::move(ids), &AppState::dismissedQuestionPromptIdsChanged);
}

// The user dismissed the visible permission prompt; its connection stays held.
void AppState::dismissPermissionPrompt() {
    ObservationBatch batch(*this);
    if (permissionStore.empty()) return;
    // Edited as a copy because the setter compares old with new; inserting into the field directly
    // would leave no difference to announce.
    std::set<std::string> dismissed = dismissedPermissionSessionIdsValue;
    dismissed.insert(StatusDriverAsks::sessionKey(permissionStore.front().event));
    setDismissedPermissionSessionIds(std::move(dismissed));
    // With no visible request left, only an approval card collapses; any other surface stays.
    if (!shownAsks().nextVisiblePermissionIndex()) {
        if (surfaceValue.kind() == IslandSurface::Kind::approvalCard) setSurface(IslandSurface::collapsed());
    } else {
        pendingAsks().showNextPending(hostProbes().terminalFrontmostProbe);
    }
    refreshDerivedState(now());
}

} // namespace torvel
