#include "Torvel/Store/AppState.h"

#include "Torvel/ClaudeApp/ClaudeApp.h"
#include "Torvel/ClaudeApp/ClaudeStoreReads.h"
#include "Torvel/Codex/CodexCLIQuestionsController.h"
#include "Torvel/Codex/CodexCLIQuestionsHost.h"
#include "Torvel/Creatures/CreatureSeatFacts.h"
#include "Torvel/Discovery/Discovery.h"
#include "Torvel/Herdr/HerdrWitness.h"
#include "Torvel/Installer/CursorYoloMode.h"
#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Liveness/Heartbeat.h"
#include "Torvel/Liveness/Liveness.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Organization/PanelOrganization.h"
#include "Torvel/Organization/PanelProjectRuntime.h"
#include "Torvel/Persistence/Restore.h"
#include "Torvel/Persistence/SessionPersistence.h"
#include "Torvel/Store/Asks/PendingAsks.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"
#include "Torvel/Store/Cards/HiddenSessions.h"
#include "Torvel/Store/Cards/Placement.h"
#include "Torvel/Store/Completion/Completions.h"
#include "Torvel/Store/Completion/JustDoneCards.h"
#include "Torvel/Store/Hosts/ClaudeAppStoreHost.h"
#include "Torvel/Store/Hosts/UsageStoreHost.h"
#include "Torvel/Store/Lists/ListReports.h"
#include "Torvel/Store/Popovers/Popovers.h"
#include "Torvel/Store/Records/Records.h"
#include "Torvel/Store/Rotation/Rotation.h"
#include "Torvel/Store/SessionListModel.h"
#include "Torvel/Store/StoreComponents.h"
#include "Torvel/Usage/UsageState.h"

#include <QGuiApplication>
#include "TorvelCore/Session/SessionNameStore.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Status/Driver/StatusDriverAsks.h"
#include "TorvelCore/Status/Engine/StatusConstants.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <QMetaObject>
#include <QPointer>

#include <cerrno>
#include <csignal>
#include <utility>

