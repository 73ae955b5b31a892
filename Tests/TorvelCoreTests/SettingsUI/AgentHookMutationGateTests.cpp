/*
 * Checks the gate that lets one hook change run at a time and remembers which sources failed. A
 * claim is taken with begin, optionally naming a source, and must be given back with release
 * before another can succeed. Failures are kept per source, and the list of failing rows is
 * filtered by the switches stored in the host's settings.
 */
#include "TorvelCore/SettingsUI/AgentHookMutationGate.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace torvel {
namespace {

// Home folder, settings file and Claude configuration folder lie inside one temporary folder, so
// the switches a test stores do not reach another test.
struct GateFixture : ::testing::Test {
    testing::TemporaryFolder folder{"torvel-gate"};
    InstallerHost host;
    AgentHookMutationGate gate;

    GateFixture() {
        host.homeDir = folder.path();
        host.defaults = UserDefaults::atFilePath(folder.path() + "/settings.json");
        host.claudeConfigDir = [home = folder.path()] { return home + "/.claude"; };
    }

    // Sorted so that the comparisons do not depend on the order in which the gate returns its
    // sources.
    std::vector<std::string> failingOn() const {
        auto sources = gate.failingRowsWithHooksOn(host);
        std::sort(sources.begin(), sources.end());
        return sources;
    }
};

TEST_F(GateFixture, claimsOnceAndRefusesWhileHeld) {
    EXPECT_TRUE(gate.begin(std::string("codex")));
    EXPECT_TRUE(gate.isBusy());
    EXPECT_EQ(gate.writingSource(), "codex");
    // A claim without a source is refused too, and a refused claim leaves the holder's name in
    // place.
    EXPECT_FALSE(gate.begin(std::nullopt));
    EXPECT_FALSE(gate.begin(std::string("gemini")));
    EXPECT_EQ(gate.writingSource(), "codex");
    gate.release();
    EXPECT_FALSE(gate.isBusy());
    EXPECT_EQ(gate.writingSource(), std::nullopt);
    EXPECT_TRUE(gate.begin(std::nullopt));
    // The gate is held here although no source is named, so a missing name does not mean that the
    // gate is free.
    EXPECT_EQ(gate.writingSource(), std::nullopt);
}

TEST_F(GateFixture, aClaimForASourceHidesOnlyThatSourcesFailure) {
    gate.recordFailure("codex", "onboarding_codex_error");
    gate.recordFailure("gemini", "install_failed");
    ASSERT_TRUE(gate.begin(std::nullopt));
    gate.release();
    EXPECT_EQ(gate.failure("codex"), "onboarding_codex_error");

    ASSERT_TRUE(gate.begin(std::string("codex")));
    // Only the claimed source's old failure goes, and it stays gone unless the new attempt records
    // one.
    EXPECT_EQ(gate.failure("codex"), std::nullopt);
    EXPECT_EQ(gate.failure("gemini"), "install_failed");
    gate.recordFailure("codex", "onboarding_codex_error");
    gate.release();
    EXPECT_EQ(gate.failure("codex"), "onboarding_codex_error");
}

TEST_F(GateFixture, failingRowsCountOnlySourcesWhoseHooksAreOn) {
    EXPECT_TRUE(failingOn().empty());
    gate.recordFailure("claude", "install_failed");
    gate.recordFailure("codex", "onboarding_codex_error");
    gate.recordFailure("my-agent", "install_failed");

    // Claude Code's hooks switch wins over its general switch either way.
    host.defaults->set(false, "cli_enabled_claude");
    host.defaults->set(true, "cli_hooks_enabled_claude");
    EXPECT_EQ(failingOn(), std::vector<std::string>{"claude"});
    host.defaults->set(true, "cli_enabled_claude");
    host.defaults->set(false, "cli_hooks_enabled_claude");
    EXPECT_TRUE(failingOn().empty());

    // Codex and custom agents are off until their switch is stored.
    host.defaults->set(true, "cli_enabled_codex");
    host.defaults->set(true, "cli_enabled_my-agent");
    EXPECT_EQ(failingOn(), (std::vector<std::string>{"codex", "my-agent"}));

    // The list holds codex and my-agent at this point. Claude's hooks are off, so it is not listed
    // and its failure survives the clearing.
    gate.clearFailures(failingOn());
    EXPECT_EQ(gate.failure("claude"), "install_failed");
    EXPECT_EQ(gate.failure("codex"), std::nullopt);
}

} // namespace
} // namespace torvel
