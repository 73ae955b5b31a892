/*
 * Ties a card to the process that ran it and refreshes what is known of Claude's desktop app. A
 * coarse repeating timer drives the store's idle cleanup. A card's pid and start time are read as
 * one identity and cleared together, so neither outlives the other. The methods act on the shared
 * store, and those given only a session id must expect its card to be gone.
 */
#include "Torvel/Store/AppState.h"

#include "TorvelCore/Codex/CodexTerminalRule+Card.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/InstallerHost.h"
#include "TorvelCore/Liveness/OrphanPolicy.h"
#include "TorvelCore/Organization/Presentation/IdlePanelReason.h"
#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel {

namespace {

constexpr std::string_view claudeDesktopBundleId = "com.anthropic.claudefordesktop";

bool sourceSwitchedOn(std::string_view source) {
    InstallerHost host;
    host.defaults = SettingsStore::defaults();
    return ConfigInstaller::isEnabled(source, host);
}

} // namespace

void AppStateHeartbeat::startCleanupTimer() {
    // A timer already made is kept, so a repeated call neither restarts the interval nor connects
    // the cleanup twice.
    if (store().cleanupTimer) return;
    store().cleanupTimer = std::make_unique<QTimer>();
    store().cleanupTimer->setInterval(AppState::cleanupIntervalMilliseconds);
    // About a tenth of slack, which a coarse timer gives, so the system may coalesce its wake-ups.
    store().cleanupTimer->setTimerType(Qt::CoarseTimer);
    QObject::connect(store().cleanupTimer.get(), &QTimer::timeout, &store(), [this] { store().cleanupIdleSessions(); });
    store().cleanupTimer->start();
}

std::optional<ProcessIdentity> AppStateHeartbeat::currentSessionProcessIdentity(const std::string& sessionId) const {
    const auto card = store().sessionStore.find(sessionId);
    if (card == store().sessionStore.end()) return std::nullopt;
    return processIdentityOf(sessionId, card->second);
}

std::optional<ProcessIdentity> AppStateHeartbeat::processIdentityOf(const std::string& sessionId, const SessionSnapshot& card) {
    // A local Codex terminal card has no process identity, even while a pid is still stored on it.
    if (CodexTerminalRule::isLocalCodexTerminalCard(card, sessionId)) return std::nullopt;
    if (!card.cliPid || *card.cliPid <= 0) return std::nullopt;
    return ProcessIdentity{*card.cliPid, card.cliStartTime};
}

void AppStateHeartbeat::retireProcessTracking(const std::string& sessionId) {
    // The watch is retired before the card is looked up, so it goes even when the card has already
    // left the store.
    store().storeLiveness->processMonitors.retire(sessionId);
    const auto card = store().sessionStore.find(sessionId);
    // Fields already clear are left alone, so an idle store sees no change.
    if (card == store().sessionStore.end() || (!card->second.cliPid && !card->second.cliStartTime)) return;
    SessionSnapshot* changing = store().writableSession(sessionId);
    changing->cliPid.reset();
    changing->cliStartTime.reset();
}

bool AppStateHeartbeat::orphanSweepMayRemoveCard(const std::string& sessionId) const {
    const auto card = store().sessionStore.find(sessionId);
    // A missing card reaches the policy as null, which leaves that case to the policy as well.
    return OrphanPolicy::sweepMayRemoveCard(card == store().sessionStore.end() ? nullptr : &card->second);
}

void AppStateHeartbeat::refreshClaudeDesktopPresence() {
    // An unavailable running set (Linux keeps none) never says the app runs.
    const bool claudeRunning = store().storeLiveness->runningBundleIds().knownRunning(claudeDesktopBundleId);
    store().setClaudeDesktopRunning(claudeRunning);
    const bool coworkOn = sourceSwitchedOn("cowork");
    const bool chatsOn = sourceSwitchedOn("claudechat");
    const bool signedOut = store().claudeStoreSignedOut();
    // Either switch alone makes the last argument true, while the second follows cowork only.
    store().setIdlePanelReason(deriveIdlePanelReason(claudeRunning, coworkOn, signedOut, chatsOn || coworkOn));
    store().refreshClaudeBlindNotice(claudeRunning, chatsOn, coworkOn);
}

} // namespace torvel
