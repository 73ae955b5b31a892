/*
 * Runs the first-run agents card: show() builds a fresh model from the inventory and the
 * usage-bridge row, ties it to Codex trust changes and opens the window through the base class.
 * The model reaches the computer through the callbacks makeActions hands it; liveActions fills
 * them with calls to the installer, the settings, the trust model and the consent queue. Callbacks
 * that need the window hold a QPointer and so find null once it is gone. contentProperties() puts
 * the new model in shownModel when the content is built, and the one before it is kept until then.
 */
#include "Torvel/Onboarding/OnboardingWindow.h"

#include "Torvel/Codex/CodexHookTrustModel.h"
#include "Torvel/Installer/HookInstaller.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/AgentHookWrites.h"
#include "Torvel/SettingsUI/SettingsBackground.h"
#include "Torvel/SettingsUI/SettingsNavigation.h"
#include "Torvel/SettingsUI/SettingsWindowController.h"
#include "Torvel/Usage/Bridge/UsageBridgeConsentQueue.h"
#include "TorvelCore/AccountUsage/Bridge/UsageBridgeConsent.h"
#include "TorvelCore/Installer/ConfigInstaller+Switches.h"
#include "TorvelCore/Onboarding/OnboardingProbe.h"
#include "TorvelCore/SettingsUI/CLIStatusWalk.h"

#include <QPointer>

namespace torvel {

OnboardingWindow::OnboardingWindow(ActionsFactory makeActions, AccessibilityAnnouncer& announcer, QObject* parent)
    : CardWindowController(parent), makeActions(std::move(makeActions)), announcer(announcer) {}

OnboardingWindow& OnboardingWindow::shared() {
    // Allocated once and not deleted, so no window destructor runs at process exit, when the Qt
    // application may already be gone.
    static auto* window = new OnboardingWindow(&OnboardingWindow::liveActions, AccessibilityAnnouncer::shared());
    return *window;
}

OnboardingCardModel::Actions OnboardingWindow::liveActions(OnboardingWindow& window) {
    QPointer<OnboardingWindow> weakWindow(&window);
    OnboardingCardModel::Actions actions;
    actions.updateCodex = [weakWindow](bool on, OnboardingCardModel::Completion<OnboardingCodexUpdate> done) {
        // The settings' agent rows must read the Codex state after the switch, not a walk begun
        // before it: promised now, kept once the switch has landed.
        CLIStatusWalk::Promise promise = AgentHookWrites::statusWalk().promise();
        runInBackground<OnboardingCodexUpdate>(
            weakWindow.data(),
            [on] {
                const InstallerHost host = HookInstaller::appHost();
                return OnboardingProbe::codexAfterSwitch(host, ConfigInstaller::setEnabled("codex", on, host));
            },
            [promise, done = std::move(done)](OnboardingCodexUpdate update) {
                const InstallerHost host = HookInstaller::appHost();
                AgentHookWrites::statusWalk().refreshed(
                    true, promise, host.defaults, [host] { return CLIStatusWalk::shippedSources(host); },
                    CLIStatusWalk::shippedRead(host), [](CLIStatusWalk::StatusMap) {});
                done(std::move(update));
            });
    };
    actions.showAgents = [] {
        // Cleared along with setting the page, so an anchor left by an earlier request does not go
        // with the agents page.
        SettingsNavigation::shared().setRequestedAnchor(std::nullopt);
        SettingsNavigation::shared().setRequestedPage(SettingsPage::agents);
        if (SettingsWindowController::shared().show) SettingsWindowController::shared().show();
    };
    actions.close = [weakWindow] {
        if (weakWindow) weakWindow->close();
    };
    actions.settleTrust = [](std::function<void()> settled) {
        CodexHookTrustModel::shared().refreshAndWait(std::move(settled));
    };
    actions.trustPresentation = [] { return CodexHookTrustModel::shared().presentation(); };
    actions.trustFailureNoteKey = [] { return CodexHookTrustModel::shared().failureNoteKey(); };
    actions.allowTrust = [] { CodexHookTrustModel::shared().allow(); };
    actions.declineTrust = [] { CodexHookTrustModel::shared().notNow(); };
    actions.reopenTrust = [] { CodexHookTrustModel::shared().reopen(); };
    // Copied when the actions are made: rearmUsageWatch must be set before show(), and a later
    // change reaches only the next model.
    const std::function<void()> rearm = window.rearmUsageWatch;
    actions.applyUsageBridge = [weakWindow, rearm](bool on, OnboardingCardModel::Completion<OnboardingUsageBridge> done) {
        UsageBridgeConsentQueue::shared().consent(on, weakWindow.data(), [rearm, done](UsageBridgeConsentQueue::Outcome outcome) {
            // Runs whatever the outcome, failure included, and before the card hears of it.
            if (rearm) rearm();
            done(OnboardingUsageBridge{outcome.enabled, outcome.addsStatusLine, outcome.failure});
        });
    };
    actions.showsTrustCaption = [] { return CodexHookTrustModel::shared().showsTerminalCaption(); };
    return actions;
}

void OnboardingWindow::show(const OnboardingInventory& inventory, std::optional<OnboardingUsageBridge> usageBridge) {
    cardModel = std::make_shared<OnboardingCardModel>(inventory, std::move(usageBridge), makeActions(*this), announcer);
    // The model is the connection's context, so the connection ends with it and the raw pointer is
    // not used afterwards. A captured shared_ptr would keep the model alive through its own
    // connection.
    QObject::connect(&CodexHookTrustModel::shared(), &CodexHookTrustModel::changed, cardModel.get(),
                     [card = cardModel.get()] { card->trustChanged(); });
    CardWindowController::show();
}

QString OnboardingWindow::windowTitle() const { return QString::fromStdString(L10n::shared()["onboarding_title"]); }

QUrl OnboardingWindow::contentSource() const {
    return QUrl(QStringLiteral("qrc:/qt/qml/Torvel/Onboarding/OnboardingCard.qml"));
}

QVariantMap OnboardingWindow::contentProperties() {
    // QML gets a bare QObject pointer, which keeps nothing alive; shownModel does, even after
    // show() has put a new model in cardModel.
    shownModel = cardModel;
    return {{QStringLiteral("model"), QVariant::fromValue(static_cast<QObject*>(shownModel.get()))}};
}

} // namespace torvel
