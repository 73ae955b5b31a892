/*
 * Turns saved session records back into cards and puts the store in order around them. Each record
 * passes an age and liveness test, becomes a card from its saved fields, is corrected against the
 * processes running now, gets its failure and waits replayed through the status engine, and is
 * stored through the host. The steps depend on their order: the pid is kept only if its process
 * still lives, later steps read it, and local Codex terminal cards lose it just before storing.
 * After the last record, Codex app cards are merged into their threads' cards, an active session
 * is chosen and everything is saved.
 */
#include "Torvel/Persistence/Restore.h"

#include "Torvel/Discovery/SessionDiscovery.h"
#include "Torvel/Liveness/SessionLiveness.h"
#include "Torvel/Persistence/PersistedSession.h"
#include "Torvel/Persistence/RestoreHost.h"
#include "Torvel/Persistence/RestoredBackgroundLedger.h"
#include "Torvel/Persistence/SessionPersistence.h"
#include "Torvel/Process/ProcessQueries.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"
#include "TorvelCore/Codex/CodexTerminalRule+Card.h"
#include "TorvelCore/Discovery/InheritedEnvironmentWalk.h"
#include "TorvelCore/Process/CapturedEnvironment.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"

#include <algorithm>

namespace torvel {

namespace {

// Either verdict other than none lets in a record that is too old and keeps a card that looks
// empty. A card on trial is also noted with the time of its restore.
enum class CodexVerdict { none, provenLive, onTrial };

// The readings of one pass that cost a process-table walk: each is taken the first time a record
// needs it and reused for the rest of the pass.
class PassReadings {
public:
    explicit PassReadings(const SessionLiveness& liveness) : liveness(liveness) {}

