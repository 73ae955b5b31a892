/*
 * Runs a repeating Qt timer that asks the store to clean up, and holds the small card steps that
 * go with it: reading the process stored on a card, clearing it, and telling the host whether the
 * Claude desktop app runs. The timer is the only state kept here; cards and watches are reached
 * through the host. Steps that are given only a session id look the card up afresh on each call,
 * so a card removed in between is simply not found.
 */
#include "Torvel/Liveness/Heartbeat.h"

#include "Torvel/Installer/ConfigInstaller.h"
#include "Torvel/Liveness/HeartbeatHost.h"
#include "Torvel/Liveness/StoreLiveness.h"
#include "Torvel/Store/StoreCards.h"
#include "TorvelCore/Codex/CodexTerminalRule+Card.h"
#include "TorvelCore/Liveness/OrphanPolicy.h"
#include "TorvelCore/Organization/Presentation/IdlePanelReason.h"

#include <QTimer>

namespace torvel {

namespace {

constexpr std::string_view claudeDesktopBundleId = "com.anthropic.claudefordesktop";

} // namespace

Heartbeat::Heartbeat(HeartbeatHost& host) : host(host) {}

Heartbeat::~Heartbeat() = default;

void Heartbeat::startCleanupTimer() {
    if (cleanupTimer) return;
    cleanupTimer = std::make_unique<QTimer>();
    cleanupTimer->setInterval(cleanupIntervalMilliseconds);
    // About a tenth of slack, which a coarse timer gives, so the system may coalesce its wake-ups.
    cleanupTimer->setTimerType(Qt::CoarseTimer);
    // The host's object is the connection's context: Qt drops the connection when that object is
    // destroyed, and runs the beat in its thread.
    QObject::connect(cleanupTimer.get(), &QTimer::timeout, &host.context(), [this] { host.cleanupIdleSessions(); });
    cleanupTimer->start();
}

void Heartbeat::stopCleanupTimer() { cleanupTimer.reset(); }

std::optional<ProcessIdentity> Heartbeat::currentSessionProcessIdentity(const std::string& sessionId) const {
    const SessionSnapshot* card = host.cards().card(sessionId);
    if (!card) return std::nullopt;
    return processIdentityOf(sessionId, *card);
}

std::optional<ProcessIdentity> Heartbeat::processIdentityOf(const std::string& sessionId, const SessionSnapshot& card) {
    if (CodexTerminalRule::isLocalCodexTerminalCard(card, sessionId)) return std::nullopt;
    // Zero and negative pids count as no process, while a missing start time is passed on as
    // missing.
    if (!card.cliPid || *card.cliPid <= 0) return std::nullopt;
    return ProcessIdentity{*card.cliPid, card.cliStartTime};
}

void Heartbeat::retireProcessTracking(const std::string& sessionId) {
    // Comes before the card lookup, so the watch is retired even when the card has already gone.
    host.liveness().processMonitors.retire(sessionId);
    const SessionSnapshot* card = host.cards().card(sessionId);
    // Fields already clear are left alone, so an idle store sees no change.
    if (!card || (!card->cliPid && !card->cliStartTime)) return;
    SessionSnapshot* changing = host.cards().writableSession(sessionId);
    changing->cliPid.reset();
    changing->cliStartTime.reset();
}

bool Heartbeat::orphanSweepMayRemoveCard(const std::string& sessionId) const {
    return OrphanPolicy::sweepMayRemoveCard(host.cards().card(sessionId));
}

void Heartbeat::refreshClaudeDesktopPresence() {
    // An unavailable running set (Linux keeps none) never says the app runs.
    const bool claudeRunning = host.liveness().runningBundleIds().knownRunning(claudeDesktopBundleId);
    host.setClaudeDesktopRunning(claudeRunning);
    const bool coworkOn = ConfigInstaller::isSwitchedOn("cowork");
    const bool chatsOn = ConfigInstaller::isSwitchedOn("claudechat");
    const bool signedOut = host.claudeStoreSignedOut();
    // The last argument is true when either switch is on, so chats off with cowork on still passes
    // true; the notice below gets the two switches separately.
    host.setIdlePanelReason(deriveIdlePanelReason(claudeRunning, coworkOn, signedOut, chatsOn || coworkOn));
    host.refreshClaudeBlindNotice(claudeRunning, chatsOn, coworkOn);
}

} // namespace torvel
