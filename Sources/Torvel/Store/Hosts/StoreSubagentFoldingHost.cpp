/*
 * Lets the subagent folding passes read and change the store's cards through an interface instead
 * of through the store itself. Card reads and writes go to the session map, while asks, reminders,
 * tailing, monitoring and progress cards go on to the store component that handles each. Codex
 * subagent metadata and spawn status come from the state database under the current home. Two
 * calls pass this same host to CodexSubsessionRouting, which can then call back through the
 * interface. The host keeps nothing but the store reference, so it has no card data of its own
 * that could go stale.
 */
#include "Torvel/Store/Hosts/StoreSubagentFoldingHost.h"

#include "Torvel/Claude/SubagentProgressCards.h"
#include "Torvel/Codex/CodexStateReaders.h"
#include "Torvel/Codex/CodexSubagentSync.h"
#include "Torvel/Codex/CodexSubagents.h"
#include "Torvel/Codex/CodexSubsessionRouting.h"
#include "Torvel/Done/Reminders.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Asks/CarriedAsks.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"
#include "Torvel/Store/Hosts/StoreHosts.h"
#include "Torvel/Store/StoreServices.h"
#include "Torvel/Transcripts/TranscriptTailer.h"
#include "TorvelCore/Support/TorvelHome.h"

namespace torvel {

SubagentFoldingHost::Pairs StoreSubagentFoldingHost::sessionPairs() const {
    return Pairs(store.sessionMap().begin(), store.sessionMap().end());
}

// Hands back a copy, so edits to it leave the store untouched until they are written with
// storeCard. An unknown key gives nullopt.
std::optional<SessionSnapshot> StoreSubagentFoldingHost::card(const std::string& key) const {
    const auto found = store.sessionMap().find(key);
    if (found == store.sessionMap().end()) return std::nullopt;
    return found->second;
}

void StoreSubagentFoldingHost::storeCard(const std::string& key, const SessionSnapshot& card) {
    store.putSession(key, card);
}

std::optional<std::string> StoreSubagentFoldingHost::findSessionId(const std::string& providerSessionId) {
    return store.findSessionId(providerSessionId);
}

// Hands nothing over to another card by itself. Asks, unseen failures and reminders have their own
// from/to methods below, so a caller that wants them kept on another card must call those as well.
void StoreSubagentFoldingHost::withdrawCard(const std::string& key) {
    store.removeSession(key, StatusRemovalReason::cardWithdrawn);
}

void StoreSubagentFoldingHost::applyTurnActivity(const std::string& key) { store.applyTurnActivity(key); }

void StoreSubagentFoldingHost::setActiveSessionId(const std::string& key) { store.setActiveSessionId(key); }

const TorvelClock& StoreSubagentFoldingHost::clock() const { return store.statusEngine().clock(); }

bool StoreSubagentFoldingHost::holdsHeldAsks(const std::string& key) const { return store.carriedAsks().holdsHeldAsks(key); }

// Uses find so that asking about a key adds no entry to the map. An entry whose list has run empty
// counts as nothing pending, so a key with zero asks answers false just as a missing key does.
bool StoreSubagentFoldingHost::hasPendingCodexAppAsks(const std::string& key) const {
    const auto asks = store.carriedAsks().codexAppAsks.find(key);
    return asks != store.carriedAsks().codexAppAsks.end() && !asks->second.empty();
}

bool StoreSubagentFoldingHost::showsCodexAppAsk(const std::string& key) const { return store.carriedAsks().showsCodexAppAsk(key); }

bool StoreSubagentFoldingHost::carryHeldAsksBeforeWithdrawal(const std::string& from, const std::string& to,
                                                             const std::optional<std::string>& agentId) {
    return store.carriedAsks().carryHeldAsksBeforeWithdrawal(from, to, agentId);
}

void StoreSubagentFoldingHost::acknowledgeFailureBeforeHiding(const std::string& key) {
    store.carriedAsks().acknowledgeFailureBeforeHiding(key);
}

void StoreSubagentFoldingHost::transferUnseenFailure(const std::string& from, const std::string& to) {
    store.carriedAsks().transferUnseenFailure(from, to);
}

void StoreSubagentFoldingHost::transferReminder(const std::string& from, const std::string& to) {
    store.reminders().transferReminder(from, to);
}

void StoreSubagentFoldingHost::attachTranscriptTailerIfNeeded(const std::string& key) {
    store.transcriptTailer().attachTranscriptTailerIfNeeded(key);
}

// Liveness needs the snapshot as well as the key, so the card is looked up first. A key without a
// card is passed over silently.
void StoreSubagentFoldingHost::tryMonitorSession(const std::string& key) {
    if (const std::optional<SessionSnapshot> parent = card(key)) store.services().liveness.tryMonitorSession(key, *parent);
}

void StoreSubagentFoldingHost::settleArchiveUndoWhenStale() {
    store.archiveUndo().recheckArchiveUndo();
}

std::optional<CodexRolloutMeta> StoreSubagentFoldingHost::codexRolloutMeta(const std::string& path) {
    return store.codexRolloutMeta(path);
}

// The home path is asked for on each call rather than kept here, so the lookup follows whatever
// home is current.
std::optional<CodexSubagentMetadata> StoreSubagentFoldingHost::codexSubagentMetadataFromState(const std::string& threadId) {
    return CodexStateReaders::codexSubagentMetadata(threadId, std::nullopt,
                                                    CodexStateReaders::codexStatePath(TorvelHome::current().path));
}

// Routing gets this host as its way to the store. The memo is passed on by reference, so what
// routing notes in it stays with the caller for further calls with the same memo.
std::optional<std::string> StoreSubagentFoldingHost::codexFoldTarget(const std::string& forParentThreadId,
                                                                     const std::set<std::string>& withdrawing,
                                                                     MetadataMemo& memo) {
    return CodexSubsessionRouting::codexFoldTarget(*this, forParentThreadId, withdrawing, memo);
}

bool StoreSubagentFoldingHost::codexHelperIsLive(TimePoint activity, const SessionSnapshot& parent, TimePoint now) {
    return CodexStateReaders::codexHelperIsLive(activity, parent, now);
}

// Builds its database path in the same way as codexSubagentMetadataFromState, so both answers come
// from one database as long as the current home stays the same.
std::optional<std::string> StoreSubagentFoldingHost::codexThreadSpawnStatus(const std::string& childThreadId) {
    return CodexStateReaders::codexThreadSpawnStatus(childThreadId,
                                                     CodexStateReaders::codexStatePath(TorvelHome::current().path));
}

// All rows go in one call with one now, so a batch is handled against a single moment.
void StoreSubagentFoldingHost::handUpHeldRows(const std::map<std::string, SubagentState>& rows, const std::string& to,
                                              const SessionSnapshot& parent, TimePoint now) {
    CodexSubsessionRouting::handUpHeldRows(*this, rows, to, parent, now);
}

bool StoreSubagentFoldingHost::syncCodexSubagentsFromParentRollouts() {
    return store.codexSubagents().codexSubagentSync().syncCodexSubagentsFromParentRollouts();
}

void StoreSubagentFoldingHost::observeProgressPresence(const std::string& childID,
                                                       const std::optional<std::string>& typeLabel,
                                                       const std::string& parentID, bool running) {
    store.subagentProgressCards().observeProgressPresence(childID, typeLabel, parentID, running);
}

void StoreSubagentFoldingHost::ingestProgressRecords(const std::vector<ProgressOriginRecord>& records,
                                                     const std::string& parentID) {
    store.subagentProgressCards().ingestProgressRecords(records, parentID);
}

void StoreSubagentFoldingHost::promoteCursorClosedIds(const std::string& onto, const std::string& childId,
                                                      const std::string& candidateSessionId,
                                                      const std::set<std::string>&) {
    // This check has to come first, because at() below throws for a key it does not hold. With no
    // card under onto there is nowhere to record the ids, and the call does nothing.
    const auto parent = store.sessionMap().find(onto);
    if (parent == store.sessionMap().end()) return;
    std::set<std::string>& closed = store.sessions().at(onto).closedSubagentIds;
    // The child may be known by two ids, and both are recorded. With childId "a" and
    // candidateSessionId "b" the set gains "a" and "b"; with "a" for both it gains only "a". Since
    // this is a set, repeating the call adds nothing.
    closed.insert(childId);
    if (candidateSessionId != childId) closed.insert(candidateSessionId);
}

// The caller owns the host, but the host only refers to the store, so the store must outlive it.
std::unique_ptr<SubagentFoldingHost> makeSubagentFoldingHost(StoreCore& store) {
    return std::make_unique<StoreSubagentFoldingHost>(store);
}

} // namespace torvel
