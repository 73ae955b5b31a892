/*
 * Creates and drives the observer of the Claude window and carries its reports to the chat cards.
 * Reconciling builds the observer only once there is a reason to watch, and from then on passes
 * every call to that same one. A report leaves through the host and comes back through
 * applyClaudeWindowReport, which changes the cards inside a store operation. The static members
 * supply the observer's parts and are read when it is built.
 */
#include "Torvel/ClaudeApp/ClaudeApp.h"

#include "Torvel/ClaudeApp/ClaudeAppHost.h"
#include "Torvel/ClaudeApp/ClaudechatAccessibilityHintModel.h"
#include "Torvel/ClaudeApp/ClaudechatCards.h"
#include "Torvel/Store/StoreOperation.h"
#include "TorvelCore/ClaudeWindow/SettingsClaudeWindowOwnershipMemo.h"
#include "TorvelCore/ClaudeWindow/SystemClaudeWindowAccessibility.h"
#include "TorvelCore/Log/Log.h"

namespace torvel {

std::shared_ptr<ClaudeWindowAccessibility> ClaudeApp::claudeWindowAccessibility =
    std::make_shared<SystemClaudeWindowAccessibility>();
std::shared_ptr<ClaudeWindowOwnershipMemo> ClaudeApp::claudeWindowOwnershipMemo =
    std::make_shared<SettingsClaudeWindowOwnershipMemo>();
std::function<void(const std::string&)> ClaudeApp::claudeWindowDiagnosticsSink = [](const std::string& line) {
    Log("claudechat").info(line);
};
AccessibilityTrustSeams ClaudeApp::claudeWindowTrust = AccessibilityTrustSeams::system();
bool ClaudeApp::claudeWindowObserverRunsInline = false;

ClaudeWindowProbe::Limits ClaudeApp::claudeWindowProbeLimits() {
    return {.warmUp = 4.0,
            .continuousFiring = 3600.0,
            .unresolvedTicks = 30,
            .heldTicks = 1,
            .quietPollsToEnd = 2,
            .nameHoldPolls = 5,
            .writeTimeout = 2.0f,
            .writeAttempts = 3,
            .descentElements = 400,
            .descentDepth = 12,
            .tailDepth = 64,
            .pollBudget = 1.0};
}

void ClaudeApp::reconcileClaudeWindowObserver(TimePoint now) {
    if (!observer) {
        const ClaudeWindowAppFacts facts = claudeWindowAppFacts(now);
        // Without an enabled source and a fresh chat card no observer is made. Once one exists
        // this test is skipped, so the observer itself is still reconciled after the last fresh
        // card has gone.
        if (!facts.sourceEnabled || !facts.hasFreshChatCard) return;
        auto probe = std::make_shared<ClaudeWindowProbe>(claudeWindowProbeLimits(), claudeWindowAccessibility,
                                                         claudeWindowOwnershipMemo, claudeWindowDiagnosticsSink);
        // The observer is this component's and drops what finishes after it is gone, so its
        // services may hold the component itself.
        ClaudeWindowObserver::Services services;
        // Facts are asked for at the host's current time on each call, not at the time of the
        // reconcile that built the observer.
        services.appFacts = [this] { return claudeWindowAppFacts(host.now()); };
        services.deliver = [this](const ClaudeWindowReport& report) { host.deliverClaudeWindowReport(report); };
        services.log = claudeWindowDiagnosticsSink;
        services.trustSeen = [](bool trusted) { ClaudechatAccessibilityHintModel::shared().setTrusted(trusted); };
        // Copied here, so replacing claudeWindowTrust later does not reach an observer that
        // already exists.
        services.isTrusted = claudeWindowTrust.isTrusted;
        std::unique_ptr<SerialQueue> queue;
        // Inline running is expressed by a null queue handed to the observer.
        if (!claudeWindowObserverRunsInline) queue = std::make_unique<SerialQueue>("claude-window");
        observer = std::make_unique<ClaudeWindowObserver>(std::move(probe), claudeWindowAccessibility, std::move(queue),
                                                          std::move(services));
    }
    observer->reconcile(now);
}

void ClaudeApp::applyClaudeWindowReport(const ClaudeWindowReport& report, TimePoint now) {
    // Must be a named local: it stays open until the cards have taken in the whole report.
    StoreOperation operation(host.cards());
    claudechatCards->applyClaudeWindowReport(report, now);
}

ClaudeWindowAppFacts ClaudeApp::claudeWindowAppFacts(TimePoint now) const {
    return claudechatCards->claudeWindowAppFacts(now);
}

std::optional<std::string> ClaudeApp::claudechatPermissionAnswerHintKey(const std::string& sessionId) const {
    const auto card = host.sessions().find(sessionId);
    // A session without a card has no hint.
    if (card == host.sessions().end()) return std::nullopt;
    // The chat key wins; the Cowork cloud key is asked for only when the chat gives none.
    if (std::optional<std::string> key = ClaudechatCards::claudechatPermissionAnswerHintKey(card->second, sessionId)) {
        return key;
    }
    return ClaudechatCards::coworkCloudAnswerHintKey(card->second, sessionId);
}

void ClaudeApp::shutdownClaudeWindowObserver() {
    // The observer is shut down but not released, so a later reconcile goes to this same object
    // and builds no new one.
    if (observer) observer->shutdown();
}

} // namespace torvel
