#include "Torvel/Store/AppState.h"

#include "TorvelCore/Claude/CoworkCloudTask.h"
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

void AppState::cleanupIdleSessions() {
    ObservationBatch batch(*this);
    refreshClaudeAgentListIfDue();
    // Without this no card ever leaves a timed status (a finished flare, a fresh ask) on its own.
    advanceStatusClock();
    // Process exits, orphans, the desktop apps and the idle timeout: the idle timeout removes a
    // card without a process watch after ten minutes, so it waits for process watching.
    liveness.cleanupIdleSessions(sessionStore);
    refreshWitnessJoins();
    refreshTerminalTabTitlesIfNeeded(now());
    refreshCoworkPresence();
    const bool coworkOn = ConfigInstaller::isEnabled("cowork", installerHost());
    const bool anyCloudTask = std::ranges::any_of(sessionStore, [](const auto& entry) {
        return CoworkCloudTask::isCardId(entry.first);
    });
    if (coworkOn || anyCloudTask) integrateCoworkCloudTasks(now());
    const bool anyChat = std::ranges::any_of(sessionStore, [](const auto& entry) {
        return entry.second.source == "claudechat";
    });
    if (ConfigInstaller::isEnabled("claudechat", installerHost()) || anyChat || (coworkOn && claudeDesktopRunning())) {
        integrateClaudechatPresence();
    }
    reconcileClaudeWindowObserver(now());
    sweepExpiredArchives(now());
    runAutoArchiveStep(now());
    reminders.runReminderStep(statusEngine().clock()());
    prunePendingToolUses();
    refreshDerivedState(now());
    // A pass with nothing new ends early, without the settle step the heartbeat owes it.
    settlePanelOrganizationMigrationIfReady();
}

void AppState::sweepExpiredArchives(TimePoint now) {
    const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    const std::int64_t hours =
        defaults->objectForKey("archiveRetentionHours") ? defaults->integerForKey("archiveRetentionHours") : 168;
    if (hours <= 0) return;
    const TimePoint cutoff = addingSeconds(now, -static_cast<double>(hours) * 3600);
    // The ids first, so that a removal cannot pull a card from under the walk, and no card is
    // copied on each heartbeat.
    std::vector<std::string> expired;
    for (const auto& [id, session] : sessionStore) {
        if (!session.archived || !session.archivedAt || *session.archivedAt >= cutoff || session.reminderIsSet()) continue;
        // A local Codex terminal card still held by its terminal stays whatever its age.
        if (CodexTerminalRule::isLocalCodexTerminalCard(session, id) && !codexRetentionMayRemove(id, now)) continue;
        expired.push_back(id);
    }
    for (const std::string& id : expired) {
        driverLog("🗄️ retention swept archived session=" + id, StatusDriverLogCategory::appState);
        removeSession(id, StatusRemovalReason::archiveExpired);
    }
}

} // namespace torvel
