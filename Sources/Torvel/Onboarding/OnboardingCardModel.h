#pragma once

#include "Torvel/Codex/CodexTrustPresentation.h"
#include "Torvel/Platform/AccessibilityAnnouncer.h"
#include "TorvelCore/Onboarding/OnboardingCodexError.h"
#include "TorvelCore/Onboarding/OnboardingCodexUpdate.h"
#include "TorvelCore/Onboarding/OnboardingInventory.h"
#include "TorvelCore/Onboarding/OnboardingUsageBridge.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// The state behind the first-run window: the connected agents, the Codex switch and the usage
// row, with the work each control starts handed in. Main thread only; the busy flags are the
// only guard against overlapping changes, so a second tap while one runs is ignored.
class OnboardingCardModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList agentNames READ agentNames CONSTANT)
    Q_PROPERTY(bool hasCodex READ hasCodex NOTIFY codexChanged)
    Q_PROPERTY(bool codexEnabled READ codexEnabled NOTIFY codexChanged)
    Q_PROPERTY(bool codexIsConnected READ codexIsConnected NOTIFY codexChanged)
    Q_PROPERTY(bool isChangingCodex READ isChangingCodex NOTIFY codexChanged)
    Q_PROPERTY(QString codexCaption READ codexCaption NOTIFY codexChanged)
    Q_PROPERTY(QString codexErrorText READ codexErrorText NOTIFY codexChanged)
    Q_PROPERTY(QString codexTrustCaption READ codexTrustCaption NOTIFY codexChanged)
    // The hook-trust prompt under a connected Codex: "" (none), "prompt", "asking", "declined" or
    // "granted"; after a failed grant the prompt adds its note and the steps by hand.
    Q_PROPERTY(QString codexTrustState READ codexTrustState NOTIFY codexChanged)
    Q_PROPERTY(bool codexTrustFailed READ codexTrustFailed NOTIFY codexChanged)
    Q_PROPERTY(QString codexTrustFailureNote READ codexTrustFailureNote NOTIFY codexChanged)
    Q_PROPERTY(bool hasUsageRow READ hasUsageRow NOTIFY usageBridgeChanged)
    Q_PROPERTY(bool usageEnabled READ usageEnabled NOTIFY usageBridgeChanged)
    Q_PROPERTY(bool usageAddsStatusLine READ usageAddsStatusLine NOTIFY usageBridgeChanged)
    Q_PROPERTY(QString usageFailureText READ usageFailureText NOTIFY usageBridgeChanged)
    Q_PROPERTY(bool isChangingUsageBridge READ isChangingUsageBridge NOTIFY usageBridgeChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(bool showsAutomationNote READ showsAutomationNote CONSTANT)

public:
    template <typename Result>
    using Completion = std::function<void(Result)>;

    // The work behind the controls. Each calls its completion once, on the main thread.
    struct Actions {
        std::function<void(bool on, Completion<OnboardingCodexUpdate> done)> updateCodex;
        std::function<void()> showAgents;
        std::function<void()> close;
        // Ends once Codex's hook trust has been read afresh.
        std::function<void(std::function<void()> settled)> settleTrust;
        std::function<void(bool on, Completion<OnboardingUsageBridge> done)> applyUsageBridge;
        // Whether Codex's hook trust still has to be granted from its terminal.
        std::function<bool()> showsTrustCaption;
        // The hook-trust prompt as the trust model shows it now, its failure note's key, and its
        // Allow, Not now and Allow… (which brings a declined prompt back).
        std::function<std::optional<CodexTrustPresentation>()> trustPresentation;
        std::function<std::optional<std::string>()> trustFailureNoteKey;
        std::function<void()> allowTrust;
        std::function<void()> declineTrust;
        std::function<void()> reopenTrust;
    };

    OnboardingCardModel(OnboardingInventory inventory, std::optional<OnboardingUsageBridge> usageBridge, Actions actions,
                        AccessibilityAnnouncer& announcer, QObject* parent = nullptr);

    const OnboardingInventory& inventory() const { return shownInventory; }
    const std::optional<OnboardingAgent>& codex() const { return codexRow; }
    std::optional<OnboardingCodexError> codexError() const { return error; }
    const std::optional<OnboardingUsageBridge>& usageBridge() const { return usageRow; }

    QStringList agentNames() const;
    bool hasCodex() const { return codexRow.has_value(); }
    bool codexEnabled() const { return codexRow && codexRow->enabled; }
    // Switched on, its hooks in place, no error and no change under way.
    bool codexIsConnected() const;
    bool isChangingCodex() const { return changingCodex; }
    // "Connecting…" while the switch goes on, else "Enable".
    QString codexCaption() const;
    QString codexErrorText() const;
    QString codexTrustCaption() const;
    // The trust model's prompt while Codex is connected; none otherwise.
    std::optional<CodexTrustPresentation> codexTrust() const;
    QString codexTrustState() const;
    bool codexTrustFailed() const;
    QString codexTrustFailureNote() const;
    bool hasUsageRow() const { return usageRow.has_value(); }
    bool usageEnabled() const { return usageRow && usageRow->enabled; }
    bool usageAddsStatusLine() const { return usageRow && usageRow->addsEmptyStatusLine; }
    QString usageFailureText() const;
    bool isChangingUsageBridge() const { return changingUsageBridge; }
    // "Got it", "Open Agents" and Escape wait while either change runs.
    bool isBusy() const { return changingCodex || changingUsageBridge; }
    bool showsAutomationNote() const;

    Q_INVOKABLE void setCodexEnabled(bool on);
    Q_INVOKABLE void setUsageBridgeEnabled(bool on);
    void declineUsageBridge(const std::shared_ptr<UserDefaults>& defaults);
    // The store the window's decline writes to.
    Q_INVOKABLE void declineUsageBridge();
    Q_INVOKABLE void allowCodexTrust();
    Q_INVOKABLE void declineCodexTrust();
    Q_INVOKABLE void reopenCodexTrust();
    // The trust model's word that its prompt may have changed: the card redraws and speaks it.
    void trustChanged();
    Q_INVOKABLE void done();
    Q_INVOKABLE void openAgents();
    Q_INVOKABLE QString text(const QString& key) const;

Q_SIGNALS:
    void codexChanged();
    void usageBridgeChanged();
    void busyChanged();

private:
    void setChangingCodex(bool changing);
    void finishCodexChange(const OnboardingCodexUpdate& update, bool on);
    // Speaks Codex's arrival at "Connected" and the prompt's appearance, each when it begins.
    void announceTrustChanges();

    OnboardingInventory shownInventory;
    std::optional<OnboardingAgent> codexRow;
    bool changingCodex = false;
    std::optional<OnboardingCodexError> error;
    std::optional<OnboardingUsageBridge> usageRow;
    bool changingUsageBridge = false;
    Actions actions;
    AccessibilityAnnouncer& announcer;
    bool wasQuietlyConnected = false;
    bool wasPrompting = false;
};

} // namespace torvel
