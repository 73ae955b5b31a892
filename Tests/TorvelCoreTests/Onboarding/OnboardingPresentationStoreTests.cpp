/*
 * Checks that the first-run window is claimed once, and how a list of agents is split for
 * onboarding. The claim is a flag in the stored defaults, so it holds for every store built on
 * them and for later runs that read the same file. The inventory tests need no storage: they pass
 * agents in and compare the two views taken from them.
 */
#include "TorvelCore/Onboarding/OnboardingInventory.h"
#include "TorvelCore/Onboarding/OnboardingPresentationStore.h"

#include "TorvelCore/Settings/UserDefaults.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace torvel {
namespace {

// Gives each test its own defaults file, so a claim made in one cannot be seen in another.
class OnboardingPresentationStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temporary.path().empty());
        folder = temporary.path();
        defaults = UserDefaults::atFilePath(folder + "/defaults.json");
    }
    // Declared before defaults, so it is destroyed after them and the folder outlives the object
    // that stores its file there.
    torvel::testing::TemporaryFolder temporary{"torvel-onboarding"};
    std::string folder;
    std::shared_ptr<UserDefaults> defaults;
};

TEST_F(OnboardingPresentationStoreTest, claimsTheFirstRunWindowOnce) {
    // Each call builds a new store on the same defaults, which shows that the claim is kept there
    // and not in the store.
    EXPECT_TRUE(OnboardingPresentationStore(defaults).claimPresentation());
    EXPECT_FALSE(OnboardingPresentationStore(defaults).claimPresentation());
    EXPECT_TRUE(defaults->boolForKey(OnboardingPresentationStore::key));

    // The claim is on disk, so another run of the app sees it.
    EXPECT_FALSE(OnboardingPresentationStore(UserDefaults::atFilePath(folder + "/defaults.json")).claimPresentation());
}

TEST_F(OnboardingPresentationStoreTest, doesNotClaimWhenAlreadySeen) {
    // Sets the flag directly, as if an earlier run had claimed the window.
    defaults->set(true, OnboardingPresentationStore::key);
    EXPECT_FALSE(OnboardingPresentationStore(defaults).claimPresentation());
    EXPECT_TRUE(defaults->boolForKey(OnboardingPresentationStore::key));
}

TEST(OnboardingInventory, listsConnectedAgentsAndTheDetectedCodexApart) {
    // The three flags are detected, enabled and connected. Each of the next three agents lacks
    // exactly one of them.
    const OnboardingAgent claude{"claude", "Claude Code", true, true, true};
    const OnboardingAgent geminiDisabled{"gemini", "Gemini", true, false, true};
    const OnboardingAgent cursorMissing{"cursor", "Cursor", false, true, true};
    const OnboardingAgent qwenUnhooked{"qwen", "Qwen", true, true, false};
    const OnboardingAgent upperCodex{"Codex", "Codex", true, true, true};
    const OnboardingAgent codexAbsent{"codex", "Codex", false, true, true};
    const OnboardingAgent codexFound{"codex", "Codex CLI", true, true, true};
    const OnboardingAgent opencode{"opencode", "OpenCode", true, true, true};

    struct Case {
        const char* label;
        std::vector<OnboardingAgent> agents;
        std::vector<OnboardingAgent> connected;
        std::optional<OnboardingAgent> codex;
    };
    // Connected agents need all three flags and keep their input order. An agent with the source
    // "codex" is left out of them even when it has all three, and is returned by codex() instead,
    // provided it is detected; codexAbsent is therefore skipped. "Codex" with a capital is an
    // ordinary agent.
    const std::vector<Case> cases{
        {"empty", {}, {}, std::nullopt},
        {"only a connected codex", {codexFound}, {}, codexFound},
        {"each flag is needed",
         {geminiDisabled, claude, cursorMissing, qwenUnhooked, opencode},
         {claude, opencode},
         std::nullopt},
        {"the first detected codex wins", {codexAbsent, claude, codexFound}, {claude}, codexFound},
        {"source is compared exactly", {upperCodex}, {upperCodex}, std::nullopt},
    };
    for (const Case& c : cases) {
        const OnboardingInventory inventory{c.agents};
        EXPECT_EQ(inventory.connectedAgents(), c.connected) << c.label;
        EXPECT_EQ(inventory.codex(), c.codex) << c.label;
    }
}

} // namespace
} // namespace torvel