    const CodexLiveThreadEvidence& evidence() {
        if (!liveEvidence) liveEvidence = liveness.liveCodexThreadEvidence();
        return *liveEvidence;
    }
    // An empty set is still a reading: the optional tells "not asked yet" from "no threads", so a
    // pass without daemon threads walks the table once and not for every record.
    const std::set<std::string>& daemonThreads() {
        if (!daemonThreadIds) daemonThreadIds = liveness.liveCodexDaemonThreadIds();
        return *daemonThreadIds;
    }

private:
    // Held by reference, so the liveness object must outlive the pass.
    const SessionLiveness& liveness;
    std::optional<CodexLiveThreadEvidence> liveEvidence;
    std::optional<std::set<std::string>> daemonThreadIds;
};

// The provider's id when there is one, else the card's key: a record keyed "t1" without a provider
// id stands for thread "t1".
std::string threadIdOf(const std::optional<std::string>& providerSessionId, const std::string& key) {
    return providerSessionId.value_or(key);
}

// Only a local Codex terminal card can be proven live by its running thread.
CodexVerdict codexVerdict(const PersistedSession& record, const TorvelClock& clock, PassReadings& readings) {
    // The cheap tests on source and terminal come first, so records of other agents never cause
    // the process-table walk behind evidence().
    if (SessionSnapshot::normalizedSupportedSource(record.source) != "codex") return CodexVerdict::none;
    SessionSnapshot probe(std::nullopt, clock);
    probe.source = "codex";
    probe.termBundleId = record.termBundleId;
    if (!CodexTerminalRule::isLocalCodexTerminalCard(probe, record.sessionId)) return CodexVerdict::none;
    const CodexLiveThreadEvidence& evidence = readings.evidence();
    const std::string thread = threadIdOf(record.providerSessionId, record.sessionId);
    // Proof is asked before trial, so a thread that meets both tests is not listed as tentative.
    if (evidence.provesLive(thread)) return CodexVerdict::provenLive;
    if (evidence.warrantsTrial(thread)) return CodexVerdict::onTrial;
    return CodexVerdict::none;
}

// Without a saved start time a live pid may be any later process, so it cannot be trusted.
bool savedProcessIsGone(const PersistedSession& record) {
    // A missing, zero or negative pid counts as gone too, and the card then starts without a
    // process.
    if (!record.cliPid || *record.cliPid <= 0 || !record.cliStartTime) return true;
    return !isLiveProcess(ProcessIdentity{*record.cliPid, record.cliStartTime});
}

std::set<std::string> asSet(const std::optional<std::vector<std::string>>& ids) {
    if (!ids) return {};
    return std::set<std::string>(ids->begin(), ids->end());
}

// A missing or unknown word gives no phase, so the card simply comes back without a manual rest.
std::optional<SessionRestPhase> restPhase(const std::optional<std::string>& saved) {
    if (saved == "pending") return SessionRestPhase::pending;
    if (saved == "dormant") return SessionRestPhase::dormant;
    return std::nullopt;
}

// A card rebuilt from the saved fields alone; what belongs to a live process is checked after.
SessionSnapshot restoredCard(const PersistedSession& record, const std::string& source, bool processGone,
                             const TorvelClock& clock) {
    SessionSnapshot card(record.startTime, clock);
    card.cwd = record.cwd;
    card.model = record.model;
    card.sessionTitle = record.sessionTitle;
    card.sessionTitleSource = record.sessionTitleSource;
    card.providerSessionId = record.providerSessionId;
    card.codexParentThreadId = record.codexParentThreadId;
    card.source = source;
    card.claudeAgentListOnly = record.claudeAgentListOnly;
    card.claudeAgentListGone = record.claudeAgentListGone;
    card.claudeAgentListIdentity = record.claudeAgentListIdentity;
    card.lastUserPrompt = record.lastUserPrompt;
    card.lastAssistantMessage = record.lastAssistantMessage;
    // The recent messages are not saved as a list; they are seeded from the last prompt and the
    // last reply, the prompt first, so a restored card starts with two at most.
    if (record.lastUserPrompt) {
        card.addRecentMessage(ChatMessage(true, *record.lastUserPrompt), SessionSnapshot::recentMessageWindow);
    }
    if (record.lastAssistantMessage) {
        card.addRecentMessage(ChatMessage(false, *record.lastAssistantMessage), SessionSnapshot::recentMessageWindow);
    }
    card.termApp = record.termApp;
    card.itermSessionId = record.itermSessionId;
    card.ttyPath = record.ttyPath;
    card.kittyWindowId = record.kittyWindowId;
    card.tmuxPane = record.tmuxPane;
    card.tmuxClientTty = record.tmuxClientTty;
    card.tmuxEnv = record.tmuxEnv;
    card.termBundleId = record.termBundleId;
    card.codexAppBundleIsProcessGuess = record.codexAppBundleIsProcessGuess;
    card.codexAppHookProvenance = record.codexAppHookProvenance;
    card.cmuxSurfaceId = record.cmuxSurfaceId;
    card.cmuxWorkspaceId = record.cmuxWorkspaceId;
    card.zellijPaneId = record.zellijPaneId;
    card.zellijSessionName = record.zellijSessionName;
    card.weztermPaneId = record.weztermPaneId;
    if (record.capturedEnvironment) card.capturedEnvironment = CapturedEnvironment::filter(*record.capturedEnvironment);
    if (record.inheritedEnvironment) card.inheritedEnvironment = CapturedEnvironment::filter(*record.inheritedEnvironment);
    // An inherited environment that came from the file counts as a guess even when the record does
    // not say so. That mark lets stampInheritedEnvironmentFromAncestors look at it again without
    // first asking canTakeInheritedEnvironment.
    card.inheritedEnvironmentIsProcessGuess = record.inheritedEnvironmentIsProcessGuess || !card.inheritedEnvironment.empty();
    card.entrypoint = record.entrypoint;
    card.codexOriginator = record.codexOriginator;
    card.transcriptPath = record.transcriptPath;
    card.lastActivity = record.lastActivity;
    // Taken from the last activity and not from the clock, or every restored card would look as if
    // it had just changed its place.
    card.enteredBucketAt = record.lastActivity;
    if (record.closedSubagentIds && !record.closedSubagentIds->empty()) card.closedSubagentIds = asSet(record.closedSubagentIds);
    card.turnEndSeen = record.turnEndSeen;
    card.interrupted = record.interrupted;
    card.manuallyDone = record.manuallyDone;
    card.sealVetoed = record.sealVetoed;
    card.declaredDone = record.declaredDone;
    card.doneActivityFrontier = record.doneActivityFrontier;
    card.subagentProgress = record.subagentProgress;
    card.projectAssociation = record.projectAssociation;
    // No subagent is known to run until the agent says so again.
    if (card.subagentProgress) card.subagentProgress->unconfirmRunning();
    card.monitorTaskIds = asSet(record.monitorTaskIds);
    Restore::applyPersistedParked(record, card);
    card.manualRestPhase = restPhase(record.manualRestPhase);
    // A record without the saved flag gets it from its source and key: a "cowork" record counts as
    // audit driven, except the one keyed "cowork:vm".
    card.coworkAuditDriven = record.coworkAuditDriven.value_or(card.source == "cowork" && record.sessionId != "cowork:vm");
    card.lastRealInteractionAt = record.lastRealInteractionAt;
    card.reappearedAt = record.reappearedAt;
    card.lastStirAt = record.lastStirAt;
    card.archived = record.archived;
    if (record.archived) {
        card.archivedAt = record.archivedAt;
        card.archivedByTidy = record.archivedByTidy;
    }
    // Has to follow the lines that set source and archived, because it reads both from the card
    // and not from the record.
    Restore::applyPersistedArchivedAppTitle(record, card);
    Restore::applyPersistedAccount(record, card);
    // From here on a pid on the card means a process that was found alive. The tombstone flag, the
    // ledger replay and the empty-card test in restoreSessions rely on this.
    if (!processGone) {
        card.cliPid = record.cliPid;
        card.cliStartTime = record.cliStartTime;
    }
    return card;
}

// Nothing worth a card: no process, no words, nothing the user set.
bool isEmptyIdleCard(const SessionSnapshot& card, CodexVerdict verdict) {
    // Reads the status and the limit stall, so it gives the right answer only after the saved
    // failure and waits have been applied to the card.
    if (card.cliPid || card.status != AgentActivity::idle || card.lastUserPrompt || card.reminderIsSet()) return false;
    if (card.parked || card.manuallyDone || card.archived || card.limitStall || verdict != CodexVerdict::none) return false;
    // A Cursor parent keeps its folded subagents' rows.
    const bool cursor = card.source == "cursor" || card.source == "cursor-cli";
    return !(cursor && !card.closedSubagentIds.empty());
}

} // namespace

bool Restore::shouldRestore(const PersistedSession& record, TimePoint idleCutoff) {
    // Age counts only for records without a mark: a parked, archived or failed one, for example,
    // returns however old it is. The comparison is strict, so activity exactly at the cutoff is
    // already too old.
    return record.lastActivity > idleCutoff || record.failureReason || record.parked || record.manualRestPhase ||
           record.manuallyDone || record.reminderDueAt || record.limitStall || record.archived;
}

void Restore::applyPersistedParked(const PersistedSession& record, SessionSnapshot& to) {
    to.parked = record.parked;
    to.reminderDueAt = record.reminderDueAt;
    // A fired time without a due time would describe a reminder that does not exist, so it is
    // dropped.
    to.reminderFiredAt = record.reminderDueAt ? record.reminderFiredAt : std::nullopt;
}

void Restore::applyPersistedArchivedAppTitle(const PersistedSession& record, SessionSnapshot& to) {
    if (!to.archived || !record.archivedAppTitle) return;
    if (to.source != "claudechat" && to.source != "cowork") return;
    const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    // The setting is read as it is now: a title saved while the integration was on does not come
    // back once it is off.
    if (!defaults || !SessionPersistence::appIntegrationEnabled(to.source, *defaults)) return;
    std::optional<std::string> title = SessionPersistence::sanitizedAppTitle(*record.archivedAppTitle);
    if (!title) return;
    (to.source == "claudechat" ? to.claudechatTitle : to.coworkTitle) = std::move(title);
}

void Restore::applyPersistedAccount(const PersistedSession& record, SessionSnapshot& to) {
    // Shared by the first and the latest observation. The last field is not part of the saved form
    // and starts empty.
    const auto observation = [](const std::optional<PersistedAccountObservation>& saved) {
        return saved ? std::optional<SessionAccountObservation>(
                           SessionAccountObservation{saved->accountUuid, saved->store, saved->observedAt, std::nullopt})
                     : std::nullopt;
    };
    to.claudeStore = record.claudeStore;
    to.accountFirst = observation(record.accountFirst);
    to.accountLatest = observation(record.accountLatest);
    to.accountSignedOut = record.accountSignedOut;
}

bool Restore::canTakeInheritedEnvironment(const SessionSnapshot& session) {
    return InheritedEnvironmentWalk::canTakeInheritedEnvironment(session);
}

// Returns whether the card was changed. The owner is the card's process, or none when the card has
// no pid.
bool Restore::stampCodexAppBundleFromOwningProcess(SessionSnapshot& on) const {
    const std::optional<ProcessIdentity> owner =
        on.cliPid ? std::optional<ProcessIdentity>(ProcessIdentity{*on.cliPid, on.cliStartTime}) : std::nullopt;
    // A guess that no longer holds is cleared and the call ends there; no new bundle is looked up
    // in the same call.
    if (host.discovery().codexAppBundleGuessStillHolds(on, owner) == false) {
        on.termBundleId.reset();
        on.codexAppBundleIsProcessGuess = false;
        return true;
    }
    std::optional<std::string> bundle = host.discovery().codexAppBundleToStamp(on);
    if (!bundle) return false;
    on.termBundleId = std::move(bundle);
    on.codexAppBundleIsProcessGuess = true;
    return true;
}

bool Restore::stampInheritedEnvironmentFromAncestors(SessionSnapshot& on) const {
    if (on.source != "codex") return false;
    const bool guess = on.inheritedEnvironmentIsProcessGuess;
    // An environment that is already a guess may be replaced by a new walk; otherwise the card
    // must first qualify for one.
    if (!guess && !canTakeInheritedEnvironment(on)) return false;
    std::optional<std::int32_t> walkedPid;
    std::optional<SessionDiscovery::Environment> walked;
    if (on.cliPid && *on.cliPid > 0) {
        walkedPid = on.cliPid;
        walked = host.discovery().walkedInheritedEnvironment(*on.cliPid, on.cliStartTime, !guess);
    }
    // Called even without a usable pid, with both values empty, so that the discovery decides what
    // a card without a walk keeps.
    return host.discovery().applyInheritedEnvironment(on, walkedPid, walked);
}

void Restore::restoreSessions(const std::vector<PersistedSession>& persisted) {
    StoreCards& cards = host.cards();
    StoreOperation operation(cards);
    const TorvelClock& clock = cards.clock();
    // Worked out once, so all records are measured against the same moment however long the pass
    // takes.
    const TimePoint cutoff = addingSeconds(clock(), -restoreIdleCutoffSeconds);
    SessionLiveness& liveness = host.liveness();
    PassReadings readings(liveness);
    const RestoredBackgroundLedger::ProcessChecks checks{isLiveProcess, liveness.hasLiveBackgroundDescendant};

    for (const PersistedSession& record : persisted) {
        const std::string& key = record.sessionId;
        if (liveness.sweptSessionRecordStands(key)) continue;
        // Needed before the age test, since unfinished background work can bring back a record
        // that is otherwise too old. It is used again below, but only for a card whose process
        // lives.
        const std::optional<std::vector<BackgroundTask>> ledger =
            RestoredBackgroundLedger::restorableBackgroundLedger(record, checks);
        const bool restorable = shouldRestore(record, cutoff) ||
                                RestoredBackgroundLedger::restorableLedgerHoldsWork(ledger, record.monitorTaskIds);
        CodexVerdict verdict = CodexVerdict::none;
        // The verdict may cost a process walk, so it is asked for only where it can change the
        // outcome. A recent record with a prompt skips it. An old record with verdict none is
        // dropped here; a recent one without a prompt goes on, and isEmptyIdleCard decides later
        // with the same verdict.
        if (!restorable || !(record.lastUserPrompt || liveness.restoreKeepsByExemption(record))) {
            verdict = codexVerdict(record, clock, readings);
            if (!restorable && verdict == CodexVerdict::none) continue;
        }
        // A card already in the store wins over the saved record, so live state is not
        // overwritten.
        if (cards.card(key)) continue;
        const bool processGone = savedProcessIsGone(record);
        const std::optional<std::string> source = SessionSnapshot::normalizedSupportedSource(record.source);
        if (!source) continue;

        SessionSnapshot card = restoredCard(record, *source, processGone, clock);
        // Both stamps look at the card's process, so they must run before the pid of a terminal
        // Codex card is dropped further down.
        stampCodexAppBundleFromOwningProcess(card);
        stampInheritedEnvironmentFromAncestors(card);
        if (record.failureReason) {
            // Without a saved failure time the last activity stands in for it.
            card.failure = FailureInfo{*record.failureReason, record.failureRecoveryHint,
                                       record.failureOccurredAt.value_or(record.lastActivity)};
            card.failureAcknowledged = false;
            // With no live process left, the failed card is only the trace of a finished run.
            card.isTombstone = !card.cliPid;
            card.setStatus(AgentActivity::needsInput, clock());
        }
        // The engine's side effects are left out: the follow-ups below stand in for them.
        if (record.limitStall) (void)host.engine().apply(StatusInput::limitStallDetected(*record.limitStall, false), card);
        if (record.serverWait) (void)host.engine().apply(StatusInput::serverWaitDetected(*record.serverWait, false), card);
        // Running tasks are put back only under a live process; without one nothing could still be
        // running them.
        if (card.cliPid && ledger) (void)host.engine().apply(StatusInput::backgroundLedgerRestored(*ledger, record.runningSince), card);
        if (isEmptyIdleCard(card, verdict)) continue;

        card.codexDaemonHosted = record.codexDaemonHosted;
        // A card saved as daemon hosted goes straight to forgetting its terminal, without a look
        // at the process table. Otherwise the live daemon threads decide, matched by thread id.
        const bool localCodexTerminal = CodexTerminalRule::isLocalCodexTerminalCard(card, key);
        if (!card.codexDaemonHosted && localCodexTerminal) {
            if (readings.daemonThreads().contains(threadIdOf(card.providerSessionId, key))) {
                card.forgetTerminalIdentity();
                card.codexDaemonHosted = true;
            }
        } else if (card.codexDaemonHosted == true && localCodexTerminal) {
            card.forgetTerminalIdentity();
        }
        // A terminal Codex run is found again by its thread, never by a pid from before.
        if (CodexTerminalRule::isLocalCodexTerminalCard(card, key)) {
            // The terminal rule is asked again because the card may have lost its terminal
            // identity just above. The pid stayed until now since the stamps, the tombstone flag,
            // the ledger and the empty-card test needed it.
            card.cliPid.reset();
            card.cliStartTime.reset();
        }

        // The card is moved away here. The follow-ups below go by key and must come after this,
        // when the store holds the card.
        host.putSession(key, std::move(card));
        if (verdict == CodexVerdict::onTrial) codexTentativeRestores.insert_or_assign(key, clock());

        liveness.stampReturningEvidence(key, std::nullopt);
        liveness.stampRestoredRolloutStir(key);
        if (record.promptDrafts && !record.promptDrafts->empty()) host.restorePromptDrafts(key, *record.promptDrafts);
        host.readProviderTitle(key);
        host.refreshGitBranch(key);
        host.resolveAccount(key);
        // Looked up afresh: the local card was moved from, and the follow-ups may have changed the
        // stored one.
        if (const SessionSnapshot* restored = cards.card(key)) liveness.tryMonitorSession(key, *restored);
    }

    // Waits for the end of the loop because it needs both cards of a pair, in whatever order their
    // records came.
    reconcileRestoredCodexAppCards();
    host.applySubsessionModesToKnownSessions();
    host.foldRestoredClaudeChildCards();
    // An existing choice is kept. With "a" idle and "b" busy, "b" becomes active; with both idle
    // it is "a".
    if (!host.activeSessionId()) {
        const StoreCards::Sessions& restored = cards.sessionMap();
        const auto busy = std::find_if(restored.begin(), restored.end(),
                                       [](const auto& entry) { return entry.second.status != AgentActivity::idle; });
        if (busy != restored.end()) host.setActiveSessionId(busy->first);
        else if (!restored.empty()) host.setActiveSessionId(restored.begin()->first);   // the map sorts its keys
    }
    // Names live in the defaults, not with the cards: each restored card takes the one it holds.
    host.rebuildSessionNameInputs(*SettingsStore::defaults());
    host.refreshDerivedState(clock());
    // The cards restored were seen needing the user before the app started: only later arrivals run
    // the needs-you command.
    host.seedNeedsYouShortcut();
    // The atomic save replaces the file whole, so a failed save keeps the previous cards.
    host.saveNow();
}

// Joins two cards of one Codex thread, the app's (prefix plus thread id) and the thread's own (the
// bare id). The thread's card survives and its values win; the app's card only fills gaps, and is
// then removed.
void Restore::reconcileRestoredCodexAppCards() {
    StoreCards& cards = host.cards();
    // The keys are copied first because the loop replaces and removes cards, which must not happen
    // while walking the map itself.
    std::vector<std::string> keys;
    for (const auto& [key, session] : cards.sessionMap()) keys.push_back(key);
    for (const std::string& key : keys) {
        if (!key.starts_with(StatusDriverRouting::codexAppSessionPrefix)) continue;
        // A key made of the prefix and "t1" is paired with the card keyed "t1"; the bare prefix
        // names no thread and is passed over.
        const std::string threadId = key.substr(StatusDriverRouting::codexAppSessionPrefix.size());
        if (threadId.empty()) continue;
        const SessionSnapshot* app = cards.card(key);
        const SessionSnapshot* thread = cards.card(threadId);
        if (!app || !thread) continue;
        if (SessionSnapshot::normalizedSupportedSource(thread->source) != "codex") continue;
        // Copies, because the pointers into the store may not outlast the changes below, and the
        // app card's values are still needed then.
        const SessionSnapshot appCard = *app;
        const SessionSnapshot threadCard = *thread;

        SessionSnapshot merged = threadCard;
        // Title and source move as a pair, as do the bundle and its guess flag below, so that a
        // value never carries the origin of another.
        if (!threadCard.sessionTitle && appCard.sessionTitle) {
            merged.sessionTitle = appCard.sessionTitle;
            merged.sessionTitleSource = appCard.sessionTitleSource;
        }
        if (!threadCard.cwd && appCard.cwd) merged.cwd = appCard.cwd;
        if (!threadCard.transcriptPath && appCard.transcriptPath) merged.transcriptPath = appCard.transcriptPath;
        if (!threadCard.termBundleId && appCard.termBundleId) {
            merged.termBundleId = appCard.termBundleId;
            merged.codexAppBundleIsProcessGuess = appCard.codexAppBundleIsProcessGuess;
        }
        if (!merged.providerSessionId) merged.providerSessionId = threadId;
        host.putSession(threadId, std::move(merged));

        host.transferUnseenFailure(key, threadId);
        // The stall goes through the engine on a copy of the card as it stands now, not on the
        // earlier copy, which would undo the merge. A stall the thread already has is left alone.
        if (appCard.limitStall) {
            if (const SessionSnapshot* current = cards.card(threadId); current && !current->limitStall) {
                SessionSnapshot copy = *current;
                (void)host.engine().apply(StatusInput::limitStallDetected(*appCard.limitStall, false), copy);
                host.putSession(threadId, std::move(copy));
            }
        }
        host.carryUserMarks(appCard, threadId);
        // Comes after the failure, the stall and the user's marks have been handed over.
        cards.removeSession(key, StatusRemovalReason::cardWithdrawn);
        // Last, since the transcript path may have come from the app's card.
        host.attachTranscriptTailerIfNeeded(threadId);
    }
}

} // namespace torvel
