#include "Torvel/Store/AppState.h"

#include "Torvel/Discovery/Discovery.h"
#include "Torvel/Herdr/HerdrWitness.h"
#include "Torvel/Terminal/TerminalTabTitles.h"
#include "TorvelCore/Cowork/CoworkCloudTask.h"
#include "TorvelCore/Codex/CodexTerminalRule+Card.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/InstallerHost.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <algorithm>

namespace torvel {

namespace {

InstallerHost installerHost() {
    InstallerHost host;
    host.defaults = SettingsStore::defaults();
    return host;
}

} // namespace

void AppStateArchive::cleanupIdleSessions() {
    AppState::ObservationBatch batch(store());
    store().refreshClaudeAgentListIfDue();
    // Without this no card ever leaves a timed status (a finished flare, a fresh ask) on its own.
    store().advanceStatusClock();
    store().liveness.sweepWatchedProcesses(store().sessionStore);
    // The joins and tab titles first, so the unwatched pass resolves processes from this tick's panes.
    store().herdrWitness().refreshWitnessJoins();
    store().terminalTabTitles().refreshTerminalTabTitlesIfNeeded(store().now());
    store().liveness.sweepUnwatchedProcesses(store().sessionStore);
    const bool coworkOn = ConfigInstaller::isEnabled("cowork", installerHost());
    const bool anyCoworkCard = std::ranges::any_of(store().sessionStore, [](const auto& entry) {
        return entry.second.source == "cowork";
    });
    if (coworkOn || anyCoworkCard) store().discovery().refreshCoworkPresence();
    const bool anyCloudTask = std::ranges::any_of(store().sessionStore, [](const auto& entry) {
        return CoworkCloudTask::isCardId(entry.first);
    });
    if (coworkOn || anyCloudTask) store().integrateCoworkCloudTasks(store().now());
    const bool anyChat = std::ranges::any_of(store().sessionStore, [](const auto& entry) {
        return entry.second.source == "claudechat";
    });
    if (ConfigInstaller::isEnabled("claudechat", installerHost()) || anyChat ||
        (coworkOn && store().claudeDesktopRunning())) {
        store().integrateClaudechatPresence();
    }
    store().reconcileClaudeWindowObserver(store().now());
    // The idle timeout removes a card without a process watch after ten minutes, so it runs after
    // every pass that may start one.
    store().liveness.sweepIdleSessions(store().sessionStore);
    sweepExpiredArchives(store().now());
    store().runAutoArchiveStep(store().now());
    store().reminders().runReminderStep(store().statusEngine().clock()());
    store().prunePendingToolUses();
    store().refreshDerivedState(store().now());
    // A pass with nothing new ends early, without the settle step the heartbeat owes it.
    store().settlePanelOrganizationMigrationIfReady();
}

void AppStateArchive::sweepExpiredArchives(TimePoint now) {
    const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    const std::int64_t hours =
        defaults->objectForKey("archiveRetentionHours") ? defaults->integerForKey("archiveRetentionHours") : 168;
    if (hours <= 0) return;
    const TimePoint cutoff = addingSeconds(now, -static_cast<double>(hours) * 3600);
    // The ids first, so that a removal cannot pull a card from under the walk, and no card is
    // copied on each heartbeat.
    std::vector<std::string> expired;
    for (const auto& [id, session] : store().sessionStore) {
        if (!session.archived || !session.archivedAt || *session.archivedAt >= cutoff || session.reminderIsSet()) continue;
        // A local Codex terminal card still held by its terminal stays whatever its age.
        if (CodexTerminalRule::isLocalCodexTerminalCard(session, id) && !store().codexRetentionMayRemove(id, now)) continue;
        expired.push_back(id);
    }
    for (const std::string& id : expired) {
        store().driverLog("🗄️ retention swept archived session=" + id, StatusDriverLogCategory::appState);
        store().removeSession(id, StatusRemovalReason::archiveExpired);
    }
}

} // namespace torvel
