#include "Torvel/Store/StoreCore.h"

#include "Torvel/Claude/ClaudeAgentListLinks.h"
#include "Torvel/ClaudeApp/ClaudeApp.h"
#include "Torvel/ClaudeApp/ClaudeStoreReads.h"
#include "Torvel/ClaudeApp/CoworkCards.h"
#include "Torvel/Discovery/Discovery.h"
#include "Torvel/Done/Reminders.h"
#include "Torvel/Herdr/HerdrWitness.h"
#include "Torvel/Liveness/Liveness.h"
#include "Torvel/Organization/PanelAffinityPasses.h"
#include "Torvel/Store/Cards/Archive.h"
#include "Torvel/Store/StoreServices.h"
#include "Torvel/Terminal/TerminalTabTitles.h"
#include "TorvelCore/Cowork/CoworkCloudTask.h"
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

void StoreCore::cleanupIdleSessions() {
    ObservationBatch batch(*this);
    claudeAgentListLinks().refreshClaudeAgentListIfDue();
    // Without this no card ever leaves a timed status (a finished flare, a fresh ask) on its own.
    advanceStatusClock();
    services().liveness.sweepWatchedProcesses(sessionStore);
    // The joins and tab titles first, so the unwatched pass resolves processes from this tick's panes.
    herdrWitness().refreshWitnessJoins();
    terminalTabTitles().refreshTerminalTabTitlesIfNeeded(now());
    services().liveness.sweepUnwatchedProcesses(sessionStore);
    const bool coworkOn = ConfigInstaller::isEnabled("cowork", installerHost());
    const bool anyCoworkCard = std::ranges::any_of(sessionStore, [](const auto& entry) {
        return entry.second.source == "cowork";
    });
    if (coworkOn || anyCoworkCard) discovery().refreshCoworkPresence();
    const bool anyCloudTask = std::ranges::any_of(sessionStore, [](const auto& entry) {
        return CoworkCloudTask::isCardId(entry.first);
    });
    if (coworkOn || anyCloudTask) claudeApp().cowork().integrateCoworkCloudTasks(now());
    const bool anyChat = std::ranges::any_of(sessionStore, [](const auto& entry) {
        return entry.second.source == "claudechat";
    });
    if (ConfigInstaller::isEnabled("claudechat", installerHost()) || anyChat ||
        (coworkOn && claudeDesktopRunning())) {
        claudeApp().storeReads().integrateClaudechatPresence();
    }
    claudeApp().reconcileClaudeWindowObserver(now());
    // The idle timeout removes a card without a process watch after ten minutes, so it runs after
    // every pass that may start one.
    services().liveness.sweepIdleSessions(sessionStore);
    archive().sweepExpiredArchives(now());
    liveness().runAutoArchiveStep(now());
    reminders().runReminderStep(statusEngine().clock()());
    prunePendingToolUses();
    refreshDerivedState(now());
    // A pass with nothing new ends early, without the settle step the heartbeat owes it.
    panelAffinityPasses().settlePanelOrganizationMigrationIfReady();
}

} // namespace torvel
