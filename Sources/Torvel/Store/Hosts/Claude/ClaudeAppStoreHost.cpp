/*
 * Forwards the Claude desktop app component's calls to the StoreCore it was built with, or to a
 * part that the store hands out, such as the reminders or the transcript tailer. Cards are read
 * through sessions() and written back whole through storeSession. Some answers come from
 * elsewhere: the feature switches from ConfigInstaller, and the probes, readers and diagnostics
 * sinks from ClaudeApp's statics. The host keeps no copy of what it passes on, so a caller that
 * needs one steady value over several steps has to hold it itself.
 */
#include "Torvel/Store/Hosts/Claude/ClaudeAppStoreHost.h"

#include "Torvel/ClaudeApp/ClaudeApp.h"
#include "Torvel/ClaudeApp/ClaudeStoreReads.h"
#include "Torvel/ClaudeApp/CoworkCards.h"
#include "Torvel/Discovery/Discovery.h"
#include "Torvel/Done/Reminders.h"
#include "Torvel/Installer/ConfigInstaller.h"
#include "Torvel/Liveness/StoreLiveness.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/StoreServices.h"
#include "Torvel/Transcripts/TranscriptTailer.h"

#include "Torvel/ClaudeApp/AppAskAutoOpen.h"
#include "Torvel/ClaudeApp/AppSignals.h"
#include "Torvel/ClaudeApp/SystemCoworkAuditProbe.h"
#include "Torvel/Done/SettleSounds.h"
#include "Torvel/Organization/PanelAffinityPasses.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "TorvelCore/Claudechat/SystemClaudechatStoreReader.h"

