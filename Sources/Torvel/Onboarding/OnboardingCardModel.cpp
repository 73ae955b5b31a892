/*
 * Drives the first-run card: it keeps the Codex row and the usage row, starts changes through the
 * handed-in actions and signals QML when something moves. A Codex change runs from setCodexEnabled
 * to finishCodexChange and, when switching on succeeds, on through settleTrust before the busy
 * flag drops. Trust is not stored but asked for again whenever it is needed; just two flags
 * remember what was last seen, so that announceTrustChanges speaks on a transition. Completions
 * hold a QPointer, so one that arrives after the model is gone does nothing.
 */
#include "Torvel/Onboarding/OnboardingCardModel.h"

#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/LinuxWording.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <QPointer>

namespace torvel {

namespace {

QString localized(std::string_view key) { return QString::fromStdString(L10n::shared()[key]); }

} // namespace

// The inventory parameter is moved from, so codexRow reads the member, which works because
// shownInventory is declared first. The announcer is kept by reference and must outlive the model.
OnboardingCardModel::OnboardingCardModel(OnboardingInventory inventory, std::optional<OnboardingUsageBridge> usageBridge,
                                         Actions actions, AccessibilityAnnouncer& announcer, QObject* parent)
    : QObject(parent), shownInventory(std::move(inventory)), codexRow(shownInventory.codex()),
      usageRow(std::move(usageBridge)), actions(std::move(actions)), announcer(announcer) {
    // What the window opens with is not news.
    wasQuietlyConnected = codexIsConnected() && !codexTrust();
    const std::optional<CodexTrustPresentation> trust = codexTrust();
    wasPrompting = trust && trust->kind == CodexTrustPresentation::Kind::prompt;
}

QStringList OnboardingCardModel::agentNames() const {
    QStringList names;
    for (const OnboardingAgent& agent : shownInventory.connectedAgents()) names.push_back(QString::fromStdString(agent.name));
    return names;
}

// An error hides the connection even if the row says connected: after a failed switch-off this is
// false, and the trust prompt disappears with it.
bool OnboardingCardModel::codexIsConnected() const {
    return codexRow && codexRow->enabled && codexRow->connected && !error && !changingCodex;
}

// The row keeps its old state until the update arrives, so a change with the row off is a
// connection under way. Switching off keeps the ordinary caption.
QString OnboardingCardModel::codexCaption() const {
    return localized(changingCodex && !codexEnabled() ? "onboarding_connecting" : "onboarding_activate");
}

QString OnboardingCardModel::codexErrorText() const {
    if (!error) return {};
    return localized(*error == OnboardingCodexError::connect ? "onboarding_codex_error" : "onboarding_codex_disconnect_error");
}

QString OnboardingCardModel::codexTrustCaption() const {
    // The caption gives way to a trust presentation of whatever kind, so the two are not shown
    // together.
    if (!codexIsConnected() || codexTrust() || !actions.showsTrustCaption || !actions.showsTrustCaption()) return {};
    return localized("codex_hooks_trust_caption");
}

std::optional<CodexTrustPresentation> OnboardingCardModel::codexTrust() const {
    if (!codexIsConnected() || !actions.trustPresentation) return std::nullopt;
    return actions.trustPresentation();
}

QString OnboardingCardModel::codexTrustState() const {
    const std::optional<CodexTrustPresentation> trust = codexTrust();
    if (!trust) return {};
    switch (trust->kind) {
    case CodexTrustPresentation::Kind::prompt: return QStringLiteral("prompt");
    case CodexTrustPresentation::Kind::asking: return QStringLiteral("asking");
    case CodexTrustPresentation::Kind::declined: return QStringLiteral("declined");
    case CodexTrustPresentation::Kind::granted: return QStringLiteral("granted");
    }
    return {};
}

bool OnboardingCardModel::codexTrustFailed() const {
    const std::optional<CodexTrustPresentation> trust = codexTrust();
    // A failure counts only while the prompt is back on show, not while it is asking, declined or
    // granted.
    return trust && trust->kind == CodexTrustPresentation::Kind::prompt && trust->failed;
}

QString OnboardingCardModel::codexTrustFailureNote() const {
    if (!codexTrustFailed() || !actions.trustFailureNoteKey) return {};
    const std::optional<std::string> key = actions.trustFailureNoteKey();
    return key ? localized(*key) : QString();
}

void OnboardingCardModel::allowCodexTrust() {
    // Ignored without a current presentation, which also covers a Codex change under way.
    if (codexTrust() && actions.allowTrust) actions.allowTrust();
}

void OnboardingCardModel::declineCodexTrust() {
    if (codexTrust() && actions.declineTrust) actions.declineTrust();
}

void OnboardingCardModel::reopenCodexTrust() {
    if (codexTrust() && actions.reopenTrust) actions.reopenTrust();
}

void OnboardingCardModel::trustChanged() {
    Q_EMIT codexChanged();
    announceTrustChanges();
}

void OnboardingCardModel::announceTrustChanges() {
    const std::optional<CodexTrustPresentation> trust = codexTrust();
    // Connected with nothing to ask. If a prompt appears on connecting, its title is spoken first
    // and the connected message follows once the presentation is gone. A prompt that returns after
    // asking is spoken again, because prompting was false in between.
    const bool quietlyConnected = codexIsConnected() && !trust;
    const bool prompting = trust && trust->kind == CodexTrustPresentation::Kind::prompt;
    if (quietlyConnected && !wasQuietlyConnected) {
        announcer.announce(localized("onboarding_connected"), AccessibilityAnnouncer::Priority::assertive);
    }
    if (prompting && !wasPrompting) {
        announcer.announce(localized("codex_trust_title"), AccessibilityAnnouncer::Priority::assertive);
    }
    // Stored even when nothing was spoken, so the next call compares with the latest state.
    wasQuietlyConnected = quietlyConnected;
    wasPrompting = prompting;
}

QString OnboardingCardModel::usageFailureText() const {
    if (!usageRow || !usageRow->failure) return {};
    return localized(UsageBridgeConsent::sentenceKey(*usageRow->failure));
}

bool OnboardingCardModel::showsAutomationNote() const { return LinuxWording::showsAutomationNote; }

QString OnboardingCardModel::text(const QString& key) const { return localized(key.toStdString()); }

void OnboardingCardModel::setChangingCodex(bool changing) {
    // Busy covers both changes, so it is compared before and after: while the usage bridge is
    // changing, flipping this flag leaves it true and no signal is sent.
    const bool wasBusy = isBusy();
    changingCodex = changing;
    Q_EMIT codexChanged();
    if (wasBusy != isBusy()) Q_EMIT busyChanged();
}

void OnboardingCardModel::setCodexEnabled(bool on) {
    if (!codexRow || !codexRow->detected || changingCodex) return;
    // Cleared before setChangingCodex signals, so QML does not read the previous error again.
    error.reset();
    setChangingCodex(true);
    if (!codexRow->enabled) announcer.announce(localized("onboarding_connecting"), AccessibilityAnnouncer::Priority::assertive);
    QPointer<OnboardingCardModel> self(this);
    // Called without a test, as are settleTrust and applyUsageBridge, so these three actions must
    // be set.
    actions.updateCodex(on, [self, on](OnboardingCodexUpdate update) {
        if (self) self->finishCodexChange(update, on);
    });
}

void OnboardingCardModel::finishCodexChange(const OnboardingCodexUpdate& update, bool on) {
    codexRow = update.agent;
    // A reported success is checked against the row. Switching on with enabled true but connected
    // false still ends as a connect error; switching off with enabled still true ends as a
    // disconnect error.
    if (!update.succeeded || update.agent.enabled != on) {
        error = on ? OnboardingCodexError::connect : OnboardingCodexError::disconnect;
    } else if (on && !update.agent.connected) {
        error = OnboardingCodexError::connect;
    }
    if (error) {
        setChangingCodex(false);
        announcer.announce(codexErrorText(), AccessibilityAnnouncer::Priority::assertive);
        announceTrustChanges();
        return;
    }
    if (!on) {
        setChangingCodex(false);
        // Speaks nothing here, but resets the remembered flags, so a later connection is announced
        // again.
        announceTrustChanges();
        return;
    }
    // The switch stays busy until Codex's trust is known, so the trust step never flickers past.
    Q_EMIT codexChanged();
    QPointer<OnboardingCardModel> self(this);
    actions.settleTrust([self] {
        if (!self) return;
        // Must come before the announcement, because codexIsConnected is false while the flag is
        // set and the new connection would go unnoticed.
        self->setChangingCodex(false);
        self->announceTrustChanges();
    });
}

void OnboardingCardModel::setUsageBridgeEnabled(bool on) {
    if (!usageRow || changingUsageBridge) return;
    changingUsageBridge = true;
    Q_EMIT usageBridgeChanged();
    Q_EMIT busyChanged();
    QPointer<OnboardingCardModel> self(this);
    actions.applyUsageBridge(on, [self](OnboardingUsageBridge result) {
        if (!self) return;
        // Replaces the whole row, its failure included, so an earlier failure does not linger.
        self->usageRow = result;
        self->changingUsageBridge = false;
        Q_EMIT self->usageBridgeChanged();
        // If a Codex change is still running, the card stays busy and setChangingCodex sends the
        // signal when that ends.
        if (!self->isBusy()) Q_EMIT self->busyChanged();
    });
}

void OnboardingCardModel::declineUsageBridge(const std::shared_ptr<UserDefaults>& defaults) {
    // Refused during a change, whose completion would otherwise bring the removed row back.
    if (!usageRow || changingUsageBridge) return;
    // Records that the offer was answered; the row itself is dropped from this model alone.
    defaults->set(true, UsageBridgeConsent::offerAnsweredKey);
    usageRow.reset();
    Q_EMIT usageBridgeChanged();
}

void OnboardingCardModel::declineUsageBridge() { declineUsageBridge(SettingsStore::defaults()); }

void OnboardingCardModel::done() {
    if (!isBusy() && actions.close) actions.close();
}

void OnboardingCardModel::openAgents() {
    if (isBusy()) return;
    // Either action may be absent without holding back the other.
    if (actions.showAgents) actions.showAgents();
    if (actions.close) actions.close();
}

} // namespace torvel
