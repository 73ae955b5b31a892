/*
 * Decides which cards still have a running process behind them, and removes, rests or archives
 * cards on that evidence. `installLiveness` connects the shared liveness state to the store
 * through callbacks and must run before the methods that use the objects it builds. Watched cards
 * are probed through their monitors, unwatched ones through the identity stored on the card, and
 * idle ones by a timeout. A card without a live process may gain one from a folder scan, whose
 * answer is checked again on arrival. Local Codex terminal cards are kept out of process tracking:
 * their pid, start time and watch are cleared.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Claude/ClaudeAgentListRules.h"
#include "Torvel/Discovery/DiscoveryMerge.h"
#include "Torvel/Herdr/HerdrWitness.h"
#include "Torvel/Liveness/AutoArchiveLog.h"
#include "Torvel/Liveness/Heartbeat.h"
#include "Torvel/Liveness/LivenessSettings.h"
#include "Torvel/Liveness/ProcessExitWatch.h"
#include "Torvel/Liveness/ProcessMemoScope.h"
#include "Torvel/Liveness/Visibility.h"
#include "Torvel/Store/Cards/Archive.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"
#include "Torvel/Store/Cards/Placement.h"
#include "Torvel/Store/StoreServices.h"
#include "TorvelCore/Liveness/TranscriptFacts.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Persistence/PathComponents.h"
#include "Torvel/Persistence/SweptSessionMemory.h"
#include "Torvel/Process/ProcessLookup.h"
#include "TorvelCore/Codex/CodexTerminalRule+Card.h"
#include "TorvelCore/Liveness/IdleSweepRule.h"
#include "TorvelCore/Liveness/OrphanPolicy.h"
#include "TorvelCore/Liveness/SweepRules.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Process/ProcessTableReader.h"

#include <unistd.h>

namespace torvel {

using LivenessSettings::integer;

namespace {

constexpr std::string_view codexAppBundleId = "com.openai.codex";

// The ids of the cards a pass will visit, taken before it starts: the pass looks each card up
// afresh, so its removals cannot pull a card from under the walk, and no card is copied.
template <typename Visits>
std::vector<std::string> cardIdsWhere(const AppState::Sessions& sessions, const Visits& visits) {
    std::vector<std::string> ids;
    for (const auto& [id, card] : sessions) {
        if (visits(id, card)) ids.push_back(id);
    }
    return ids;
}

// How long a background task may run before its shell is looked for, and how deep under the
// agent's process.
constexpr double backgroundTaskGraceSeconds = 10;
constexpr int backgroundShellDepth = 6;

// Marks dead the background tasks of local cards with no live process left under their agent's
// process; true when a card changed.
bool sweepBackgroundShellLiveness(AppState::Sessions& sessions, const StatusEngine& engine,
                                  const ProcessLiveness& processes, TimePoint now) {
    // Stays false when no task was reaped. The cards are written straight into the map here, so
    // the caller has to mark the sessions touched when this comes back true.
    bool changed = false;
    for (const std::string& id : cardIdsWhere(sessions, [](const std::string&, const SessionSnapshot& card) {
             return !card.backgroundTasks.empty();
         })) {
        const auto card = sessions.find(id);
        if (card == sessions.end() || card->second.backgroundTasks.empty()) continue;
        // The age test comes before the process search, so a card whose tasks are all within the
        // ten seconds of grace costs no walk of the process tree.
        const std::vector<std::string> reapable =
            SweepRules::reapableBackgroundTaskIds(card->second.backgroundTasks, now, backgroundTaskGraceSeconds);
        // Without a local pid of 1 or more there is no process tree to search, and the tasks keep
        // their state rather than being taken for dead.
        if (reapable.empty() || card->second.isRemote() || !card->second.cliPid || *card->second.cliPid < 1) continue;
        // One live descendant spares all of the card's reapable tasks: the answer covers the whole
        // tree under the agent and cannot say which task a process belongs to.
        if (processes.hasLiveBackgroundDescendant(*card->second.cliPid, backgroundShellDepth)) continue;
        // The engine works on a copy, which replaces the stored card only after every reapable
        // task has been applied.
        SessionSnapshot updated = card->second;
        // Only the ledger changes: whatever the engine would do next is not this sweep's to do.
        for (const std::string& toolUseId : reapable) engine.apply(StatusInput::ledgerTaskDead(toolUseId), updated);
        card->second = std::move(updated);
        changed = true;
    }
    return changed;
}

// The pid is the agent's own desktop app, which the orphan sweep never ends.
bool isNativeAppProcess(const ProcessReader& reader, std::int32_t pid, const std::string& source) {
    // A path that cannot be read counts as not the desktop app, so the caller's orphan policy then
    // judges the process as an ordinary one.
    const std::optional<std::string> path = reader.executablePath(pid);
    return path && SweepRules::isNativeAppExecutablePath(*path, source);
}

// The threads the running `codex` processes hold, read over the sweeps' process table.
CodexLiveThreadEvidence liveCodexThreadEvidence(const ProcessLiveness& processes) {
    const ProcessReader& reader = processes.reader();
    return CodexLiveThreadEvidence::read(ProcessTableReader::over(reader).readingEachProcessOnce(),
                                         [&reader](std::int32_t pid) { return reader.openFilePaths(pid); });
}

} // namespace

// Fills in callbacks and builds the helpers; apart from loading the swept records, the work
// happens later, when the callbacks are called. They capture this object and its `StoreLiveness`
// by reference, so both must outlive whatever holds them.
void AppStateLiveness::installLiveness() {
    StoreLiveness& live = *storeLiveness;
    ProcessMonitorsSeams& seams = live.seams;
    // The pointer leads into the session map and holds only while that card stays there. A caller
    // that removes cards has to ask again afterwards.
    seams.sessionOf = [this](const std::string& id) -> const SessionSnapshot* {
        const auto found = store().sessionStore.find(id);
        return found == store().sessionStore.end() ? nullptr : &found->second;
    };
    seams.codexTerminalRule = [this](const std::string& id) { return enforceCodexTerminalRule(id); };
    seams.resolvedIdentity = [this](const std::string& id) { return resolvedSessionProcessIdentity(id); };
    seams.storeIdentity = [this](const ProcessIdentity& identity, const std::string& id) {
        setSessionProcessIdentity(identity, id);
    };
    seams.resetForExit = [this](const std::string& id) { store().resetForProcessExit(id); };
    seams.remove = [this](const std::string& id, StatusRemovalReason reason) { store().removeSession(id, reason); };
    seams.isLive = [&live](const ProcessIdentity& identity) { return live.processes->isLive(identity); };
    // The parent's start time is kept beside its pid, so a later process that was given the same
    // number can be told from the original parent. It may be empty when it cannot be read.
    seams.parentOf = [this, &live](std::int32_t pid) -> std::optional<ProcessIdentity> {
        const std::optional<std::int32_t> parent = store().processLookup().processParentOf(pid);
        if (!parent) return std::nullopt;
        return ProcessIdentity{*parent, live.processes->startTime(*parent)};
    };
    seams.exitWatchFactory = [](const ProcessIdentity& process, std::function<void()> onExit) {
        return std::unique_ptr<ProcessExitSource>(new ProcessExitWatch(process, std::move(onExit)));
    };
    seams.clock = [this] { return store().now(); };
    live.nativeAppFinishedTurn = &Heartbeat::nativeAppFinishedTurnTimestamp;
    live.codexLatestTurnEnd = &Heartbeat::codexLatestTurnEnd;

    SweptSessionBookHost sweptHost;
    sweptHost.liveIdentity = [&live](std::int32_t pid) { return live.processes->liveIdentity(pid); };
    sweptHost.sessionTimeout = [] { return integer("sessionTimeout", 360); };
    sweptHost.save = [](const SweptSessionMemory::Records& records) {
        SweptSessionMemory::save(records, *SettingsStore::defaults());
    };
    sweptHost.log = [this](const std::string& line) { store().driverLog(line, StatusDriverLogCategory::appState); };
    // The records come from the stored defaults, so sessions swept in an earlier run are known
    // before the first pass of this one.
    live.swept = std::make_unique<SweptSessionBook>(std::move(sweptHost),
                                                    SweptSessionMemory::load(*SettingsStore::defaults()));

    // The card handed in is ignored and looked up again by id, so the monitor step works on the
    // stored card and not on a caller's copy.
    store().services().liveness.tryMonitorSession = [this](const std::string& id, const SessionSnapshot&) { tryMonitorSession(id); };
    store().services().liveness.stopMonitor = [&live](const std::string& id) { live.processMonitors.stopMonitor(id); };
    // The three sweeps ignore the map they are given and walk the store's own sessions, which they
    // also change.
    store().services().liveness.sweepWatchedProcesses = [this](const AppState::Sessions&) { runWatchedProcessPasses(); };
    store().services().liveness.sweepUnwatchedProcesses = [this](const AppState::Sessions&) { runUnwatchedProcessPasses(); };
    store().services().liveness.sweepIdleSessions = [this](const AppState::Sessions&) { runIdleSweeps(); };
    store().services().liveness.spendSweptSession = [&live](const HookEvent& event) { live.swept->spendSweptSession(event.sessionId); };
    store().services().liveness.pruneSweptSessions = [&live] {
        // Pruning is saved here, and only when it dropped something, so a pass that changes
        // nothing writes nothing to the defaults.
        const bool changed = live.swept->pruneSweptSessions();
        if (changed) SweptSessionMemory::save(live.swept->records(), *SettingsStore::defaults());
        return changed;
    };
    store().services().liveness.forgetSweptSession = [&live](const std::string& id) { live.swept->forgetSweptSession(id); };
    store().services().liveness.sweptSessionStaysAway = [&live](const ClaudeAgentList::Record& row, const std::string& id) {
        return live.swept->sweptSessionStaysAway(row, id);
    };
    store().services().liveness.sweptSessionRecordStands = [&live](const std::string& key) { return live.swept->sweptSessionRecordStands(key); };
    store().services().liveness.hasLiveBackgroundDescendant = [&live](std::int32_t pid, int maxDepth) {
        return live.processes->hasLiveBackgroundDescendant(pid, maxDepth);
    };
    store().services().liveness.writeVisibilityCensus = [this](const AppState::Sessions&) { store().visibility().writeVisibilityCensus(); };
    store().services().liveness.stampReturningEvidence = [this](const std::string& id, const std::optional<std::string>& path) {
        stampReturningEvidence(id, path);
    };

    AutoArchiveStepHost archiveHost;
    archiveHost.sessions = [this]() -> const AppState::Sessions& { return store().sessionStore; };
    archiveHost.islandCollapsed = [this] { return !store().surface().isOpen(); };
    archiveHost.noteTidyVisibility = [this] { store().services().liveness.noteTidyVisibility(store().hiddenSessionIds()); };
    // The first wave waits for launch discovery, and then for the first Claude census unless the
    // agent list is inactive or the Claude source is off. With Claude switched off, discovery
    // alone is enough; with both on, a landed discovery still waits for the census.
    archiveHost.firstWaveMayRun = [this] {
        if (!store().launchDiscoveryLanded) return false;
        return store().claudeCensusFirstFlightLanded() || !store().claudeAgentListActive() || !store().claudeSourceIsEnabled();
    };
    // The mark lives in the defaults and not in memory, so a first wave that is done stays done
    // after a restart.
    archiveHost.waveDone = [] { return SettingsStore::defaults()->boolForKey("autoArchiveWaveDone"); };
    archiveHost.markWaveDone = [] { SettingsStore::defaults()->set(true, "autoArchiveWaveDone"); };
    archiveHost.tabMembership = [this] { return store().archive().currentTabMembership(); };
    archiveHost.pinnedSessionIds = [this] { return store().pinnedSessionIds(); };
    archiveHost.markedSessionIsGone = [this](const std::string& id) { return tidyMarkedSessionIsGone(id); };
    // The derived refresh is held while the whole batch is archived and released once the stamps
    // are in hand. Each hold needs its release, so an early return added between the two would
    // leave the refresh held.
    archiveHost.archiveAutomatically = [this](const std::vector<std::string>& ids) {
        store().holdDerivedRefresh();
        ArchiveStamps stamps = store().archive().archiveCards(ids, true);
        store().releaseDerivedRefresh();
        return stamps;
    };
    archiveHost.offerOwedUndo = [this](const ArchiveUndoBatch& batch) {
        store().archiveUndo().offerArchiveUndo(batch, false);
    };
    archiveHost.log = [](const std::string& line) { AutoArchiveLog::write(line); };
    live.autoArchive = std::make_unique<AutoArchiveStep>(std::move(archiveHost));

    TidyStirsHost tidyHost;
    // Hands out a writable pointer into the map. An edit made through it does not go through
    // `writableSession`, which is why `changed` is supplied to mark the sessions touched.
    tidyHost.card = [this](const std::string& id) -> SessionSnapshot* {
        const auto found = store().sessionStore.find(id);
        return found == store().sessionStore.end() ? nullptr : &found->second;
    };
    tidyHost.changed = [this] { store().touch(AppState::touchedSessions); };
    tidyHost.clock = [this] { return store().statusEngine().clock()(); };
    tidyHost.pinKeys = [this] { return store().placement().arrangement().panelPinKeys(); };
    tidyHost.autoArchiveAfterHours = [] { return integer("autoArchiveAfterHours", 48); };
    tidyHost.defaults = []() -> UserDefaults& { return *SettingsStore::defaults(); };
    tidyHost.claudeProjectDirEncoded = [](std::string_view cwd) { return claudeProjectDirEncoded(cwd); };
    tidyHost.transcripts = tidyCensusTranscriptSeams;
    tidyHost.rolloutModifiedAt = &AppState::tidyRolloutModifiedAt;
    live.tidyStirs = std::make_unique<TidyStirs>(std::move(tidyHost));

    ProcessScansHost scansHost;
    // Collects the pids watched for the other cards and leaves out the asking card's own. With
    // card A on pid 40 and card B on pid 41, a search for A gets the set {41}, so it may find 40
    // again but not take 41.
    scansHost.watchedElsewhere = [&live](const std::string& sessionId) {
        std::set<std::int32_t> pids;
        for (const auto& [otherId, monitor] : live.processMonitors.monitors()) {
            if (otherId != sessionId) pids.insert(monitor.process.pid);
        }
        return pids;
    };
    // A scan's answer comes back through here, and `adoptScannedProcess` judges it against the
    // card as it stands by then.
    scansHost.adopt = [this](const std::string& sessionId, std::int32_t pid) { adoptScannedProcess(sessionId, pid); };
    live.processScans = std::make_unique<ProcessScans>(std::move(scansHost));
    // The Claude child rules ask after the same processes as the watches, through the same memo.
    store().claudeChildProcessFacts = ClaudeChildProcessFacts::over(live.processes);
    store().services().liveness.noteTidyVisibility = [&live](const std::set<std::string>& hidden) { live.tidyStirs->noteTidyVisibility(hidden); };
    store().services().liveness.applyTidyCensusDoor = [&live](SessionSnapshot& card, TimePoint at) { live.tidyStirs->applyTidyCensusDoor(card, at); };
    store().services().liveness.stampRestoredRolloutStir = [&live](const std::string& id) { live.tidyStirs->stampRestoredRolloutStir(id); };

    CodexRestoreSettlingHost codexHost;
    codexHost.card = [this](const std::string& id) -> const SessionSnapshot* {
        const auto found = store().sessionStore.find(id);
        return found == store().sessionStore.end() ? nullptr : &found->second;
    };
    codexHost.tentativeRestores = [this]() -> std::map<std::string, TimePoint>& { return store().codexTentativeRestores; };
    // Until herdr's witness says it can see the panes, a daemon-hosted card is never proven live
    // and waits out the unwitnessed grace.
    live.rosterRowsBySession = [this] { return store().herdrWitness().rosterRowsBySession(); };
    codexHost.witnessUsable = [this] { return store().herdrWitness().herdrWitnessUsable().value_or(false); };
    // Calls through the member instead of copying it, so a reader put into
    // `live.rosterRowsBySession` later is the one that gets used.
    codexHost.rosterRowsBySession = [&live] { return live.rosterRowsBySession(); };
    codexHost.archivedCardHasPane = [this](const std::string& id, const CodexRestoreSettlingHost::Rows& rows) {
        return archivedCodexCardPane(id, rows).has_value();
    };
    // A source supplied before installation wins over the live process table. The settling step
    // and the store service both call through this member, so they draw on the same reader, even
    // if it is replaced later.
    codexLiveThreadEvidenceReader = codexLiveThreadEvidenceSource
                                        ? codexLiveThreadEvidenceSource
                                        : std::function<CodexLiveThreadEvidence()>(
                                              [&live] { return liveCodexThreadEvidence(*live.processes); });
    codexHost.readEvidence = [this] { return codexLiveThreadEvidenceReader(); };
    codexHost.removeEnded = [this](const std::string& id) { store().removeSession(id, StatusRemovalReason::sessionEnded); };
    codexHost.log = [this](const std::string& line) { store().driverLog(line, StatusDriverLogCategory::appState); };
    live.codexSettling = std::make_unique<CodexRestoreSettling>(std::move(codexHost));
    store().services().liveness.restoreKeepsByExemption = &CodexRestoreSettling::restoreKeepsByExemption;
    store().services().liveness.liveCodexThreadEvidence = [this] { return codexLiveThreadEvidenceReader(); };
}

std::optional<TimePoint> AppStateLiveness::tidyRolloutModifiedAt(const std::string& path) {
    const std::optional<TranscriptFacts> facts = TranscriptEvidence::transcriptFacts(path);
    // A transcript without facts and one without a modification time give the same empty answer,
    // so callers cannot tell the two apart.
    return facts ? facts->mtime : std::nullopt;
}

bool AppStateLiveness::codexRetentionMayRemove(const std::string& sessionId, TimePoint now) {
    return storeLiveness->codexSettling->codexRetentionMayRemove(sessionId, nullptr, now);
}

void AppStateLiveness::recordCensusStirIfCensusOnly(const std::string& sessionId) {
    storeLiveness->tidyStirs->recordCensusStirIfCensusOnly(sessionId);
}

void AppStateLiveness::noteAppCardRestored(const std::string& sessionId, TimePoint at) {
    const auto card = store().sessionStore.find(sessionId);
    // An id with no card records no grace, because the note needs the card's own contents.
    if (card != store().sessionStore.end()) storeLiveness->appCardRestoreGrace.noteAppCardRestored(sessionId, card->second, at);
}

void AppStateLiveness::stampTidyStirOnUnpin(const std::string& pinKey, TimePoint now) {
    storeLiveness->tidyStirs->stampTidyStirOnUnpin(pinKey, now);
}

void AppStateLiveness::runAutoArchiveStep(TimePoint now) {
    const std::int64_t hours = integer("autoArchiveAfterHours", 48);
    // A setting of zero or less switches automatic archiving off. The test is made on the full
    // 64-bit value, before it is narrowed for the step.
    if (hours > 0) storeLiveness->autoArchive->runAutoArchiveStep(static_cast<int>(hours), now);
}

// Answers true only when the evidence points to a session that has ended. Missing knowledge, such
// as an unknown card, a remote one or a profile without a census, comes out as false, so the card
// is not reported gone.
bool AppStateLiveness::tidyMarkedSessionIsGone(const std::string& sessionId) const {
    const auto found = store().sessionStore.find(sessionId);
    if (found == store().sessionStore.end()) return false;
    const SessionSnapshot& card = found->second;
    if (card.source != "claude" || card.isRemote()) return false;
    std::optional<std::string> profile = ClaudeAgentListRules::nativeListProfile(card.claudeStore);
    // The profile named by the card's store comes first, and the one in its list identity serves
    // only when the store gives none.
    if (!profile && card.claudeAgentListIdentity) profile = card.claudeAgentListIdentity->profile;
    // Absence from the lists means something only once the profile's census has been taken in.
    // Before that, a running session would look just as absent as a finished one.
    if (!profile || !store().claudeAgentListCensus->claudeCensusIntegratedProfiles.contains(*profile)) return false;
    // Every census key is searched, not just the card's own profile, so a listing under any of
    // them keeps the session.
    for (const auto& [censusKey, listed] : store().claudeAgentListCensus->claudeCensusListedKeys) {
        if (listed.contains(sessionId)) return false;
    }
    // A live process outweighs absence from the census. The start time goes along with the pid, so
    // the question is about that process and not only its number.
    if (card.cliPid && *card.cliPid >= 1 && storeLiveness->processes->isLive({*card.cliPid, card.cliStartTime})) {
        return false;
    }
    // With a list identity, the process it names settles the matter. Without one, a card known
    // from the agent list alone is not called gone, while a card that has other origins is.
    if (card.claudeAgentListIdentity) return ClaudeAgentListRules::claudeAgentListIdentityProcessIsGone(*card.claudeAgentListIdentity);
    return !card.claudeAgentListOnly;
}

bool AppStateLiveness::isCodexTerminalRuleCard(const std::string& sessionId) const {
    const auto card = store().sessionStore.find(sessionId);
    return card != store().sessionStore.end() && CodexTerminalRule::isLocalCodexTerminalCard(card->second, sessionId);
}

bool AppStateLiveness::isCodexDaemonHostedCard(const std::string& sessionId) const {
    const auto card = store().sessionStore.find(sessionId);
    return card != store().sessionStore.end() && CodexTerminalRule::isDaemonHostedCard(card->second, sessionId);
}

std::optional<std::string> AppStateLiveness::archivedCodexCardPane(const std::string&,
                                                           const std::map<std::string, HerdrWitnessAgent>&) const {
    return std::nullopt;
}

bool AppStateLiveness::enforceCodexTerminalRule(const std::string& sessionId) {
    const auto card = store().sessionStore.find(sessionId);
    return card != store().sessionStore.end() && enforceCodexTerminalRule(sessionId, card->second);
}

// True means the card falls under the rule, and callers then stop handling it as a card with a
// process. The answer is the same whether or not there was anything to clear.
bool AppStateLiveness::enforceCodexTerminalRule(const std::string& sessionId, const SessionSnapshot& card) {
    if (!CodexTerminalRule::isLocalCodexTerminalCard(card, sessionId)) return false;
    storeLiveness->processMonitors.stopMonitor(sessionId);
    // Passes ask this again and again, so a card that is already clear is not opened for writing
    // and shows no change.
    if (card.cliPid || card.cliStartTime) {
        SessionSnapshot* changing = store().writableSession(sessionId);
        changing->cliPid.reset();
        changing->cliStartTime.reset();
    }
    return true;
}

std::optional<ProcessIdentity> AppStateLiveness::resolvedSessionProcessIdentity(const std::string& sessionId) {
    const auto card = store().sessionStore.find(sessionId);
    if (card == store().sessionStore.end()) return std::nullopt;
    return resolvedSessionProcessIdentity(sessionId, card->second);
}

// Turns the identity stored on the card into the best one known now, and writes an improvement
// back to the card. The result may be a dead process, so callers must still ask `isLive`.
std::optional<ProcessIdentity> AppStateLiveness::resolvedSessionProcessIdentity(const std::string& sessionId,
                                                                                const SessionSnapshot& card) {
    const std::optional<ProcessIdentity> stored = Heartbeat::processIdentityOf(sessionId, card);
    if (!stored) return std::nullopt;
    const ProcessIdentity current = *stored;
    const ProcessLiveness& processes = *storeLiveness->processes;
    // Built once, on the first call, with this program's own pid captured, so the lookup can tell
    // the app itself from an agent's process.
    static const std::function<bool(std::int32_t pid)> isOwnProcess =
        [ownPid = static_cast<std::int32_t>(::getpid())](std::int32_t pid) { return pid == ownPid; };
    const std::optional<ProcessIdentity> tracked = processes.trackedProcessIdentity(current, card.source, isOwnProcess);
    if (tracked) {
        // The tracked process may differ from the stored one. Writing it back makes the next
        // lookup start from there, and an unchanged answer causes no write.
        if (*tracked != current) setSessionProcessIdentity(*tracked, sessionId, card);
        return tracked;
    }
    // Nothing can be added when the start time is already known, or when the process is gone and
    // has none to read.
    if (current.startTime || !processes.isLive(current)) return current;
    // A pid alone cannot tell a process from a later one with the same number, so the start time
    // is added. For a card started at second 100, a process started at 90 is accepted and stored;
    // one started at 130 leaves the identity without a start time.
    ProcessIdentity filled{current.pid, processes.startTime(current.pid)};
    // A process younger than the card cannot be the one that started it: the pid was reused.
    if (filled.startTime && *filled.startTime > card.startTime) return current;
    setSessionProcessIdentity(filled, sessionId, card);
    return filled;
}

void AppStateLiveness::setSessionProcessIdentity(const ProcessIdentity& identity, const std::string& sessionId) {
    const auto card = store().sessionStore.find(sessionId);
    if (card == store().sessionStore.end()) return;
    setSessionProcessIdentity(identity, sessionId, card->second);
}

void AppStateLiveness::setSessionProcessIdentity(const ProcessIdentity& identity, const std::string& sessionId,
                                                 const SessionSnapshot& card) {
    // For a local Codex terminal card both values become empty, so storing an identity on such a
    // card clears what it held.
    const bool codexTerminal = CodexTerminalRule::isLocalCodexTerminalCard(card, sessionId);
    const std::optional<std::int32_t> pid = codexTerminal ? std::nullopt : std::optional<std::int32_t>(identity.pid);
    const std::optional<TimePoint> startTime = codexTerminal ? std::nullopt : identity.startTime;
    // Equal values end here, before the card is opened for writing, so repeated lookups do not
    // show up as changes.
    if (card.cliPid == pid && card.cliStartTime == startTime) return;
    SessionSnapshot* changing = store().writableSession(sessionId);
    changing->cliPid = pid;
    changing->cliStartTime = startTime;
}

// Tries three sources in turn: the process stored on the card, the one already watched, and last a
// search by working folder. The first live process settles it, so a search is requested only when
// neither of the others is running.
void AppStateLiveness::tryMonitorSession(const std::string& sessionId) {
    // Looked up once: the writes below go to this same card in place, and none removes it.
    const auto found = store().sessionStore.find(sessionId);
    if (found == store().sessionStore.end() || found->second.isRemote()) return;
    const SessionSnapshot& card = found->second;
    if (enforceCodexTerminalRule(sessionId, card)) return;
    ProcessMonitors& monitors = storeLiveness->processMonitors;
    std::optional<ProcessIdentity> watched;
    if (const auto monitor = monitors.monitors().find(sessionId); monitor != monitors.monitors().end()) {
        watched = monitor->second.process;
    }
    const ProcessLiveness& processes = *storeLiveness->processes;
    if (const std::optional<ProcessIdentity> resolved = resolvedSessionProcessIdentity(sessionId, card);
        resolved && processes.isLive(*resolved)) {
        // A watch already on this very process, start time included, is left running instead of
        // being rebuilt.
        if (watched == resolved) return;
        // The old watch ends before the new one starts, so an exit of the former process is not
        // reported for a card that has moved on.
        monitors.stopMonitor(sessionId);
        monitors.monitorProcess(sessionId, *resolved);
        return;
    }
    // Here the card's stored identity is missing or dead while the watched process still runs, so
    // the card is corrected from the watch and the watch stays.
    if (watched && processes.isLive(*watched)) {
        setSessionProcessIdentity(*watched, sessionId, card);
        return;
    }
    // The search matches processes by folder, so a card without one has nothing to be found by and
    // stays unwatched.
    if (!card.cwd || card.cwd->empty()) return;
    storeLiveness->processScans->request(sessionId, *card.cwd, card.source);
}

// The card, the process and the other watches may all have changed since the search was requested,
// so each is checked again before anything is stored.
void AppStateLiveness::adoptScannedProcess(const std::string& sessionId, std::int32_t pid) {
    const auto card = store().sessionStore.find(sessionId);
    if (card == store().sessionStore.end() || enforceCodexTerminalRule(sessionId)) return;
    const ProcessLiveness& processes = *storeLiveness->processes;
    // A pid below 1 is refused without a lookup, and a process that has ended since the search
    // gives no identity. Either way the card stays as it was.
    const std::optional<ProcessIdentity> candidate = pid >= 1 ? processes.liveIdentity(pid) : std::nullopt;
    if (!candidate) return;
    ProcessMonitors& monitors = storeLiveness->processMonitors;
    ProcessIdentity target = *candidate;
    if (const std::optional<ProcessIdentity> resolved = resolvedSessionProcessIdentity(sessionId);
        resolved && processes.isLive(*resolved)) {
        // A live process of the card's own takes precedence over the one found. The rest of the
        // method then only makes sure that this process is watched.
        target = *resolved;
    } else {
        // A process another card came to watch during the scan is that card's, never this one's.
        for (const auto& [otherId, monitor] : monitors.monitors()) {
            if (otherId != sessionId && monitor.process.pid == candidate->pid) return;
        }
        // The path is read only for Codex cards. An unreadable one is passed on as empty text, and
        // the merge rule below then decides whether the card may take this process.
        const bool codexApp = card->second.source == "codex" &&
                              SweepRules::isNativeAppExecutablePath(
                                  processes.reader().executablePath(pid).value_or(""), "codex");
        if (!DiscoveryMerge::mayAdoptDiscoveredProcess(card->second, sessionId, codexApp)) return;
        setSessionProcessIdentity(*candidate, sessionId);
    }
    // The stored identity may have been renewed above without the process changing, in which case
    // the running watch is kept.
    if (const auto watched = monitors.monitors().find(sessionId);
        watched != monitors.monitors().end() && watched->second.process == target && processes.isLive(target)) {
        return;
    }
    monitors.stopMonitor(sessionId);
    monitors.monitorProcess(sessionId, target);
}

// Probes the watched processes, then acts on what was found. Exits and orphans are gathered first
// and handled afterwards, so removing one card does not disturb the probing of the rest.
void AppStateLiveness::runWatchedProcessPasses() {
    StoreLiveness& live = *storeLiveness;
    ProcessMonitors& monitors = live.processMonitors;
    // The scope is opened before the first question and lasts until the method returns, so the
    // lookups of this pass share one memo.
    const ProcessMemoScope memo(live.processes);
    const ProcessLiveness& processes = *live.processes;

    if (sweepBackgroundShellLiveness(store().sessionStore, store().statusEngine(), processes, store().now())) {
        store().touch(AppState::touchedSessions);
        // A task marked dead may change what an undo would restore.
        store().archiveUndo().recheckArchiveUndo();
    }

    struct Watched {
        std::string sessionId;
        ProcessIdentity process;
        std::optional<ProcessIdentity> attachParent;
    };
    // The monitors are copied because the Codex rule in the loop below stops watches, which would
    // change the map while it was being walked.
    std::vector<Watched> snapshot;
    for (const auto& [sessionId, monitor] : monitors.monitors()) {
        snapshot.push_back({sessionId, monitor.process, monitor.attachParent});
    }
    std::vector<std::pair<std::string, ProcessIdentity>> exits;
    std::vector<std::pair<std::string, std::int32_t>> orphans;
    for (const Watched& entry : snapshot) {
        if (enforceCodexTerminalRule(entry.sessionId)) continue;
        // An override, when set, replaces the process probe entirely. It receives the parent's pid
        // only, without the start time that the normal probe compares with.
        const ProcessProbeAnswer answer =
            live.orphanProbeOverride
                ? live.orphanProbeOverride(entry.process, entry.attachParent ? std::optional(entry.attachParent->pid)
                                                                             : std::nullopt)
                : processes.probe(entry.process, entry.attachParent);
        // A dead process is recorded as an exit and goes no further, so the same entry cannot also
        // be listed as an orphan.
        if (!answer.isLive) {
            exits.emplace_back(entry.sessionId, entry.process);
            continue;
        }
        if (!answer.isReparentedOrphan) continue;
        const auto card = store().sessionStore.find(entry.sessionId);
        const SessionSnapshot* session = card == store().sessionStore.end() ? nullptr : &card->second;
        // A missing card or an unsupported source leaves this empty, and the process is then not
        // treated as a desktop app.
        const std::optional<std::string> source =
            session ? SessionSnapshot::normalizedSupportedSource(session->source) : std::nullopt;
        const bool nativeApp = source && isNativeAppProcess(processes.reader(), entry.process.pid, *source);
        if (OrphanPolicy::isOrphan(session, nativeApp)) orphans.emplace_back(entry.sessionId, entry.process.pid);
    }
    // Exits are handled before any orphan is signalled. The recorded process goes along with the
    // id, so the handler knows which process ended and not merely which card.
    for (const auto& [sessionId, process] : exits) monitors.handleProcessExit(sessionId, process);
    for (const auto& [sessionId, pid] : orphans) terminateOrphan(sessionId, pid);
    store().heartbeat().sweepNativeAppTurnEnds();
}

// Covers the cards without a monitor, whose death no exit watch would report. Each is judged by
// its stored identity, and archived cards are left out.
void AppStateLiveness::runUnwatchedProcessPasses() {
    StoreLiveness& live = *storeLiveness;
    ProcessMonitors& monitors = live.processMonitors;
    const ProcessMemoScope memo(live.processes);
    const ProcessLiveness& processes = *live.processes;
    for (const std::string& sessionId : cardIdsWhere(store().sessionStore, [](const std::string&, const SessionSnapshot& card) { return !card.archived; })) {
        if (monitors.isMonitored(sessionId)) continue;
        if (enforceCodexTerminalRule(sessionId)) continue;
        const std::optional<ProcessIdentity> identity = resolvedSessionProcessIdentity(sessionId);
        // A card with no identity gives no proof that anything died, so it is passed over just
        // like one whose process is running.
        if (!identity || processes.isLive(*identity)) continue;
        // Only a running set that is known and lacks the Codex app says the app has quit.
        if (live.runningBundleIds().knownNotRunning(codexAppBundleId) && live.chatGPTAppQuitKeepsCard(sessionId)) {
            // The card outlives the app's quit, so it is put to rest and its dead process
            // forgotten; otherwise the next pass would find the same dead pid again.
            live.restChatGPTAppCardPastItsQuit(sessionId);
            store().heartbeat().retireProcessTracking(sessionId);
            continue;
        }
        // This exit is already being handled, and starting again would handle it twice. Only the
        // same process counts: a different identity under the same session goes on.
        if (const auto found = monitors.exitingSessions().find(sessionId);
            found != monitors.exitingSessions().end() && found->second == *identity) {
            continue;
        }
        // Resolving the identity and testing the quit may have touched the store, so the status is
        // read from a fresh lookup.
        const auto fresh = store().sessionStore.find(sessionId);
        if (fresh == store().sessionStore.end()) continue;
        // An idle card has no turn under way and is removed at once. Any other status goes through
        // the exit handling that watched cards use.
        if (fresh->second.status == AgentActivity::idle) {
            store().removeSession(sessionId, StatusRemovalReason::sessionDied);
        } else {
            monitors.handleProcessExit(sessionId, *identity);
        }
    }
    store().heartbeat().refreshClaudeDesktopPresence();
    // Runs after the loop and gathers its own ids, so cards removed above are not visited again.
    sweepNativeAppCards();
}

// Tentative Codex restores are settled first because the idle sweep skips cards still waiting
// there. One settled now can be judged in the same pass instead of the next.
void AppStateLiveness::runIdleSweeps() {
    if (!store().codexTentativeRestores.empty()) {
        storeLiveness->codexSettling->settleTentativeCodexRestores(store().now(), nullptr);
    }
    sweepIdleSessions();
}

// Cards running inside their agent's desktop app go when that app has quit. Only a known set of
// running applications says so; without one nothing is swept.
void AppStateLiveness::sweepNativeAppCards() {
    StoreLiveness& live = *storeLiveness;
    const RunningApplications running = live.runningBundleIds();
    if (!running.isKnown()) return;
    const ProcessLiveness& processes = *live.processes;
    for (const std::string& sessionId : cardIdsWhere(store().sessionStore, [](const std::string&, const SessionSnapshot&) { return true; })) {
        const auto card = store().sessionStore.find(sessionId);
        if (card == store().sessionStore.end() || card->second.isRemote() || card->second.archived) continue;
        const SessionSnapshot& session = card->second;
        // Handed over as a question and not as an answer, so the process is looked up only if the
        // rule needs to know. A card without a pid of 1 or more answers no.
        const auto ownProcessIsAlive = [&] {
            return session.cliPid && *session.cliPid >= 1 && processes.isLive({*session.cliPid, session.cliStartTime});
        };
        if (!SweepRules::nativeAppSweepMayRemove(session, running, ownProcessIsAlive)) continue;
        if (CodexTerminalRule::isLocalCodexTerminalCard(session, sessionId)) continue;
        // A card with protected prompts stays, even though its app has quit.
        if (!store().protectedAskPromptIds(sessionId).empty()) continue;
        // The same exception as in the unwatched pass: the card rests without its process instead
        // of being removed.
        if (live.chatGPTAppQuitKeepsCard(sessionId)) {
            live.restChatGPTAppCardPastItsQuit(sessionId);
            store().heartbeat().retireProcessTracking(sessionId);
            continue;
        }
        // The host's bundle id is stored on the card, so the group close has to be told before the
        // removal takes it away.
        if (const auto found = store().sessionStore.find(sessionId); found != store().sessionStore.end() && found->second.termBundleId) {
            store().noteGroupCloseHostGone(GroupCloseGuard::Host::app(*found->second.termBundleId));
        }
        store().removeSession(sessionId, StatusRemovalReason::sessionDied);
    }
}

void AppStateLiveness::terminateOrphan(const std::string& sessionId, std::int32_t pid) {
    const ProcessLiveness& processes = *storeLiveness->processes;
    const auto card = store().sessionStore.find(sessionId);
    const SessionSnapshot* session = card == store().sessionStore.end() ? nullptr : &card->second;
    // The path and arguments are read again just before the signal, so the decision rests on what
    // the pid runs now and not on the earlier probe.
    const OrphanSignalDecision decision = OrphanPolicy::signalDecision(
        session, processes.reader().executablePath(pid), processes.reader().arguments(pid));
    ProcessExitSource* source = storeLiveness->processMonitors.source(sessionId);
    const std::string tail = " pid=" + std::to_string(pid) + " session=" + sessionId;
    // The signal needs the exit source of the card's monitor, so a card whose watch has ended in
    // the meantime gets none. Withholding also leaves the card in place.
    if (decision == OrphanSignalDecision::withhold || !source) {
        store().driverLog("🛡️ orphan signal withheld from a Codex host or an unreadable process" + tail,
                  StatusDriverLogCategory::appState);
        return;
    }
    store().driverLog("⚠️ terminating reparented orphan" + tail, StatusDriverLogCategory::appState);
    storeLiveness->orphanSignal(pid, *source);
    // Sending the signal and dropping the card are separate decisions. When the policy keeps the
    // card, it stays in the store after the signal.
    if (store().heartbeat().orphanSweepMayRemoveCard(sessionId)) store().removeSession(sessionId, StatusRemovalReason::sessionEnded);
}

// Removes idle cards in two steps: a first look collects candidates, then each is judged again in
// its turn. The user's timeout is in minutes, and the rule also weighs whether the card is watched
// and whether it is a Codex terminal card.
void AppStateLiveness::sweepIdleSessions() {
    SweptSessionBook& swept = *storeLiveness->swept;
    const std::int64_t timeout = integer("sessionTimeout", 360);
    // Without a timeout, the sessions remembered from earlier sweeps are released. The pass still
    // goes on and leaves the rest to the rule.
    if (timeout <= 0) swept.releaseSweptSessions();
    const ProcessMonitors& monitors = storeLiveness->processMonitors;
    // Both steps use this one test, so they differ only in the time given and in what has happened
    // to the card in between.
    const auto takeOf = [&](const std::string& sessionId, const SessionSnapshot& card, TimePoint at) {
        if (!IdleSweepRule::mayConsider(card)) return IdleSweepTake::none;
        return IdleSweepRule::candidate(timeout, IdleSweepRule::idleMinutes(card.lastActivity, at),
                                        monitors.isMonitored(sessionId),
                                        CodexTerminalRule::isLocalCodexTerminalCard(card, sessionId));
    };
    // Resting cards are passed over without a copy; a candidate is judged again as it stands when
    // its turn comes, since an earlier removal may have taken or changed it.
    const TimePoint judgedAt = store().now();
    const std::vector<std::string> candidates =
        cardIdsWhere(store().sessionStore, [&](const std::string& id, const SessionSnapshot& card) {
            return takeOf(id, card, judgedAt) != IdleSweepTake::none;
        });
    for (const std::string& sessionId : candidates) {
        const auto live = store().sessionStore.find(sessionId);
        if (live == store().sessionStore.end()) continue;
        // The time is taken afresh for each card, so activity is measured at the moment of removal
        // and not at the start of the pass.
        const TimePoint at = store().now();
        const IdleSweepTake take = takeOf(sessionId, live->second, at);
        if (take == IdleSweepTake::none) continue;
        // These cards carry no pid to prove them alive, so other evidence has to. One still
        // waiting as a tentative restore, or proven live by the settling step, is kept despite its
        // idle time.
        if (CodexTerminalRule::isLocalCodexTerminalCard(live->second, sessionId) &&
            (store().codexTentativeRestores.contains(sessionId) ||
             storeLiveness->codexSettling->codexTerminalCardProvenLive(sessionId, nullptr, at))) {
            continue;
        }
        // The card as it stood before its removal, for the done record and the swept memory.
        const SessionSnapshot card = live->second;
        const std::int64_t minutes = IdleSweepRule::idleMinutes(card.lastActivity, at);
        store().driverLog("🧹 idle sweep removed session=" + sessionId + " idle=" + std::to_string(minutes) +
                      "m timeout=" + std::to_string(timeout) + "m",
                  StatusDriverLogCategory::appState);
        store().removeSession(sessionId, StatusRemovalReason::sessionEnded);
        // A card still in the store after the request was not removed, so it gets neither a done
        // record nor a place in the swept memory.
        if (store().sessionStore.contains(sessionId)) continue;
        if (store().doneRecordLog()) store().doneRecordLog()->record(DoneRecordLog::Kind::idleSweep, sessionId, card, store().statusEngine().clock()());
        // Only a removal by the user's own timeout is remembered. One made for another reason
        // leaves no record to keep that session away.
        if (take == IdleSweepTake::userTimeout) swept.rememberSweptSession(sessionId, card, store().now());
    }
}

} // namespace torvel