namespace torvel {

const DesktopCardsHost::Sessions& ClaudeAppStoreHost::sessions() const { return store.sessionMap(); }

void ClaudeAppStoreHost::storeSession(const std::string& sessionId, SessionSnapshot card) {
    // writableSession can come back null, and the card is then dropped: nothing is inserted here,
    // so a late write doesn't bring a missing card back by this path. The whole snapshot is
    // replaced, so a caller must start from a current copy or it overwrites newer fields with old
    // ones.
    if (SessionSnapshot* stored = store.writableSession(sessionId)) *stored = std::move(card);
}

const StatusEngine& ClaudeAppStoreHost::statusEngine() const { return store.statusEngine(); }

void ClaudeAppStoreHost::promptInput(const StatusInput& input, const std::string& sessionId) {
    store.promptInput(input, sessionId);
}

void ClaudeAppStoreHost::removeEndedSession(const std::string& sessionId) {
    // The reason is fixed here: a card removed through this host counts as ended, not as
    // withdrawn, which is the reason the agent list's host gives.
    store.removeSession(sessionId, StatusRemovalReason::sessionEnded);
}

void ClaudeAppStoreHost::integrateDiscovered(const std::vector<DiscoveredSession>& records) {
    store.discovery().integrateDiscovered(records);
}

void ClaudeAppStoreHost::executeEffect(const SideEffect& effect, const std::string& sessionId) {
    store.executeEffect(effect, sessionId);
}

void ClaudeAppStoreHost::settleArchiveUndoIfStale() {
    // Whether the undo is stale is decided in the recheck itself, so this can be called without
    // testing first.
    store.archiveUndo().recheckArchiveUndo();
}

// One refresh at the end of the turn serves every card a read landed on; a read of a derived value
// in between runs it first.
void ClaudeAppStoreHost::refreshDerivedState(TimePoint) { store.requestDerivedRefresh(); }

// The shortcut ledger belongs to the transcript tailer, so the mark goes there and not onto the
// card.
void ClaudeAppStoreHost::markStanding(const std::string& sessionId) { store.transcriptTailer().shortcutLedger.markStanding(sessionId); }

void ClaudeAppStoreHost::playCoworkAsk() {
    // The callback may be unset; the ask then passes without a sound.
    if (store.services().soundPlayer.playCoworkAsk) store.services().soundPlayer.playCoworkAsk();
}

void ClaudeAppStoreHost::autoOpenForAppAsk(const std::string& sessionId, PromptKind kind) {
    store.appAskAutoOpen().autoOpenForAppAsk(sessionId, kind);
}

bool ClaudeAppStoreHost::appCardRestoreGraceHolds(const std::string& sessionId, TimePoint now, double window) const {
    return store.livenessPieces().appCardRestoreGrace.appCardRestoreGraceHolds(sessionId, now, window);
}

void ClaudeAppStoreHost::noteAppTurnEnded(const std::string& sessionId, AgentActivity before) {
    store.claudeApp().noteAppTurnEnded(sessionId, before);
}

TimePoint ClaudeAppStoreHost::now() const { return store.now(); }

StoreCards& ClaudeAppStoreHost::cards() { return store.cards(); }

// Asked of the installer at each call and not remembered here, as is coworkEnabled.
bool ClaudeAppStoreHost::chatsEnabled() const { return ConfigInstaller::isSwitchedOn("claudechat"); }

std::set<std::string> ClaudeAppStoreHost::hiddenSessionIds() const { return store.cardIdSets().hiddenSessionIds(); }

void ClaudeAppStoreHost::armSettleGrace(const std::string& sessionId) { store.settleSounds().armSettleGrace(sessionId); }

const std::map<std::string, std::string>& ClaudeAppStoreHost::coworkCloudAttachedChats() const {
    return store.claudeApp().cowork().coworkCloudAttachedChats;
}

void ClaudeAppStoreHost::scheduleSave() { store.scheduleSave(); }

void ClaudeAppStoreHost::claudechatDiagnostics(const std::string& line) { ClaudeApp::claudechatDiagnosticsSink(line); }

void ClaudeAppStoreHost::claudeWindowDiagnostics(const std::string& line) { ClaudeApp::claudeWindowDiagnosticsSink(line); }

bool ClaudeAppStoreHost::coworkEnabled() const { return ConfigInstaller::isSwitchedOn("cowork"); }

bool ClaudeAppStoreHost::claudeDesktopRunning() const { return store.claudeDesktopRunning(); }

void ClaudeAppStoreHost::clearReminder(const std::string& sessionId) { store.reminders().clearReminder(sessionId); }

void ClaudeAppStoreHost::dropCoworkCloudConsumer() {
    // Bound by reference, so the assignment below changes the reads' own consumer set and not a
    // copy of it.
    std::optional<ClaudeStoreReadConsumers>& consumers = store.claudeApp().storeReads().claudeStoreReadConsumers;
    // The optional is tested before it is dereferenced, and a set without coworkCloud is left
    // unwritten. The removal comes back as a result, so it has to be assigned: a set of
    // coworkCloud and one other consumer is left with the other one.
    if (consumers && consumers->contains(ClaudeStoreReadConsumers::coworkCloud())) {
        consumers = consumers->removing(ClaudeStoreReadConsumers::coworkCloud());
    }
}

std::vector<CoworkAuditSessionHandle> ClaudeAppStoreHost::liveAuditSessions(TimePoint now) {
    // A probe set on ClaudeApp takes the place of the system one. Otherwise a system probe is
    // built for this one call and destroyed after it, so the object itself carries nothing over to
    // the next call.
    if (ClaudeApp::coworkAuditProbe) return ClaudeApp::coworkAuditProbe->liveAuditSessions(now);
    return SystemCoworkAuditProbe().liveAuditSessions(now);
}

void ClaudeAppStoreHost::coworkCloudDiagnostics(const std::string& line) { ClaudeApp::coworkCloudDiagnosticsSink(line); }

void ClaudeAppStoreHost::refreshClaudeBlindNotice() {
    // The three facts are gathered at the moment of the call. The two switches are both bool, so
    // passing them in the wrong order would still compile.
    store.claudeApp().refreshClaudeBlindNotice(store.claudeDesktopRunning(), chatsEnabled(), coworkEnabled());
}

void ClaudeAppStoreHost::settlePanelOrganizationMigrationIfReady() {
    store.panelAffinityPasses().settlePanelOrganizationMigrationIfReady();
}

std::shared_ptr<const ClaudechatStoreReader> ClaudeAppStoreHost::claudechatReader() const {
    // Shares ownership of the reader set on ClaudeApp if there is one. Otherwise each call makes a
    // new reader over the default directory, so a caller that wants a single reader for a whole
    // pass must keep the pointer it got.
    if (ClaudeApp::claudechatReader) return ClaudeApp::claudechatReader;
    return std::make_shared<SystemClaudechatStoreReader>(SystemClaudechatStoreReader::defaultDir());
}

std::shared_ptr<const CoworkCloudTaskSource> ClaudeAppStoreHost::coworkCloudTaskSource() const {
    // Unlike claudechatReader, this has no fallback: if the source is unset, the caller gets the
    // null pointer.
    return ClaudeApp::coworkCloudTaskSource;
}

std::optional<TimePoint> ClaudeAppStoreHost::newestLogMtime() const { return ClaudeApp::claudechatLogMtimeProbe(); }

QObject& ClaudeAppStoreHost::context() { return store.context(); }

void ClaudeAppStoreHost::noteGroupCloseHostGone(const std::string& bundleId) {
    // The bundle id is wrapped as an app host, the form in which the group-close guard names a
    // host.
    store.noteGroupCloseHostGone(GroupCloseGuard::Host::app(bundleId));
}

void ClaudeAppStoreHost::deliverClaudeWindowReport(const ClaudeWindowReport& report) {
    // The report is applied with the store's time at delivery, so a report that waited counts from
    // when it arrived here.
    store.claudeApp().applyClaudeWindowReport(report, store.now());
}

// The announcement names what changed and doesn't carry the new value; the dismissal has a change
// of its own below.
void ClaudeAppStoreHost::claudeBlindNoticeShownChanged() { store.announce(StoreChange::claudeBlindNoticeShown); }

void ClaudeAppStoreHost::claudeBlindNoticeDismissedChanged() { store.announce(StoreChange::claudeBlindNoticeDismissed); }

} // namespace torvel
