/*
 * Builds the first-run window's rows from the installer's answers. inventory gathers candidate
 * agents and keeps those that exist and are switched on, with Codex exempt from the switch;
 * usageBridgeRow then works from that result alone. codexAfterSwitch asks the installer again
 * instead of editing an earlier row, so the row shows what is in place after the switch.
 */
#include "TorvelCore/Onboarding/OnboardingProbe.h"

#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+Install.h"

#include <string>
#include <string_view>
#include <utility>

namespace torvel::OnboardingProbe {

namespace {

constexpr std::string_view codexSource = "codex";

// Claude Code with its hooks switch on counts only once its hooks are in place: a failed install
// must not read as connected. With the hooks switched off it counts as switched on.
bool connected(std::string_view source, const InstallerHost& host) {
    // These two sources have no hook check here; being enabled and present is enough for them.
    if (source == "cowork" || source == "claudechat") return true;
    if (source == "claude") return !ConfigInstaller::hooksEnabled(source, host) || ConfigInstaller::isInstalled(source, host);
    return ConfigInstaller::isInstalled(source, host);
}

} // namespace

OnboardingInventory inventory(const InstallerHost& host, const std::vector<CLIConfig>& customCLIs) {
    std::vector<std::pair<std::string, std::string>> candidates;
    // The order of the candidates becomes the order of the rows, as the loop below only skips
    // entries.
    for (const CLIConfig& cli : ConfigInstaller::builtInCLIs(host)) candidates.emplace_back(cli.source, cli.name);
    for (const CLIConfig& cli : customCLIs) candidates.emplace_back(cli.source, cli.name);
    candidates.emplace_back("claudechat", "Claude Chat");
    candidates.emplace_back("opencode", "OpenCode");

    OnboardingInventory found;
    for (const auto& [source, name] : candidates) {
        const bool enabled = ConfigInstaller::isEnabled(source, host);
        // Codex passes while off so that its row can offer the switch, but it must still exist on
        // the machine.
        if (!(enabled || source == codexSource) || !ConfigInstaller::cliExists(source, host)) continue;
        // Testing enabled first keeps a switched-off agent from reading as connected, even where
        // connected would return true without looking at hooks. Codex switched off is listed as
        // detected, not enabled and not connected.
        found.agents.push_back(OnboardingAgent{source, name, true, enabled, enabled && connected(source, host)});
    }
    return found;
}

std::optional<OnboardingUsageBridge> usageBridgeRow(const OnboardingInventory& inventory, bool bridgeOn,
                                                    bool missingStatusLine) {
    for (const OnboardingAgent& agent : inventory.connectedAgents()) {
        if (agent.source == "claude") return OnboardingUsageBridge{bridgeOn, missingStatusLine, std::nullopt};
    }
    return std::nullopt;
}

OnboardingCodexUpdate codexAfterSwitch(const InstallerHost& host, bool succeeded) {
    const bool enabled = ConfigInstaller::isEnabled(codexSource, host);
    const bool present = ConfigInstaller::cliExists(codexSource, host);
    // Worked out apart from succeeded: a reported success with no hooks in place still reads as
    // not connected.
    const bool isConnected = enabled && present && ConfigInstaller::isInstalled(codexSource, host);
    return OnboardingCodexUpdate{OnboardingAgent{std::string(codexSource), "Codex", present, enabled, isConnected},
                                 succeeded};
}

} // namespace torvel::OnboardingProbe
