/*
 * Owns the chat cards, the Cowork cards and the store reads, and handles turn ends, host app
 * terminations and the blind notice. Card changes are not made here: the handlers look at the
 * host's sessions and ask the host to act. The notice rests on two flags, shown and dismissed, and
 * on the signed-out state held by the store reads. The host is told of a flag only when its value
 * changes.
 */
#include "Torvel/ClaudeApp/ClaudeApp.h"

#include "Torvel/ClaudeApp/AppSignals.h"
#include "Torvel/ClaudeApp/ClaudeAppHost.h"
#include "Torvel/ClaudeApp/ClaudeStoreReads.h"
#include "Torvel/ClaudeApp/ClaudechatCards.h"
#include "Torvel/ClaudeApp/CoworkCards.h"
#include "TorvelCore/Claudechat/SystemClaudechatStoreReader.h"
#include "TorvelCore/Cowork/SystemCoworkCloudTaskSource.h"
#include "TorvelCore/Log/Log.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <algorithm>

namespace torvel {

// Null until one is assigned, unlike the cloud task source below, which starts with the system's
// own.
std::shared_ptr<const ClaudechatStoreReader> ClaudeApp::claudechatReader;
std::shared_ptr<const CoworkCloudTaskSource> ClaudeApp::coworkCloudTaskSource =
    std::make_shared<SystemCoworkCloudTaskSource>();
std::function<std::optional<TimePoint>()> ClaudeApp::claudechatLogMtimeProbe = [] {
    return SystemClaudechatStoreReader::newestLogMtime(SystemClaudechatStoreReader::defaultDir());
};
std::function<void(const std::string&)> ClaudeApp::claudechatDiagnosticsSink = [](const std::string& line) {
    Log("claudechat").info(line);
};
std::shared_ptr<const CoworkAuditProbe> ClaudeApp::coworkAuditProbe;
std::shared_ptr<const CoworkVMProbe> ClaudeApp::coworkVMProbe;
std::function<void(const std::string&)> ClaudeApp::coworkCloudDiagnosticsSink = [](const std::string& line) {
    Log("cowork").info(line);
};

// The store reads take references to both card objects, so those two must be built first. Members
// are initialised in the order the class declares them, not in the order of this list.
ClaudeApp::ClaudeApp(ClaudeAppHost& host)
    : host(host),
      claudechatCards(std::make_unique<ClaudechatCards>(host)),
      coworkCards(std::make_unique<CoworkCards>(host)),
      claudeStoreReads(std::make_unique<ClaudeStoreReads>(host, *claudechatCards, *coworkCards)) {}

// Defined here, where the owned types are complete, as unique_ptr needs to delete them.
ClaudeApp::~ClaudeApp() = default;

ClaudechatCards& ClaudeApp::claudechat() { return *claudechatCards; }
const ClaudechatCards& ClaudeApp::claudechat() const { return *claudechatCards; }
CoworkCards& ClaudeApp::cowork() { return *coworkCards; }
const CoworkCards& ClaudeApp::cowork() const { return *coworkCards; }
ClaudeStoreReads& ClaudeApp::storeReads() { return *claudeStoreReads; }
const ClaudeStoreReads& ClaudeApp::storeReads() const { return *claudeStoreReads; }

void ClaudeApp::noteAppTurnEnded(const std::string& sessionId, AgentActivity before) {
    const auto card = host.sessions().find(sessionId);
    // The end check comes first, because the rule reads the card.
    if (card == host.sessions().end() || !AppSignals::appTurnEndEarnsCompletion(before, card->second)) return;
    host.executeEffect(SideEffect::enqueueCompletion(sessionId), sessionId);
}

void ClaudeApp::startHostAppTerminationWatch() {
    // A second call keeps the first observer, so one termination is not handled twice.
    if (hostAppTerminationObserver) return;
    // A QPointer turns null when its object is destroyed, which lets the callbacks notice that the
    // context has gone.
    QPointer<QObject> context(&host.context());
    hostAppTerminationObserver = applicationLifecycleFeed->observeTerminations([this, context](const std::string& bundleId) {
        // An application without a bundle identifier hosts no card.
        if (bundleId.empty() || !context) return;
        // The queued call runs later from the context's event loop and not inside the feed's
        // callback. The context is tested again there, and the id is captured by value because the
        // feed's reference may have ended by then.
        QMetaObject::invokeMethod(
            context.data(), [this, context, bundleId] { if (context) handleHostAppTerminated(bundleId); },
            Qt::QueuedConnection);
    });
}

void ClaudeApp::handleHostAppTerminated(const std::string& bundleId) {
    const bool hostsCards = std::ranges::any_of(host.sessions(), [&](const auto& entry) {
        return entry.second.termBundleId == bundleId;
    });
    // The host hears once per termination, however many cards carry the bundle id, and not at all
    // when none does.
    if (hostsCards) host.noteGroupCloseHostGone(bundleId);
}

void ClaudeApp::refreshClaudeBlindNotice(bool claudeRunning, bool chatsOn, bool coworkOn) {
    const bool signedOut = claudeStoreReads->claudeStoreSignedOut;
    // A read that finds the chat list again forgets the dismissal.
    if (!signedOut && noticeDismissed) {
        // Dismissal lasts for one signed-out spell: after a signed-in read clears it, the next
        // signed-out read can show the notice again.
        noticeDismissed = false;
        host.claudeBlindNoticeDismissedChanged();
    }
    // With Claude running, the store signed out, chats on and Cowork off, the notice is due. It
    // stops being due once Claude quits, both sources are off or the user dismisses it.
    const bool due = claudeRunning && signedOut && (chatsOn || coworkOn) && !noticeDismissed;
    // Refreshing with the same outcome sends no notification.
    if (due == noticeShown) return;
    noticeShown = due;
    host.claudeBlindNoticeShownChanged();
}

void ClaudeApp::dismissClaudeBlindNotice() {
    // The dismissal is recorded even when no notice is showing, and it then keeps a later refresh
    // from showing one while the store stays signed out.
    if (!noticeDismissed) {
        noticeDismissed = true;
        host.claudeBlindNoticeDismissedChanged();
    }
    // Hidden at once here, without waiting for the next refresh to find it no longer due.
    if (noticeShown) {
        noticeShown = false;
        host.claudeBlindNoticeShownChanged();
    }
}

} // namespace torvel
