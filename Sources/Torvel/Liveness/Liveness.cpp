/*
 * Judges which session cards still have a living process behind them, and rests, removes or
 * archives those that do not. install() must run first: it builds the watches' helpers and fills
 * both the callbacks through which they reach the store and the slots through which the store
 * starts the sweeps. The run methods are the passes over the cards, and they share the watches and
 * process answers held in live. Cards can vanish during a pass, so a pass collects ids and looks
 * each card up again. The two process passes clear the stored process of a card under the Codex
 * terminal rule before they would judge it by its pid.
 */
#include "Torvel/Liveness/Liveness.h"

#include "Torvel/Claude/ClaudeAgentListRules.h"
#include "Torvel/Claude/ClaudeChildProcessFacts.h"
#include "Torvel/Discovery/DiscoveryMerge.h"
#include "Torvel/Herdr/HerdrWitness.h"
#include "Torvel/Liveness/AutoArchiveLog.h"
#include "Torvel/Liveness/AutoArchiveStep.h"
#include "Torvel/Liveness/CodexRestoreSettling.h"
#include "Torvel/Liveness/Heartbeat.h"
#include "Torvel/Liveness/LivenessHost.h"
#include "Torvel/Liveness/LivenessSettings.h"
#include "Torvel/Liveness/ProcessExitWatch.h"
#include "Torvel/Liveness/ProcessMemoScope.h"
#include "Torvel/Liveness/ProcessScans.h"
#include "Torvel/Liveness/SessionLiveness.h"
#include "Torvel/Liveness/SweptSessionBook.h"
#include "Torvel/Liveness/TidyStirs.h"
#include "Torvel/Liveness/Visibility.h"
#include "Torvel/Persistence/SweptSessionMemory.h"
#include "Torvel/Process/ProcessLookup.h"
#include "Torvel/Store/Cards/Archive.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"
#include "Torvel/Store/StoreCards.h"
#include "TorvelCore/Codex/CodexTerminalRule+Card.h"
#include "TorvelCore/Liveness/IdleSweepRule.h"
#include "TorvelCore/Liveness/OrphanPolicy.h"
#include "TorvelCore/Liveness/SweepRules.h"
#include "TorvelCore/Liveness/TidyCensusTranscriptSeams.h"
#include "TorvelCore/Liveness/TranscriptFacts.h"
#include "TorvelCore/Process/ProcessTableReader.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Status/Done/DoneRecordLog.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"

#include <unistd.h>

