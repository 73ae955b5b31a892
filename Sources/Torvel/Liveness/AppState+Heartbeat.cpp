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

void AppState::startCleanupTimer() {
    if (cleanupTimer) return;
    cleanupTimer = std::make_unique<QTimer>();
    cleanupTimer->setInterval(cleanupIntervalMilliseconds);
    // About a tenth of slack, which a coarse timer gives, so the system may coalesce its wake-ups.
    cleanupTimer->setTimerType(Qt::CoarseTimer);
    connect(cleanupTimer.get(), &QTimer::timeout, this, [this] { cleanupIdleSessions(); });
    cleanupTimer->start();
}

std::optional<ProcessIdentity> AppState::currentSessionProcessIdentity(const std::string& sessionId) const {
    const auto card = sessionStore.find(sessionId);
    if (card == sessionStore.end() || CodexTerminalRule::isLocalCodexTerminalCard(card->second, sessionId)) {
        return std::nullopt;
    }
    if (!card->second.cliPid || *card->second.cliPid <= 0) return std::nullopt;
    return ProcessIdentity{*card->second.cliPid, card->second.cliStartTime};
}

void AppState::retireProcessTracking(const std::string& sessionId) {
    storeLiveness->processMonitors.retire(sessionId);
    const auto card = sessionStore.find(sessionId);
    // Fields already clear are left alone, so an idle store sees no change.
    if (card == sessionStore.end() || (!card->second.cliPid && !card->second.cliStartTime)) return;
    SessionSnapshot* changing = writableSession(sessionId);
    changing->cliPid.reset();
    changing->cliStartTime.reset();
}

bool AppState::orphanSweepMayRemoveCard(const std::string& sessionId) const {
    const auto card = sessionStore.find(sessionId);
    return OrphanPolicy::sweepMayRemoveCard(card == sessionStore.end() ? nullptr : &card->second);
}

void AppState::refreshClaudeDesktopPresence() {
    // An unavailable running set (Linux keeps none) never says the app runs.
    const bool claudeRunning = storeLiveness->runningBundleIds().knownRunning(claudeDesktopBundleId);
    setClaudeDesktopRunning(claudeRunning);
    const bool coworkOn = sourceSwitchedOn("cowork");
    const bool chatsOn = sourceSwitchedOn("claudechat");
    // The desktop app's chat store is never read here, so it never reads as signed out.
    const bool signedOut = false;
    setIdlePanelReason(deriveIdlePanelReason(claudeRunning, coworkOn, signedOut, chatsOn || coworkOn));
    refreshClaudeBlindNotice(claudeRunning, chatsOn, coworkOn);
}

void AppState::refreshClaudeBlindNotice(bool, bool, bool) {}

void AppState::integrateCoworkCloudTasks(TimePoint) {}

void AppState::reconcileClaudeWindowObserver(TimePoint) {}

void AppState::noteClaudechatConversationRemoved(const std::string&) {}

} // namespace torvel
