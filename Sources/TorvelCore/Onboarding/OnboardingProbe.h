#pragma once

#include "TorvelCore/Installer/CLIConfig.h"
#include "TorvelCore/Installer/InstallerHost.h"
#include "TorvelCore/Onboarding/OnboardingCodexUpdate.h"
#include "TorvelCore/Onboarding/OnboardingInventory.h"
#include "TorvelCore/Onboarding/OnboardingUsageBridge.h"

#include <optional>
#include <vector>

// What the first-run window lists. Every question about an agent is the installer's.
namespace torvel::OnboardingProbe {

// The agents present and switched on, plus Codex when present even while off, in the
// installer's order, then the custom agents, Claude Chat and OpenCode. Reads the disk: never on
// the main thread.
OnboardingInventory inventory(const InstallerHost& host, const std::vector<CLIConfig>& customCLIs);

// The usage row is offered only beside a connected Claude Code.
std::optional<OnboardingUsageBridge> usageBridgeRow(const OnboardingInventory& inventory, bool bridgeOn,
                                                    bool missingStatusLine);

// Codex's row read back after its switch was stored with the installer's answer `succeeded`.
OnboardingCodexUpdate codexAfterSwitch(const InstallerHost& host, bool succeeded);

} // namespace torvel::OnboardingProbe