namespace torvel {

using LivenessSettings::integer;

namespace {

constexpr std::string_view codexAppBundleId = "com.openai.codex";

// The ids of the cards a pass will visit, taken before it starts: the pass looks each card up
// afresh, so its removals cannot pull a card from under the walk, and no card is copied.
template <typename Visits>
std::vector<std::string> cardIdsWhere(const StoreCards::Sessions& sessions, const Visits& visits) {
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
bool sweepBackgroundShellLiveness(StoreCards& cards, const StatusEngine& engine, const ProcessLiveness& processes,
                                  TimePoint now) {
    bool changed = false;
    for (const std::string& id : cardIdsWhere(cards.sessionMap(), [](const std::string&, const SessionSnapshot& card) {
             return !card.backgroundTasks.empty();
         })) {
        const SessionSnapshot* card = cards.card(id);
        if (!card || card->backgroundTasks.empty()) continue;
        const std::vector<std::string> reapable =
            SweepRules::reapableBackgroundTaskIds(card->backgroundTasks, now, backgroundTaskGraceSeconds);
        // Remote cards and cards without a usable pid are passed over, because this machine's
        // process table says nothing about their tasks.
        if (reapable.empty() || card->isRemote() || !card->cliPid || *card->cliPid < 1) continue;
        // The answer covers the agent's process as a whole, not a single task: with two reapable
        // tasks and one live descendant within six levels, neither is marked dead.
        if (processes.hasLiveBackgroundDescendant(*card->cliPid, backgroundShellDepth)) continue;
        // The engine works on a copy, which replaces the stored card once all its reapable tasks
        // have been marked.
        SessionSnapshot updated = *card;
        // Only the ledger changes: whatever the engine would do next is not this sweep's to do.
        for (const std::string& toolUseId : reapable) engine.apply(StatusInput::ledgerTaskDead(toolUseId), updated);
        *cards.writableSession(id) = std::move(updated);
        changed = true;
    }
    return changed;
}

// The pid is the agent's own desktop app, which the orphan sweep never ends.
bool isNativeAppProcess(const ProcessReader& reader, std::int32_t pid, const std::string& source) {
    // An unreadable path answers false here; terminateOrphan reads the path again for its own
    // decision before a signal goes out.
    const std::optional<std::string> path = reader.executablePath(pid);
    return path && SweepRules::isNativeAppExecutablePath(*path, source);
}

// The threads the running `codex` processes hold, read over the sweeps' process table.
CodexLiveThreadEvidence liveCodexThreadEvidence(const ProcessLiveness& processes) {
    const ProcessReader& reader = processes.reader();
    return CodexLiveThreadEvidence::read(ProcessTableReader::over(reader).readingEachProcessOnce(),
                                         [&reader](std::int32_t pid) { return reader.openFilePaths(pid); });
}

// A rollout's modification time; none when unreadable.
std::optional<TimePoint> tidyRolloutModifiedAt(const std::string& path) {
    const std::optional<TranscriptFacts> facts = TranscriptEvidence::transcriptFacts(path);
    return facts ? facts->mtime : std::nullopt;
}

} // namespace

// The callbacks capture this and references to the host's cards and slots, so those must outlive
// whatever holds the callbacks. Each helper takes its host struct by move, which is why the struct
// is filled completely before the helper is built.
void Liveness::install() {
    StoreCards& cards = host.cards();
    SessionLiveness& slots = host.sessionLiveness();
    ProcessMonitorsSeams& seams = live.seams;
    seams.sessionOf = [&cards](const std::string& id) { return cards.card(id); };
    seams.codexTerminalRule = [this](const std::string& id) { return enforceCodexTerminalRule(id); };
    seams.resolvedIdentity = [this](const std::string& id) { return resolvedSessionProcessIdentity(id); };
    seams.storeIdentity = [this](const ProcessIdentity& identity, const std::string& id) {
        setSessionProcessIdentity(identity, id);
    };
    seams.resetForExit = [this](const std::string& id) { host.resetForProcessExit(id); };
    seams.remove = [&cards](const std::string& id, StatusRemovalReason reason) { cards.removeSession(id, reason); };
    seams.isLive = [this](const ProcessIdentity& identity) { return live.processes->isLive(identity); };
    // The parent's start time is read along with its pid, so a later process that is given the
    // same number can be told from this parent.
    seams.parentOf = [this](std::int32_t pid) -> std::optional<ProcessIdentity> {
        const std::optional<std::int32_t> parent = host.processLookup().processParentOf(pid);
        if (!parent) return std::nullopt;
        return ProcessIdentity{*parent, live.processes->startTime(*parent)};
    };
    seams.exitWatchFactory = [](const ProcessIdentity& process, std::function<void()> onExit) {
        return std::unique_ptr<ProcessExitSource>(new ProcessExitWatch(process, std::move(onExit)));
    };
    seams.clock = [&cards] { return cards.now(); };
    live.nativeAppFinishedTurn = &Heartbeat::nativeAppFinishedTurnTimestamp;
    live.codexLatestTurnEnd = &Heartbeat::codexLatestTurnEnd;

    SweptSessionBookHost sweptHost;
    sweptHost.liveIdentity = [this](std::int32_t pid) { return live.processes->liveIdentity(pid); };
    sweptHost.sessionTimeout = [] { return integer("sessionTimeout", 360); };
    sweptHost.save = [](const SweptSessionMemory::Records& records) {
        SweptSessionMemory::save(records, *SettingsStore::defaults());
    };
    sweptHost.log = [this](const std::string& line) { host.driverLog(line, StatusDriverLogCategory::appState); };
    // Records saved earlier are loaded as the book is built, before the slots below can ask it
    // about a session.
    live.swept = std::make_unique<SweptSessionBook>(std::move(sweptHost),
                                                    SweptSessionMemory::load(*SettingsStore::defaults()));

    // The card handed in is ignored: tryMonitorSession looks the id up in the store. The sweep
    // slots below likewise ignore the map they are given and walk the store's own.
    slots.tryMonitorSession = [this](const std::string& id, const SessionSnapshot&) { tryMonitorSession(id); };
    slots.stopMonitor = [this](const std::string& id) { live.processMonitors.stopMonitor(id); };
    slots.sweepWatchedProcesses = [this](const StoreCards::Sessions&) { runWatchedProcessPasses(); };
    slots.sweepUnwatchedProcesses = [this](const StoreCards::Sessions&) { runUnwatchedProcessPasses(); };
    slots.sweepIdleSessions = [this](const StoreCards::Sessions&) { runIdleSweeps(); };
    slots.spendSweptSession = [this](const HookEvent& event) { live.swept->spendSweptSession(event.sessionId); };
    slots.pruneSweptSessions = [this] {
        const bool changed = live.swept->pruneSweptSessions();
        // A prune that changed nothing writes nothing to the settings.
        if (changed) SweptSessionMemory::save(live.swept->records(), *SettingsStore::defaults());
        return changed;
    };
    slots.forgetSweptSession = [this](const std::string& id) { live.swept->forgetSweptSession(id); };
    slots.sweptSessionStaysAway = [this](const ClaudeAgentList::Record& row, const std::string& id) {
        return live.swept->sweptSessionStaysAway(row, id);
    };
    slots.sweptSessionRecordStands = [this](const std::string& key) { return live.swept->sweptSessionRecordStands(key); };
    slots.hasLiveBackgroundDescendant = [this](std::int32_t pid, int maxDepth) {
        return live.processes->hasLiveBackgroundDescendant(pid, maxDepth);
    };
    slots.writeVisibilityCensus = [this](const StoreCards::Sessions&) { host.visibility().writeVisibilityCensus(); };
    slots.stampReturningEvidence = [this](const std::string& id, const std::optional<std::string>& path) {
        stampReturningEvidence(id, path);
    };

    AutoArchiveStepHost archiveHost;
    archiveHost.sessions = [&cards]() -> const StoreCards::Sessions& { return cards.sessionMap(); };
    archiveHost.islandCollapsed = [&cards] { return !cards.surface().isOpen(); };
    archiveHost.noteTidyVisibility = [this, &slots] { slots.noteTidyVisibility(host.hiddenSessionIds()); };
    // The first wave waits for launch discovery, then for the first Claude census, unless the
    // agent list is inactive or the Claude source is off. With discovery landed, no census yet,
    // and both list and source on, the answer is false; turning the source off makes it true.
    archiveHost.firstWaveMayRun = [this] {
        if (!host.launchDiscoveryLanded()) return false;
        return host.claudeCensusFirstFlightLanded() || !host.claudeAgentListActive() || !host.claudeSourceIsEnabled();
    };
    archiveHost.waveDone = [] { return SettingsStore::defaults()->boolForKey("autoArchiveWaveDone"); };
    archiveHost.markWaveDone = [] { SettingsStore::defaults()->set(true, "autoArchiveWaveDone"); };
    archiveHost.tabMembership = [this] { return host.archive().currentTabMembership(); };
    archiveHost.pinnedSessionIds = [this] { return host.pinnedSessionIds(); };
    archiveHost.markedSessionIsGone = [this](const std::string& id) { return tidyMarkedSessionIsGone(id); };
    archiveHost.archiveAutomatically = [this](const std::vector<std::string>& ids) {
        // Derived refreshes are held across the whole batch and released once it is archived, so
        // the hold and the release must stay paired around the call.
        host.holdDerivedRefresh();
        ArchiveStamps stamps = host.archive().archiveCards(ids, true);
        host.releaseDerivedRefresh();
        return stamps;
    };
    archiveHost.offerOwedUndo = [this](const ArchiveUndoBatch& batch) { host.archiveUndo().offerArchiveUndo(batch, false); };
    archiveHost.log = [](const std::string& line) { AutoArchiveLog::write(line); };
    live.autoArchive = std::make_unique<AutoArchiveStep>(std::move(archiveHost));

    TidyStirsHost tidyHost;
    tidyHost.card = [&cards](const std::string& id) { return cards.card(id); };
    tidyHost.writableCard = [&cards](const std::string& id) { return cards.writableSession(id); };
    tidyHost.changed = [&cards] { cards.touchSessions(); };
    tidyHost.clock = [&cards] { return cards.clock()(); };
    tidyHost.pinKeys = [this] { return host.panelPinKeys(); };
    // The setting is read on each call instead of being captured here, so a changed value counts
    // without another install.
    tidyHost.autoArchiveAfterHours = [] { return integer("autoArchiveAfterHours", 48); };
    tidyHost.defaults = []() -> UserDefaults& { return *SettingsStore::defaults(); };
    tidyHost.transcripts = TidyCensusTranscriptSeams::live();
    tidyHost.rolloutModifiedAt = &tidyRolloutModifiedAt;
    live.tidyStirs = std::make_unique<TidyStirs>(std::move(tidyHost));

    ProcessScansHost scansHost;
    // Collects the pids watched for other cards at the moment of asking. The card's own watched
    // pid is left out, so the scan is not told to avoid the process that belongs to it.
    scansHost.watchedElsewhere = [this](const std::string& sessionId) {
        std::set<std::int32_t> pids;
        for (const auto& [otherId, monitor] : live.processMonitors.monitors()) {
            if (otherId != sessionId) pids.insert(monitor.process.pid);
        }
        return pids;
    };
    scansHost.adopt = [this](const std::string& sessionId, std::int32_t pid) { adoptScannedProcess(sessionId, pid); };
    live.processScans = std::make_unique<ProcessScans>(std::move(scansHost));
    // The Claude child rules ask after the same processes as the watches, through the same memo.
    host.setClaudeChildProcessFacts(ClaudeChildProcessFacts::over(live.processes));
    slots.noteTidyVisibility = [this](const std::set<std::string>& hidden) { live.tidyStirs->noteTidyVisibility(hidden); };
    slots.applyTidyCensusDoor = [this](SessionSnapshot& card, TimePoint at) { live.tidyStirs->applyTidyCensusDoor(card, at); };
    slots.stampRestoredRolloutStir = [this](const std::string& id) { live.tidyStirs->stampRestoredRolloutStir(id); };

    CodexRestoreSettlingHost codexHost;
    codexHost.card = [&cards](const std::string& id) { return cards.card(id); };
    codexHost.tentativeRestores = [this]() -> std::map<std::string, TimePoint>& { return host.codexTentativeRestores(); };
    // Until herdr's witness says it can see the panes, a daemon-hosted card is never proven live
    // and waits out the unwitnessed grace.
    live.rosterRowsBySession = [this] { return host.herdrWitness().rosterRowsBySession(); };
    codexHost.witnessUsable = [this] { return host.herdrWitness().herdrWitnessUsable().value_or(false); };
    // Asks through the function kept in live instead of the witness itself, so a function put
    // there later is the one that answers.
    codexHost.rosterRowsBySession = [this] { return live.rosterRowsBySession(); };
    codexHost.archivedCardHasPane = [this](const std::string& id, const CodexRestoreSettlingHost::Rows& rows) {
        return archivedCodexCardPane(id, rows).has_value();
    };
    // A source set before install takes the place of the process table reading. The settling and
    // the slot below both go through this one reader, so they draw on the same kind of evidence.
    codexLiveThreadEvidenceReader = codexLiveThreadEvidenceSource
                                        ? codexLiveThreadEvidenceSource
                                        : std::function<CodexLiveThreadEvidence()>(
                                              [this] { return liveCodexThreadEvidence(*live.processes); });
    codexHost.readEvidence = [this] { return codexLiveThreadEvidenceReader(); };
    codexHost.removeEnded = [&cards](const std::string& id) { cards.removeSession(id, StatusRemovalReason::sessionEnded); };
    codexHost.log = [this](const std::string& line) { host.driverLog(line, StatusDriverLogCategory::appState); };
    live.codexSettling = std::make_unique<CodexRestoreSettling>(std::move(codexHost));
    slots.restoreKeepsByExemption = &CodexRestoreSettling::restoreKeepsByExemption;
    slots.liveCodexThreadEvidence = [this] { return codexLiveThreadEvidenceReader(); };
}

bool Liveness::codexRetentionMayRemove(const std::string& sessionId, TimePoint now) {
    return live.codexSettling->codexRetentionMayRemove(sessionId, nullptr, now);
}

void Liveness::recordCensusStirIfCensusOnly(const std::string& sessionId) {
    live.tidyStirs->recordCensusStirIfCensusOnly(sessionId);
}

void Liveness::noteAppCardRestored(const std::string& sessionId, TimePoint at) {
    // The grace is noted against the card as it stands now; an id whose card has gone notes
    // nothing.
    if (const SessionSnapshot* card = host.cards().card(sessionId)) {
        live.appCardRestoreGrace.noteAppCardRestored(sessionId, *card, at);
    }
}

void Liveness::stampTidyStirOnUnpin(const std::string& pinKey, TimePoint now) {
    live.tidyStirs->stampTidyStirOnUnpin(pinKey, now);
}

void Liveness::runAutoArchiveStep(TimePoint now) {
    const std::int64_t hours = integer("autoArchiveAfterHours", 48);
    // Zero or a negative number switches the step off, so 0 runs nothing while 48 is passed on as
    // the age in hours.
    if (hours > 0) live.autoArchive->runAutoArchiveStep(static_cast<int>(hours), now);
}

// Answers true only after each test for a sign of life has failed, and answers false wherever
// absence proves nothing. A missing card, another source, a remote card and a profile the census
// does not cover all fall under that second case, since a census that does not look there cannot
// show that the session has gone.
bool Liveness::tidyMarkedSessionIsGone(const std::string& sessionId) const {
    const SessionSnapshot* found = host.cards().card(sessionId);
    if (!found) return false;
    const SessionSnapshot& card = *found;
    if (card.source != "claude" || card.isRemote()) return false;
    std::optional<std::string> profile = ClaudeAgentListRules::nativeListProfile(card.claudeStore);
    // The card's own store names the profile first; the agent list identity is used only when the
    // store gives none.
    if (!profile && card.claudeAgentListIdentity) profile = card.claudeAgentListIdentity->profile;
    if (!profile || !host.claudeCensusIntegratesProfile(*profile)) return false;
    if (host.claudeCensusListsSession(sessionId)) return false;
    // A live stored process outweighs the session's absence from the census, so the card is not
    // called gone while its agent still runs.
    if (card.cliPid && *card.cliPid >= 1 && live.processes->isLive({*card.cliPid, card.cliStartTime})) {
        return false;
    }
    if (card.claudeAgentListIdentity) return ClaudeAgentListRules::claudeAgentListIdentityProcessIsGone(*card.claudeAgentListIdentity);
    // Without a list identity there is no recorded list process to ask about. A card marked
    // claudeAgentListOnly is then not called gone, while another card is, having already failed
    // the census and the stored process test.
    return !card.claudeAgentListOnly;
}

bool Liveness::isCodexTerminalRuleCard(const std::string& sessionId) const {
    const SessionSnapshot* card = host.cards().card(sessionId);
    return card && CodexTerminalRule::isLocalCodexTerminalCard(*card, sessionId);
}

std::optional<std::string> Liveness::archivedCodexCardPane(const std::string&,
                                                           const std::map<std::string, HerdrWitnessAgent>&) const {
    return std::nullopt;
}

bool Liveness::enforceCodexTerminalRule(const std::string& sessionId) {
    const SessionSnapshot* card = host.cards().card(sessionId);
    return card && enforceCodexTerminalRule(sessionId, *card);
}

// True means the rule covers the card, whether or not anything had to be cleared, so callers take
// it as their sign to leave the card's process alone. The watch is stopped along with the stored
// pair; leaving it would let its exit act on a card that is no longer judged by a process.
bool Liveness::enforceCodexTerminalRule(const std::string& sessionId, const SessionSnapshot& card) {
    if (!CodexTerminalRule::isLocalCodexTerminalCard(card, sessionId)) return false;
    live.processMonitors.stopMonitor(sessionId);
    // A card that is already clear is not asked for as writable, so repeated passes over it change
    // nothing.
    if (card.cliPid || card.cliStartTime) {
        SessionSnapshot* changing = host.cards().writableSession(sessionId);
        changing->cliPid.reset();
        changing->cliStartTime.reset();
    }
    return true;
}

std::optional<ProcessIdentity> Liveness::resolvedSessionProcessIdentity(const std::string& sessionId) {
    const SessionSnapshot* card = host.cards().card(sessionId);
    if (!card) return std::nullopt;
    return resolvedSessionProcessIdentity(sessionId, *card);
}

// Finds the process to judge a card by: the stored pair, replaced by the tracked process when
// there is one, or else completed with a start time. The result may be a dead process, so callers
// must test isLive themselves. It is no plain read, because a changed identity is written to the
// card and scheduled for saving.
std::optional<ProcessIdentity> Liveness::resolvedSessionProcessIdentity(const std::string& sessionId,
                                                                        const SessionSnapshot& card) {
    const std::optional<ProcessIdentity> stored = Heartbeat::processIdentityOf(sessionId, card);
    if (!stored) return std::nullopt;
    const ProcessIdentity current = *stored;
    const ProcessLiveness& processes = *live.processes;
    // Recognises this program's own pid for the tracking call. It is built once, since the pid
    // holds for as long as the program runs.
    static const std::function<bool(std::int32_t pid)> isOwnProcess =
        [ownPid = static_cast<std::int32_t>(::getpid())](std::int32_t pid) { return pid == ownPid; };
    const std::optional<ProcessIdentity> tracked = processes.trackedProcessIdentity(current, card.source, isOwnProcess);
    if (tracked) {
        // With pid 640 stored and 812 tracked, the card takes 812 and a save is scheduled; when
        // the tracked identity equals the stored one, the card is left untouched.
        if (*tracked != current) setSessionProcessIdentity(*tracked, sessionId, card);
        return tracked;
    }
    // A pid without its start time comes from a hook the process has just run; the start time
    // read now is what keeps it across a restart and tells it from a later process under its pid.
    if (current.startTime || !processes.isLive(current)) return current;
    // A live pid 4120 without a start time becomes 4120 with the time read here. Had it been dead,
    // the bare pid would have been returned above, because a start time could no longer be read
    // from it.
    const ProcessIdentity filled{current.pid, processes.startTime(current.pid)};
    setSessionProcessIdentity(filled, sessionId, card);
    return filled;
}

void Liveness::setSessionProcessIdentity(const ProcessIdentity& identity, const std::string& sessionId) {
    if (const SessionSnapshot* card = host.cards().card(sessionId)) setSessionProcessIdentity(identity, sessionId, *card);
}

void Liveness::setSessionProcessIdentity(const ProcessIdentity& identity, const std::string& sessionId,
                                         const SessionSnapshot& card) {
    const bool codexTerminal = CodexTerminalRule::isLocalCodexTerminalCard(card, sessionId);
    // Under the Codex terminal rule both values become empty whatever identity the caller found,
    // so this write clears such a card instead of giving it a process.
    const std::optional<std::int32_t> pid = codexTerminal ? std::nullopt : std::optional<std::int32_t>(identity.pid);
    const std::optional<TimePoint> startTime = codexTerminal ? std::nullopt : identity.startTime;
    // Finding the same process again ends here, without a writable card and without a save. Pid
    // and start time are both compared, so a reused pid with another start time does count as a
    // change.
    if (card.cliPid == pid && card.cliStartTime == startTime) return;
    SessionSnapshot* changing = host.cards().writableSession(sessionId);
    changing->cliPid = pid;
    changing->cliStartTime = startTime;
    // Saved here, whoever found the process: at launch the folder scan may find a restored card's
    // agent after the restore saved and before the discovery scan lands, which then finds nothing
    // left to change and saves nothing.
    host.scheduleSave();
}

// Tries the card's own resolved process first, then the process already being watched, and only
// then asks for a folder scan, whose find comes back through adoptScannedProcess. Remote cards and
// cards under the Codex terminal rule get no watch here.
void Liveness::tryMonitorSession(const std::string& sessionId) {
    // Looked up once: the writes below go to this same card in place, and none removes it.
    const SessionSnapshot* found = host.cards().card(sessionId);
    if (!found || found->isRemote()) return;
    const SessionSnapshot& card = *found;
    if (enforceCodexTerminalRule(sessionId, card)) return;
    ProcessMonitors& monitors = live.processMonitors;
    std::optional<ProcessIdentity> watched;
    if (const auto monitor = monitors.monitors().find(sessionId); monitor != monitors.monitors().end()) {
        watched = monitor->second.process;
    }
    const ProcessLiveness& processes = *live.processes;
    if (const std::optional<ProcessIdentity> resolved = resolvedSessionProcessIdentity(sessionId, card);
        resolved && processes.isLive(*resolved)) {
        // A watch on this same identity is left running. One on another process is stopped before
        // the new one starts, so the card's old watch does not linger beside it.
        if (watched == resolved) return;
        monitors.stopMonitor(sessionId);
        monitors.monitorProcess(sessionId, *resolved);
        return;
    }
    // Here the card's own process is missing or dead while the watched one lives, so the card is
    // brought into line with the watch. With a dead 700 on the card and a live watch on 812, the
    // card takes 812 and no scan is asked for.
    if (watched && processes.isLive(*watched)) {
        setSessionProcessIdentity(*watched, sessionId, card);
        return;
    }
    // The scan searches by folder, so a card without one cannot be searched for and stays without
    // a new watch.
    if (!card.cwd || card.cwd->empty()) return;
    live.processScans->request(sessionId, *card.cwd, card.source);
}

// Takes up a scan's find. The card may have gone, come under the Codex terminal rule or gained a
// process since the scan was requested, so each of these is tested again before the pid is used.
void Liveness::adoptScannedProcess(const std::string& sessionId, std::int32_t pid) {
    const SessionSnapshot* card = host.cards().card(sessionId);
    if (!card || enforceCodexTerminalRule(sessionId)) return;
    const ProcessLiveness& processes = *live.processes;
    // A pid below 1 counts as nothing found, and so does one whose process has ended by now.
    const std::optional<ProcessIdentity> candidate = pid >= 1 ? processes.liveIdentity(pid) : std::nullopt;
    if (!candidate) return;
    ProcessMonitors& monitors = live.processMonitors;
    ProcessIdentity target = *candidate;
    // A live process the card already knows wins over the scan's find. If the card resolves to a
    // live 640 and the scan brings 812, the watch goes to 640 and 812 is dropped without being
    // stored.
    if (const std::optional<ProcessIdentity> resolved = resolvedSessionProcessIdentity(sessionId);
        resolved && processes.isLive(*resolved)) {
        target = *resolved;
    } else {
        // A process another card came to watch during the scan is that card's, never this one's.
        for (const auto& [otherId, monitor] : monitors.monitors()) {
            if (otherId != sessionId && monitor.process.pid == candidate->pid) return;
        }
        // Tells the adoption rule that the candidate is the Codex desktop app itself. For a card
        // from another source the flag is false and the path is not read.
        const bool codexApp = card->source == "codex" &&
                              SweepRules::isNativeAppExecutablePath(
                                  processes.reader().executablePath(pid).value_or(""), "codex");
        if (!DiscoveryMerge::mayAdoptDiscoveredProcess(*card, sessionId, codexApp)) return;
        // Stored before the watch starts, so the card and its watch name the same process from the
        // beginning.
        setSessionProcessIdentity(*candidate, sessionId);
    }
    // A watch on the target is kept only while the target still lives; otherwise it is stopped and
    // set up again below.
    if (const auto watched = monitors.monitors().find(sessionId);
        watched != monitors.monitors().end() && watched->second.process == target && processes.isLive(target)) {
        return;
    }
    monitors.stopMonitor(sessionId);
    monitors.monitorProcess(sessionId, target);
}

void Liveness::runWatchedProcessPasses() {
    StoreCards& cards = host.cards();
    ProcessMonitors& monitors = live.processMonitors;
    // Lives until the method returns, so the questions of this pass about processes are answered
    // through one memo.
    const ProcessMemoScope memo(live.processes);
    const ProcessLiveness& processes = *live.processes;

    if (sweepBackgroundShellLiveness(cards, host.engine(), processes, cards.now())) {
        cards.touchSessions();
        // A task marked dead may change what an undo would restore.
        host.archiveUndo().recheckArchiveUndo();
    }

    struct Watched {
        std::string sessionId;
        ProcessIdentity process;
        std::optional<ProcessIdentity> attachParent;
    };
    // A copy of the watches is walked, because the Codex terminal rule can stop a watch in the
    // middle of the loop and would otherwise change the map being iterated.
    std::vector<Watched> snapshot;
    for (const auto& [sessionId, monitor] : monitors.monitors()) {
        snapshot.push_back({sessionId, monitor.process, monitor.attachParent});
    }
    // Verdicts wait in these lists until each watch has been looked at. Acting on one at once
    // could remove cards or watches that later turns of the loop still have to judge.
    std::vector<std::pair<std::string, ProcessIdentity>> exits;
    std::vector<std::pair<std::string, std::int32_t>> orphans;
    for (const Watched& entry : snapshot) {
        if (enforceCodexTerminalRule(entry.sessionId)) continue;
        // An override set in live stands in for the probe and receives the parent's pid alone,
        // while the usual probe receives the parent's whole identity, start time included.
        const ProcessProbeAnswer answer =
            live.orphanProbeOverride
                ? live.orphanProbeOverride(entry.process, entry.attachParent ? std::optional(entry.attachParent->pid)
                                                                             : std::nullopt)
                : processes.probe(entry.process, entry.attachParent);
        // A dead process is an exit whatever became of its parent, so only live processes reach
        // the orphan test.
        if (!answer.isLive) {
            exits.emplace_back(entry.sessionId, entry.process);
            continue;
        }
        if (!answer.isReparentedOrphan) continue;
        // The card may be missing although its watch remains. The source is then empty, the
        // desktop-app flag false, and the null card is passed on for isOrphan to decide.
        const SessionSnapshot* session = cards.card(entry.sessionId);
        const std::optional<std::string> source =
            session ? SessionSnapshot::normalizedSupportedSource(session->source) : std::nullopt;
        const bool nativeApp = source && isNativeAppProcess(processes.reader(), entry.process.pid, *source);
        if (OrphanPolicy::isOrphan(session, nativeApp)) orphans.emplace_back(entry.sessionId, entry.process.pid);
    }
    // Each exit is reported with the process that was probed, not with whatever the card names by
    // now, so a process adopted meanwhile is not mistaken for the one that ended.
    for (const auto& [sessionId, process] : exits) monitors.handleProcessExit(sessionId, process);
    for (const auto& [sessionId, pid] : orphans) terminateOrphan(sessionId, pid);
    host.heartbeat().sweepNativeAppTurnEnds();
}

// Goes over the unarchived cards that have no watch. One whose resolved process is dead is put to
// rest, removed or given to the exit handling; the desktop-app steps follow once the walk is done.
void Liveness::runUnwatchedProcessPasses() {
    StoreCards& cards = host.cards();
    ProcessMonitors& monitors = live.processMonitors;
    const ProcessMemoScope memo(live.processes);
    const ProcessLiveness& processes = *live.processes;
    for (const std::string& sessionId :
         cardIdsWhere(cards.sessionMap(), [](const std::string&, const SessionSnapshot& card) { return !card.archived; })) {
        // Watched cards are left to runWatchedProcessPasses, which probes the process of their
        // watch.
        if (monitors.isMonitored(sessionId)) continue;
        if (enforceCodexTerminalRule(sessionId)) continue;
        const std::optional<ProcessIdentity> identity = resolvedSessionProcessIdentity(sessionId);
        // A card without a known process is left alone here, since having no pid is no proof that
        // its agent died.
        if (!identity || processes.isLive(*identity)) continue;
        // Only a running set that is known and lacks the Codex app says the app has quit.
        if (live.runningBundleIds().knownNotRunning(codexAppBundleId) && live.chatGPTAppQuitKeepsCard(sessionId)) {
            // The card stays although its process is dead. Clearing the stored pair afterwards
            // means the next pass finds no identity to judge and does not come back to this dead
            // pid.
            live.restChatGPTAppCardPastItsQuit(sessionId);
            host.heartbeat().retireProcessTracking(sessionId);
            continue;
        }
        // An exit of this same process is already in hand, and acting here as well would handle it
        // twice. If 640 is exiting and the card now resolves to a dead 812, the identities differ
        // and the card is judged below.
        if (const auto found = monitors.exitingSessions().find(sessionId);
            found != monitors.exitingSessions().end() && found->second == *identity) {
            continue;
        }
        const SessionSnapshot* fresh = cards.card(sessionId);
        if (!fresh) continue;
        // An idle card is removed at once, whereas a card in another status takes the same exit
        // path as a watched process that ended.
        if (fresh->status == AgentActivity::idle) {
            cards.removeSession(sessionId, StatusRemovalReason::sessionDied);
        } else {
            monitors.handleProcessExit(sessionId, *identity);
        }
    }
    host.heartbeat().refreshClaudeDesktopPresence();
    sweepNativeAppCards();
}

void Liveness::runIdleSweeps() {
    // Settling comes before the idle sweep, because that sweep spares Codex terminal cards still
    // listed as tentative and should see the list after it has been settled.
    if (!host.codexTentativeRestores().empty()) {
        live.codexSettling->settleTentativeCodexRestores(host.cards().now(), nullptr);
    }
    sweepIdleSessions();
}

// Cards running inside their agent's desktop app go when that app has quit. Only a known set of
// running applications says so; without one nothing is swept.
void Liveness::sweepNativeAppCards() {
    StoreCards& cards = host.cards();
    // Taken once before the walk, so the removal rule judges each card against the same set of
    // applications.
    const RunningApplications running = live.runningBundleIds();
    if (!running.isKnown()) return;
    const ProcessLiveness& processes = *live.processes;
    for (const std::string& sessionId :
         cardIdsWhere(cards.sessionMap(), [](const std::string&, const SessionSnapshot&) { return true; })) {
        const SessionSnapshot* card = cards.card(sessionId);
        if (!card || card->isRemote() || card->archived) continue;
        const SessionSnapshot& session = *card;
        // Passed as a function, so the process is asked about only if the rule calls it. Without a
        // usable pid it answers false.
        const auto ownProcessIsAlive = [&] {
            return session.cliPid && *session.cliPid >= 1 && processes.isLive({*session.cliPid, session.cliStartTime});
        };
        if (!SweepRules::nativeAppSweepMayRemove(session, running, ownProcessIsAlive)) continue;
        if (CodexTerminalRule::isLocalCodexTerminalCard(session, sessionId)) continue;
        // A card with protected ask prompts is kept even though the rule would let it go with its
        // app.
        if (!host.protectedAskPromptIds(sessionId).empty()) continue;
        // As in the unwatched pass, a card allowed to outlast its app is put to rest and loses its
        // stored process instead of being removed.
        if (live.chatGPTAppQuitKeepsCard(sessionId)) {
            live.restChatGPTAppCardPastItsQuit(sessionId);
            host.heartbeat().retireProcessTracking(sessionId);
            continue;
        }
        // The note is made before the removal, while the card can still say which terminal
        // application it belonged to.
        if (const SessionSnapshot* found = cards.card(sessionId); found && found->termBundleId) {
            host.noteGroupCloseHostGone(GroupCloseGuard::Host::app(*found->termBundleId));
        }
        cards.removeSession(sessionId, StatusRemovalReason::sessionDied);
    }
}

// Signals an orphan found by the watched pass and then removes its card if it may go. The path and
// arguments are read now, after the probes and the exit handling, so the decision rests on what
// the pid is running at this moment.
void Liveness::terminateOrphan(const std::string& sessionId, std::int32_t pid) {
    const ProcessLiveness& processes = *live.processes;
    const SessionSnapshot* session = host.cards().card(sessionId);
    const OrphanSignalDecision decision = OrphanPolicy::signalDecision(
        session, processes.reader().executablePath(pid), processes.reader().arguments(pid));
    ProcessExitSource* source = live.processMonitors.source(sessionId);
    const std::string tail = " pid=" + std::to_string(pid) + " session=" + sessionId;
    // Without an exit source for the card no signal is sent, just as when the policy withholds it.
    // The early return also keeps the card, whose process may still be running.
    if (decision == OrphanSignalDecision::withhold || !source) {
        host.driverLog("🛡️ orphan signal withheld from a Codex host or an unreadable process" + tail,
                       StatusDriverLogCategory::appState);
        return;
    }
    host.driverLog("⚠️ terminating reparented orphan" + tail, StatusDriverLogCategory::appState);
    live.orphanSignal(pid, *source);
    // Asked after the signal and without bearing on it: a card that must keep its place loses its
    // process but stays in the store.
    if (host.heartbeat().orphanSweepMayRemoveCard(sessionId)) {
        host.cards().removeSession(sessionId, StatusRemovalReason::sessionEnded);
    }
}

void Liveness::sweepIdleSessions() {
    StoreCards& cards = host.cards();
    SweptSessionBook& swept = *live.swept;
    const std::int64_t timeout = integer("sessionTimeout", 360);
    // With the timeout switched off, the sessions remembered as swept are released. The sweep
    // itself still goes on, because the watch state and the Codex terminal rule also enter into
    // each card's verdict.
    if (timeout <= 0) swept.releaseSweptSessions();
    const ProcessMonitors& monitors = live.processMonitors;
    // The gathering and the second look share this one judgement, so they cannot drift apart. A
    // card that mayConsider turns down gets none before its idle time is worked out.
    const auto takeOf = [&](const std::string& sessionId, const SessionSnapshot& card, TimePoint at) {
        if (!IdleSweepRule::mayConsider(card)) return IdleSweepTake::none;
        return IdleSweepRule::candidate(timeout, IdleSweepRule::idleMinutes(card.lastActivity, at),
                                        monitors.isMonitored(sessionId),
                                        CodexTerminalRule::isLocalCodexTerminalCard(card, sessionId));
    };
    // Resting cards are passed over without a copy; a candidate is judged again as it stands when
    // its turn comes, since an earlier removal may have taken or changed it.
    const TimePoint judgedAt = cards.now();
    const std::vector<std::string> candidates =
        cardIdsWhere(cards.sessionMap(), [&](const std::string& id, const SessionSnapshot& card) {
            return takeOf(id, card, judgedAt) != IdleSweepTake::none;
        });
    for (const std::string& sessionId : candidates) {
        const SessionSnapshot* standing = cards.card(sessionId);
        if (!standing) continue;
        const TimePoint at = cards.now();
        const IdleSweepTake take = takeOf(sessionId, *standing, at);
        if (take == IdleSweepTake::none) continue;
        // Such a card is not judged by a stored pid, so it is spared on other grounds: its restore
        // is still tentative, or the settling has proof that it lives. The tentative list is tried
        // first, and a match there skips the search for proof.
        if (CodexTerminalRule::isLocalCodexTerminalCard(*standing, sessionId) &&
            (host.codexTentativeRestores().contains(sessionId) ||
             live.codexSettling->codexTerminalCardProvenLive(sessionId, nullptr, at))) {
            continue;
        }
        // The card as it stood before its removal, for the done record and the swept memory.
        const SessionSnapshot card = *standing;
        const std::int64_t minutes = IdleSweepRule::idleMinutes(card.lastActivity, at);
        host.driverLog("🧹 idle sweep removed session=" + sessionId + " idle=" + std::to_string(minutes) +
                           "m timeout=" + std::to_string(timeout) + "m",
                       StatusDriverLogCategory::appState);
        cards.removeSession(sessionId, StatusRemovalReason::sessionEnded);
        // A card still present was not removed after all, so neither a done record nor a swept
        // memory is written for it.
        if (cards.card(sessionId)) continue;
        if (DoneRecordLog* record = host.doneRecordLog()) {
            record->record(DoneRecordLog::Kind::idleSweep, sessionId, card, cards.clock()());
        }
        // Only a removal under the user's own timeout is remembered as swept. A card taken on
        // other grounds still gets its done record when a log is present, but leaves nothing in
        // the swept book.
        if (take == IdleSweepTake::userTimeout) swept.rememberSweptSession(sessionId, card, cards.now());
    }
}

} // namespace torvel
