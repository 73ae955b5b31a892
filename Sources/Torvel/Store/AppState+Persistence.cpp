#include "Torvel/Store/AppState.h"

#include "Torvel/Persistence/SessionPersistence.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace torvel {

namespace {

std::optional<SessionAccountObservation> observation(const std::optional<PersistedAccountObservation>& saved) {
    if (!saved) return std::nullopt;
    return SessionAccountObservation{saved->accountUuid, saved->store, saved->observedAt, std::nullopt};
}

// A saved card as it was written. The restore proper (status, asks, Codex and app cards, merging
// with discovery) rebuilds more; this keeps every saved card in the store so a save never drops
// a card it did not load.
SessionSnapshot savedCard(const PersistedSession& record, const TorvelClock& clock) {
    SessionSnapshot card(record.startTime, clock);
    card.lastActivity = record.lastActivity;
    card.cwd = record.cwd;
    card.source = record.source;
    card.model = record.model;
    card.sessionTitle = record.sessionTitle;
    card.sessionTitleSource = record.sessionTitleSource;
    card.providerSessionId = record.providerSessionId;
    card.lastUserPrompt = record.lastUserPrompt;
    card.lastAssistantMessage = record.lastAssistantMessage;
    card.termApp = record.termApp;
    card.itermSessionId = record.itermSessionId;
    card.ttyPath = record.ttyPath;
    card.kittyWindowId = record.kittyWindowId;
    card.tmuxPane = record.tmuxPane;
    card.tmuxClientTty = record.tmuxClientTty;
    card.tmuxEnv = record.tmuxEnv;
    card.termBundleId = record.termBundleId;
    card.cmuxSurfaceId = record.cmuxSurfaceId;
    card.cmuxWorkspaceId = record.cmuxWorkspaceId;
    card.zellijPaneId = record.zellijPaneId;
    card.zellijSessionName = record.zellijSessionName;
    card.weztermPaneId = record.weztermPaneId;
    card.cliPid = record.cliPid;
    card.cliStartTime = record.cliStartTime;
    card.transcriptPath = record.transcriptPath;
    if (record.closedSubagentIds) {
        card.closedSubagentIds = std::set<std::string>(record.closedSubagentIds->begin(), record.closedSubagentIds->end());
    }
    card.capturedEnvironment = record.capturedEnvironment.value_or(std::map<std::string, std::string>());
    card.entrypoint = record.entrypoint;
    if (record.failureReason && record.failureOccurredAt) {
        card.failure = FailureInfo{*record.failureReason, record.failureRecoveryHint, *record.failureOccurredAt};
    }
    card.turnEndSeen = record.turnEndSeen;
    card.interrupted = record.interrupted;
    card.manuallyDone = record.manuallyDone;
    card.sealVetoed = record.sealVetoed;
    card.subagentProgress = record.subagentProgress;
    card.projectAssociation = record.projectAssociation;
    card.doneActivityFrontier = record.doneActivityFrontier;
    if (record.monitorTaskIds) {
        card.monitorTaskIds = std::set<std::string>(record.monitorTaskIds->begin(), record.monitorTaskIds->end());
    }
    card.parked = record.parked;
    card.reminderDueAt = record.reminderDueAt;
    card.reminderFiredAt = record.reminderFiredAt;
    card.archived = record.archived;
    card.archivedAt = record.archivedAt;
    card.archivedByTidy = record.archivedByTidy;
    card.limitStall = record.limitStall;
    card.serverWait = record.serverWait;
    card.lastRealInteractionAt = record.lastRealInteractionAt;
    card.reappearedAt = record.reappearedAt;
    card.lastStirAt = record.lastStirAt;
    card.claudeStore = record.claudeStore;
    card.accountFirst = observation(record.accountFirst);
    card.accountLatest = observation(record.accountLatest);
    if (record.manualRestPhase) card.manualRestPhase = fromRaw<SessionRestPhase>(*record.manualRestPhase);
    card.accountSignedOut = record.accountSignedOut;
    card.codexAppBundleIsProcessGuess = record.codexAppBundleIsProcessGuess;
    card.codexAppHookProvenance = record.codexAppHookProvenance;
    card.inheritedEnvironment = record.inheritedEnvironment.value_or(std::map<std::string, std::string>());
    card.inheritedEnvironmentIsProcessGuess = record.inheritedEnvironmentIsProcessGuess;
    card.claudeAgentListOnly = record.claudeAgentListOnly;
    card.claudeAgentListIdentity = record.claudeAgentListIdentity;
    card.claudeAgentListGone = record.claudeAgentListGone;
    card.codexParentThreadId = record.codexParentThreadId;
    card.coworkAuditDriven = record.coworkAuditDriven.value_or(false);
    card.codexDaemonHosted = record.codexDaemonHosted;
    card.codexOriginator = record.codexOriginator;
    card.declaredDone = record.declaredDone;
    return card;
}

} // namespace

void AppState::restoreSavedSessions() {
    const std::vector<PersistedSession> records = SessionPersistence::load(statusEngine().clock());
    if (records.empty()) return;
    Sessions restored = sessionStore;
    for (const PersistedSession& record : records) {
        restored.insert_or_assign(record.sessionId, savedCard(record, statusEngine().clock()));
        if (record.promptDrafts) promptDraftStore.restore(record.sessionId, *record.promptDrafts);
    }
    setSessions(std::move(restored));
    // Names live in the defaults, not with the cards: each restored card takes the one it holds.
    rebuildSessionNameInputs(*SettingsStore::defaults());
}

void AppState::scheduleSave() {
    if (!saveTimer) {
        saveTimer = std::make_unique<QTimer>();
        saveTimer->setSingleShot(true);
        saveTimer->setTimerType(Qt::PreciseTimer);
        QPointer<AppState> store(this);
        connect(saveTimer.get(), &QTimer::timeout, this, [store] {
            if (!store) return;
            store->saveDebounce.reset();
            store->saveNow();
        });
    }
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const double due = saveDebounce.request(now);
    // Starting a running timer starts it anew, toward the save's new due time.
    saveTimer->start(static_cast<int>(std::ceil(std::max(0.0, due - now) * 1000)));
}

void AppState::saveNow() {
    SessionPersistence::save(sessionStore, promptDraftStore.allDraftsBySession());
    liveness.writeVisibilityCensus(sessionStore);
}

} // namespace torvel
