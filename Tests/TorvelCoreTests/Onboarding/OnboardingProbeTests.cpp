/*
 * Checks what onboarding finds on a machine by probing fixture home folders. Each case writes
 * settings files and stored switches, may run the real installer, and then compares the probed
 * inventory with the expected rows. The usage row is derived from that inventory, and
 * codexAfterSwitch probes again after a switch. The order matters: switches are stored before the
 * install, which reads them from the same host.
 */
#include "TorvelCore/Onboarding/OnboardingProbe.h"

#include "TorvelCore/Installer/ConfigInstaller+Install.h"
#include "TorvelCore/Installer/ConfigInstaller+Switches.h"

#include "TorvelCoreTests/Installer/InstallerFixtureHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace torvel {
namespace {

using testing::InstallerFixtureHome;

// The part of an agent the table compares. The display name is left out, and detected is checked
// in rows().
struct Row {
    std::string source;
    bool enabled = false;
    bool connected = false;
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this by argument lookup and uses it to print rows when a comparison fails.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.source << (row.enabled ? " on" : " off") << (row.connected ? " connected" : "");
}

std::vector<Row> rows(const OnboardingInventory& inventory) {
    std::vector<Row> out;
    for (const OnboardingAgent& agent : inventory.agents) {
        // Whatever the probe lists has to be present, so this is checked here for every case and
        // not repeated in the tables.
        EXPECT_TRUE(agent.detected) << agent.source;
        out.push_back({agent.source, agent.enabled, agent.connected});
    }
    return out;
}

// Claude Code, Gemini and Codex are present; Claude Code and Gemini get their hooks. Claude Code is
// new enough for every hook event, so an install leaves nothing missing.
void presentAgents(InstallerFixtureHome& home) {
    home.host.claudeVersion = [] { return std::optional<std::string>("2.1.90"); };
    home.write(".claude/settings.json", "{}");
    home.write(".gemini/settings.json", "{}");
    home.makeFolder(".codex");
    // write returns the path of the file it made, which becomes the bridge the installer takes
    // from the bundle.
    home.host.bundledBridgePath = home.write("bundle/torvel-bridge", "#!/bin/sh\nexit 0\n");
}

// An empty result means the install left nothing to report. The ASSERT returns only from this
// helper, so after a failure the calling test still goes on to its own checks.
void installHooks(InstallerFixtureHome& home) { ASSERT_TRUE(ConfigInstaller::install(home.host).empty()); }

TEST(OnboardingProbe, listsWhatIsPresentAndSwitchedOnAndConnectsOnlyWhatHasItsHooks) {
    struct Case {
        const char* name;
        std::function<void(InstallerFixtureHome&)> setUp;
        std::vector<Row> expected;
        bool usageRow;
    };
    // An enabled agent is listed when present; Codex is listed even while off. Connected also
    // needs the agent's hooks, with one exception in the table: Claude Code whose hooks were
    // switched off by the user counts without any install, while Gemini beside it does not. The
    // usage row appears exactly where Claude Code is connected.
    const std::vector<Case> cases{
        {"an empty home lists nothing", [](InstallerFixtureHome&) {}, {}, false},
        {"installed hooks connect; Codex stays listed while off",
         [](InstallerFixtureHome& home) {
             presentAgents(home);
             installHooks(home);
         },
         {{"claude", true, true}, {"codex", false, false}, {"gemini", true, true}}, true},
        {"an agent switched off is left out, Codex apart",
         [](InstallerFixtureHome& home) {
             presentAgents(home);
             // Stored before installHooks, so Gemini is already off when the installer runs.
             home.host.defaults->set(false, "cli_enabled_gemini");
             installHooks(home);
         },
         {{"claude", true, true}, {"codex", false, false}}, true},
        {"Claude Code switched off leaves no usage row",
         [](InstallerFixtureHome& home) {
             presentAgents(home);
             home.host.defaults->set(false, "cli_enabled_claude");
             installHooks(home);
         },
         {{"codex", false, false}, {"gemini", true, true}}, false},
        {"missing hooks keep an enabled agent from counting as connected",
         [](InstallerFixtureHome& home) { presentAgents(home); },
         {{"claude", true, false}, {"codex", false, false}, {"gemini", true, false}}, false},
        {"Claude Code whose hooks the user switched off counts as connected",
         [](InstallerFixtureHome& home) {
             presentAgents(home);
             home.host.defaults->set(false, "cli_hooks_enabled_claude");
         },
         {{"claude", true, true}, {"codex", false, false}, {"gemini", true, false}}, true},
        {"an unparseable Claude Code settings file is no connection",
         [](InstallerFixtureHome& home) {
             presentAgents(home);
             installHooks(home);
             // Cut off after the install, so the hooks were there and the file can no longer be
             // parsed. Gemini has its own file and stays connected.
             home.write(".claude/settings.json", "{ \"hooks\": ");
         },
         {{"claude", true, false}, {"codex", false, false}, {"gemini", true, true}}, false},
        {"Codex switched on and installed is connected but never among the listed agents",
         [](InstallerFixtureHome& home) {
             presentAgents(home);
             home.host.defaults->set(false, "cli_enabled_claude");
             home.host.defaults->set(false, "cli_enabled_gemini");
             home.host.defaults->set(true, "cli_enabled_codex");
             installHooks(home);
         },
         {{"codex", true, true}}, false},
        {"the Claude desktop app adds Cowork and Claude Chat, connected while on",
         [](InstallerFixtureHome& home) {
             // No agent folders and no install here: Cowork counts as connected through the
             // desktop app alone. Claude Chat is switched off on the next line and so is missing
             // from the expected rows.
             home.host.claudeDesktopInstalled = true;
             home.host.defaults->set(false, "cli_enabled_claudechat");
         },
         {{"cowork", true, true}}, false},
    };
    for (const Case& test : cases) {
        // A new home per case, so files and switches do not carry over from one row to the next.
        InstallerFixtureHome home;
        test.setUp(home);
        const OnboardingInventory inventory = OnboardingProbe::inventory(home.host, {});
        EXPECT_EQ(rows(inventory), test.expected) << test.name;
        // Codex can be connected, as in the case that switches it on, but the inventory still
        // keeps it out of this list.
        for (const OnboardingAgent& agent : inventory.connectedAgents()) EXPECT_NE(agent.source, "codex") << test.name;
        // Both bridge arguments are false, as only the presence of the row is compared; the next
        // test covers its contents.
        EXPECT_EQ(OnboardingProbe::usageBridgeRow(inventory, false, false).has_value(), test.usageRow) << test.name;
    }
}

TEST(OnboardingProbe, offersTheUsageRowWithTheBridgeStateOnlyBesideAConnectedClaudeCode) {
    const OnboardingAgent claude{"claude", "Claude Code", true, true, true};
    const OnboardingAgent unhooked{"claude", "Claude Code", true, true, false};
    const OnboardingAgent codex{"codex", "Codex", true, true, true};
    struct Case {
        OnboardingInventory inventory;
        bool bridgeOn;
        bool missingStatusLine;
        std::optional<OnboardingUsageBridge> expected;
    };
    // The row copies the two bridge flags and leaves its third field empty. It depends on a
    // connected Claude Code: the last case passes both flags as true and still gets nothing,
    // because the inventory is empty.
    const std::vector<Case> cases{
        {{{claude}}, false, true, OnboardingUsageBridge{false, true, std::nullopt}},
        {{{codex, claude}}, true, false, OnboardingUsageBridge{true, false, std::nullopt}},
        {{{unhooked}}, false, false, std::nullopt},
        {{{codex}}, false, false, std::nullopt},
        {{}, true, true, std::nullopt},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& test = cases[i];
        // The cases have no names, so the index is what tells a failed one apart.
        EXPECT_EQ(OnboardingProbe::usageBridgeRow(test.inventory, test.bridgeOn, test.missingStatusLine), test.expected)
            << "case " << i;
    }
}

TEST(OnboardingProbe, readsCodexBackAfterItsSwitchWasStored) {
    InstallerFixtureHome home;
    presentAgents(home);
    const bool on = ConfigInstaller::setEnabled("codex", true, home.host);
    // The inner flags are detected, enabled and connected, read back from the home. The final one
    // is the result passed in, here what setEnabled returned.
    EXPECT_EQ(OnboardingProbe::codexAfterSwitch(home.host, on),
              (OnboardingCodexUpdate{{"codex", "Codex", true, true, true}, true}));

    const bool off = ConfigInstaller::setEnabled("codex", false, home.host);
    // Switching off also succeeds, so the last flag stays true while enabled and connected turn
    // false.
    EXPECT_EQ(OnboardingProbe::codexAfterSwitch(home.host, off),
              (OnboardingCodexUpdate{{"codex", "Codex", true, false, false}, true}));

    InstallerFixtureHome absent;
    // The switch is stored as on in a home without a Codex folder. Enabled therefore reads true
    // while detected and connected are false, and the false passed below comes back as the last
    // flag.
    absent.host.defaults->set(true, "cli_enabled_codex");
    EXPECT_EQ(OnboardingProbe::codexAfterSwitch(absent.host, false),
              (OnboardingCodexUpdate{{"codex", "Codex", false, true, false}, false}))
        << "a Codex that is not here is never connected";
}

} // namespace
} // namespace torvel
