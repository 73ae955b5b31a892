/*
 * Turns the finds of one scan into changes to the host's session cards. integrateDiscovered first
 * sets aside finds that are held back or folded into another card, then updates the card under the
 * find's id, else one matched by cardForSameSession, else mints a new one. The host's map is
 * read-only here, so a step copies a card, edits the copy and hands it to storeSession, and a
 * later step must look the card up again. Saving waits until the whole batch is through and needs
 * a change, while derived state is refreshed either way.
 */
#include "Torvel/Discovery/DiscoveryMerge.h"

#include "Torvel/Codex/CodexSubsessionRouting.h"
#include "TorvelCore/Codex/CodexTerminalRule+Card.h"
#include "TorvelCore/Discovery/DiscoveryRules.h"
#include "TorvelCore/Discovery/InheritedEnvironmentWalk.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Support/TorvelClock.h"

#include <algorithm>
#include <set>

namespace torvel {

namespace {

constexpr std::string_view codexAppBundleId = "com.openai.codex";

const Log& mergeLog() {
    static const Log log("AppState");
    return log;
}

// Speaker and text alone decide, so the same prompt sent twice counts as one message in
// reconcileRecentMessages.
bool sameMessage(const ChatMessage& a, const ChatMessage& b) { return a.isUser == b.isUser && a.text == b.text; }

std::optional<std::string> lastText(const std::vector<ChatMessage>& messages, bool isUser) {
    const auto found = std::find_if(messages.rbegin(), messages.rend(),
                                    [&](const ChatMessage& message) { return message.isUser == isUser; });
    if (found == messages.rend()) return std::nullopt;
    return found->text;
}

bool isCodex(std::string_view source) { return SessionSnapshot::normalizedSupportedSource(source) == "codex"; }

} // namespace

// Decides by the card's own evidence whether a found process may become its process. adoptProcess
// asks this last, after the process has proved to exist and to have a start time.
bool DiscoveryMerge::mayAdoptDiscoveredProcess(const SessionSnapshot& on, const std::string& key,
                                               bool discoveredProcessIsCodexApp) {
    const bool local = CodexTerminalRule::isLocalCodexTerminalCard(on, key);
    // Settles two cases at once: a local terminal card gets false whatever the process is, and an
    // ordinary process on any other card gets true. Past this line the process is the desktop
    // app's and the card is not a local terminal card.
    if (!discoveredProcessIsCodexApp || local) return !local;
    if (on.source != "codex") return true;
    if (key.starts_with(StatusDriverRouting::codexAppSessionPrefix)) return true;
    if (!on.termBundleId || *on.termBundleId != codexAppBundleId) return false;
    // A bundle id that was itself guessed from a process is no proof, or one guess would justify
    // the next.
    return !on.codexAppBundleIsProcessGuess;
}

// For Codex, a card with id "a" takes a find "a" but not "b", and a card without an id takes
// either. Other sources are not held to the id.
bool DiscoveryMerge::mayFoldDiscoveredIntoNativeAppCard(const std::string& existingSource,
                                                        const std::optional<std::string>& existingProviderSessionId,
                                                        const std::string& discoveredSessionId) {
    if (!isCodex(existingSource)) return true;
    return !existingProviderSessionId || *existingProviderSessionId == discoveredSessionId;
}

std::optional<std::string> DiscoveryMerge::codexParentThread(const DiscoveredSession& of) {
    return CodexSubsessionRouting::codexParentThread(of);
}

// Compares by content, as no times are consulted. Live [A, B] with read [B, C] gives [B, C], since
// C is new to the card; the read list replaces the live one whole and is not joined to it, so A
// goes.
std::optional<std::vector<ChatMessage>> DiscoveryMerge::reconcileRecentMessages(const std::vector<ChatMessage>& live,
                                                                               const std::vector<ChatMessage>& read) {
    if (read.empty()) return std::nullopt;
    // The size test must come first: std::equal is given no end for the read list and would run
    // past it if that list were shorter.
    if (live.size() == read.size() && std::equal(live.begin(), live.end(), read.begin(), sameMessage)) return std::nullopt;
    if (live.empty()) return read;
    const ChatMessage& readLast = read.back();
    const bool seen = std::any_of(live.begin(), live.end(), [&](const ChatMessage& m) { return sameMessage(m, readLast); });
    if (!seen) return read;
    // Both lists end alike but the read one reaches further back: live [B] and read [A, B] gives
    // [A, B]. With live [A, B, C] and read [A, B] the card is ahead of the file, so it keeps its
    // own list.
    if (sameMessage(live.back(), readLast) && live.size() < read.size()) return read;
    return std::nullopt;
}

// None when the card is missing or has no pid. The start time inside may still be empty.
std::optional<ProcessIdentity> DiscoveryMerge::recordedProcessIdentity(const std::string& of) const {
    const auto card = host.sessions().find(of);
    if (card == host.sessions().end() || !card->second.cliPid) return std::nullopt;
    return ProcessIdentity{*card->second.cliPid, card->second.cliStartTime};
}

bool DiscoveryMerge::backfillSessionMessages(const std::string& sessionId, const DiscoveredSession& from) {
    const auto found = host.sessions().find(sessionId);
    if (found == host.sessions().end() || from.recentMessages.empty()) return false;
    std::optional<std::vector<ChatMessage>> answer = reconcileRecentMessages(found->second.recentMessages, from.recentMessages);
    if (!answer) return false;
    SessionSnapshot card = found->second;
    card.recentMessages = std::move(*answer);
    // A list with no message from the user leaves the card's earlier prompt standing; the
    // assistant's text below follows the same rule.
    if (std::optional<std::string> user = lastText(from.recentMessages, true); user && user != card.lastUserPrompt) {
        card.lastUserPrompt = user;
    }
    if (std::optional<std::string> agent = lastText(from.recentMessages, false); agent && agent != card.lastAssistantMessage) {
        card.lastAssistantMessage = agent;
    }
    host.storeSession(sessionId, std::move(card));
    return true;
}

// The card must exist, because at() throws on an unknown key. Returns true only when a new process
// was stored.
bool DiscoveryMerge::adoptProcess(const std::string& key, const DiscoveredSession& record) {
    if (!record.pid || *record.pid <= 0) return false;
    const std::optional<ProcessIdentity> current = recordedProcessIdentity(key);
    // A recorded process that still lives keeps its place; a find can replace only a dead or
    // absent one.
    if (current && host.isLiveProcess(*current)) return false;
    if (!host.processExists(*record.pid)) return false;
    // Without its start time a pid could later name another process: it is not taken.
    const std::optional<TimePoint> started = host.processStartTime(*record.pid);
    if (!started) return false;
    SessionSnapshot card = host.sessions().at(key);
    if (!mayAdoptDiscoveredProcess(card, key, host.discoveredIsCodexApp(*record.pid, key))) return false;
    // Pids are reused, so the same number with another start time is a different process and still
    // counts as a change.
    if (card.cliPid == record.pid && card.cliStartTime == started) return false;
    card.cliPid = record.pid;
    card.cliStartTime = started;
    host.storeSession(key, std::move(card));
    return true;
}

// Edits only the card it is handed and stores nothing: updateCard stores it when this returns
// true, and mint stores it with the rest of the new card.
bool DiscoveryMerge::applyWalkedEnvironment(SessionSnapshot& card, const std::optional<ProcessIdentity>& owner,
                                            const DiscoveredSession& record) const {
    return InheritedEnvironmentWalk::applyInheritedEnvironment(
        card, owner, [this](const ProcessIdentity& identity) { return host.isLiveProcess(identity); }, record.pid,
        record.inheritedEnvironment);
}

// Brings an existing card up to date in separate stored steps. In each "call || changed" the call
// stands first on purpose: the other way round, an earlier change would short-circuit it and the
// step would be skipped.
bool DiscoveryMerge::updateCard(const std::string& key, const DiscoveredSession& record, const std::string& arrivedId,
                                bool fillsEntryFacts) {
    // Taken before adoptProcess can replace it, so the bundle stamp and the environment step below
    // work from the process the card had on entry.
    const std::optional<ProcessIdentity> recorded = recordedProcessIdentity(key);
    bool changed = adoptProcess(key, record);
    changed = host.stampCodexAppBundleFromOwningProcess(key, recorded) || changed;
    if (const auto found = host.sessions().find(key); found != host.sessions().end()) {
        SessionSnapshot card = found->second;
        if (applyWalkedEnvironment(card, recorded, record)) {
            host.storeSession(key, std::move(card));
            changed = true;
        }
    }
    changed = backfillSessionMessages(key, record) || changed;
    // Looked up afresh because the steps above may have stored newer versions; editing an older
    // copy would undo them.
    const auto found = host.sessions().find(key);
    if (found == host.sessions().end()) return changed;
    SessionSnapshot card = found->second;
    bool filled = false;
    if (!card.model && record.model && !record.model->empty()) {
        card.model = record.model;
        filled = true;
    }
    filled = CodexSubsessionRouting::fillCodexParentThread(record, card) || filled;
    // The folder follows the find, unlike the model, entrypoint and originator, which are filled
    // only while the card has none.
    if (card.cwd != record.cwd) {
        card.cwd = record.cwd;
        filled = true;
    }
    // A different path that still names the same file is not a change, so it causes no store.
    if (record.transcriptPath && record.transcriptPath != card.transcriptPath &&
        !DiscoveryRules::transcriptPathsNameOneFile(card.transcriptPath, *record.transcriptPath)) {
        card.transcriptPath = record.transcriptPath;
        filled = true;
    }
    // Entry facts are filled only when the card was found under the find's own id, not when it was
    // matched by cardForSameSession.
    if (fillsEntryFacts && !card.entrypoint && record.entrypoint) {
        card.entrypoint = record.entrypoint;
        filled = true;
    }
    if (fillsEntryFacts && !card.codexOriginator && record.codexOriginator) {
        card.codexOriginator = record.codexOriginator;
        filled = true;
    }
    filled = CodexSubsessionRouting::fillCodexCatalogueTitle(record.catalogueName, card) || filled;
    if (filled) host.storeSession(key, std::move(card));
    // These run after the store because they get only the key, and they run even when nothing
    // changed.
    host.attachTranscriptTailerIfNeeded(key);
    host.tryMonitorSession(key);
    host.refreshProviderTitle(key, arrivedId, false);
    return changed || filled;
}

// Tells whether a card could stand for the find judging by source and folder, then rules out cards
// that belong elsewhere. Agent-list cards are left out because integrateDiscovered reaches them
// through claudeAgentListDiscoveredKey.
bool DiscoveryMerge::folderMatches(const SessionSnapshot& card, const DiscoveredSession& record) const {
    if (card.source != record.source || card.cwd != record.cwd || card.claudeAgentListIdentity) return false;
    // A card of another machine never stands for a process of this one.
    if (card.remoteHostId) return false;
    if (card.isNativeAppMode() &&
        !mayFoldDiscoveredIntoNativeAppCard(card.source, card.providerSessionId, record.sessionId)) {
        return false;
    }
    // Two live processes in one folder are two sessions. With card pid 100 alive and find pid 200
    // there is no match; once 100 is dead, the find may match.
    if (record.pid && card.cliPid && *record.pid != *card.cliPid &&
        host.isLiveProcess(ProcessIdentity{*card.cliPid, card.cliStartTime})) {
        return false;
    }
    return true;
}

// A Codex app card is tried first and by id, so it matches even when the folders differ. The
// folder search then takes the first match in key order.
std::optional<std::string> DiscoveryMerge::cardForSameSession(const DiscoveredSession& record) const {
    const auto& sessions = host.sessions();
    if (isCodex(record.source)) {
        const std::string appKey = std::string(StatusDriverRouting::codexAppSessionPrefix) + record.sessionId;
        const auto app = sessions.find(appKey);
        if (app != sessions.end() && app->second.providerSessionId == record.sessionId) return appKey;
    }
    // Without this, a find with no folder would match cards of its source that have none either.
    if (record.cwd.empty()) return std::nullopt;
    for (const auto& [key, card] : sessions) {
        if (folderMatches(card, record)) return key;
    }
    return std::nullopt;
}

// Builds the whole card before storing it, as the host calls at the end take only the id. Times
// come from the record's modification time, so an old session does not look active just because it
// was found now.
void DiscoveryMerge::mint(const DiscoveredSession& record) {
    SessionSnapshot card(record.modifiedAt, TorvelClock::system());
    card.lastActivity = record.modifiedAt;
    card.enteredBucketAt = record.modifiedAt;
    card.cwd = record.cwd;
    card.model = record.model;
    card.recentMessages = record.recentMessages;
    card.source = record.source;
    card.ttyPath = record.tty;
    // Pid and start time are set together or not at all, the same rule adoptProcess keeps.
    if (record.pid && *record.pid > 0 && host.processExists(*record.pid)) {
        if (const std::optional<TimePoint> started = host.processStartTime(*record.pid)) {
            card.cliPid = record.pid;
            card.cliStartTime = started;
        }
    }
    if (record.source == "codex" || record.source == "claude") card.providerSessionId = record.sessionId;
    card.codexParentThreadId = codexParentThread(record);
    card.lastUserPrompt = lastText(record.recentMessages, true);
    card.lastAssistantMessage = lastText(record.recentMessages, false);
    std::optional<ProcessIdentity> owner;
    if (card.cliPid) owner = ProcessIdentity{*card.cliPid, card.cliStartTime};
    host.stampCodexAppBundleOnNewCard(card);
    applyWalkedEnvironment(card, owner, record);
    card.transcriptPath = record.transcriptPath;
    card.entrypoint = record.entrypoint;
    card.codexOriginator = record.codexOriginator;
    // Comes after the stamp and the environment step, which still need the process. Dropping it
    // here agrees with mayAdoptDiscoveredProcess, which refuses a process to such a card.
    if (CodexTerminalRule::isLocalCodexTerminalCard(card, record.sessionId)) {
        card.cliPid.reset();
        card.cliStartTime.reset();
    }
    CodexSubsessionRouting::fillCodexCatalogueTitle(record.catalogueName, card);
    host.storeSession(record.sessionId, std::move(card));
    host.stampReturningEvidence(record.sessionId);
    host.refreshProviderTitle(record.sessionId, record.sessionId, true);
    host.tryMonitorSession(record.sessionId);
    if (record.seedsTurnInProgress) host.applyTurnStart(record.sessionId);
    host.attachTranscriptTailerIfNeeded(record.sessionId);
}

void DiscoveryMerge::integrateDiscovered(const std::vector<DiscoveredSession>& records) {
    bool changed = false;
    // Gathered in a pass of its own so the archive check sees the roots of the whole batch, even
    // when a root is listed before its helper.
    std::set<std::string> rootsAtWork;
    for (const DiscoveredSession& record : records) {
        if (record.codexRootThreadId) rootsAtWork.insert(*record.codexRootThreadId);
    }
    for (const DiscoveredSession& arrived : records) {
        // A session the agent list already shows is merged into that card, not minted beside it.
        DiscoveredSession record = arrived;
        if (std::optional<std::string> key = host.claudeAgentListDiscoveredKey(arrived)) record.sessionId = *key;
        const std::string& id = record.sessionId;
        if (host.codexArchiveHoldsBack(record, rootsAtWork)) continue;
        // A quiet parent made only for its running helper is not wanted once a card stands for it.
        if (record.catalogueParentFor &&
            (host.findSessionId(id) || host.codexFoldTarget(*record.catalogueParentFor))) {
            continue;
        }
        if (host.claudeDiscoveredChildFolds(record) || host.codexExecDiscoveredChildFolds(record)) continue;
        if (host.routeDiscoveredSubsessionIfNeeded(record)) {
            changed = true;
            continue;
        }
        // An exact id wins over the folder search. The arrived id is passed along because
        // record.sessionId may have been replaced by the agent-list key above.
        if (host.sessions().contains(id)) {
            changed = updateCard(id, record, arrived.sessionId, true) || changed;
            continue;
        }
        if (const std::optional<std::string> key = cardForSameSession(record)) {
            const SessionSnapshot& card = host.sessions().at(*key);
            const bool accepted = *key == id || card.providerSessionId == id ||
                                  (card.isNativeAppMode() &&
                                   mayFoldDiscoveredIntoNativeAppCard(card.source, card.providerSessionId, id));
            // A refused find is not minted either, so it gets no card in this pass.
            if (!accepted) {
                mergeLog().info("⚠️ discovery identity refused existing=" + *key + " discovered=" + id);
                continue;
            }
            changed = updateCard(*key, record, id, false) || changed;
            continue;
        }
        // Asked only here, so a sweep blocks new cards but not updates to existing ones.
        if (host.sweptSessionStaysAway(record)) continue;
        mint(record);
        changed = true;
    }
    // Runs after the loop so that cards minted late in the batch take part too.
    changed = host.applySubsessionModesToKnownSessions() || changed;
    if (changed) {
        if (!host.activeSessionId() && !host.sessions().empty()) host.setActiveSessionId(host.sessions().begin()->first);
        host.scheduleSave();
    }
    host.refreshDerivedState();
}

} // namespace torvel