namespace torvel {

namespace {

QString text(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : QString();
}

QStringList textList(const auto& values) {
    QStringList list;
    for (const std::string& value : values) list.push_back(QString::fromStdString(value));
    return list;
}

// A pid that exists, ours or another user's.
bool processIsAlive(std::int32_t pid) {
    if (pid <= 0) return false;
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

StoreCore::StoreCore(AppState& store, std::function<TimePoint()> statusClock,
                     std::shared_ptr<DoneRecordLog> doneRecordLog, std::shared_ptr<UserDefaults> organizationDefaults)
    : AppStateSharedState(std::move(statusClock), std::move(doneRecordLog)),
      components(std::make_unique<StoreComponents>(store)),
      groupCloseProcessIsAlive(processIsAlive),
      detectCursorYoloMode([] { return CursorYoloMode::detect(TorvelHome::current().path); }),
      codexCLIQuestionsHost(makeCodexCLIQuestionsHost()) {
    liveness().install();
    services().liveness.hiddenSessionIds = [this](const Sessions& sessions) {
        return hiddenSessions().hiddenByVisibilityRules(sessions);
    };
    services().liveness.hidesSession = [this](const Sessions& sessions, const std::string& sessionId, const SessionSnapshot& card) {
        return hiddenSessions().hiddenByVisibilityRules(sessions, sessionId, card);
    };
    panelOrganization().makePanelProjectRuntime(std::move(organizationDefaults));
    placement().makeArrangement();
    doneObservers.observeDoneEdges = [this](TimePoint now, bool holding) { justDoneCards().observeDoneEdges(now, holding); };
    doneObservers.observePlateEdges = [this] { listReports().observePlateEdges(); };
    claudeAppHost = std::make_unique<ClaudeAppStoreHost>(store);
    claudeAppComponent = std::make_unique<ClaudeApp>(*claudeAppHost);
    liveness().pieces().chatGPTAppQuitKeepsCard = [this](const std::string& sessionId) {
        return codexAppServer().chatGPTAppQuitKeepsCard(sessionId);
    };
    liveness().pieces().restChatGPTAppCardPastItsQuit = [this](const std::string& sessionId) {
        codexAppServer().restChatGPTAppCardPastItsQuit(sessionId);
    };
    usageHost = std::make_unique<UsageStoreHost>(store);
    usageComponent = std::make_unique<UsageState>(*usageHost, UsageSelectionStore{SettingsStore::defaults()});
    usageComponent->usageAskAppIsActive = [] {
        const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        return app && QGuiApplication::applicationState() == Qt::ApplicationActive;
    };
    doneObservers.observeSettleTransitions = [this] { settleSounds().observeSettleTransitions(); };
    doneObservers.observeFailurePins = [this] { settleSounds().observeFailurePins(); };
    observeNeedsYouShortcut = [this] { needsYouShortcut().observeNeedsYouShortcut(); };
}

StoreCore::~StoreCore() = default;

AppState& StoreCore::appState() { return static_cast<AppState&>(*this); }
const AppState& StoreCore::appState() const { return static_cast<const AppState&>(*this); }
QObject& StoreCore::context() { return appState(); }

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

AppState::AppState(std::function<TimePoint()> statusClock, std::shared_ptr<DoneRecordLog> doneRecordLog,
                   std::shared_ptr<UserDefaults> organizationDefaults, QObject* parent)
    : QObject(parent),
      StoreCore(*this, std::move(statusClock), std::move(doneRecordLog), std::move(organizationDefaults)),
      sessionListModel(std::make_unique<SessionListModel>(*this)) {
    connectTopicSignals();
}

// The topics announce their own changes; the views bind to the store's signals.
void AppState::connectTopicSignals() {
    connect(&completions().queue(), &CompletionQueue::queueChanged, this, &AppState::completionQueueChanged);
    connect(&completions().queue(), &CompletionQueue::glanceActiveChanged, this, &AppState::glanceCompletionActiveChanged);
    connect(&completions().queue(), &CompletionQueue::hasBeenEnteredChanged, this, &AppState::completionHasBeenEnteredChanged);
    connect(&completions().queue(), &CompletionQueue::deferCollapseOnMouseLeaveChanged, this,
            &AppState::deferCollapseOnMouseLeaveChanged);
    connect(&completions().queue(), &CompletionQueue::deadlineHeldByPopoverChanged, this,
            &AppState::completionDeadlineHeldByPopoverChanged);
    connect(&completions().queue(), &CompletionQueue::deadlineReached, this,
            [this] { completions().showNextCompletionOrCollapse(); });
    connect(&popovers().holds(), &PopoverHolds::openChanged, this, &AppState::panelPopoversOpenChanged);
    connect(&popovers().holds(), &PopoverHolds::closedByItsVerbChanged, this, &AppState::panelPopoverClosedByItsVerbChanged);
    connect(&popovers().holds(), &PopoverHolds::closedByUnmountChanged, this, &AppState::panelPopoverClosedByUnmountChanged);
    connect(&records().jumps(), &JumpRecords::failuresChanged, this, &AppState::jumpFailuresChanged);
    connect(&rotation().islandRotation(), &IslandRotation::rotatingSessionIdChanged, this, &AppState::rotatingSessionIdChanged);
    connect(&rotation().islandRotation(), &IslandRotation::pillClockTickChanged, this, &AppState::pillClockTickChanged);
}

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
    if (--observationDepth == 0) announceTouched();
}

void AppStateSharedState::touch(Touched what) {
    // A write to the card map that names no card may have changed any of them.
    if (what & touchedSessions) store().cardRevisions.bumpAll();
    touched |= what;
    if (observationDepth > 0 || announcementQueued) return;
    announcementQueued = true;
    QPointer<AppState> guarded(&store().appState());
    QMetaObject::invokeMethod(
        &store().context(),
        [guarded] {
            if (!guarded) return;
            guarded->announcementQueued = false;
            if (guarded->observationDepth == 0) guarded->announceTouched();
        },
        Qt::QueuedConnection);
}

void AppStateSharedState::announceTouched() {
    // A slot may touch again; each round announces what the previous one left.
    while (touched != 0) {
        const unsigned now = std::exchange(touched, 0u);
        // Every writer handed a card is through by the time its change is announced.
        if (now & touchedSessions) store().cardRevisions.settle();
        ++observationDepth;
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
    if (lastCardEntry && lastCardEntryCount == sessionStore.size() && lastCardEntry->first == sessionId) {
        return lastCardEntry;
    }
    // The map is the store's own and never const: only this lookup is.
    Sessions& cards = const_cast<Sessions&>(sessionStore);
    const auto card = cards.find(sessionId);
    if (card == cards.end()) return nullptr;
    lastCardEntry = &*card;
    lastCardEntryCount = cards.size();
    return lastCardEntry;
}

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

std::vector<PermissionRequest>& AppStateStatusDriver::permissionQueue() {
    store().touch(AppState::touchedPermissions);
    return store().permissionStore;
}

std::vector<QuestionRequest>& AppStateStatusDriver::questionQueue() {
    store().touch(AppState::touchedQuestions);
    return store().questionStore;
}

void AppStateSharedState::setSessions(Sessions sessions) {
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
    store().surfaceRules().surfaceDidChange(old);
}

void AppStateSharedState::setDismissedPermissionSessionIds(std::set<std::string> ids) {
    assignObserved(dismissedPermissionSessionIdsValue, std::move(ids), &AppState::dismissedPermissionSessionIdsChanged);
}

void AppStateSharedState::setDismissedQuestionPromptIds(std::set<std::string> ids) {
    assignObserved(dismissedQuestionPromptIdsValue, std::move(ids), &AppState::dismissedQuestionPromptIdsChanged);
}

// ----- lifecycle

void StoreCore::startSessionDiscovery() {
    // Names left unset for 30 days go before the saved cards come back to claim them.
    SessionNameStore::prune(now(), *SettingsStore::defaults());
    ObservationBatch batch(*this);
    manualDone().persistsDoneDecisions = true;
    heartbeat().startCleanupTimer();
    herdrWitness().startWitnessSubscriber();
    PanelOrganization& organization = panelOrganization();
    PanelProjectRuntime& projects = organization.panelProjectRuntime();
    projects.enabled = true;
    projects.savesSessions = true;
    projects.readsChanged = true;
    const SessionPersistence::LoadReading saved = SessionPersistence::loadReading(statusEngine().clock());
    restore().restoreSessions(saved.records);
    // Session and pane rules go with their cards only when the restored cards are all there were:
    // a missing or unreadable file would take every session rule with it.
    if (saved.readWhole) {
        std::set<std::string> restored;
        std::set<std::string> panes;
        for (const PersistedSession& record : saved.records) {
            const auto found = sessionMap().find(record.sessionId);
            if (found == sessionMap().end()) continue;
            restored.insert(record.sessionId);
            if (auto pane = CreatureSeatFacts::paneKey(found->second)) {
                panes.insert(std::move(*pane));
            }
        }
        if (sharesProcessState()) creatureSeats.pruneRules(restored, panes, now());
    }
    projects.migrationRequested = true;
    organization.settlePanelOrganizationMigrationIfReady();
    services().liveness.pruneSweptSessions();
    claudeAgentListCards().startClaudeAgentListDiscovery();
    discovery().service.requestScan();
    if (discovery().service.landsAtOnce) organization.discoveryScanLanded();
    discovery().service.startProjectsWatcher();
    QPointer<AppState> self(&appState());
    organization.herdrWorkspaces.fetchLabels([self](bool fetched) {
        if (!self) return;
        self->panelOrganization().panelProjectRuntime().workspaceSettled = true;
        if (fetched) self->panelOrganization().refreshPanelProjectAffinity();
        self->panelOrganization().settlePanelOrganizationMigrationIfReady();
    });
    // Whether the desktop app runs is known from launch on, so the migration never waits for it.
    heartbeat().refreshClaudeDesktopPresence();
    organization.settlePanelOrganizationMigrationIfReady();
    refreshDerivedState(statusEngine().clock()());
}

void StoreCore::stopSessionDiscovery() {
    claudeAgentListCards().stopClaudeAgentListDiscovery();
    usage().stopUsage();
    claudeApp().storeReads().cancel();
    claudeApp().shutdownClaudeWindowObserver();
    // A scan still running is dropped: its finds never land after the stop.
    if (discovery().discoveryScanner) discovery().discoveryScanner->cancel();
    if (discovery().coworkPresence) discovery().coworkPresence->cancel();
    discovery().service.tearDownProjectsWatcher();
    herdrWitness().stopWitnessSubscriber();
    heartbeat().stopCleanupTimer();
    saveTimer.reset();
    saveDebounce.reset();
    rotation().stopPillClock();
    for (const auto& [sessionId, session] : std::map(sessionStore)) services().liveness.stopMonitor(sessionId);
}

// ----- view accessors

QString AppState::activeSessionIdForViews() const { return text(activeSessionIdValue); }

QString AppState::engagedPromptIdForViews() const { return text(engagedPromptIdValue); }

QString AppState::surfaceKindForViews() const {
    switch (surfaceValue.kind()) {
    case IslandSurface::Kind::approvalCard: return QStringLiteral("approvalCard");
    case IslandSurface::Kind::questionCard: return QStringLiteral("questionCard");
    case IslandSurface::Kind::completionCard: return QStringLiteral("completionCard");
    case IslandSurface::Kind::collapsed: return QStringLiteral("collapsed");
    case IslandSurface::Kind::sessionList: return QStringLiteral("sessionList");
    }
    return QStringLiteral("collapsed");
}

QString AppState::surfaceSessionIdForViews() const { return text(surfaceValue.sessionId()); }

QStringList AppState::dismissedPermissionSessionIdsForViews() const {
    return textList(dismissedPermissionSessionIdsValue);
}

QStringList AppState::completionQueueForViews() const { return textList(completions().completionQueue()); }

QString AppState::statusForViews() const {
    const std::string_view raw = rawValue(status());
    return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
}

QString AppState::primarySourceForViews() const { return QString::fromStdString(primarySource()); }

QStringList AppState::focusFinishingSessionIdsForViews() const { return textList(focusFinishingSessionIds()); }

QString AppState::rotatingSessionIdForViews() const { return text(rotation().rotatingSessionId()); }

int AppState::pillClockTickForViews() const { return rotation().pillClockTick(); }

// The user dismissed the visible permission prompt; its connection stays held.
void AppState::dismissPermissionPrompt() {
    ObservationBatch batch(*this);
    if (permissionStore.empty()) return;
    std::set<std::string> dismissed = dismissedPermissionSessionIdsValue;
    dismissed.insert(StatusDriverAsks::sessionKey(permissionStore.front().event));
    setDismissedPermissionSessionIds(std::move(dismissed));
    if (!pendingAsks().nextVisiblePermissionIndex()) {
        if (surfaceValue.kind() == IslandSurface::Kind::approvalCard) setSurface(IslandSurface::collapsed());
    } else {
        pendingAsks().showNextPending(hostProbes().terminalFrontmostProbe);
    }
    refreshDerivedState(now());
}

} // namespace torvel
