/*
 * Sends hook events through the real bridge program and hook server into a store, then checks that
 * a card without a workspace joins the Zellij group of its git repository and stays there after a
 * relaunch. SetUp creates the folders and repository, then the store, then the server that works
 * on it. runHook delivers one prompt event per card, and the tests wait in the event loop until
 * grouping and saving have caught up. All of it is compiled only when TORVEL_BRIDGE_BINARY is
 * defined.
 */
#include "Torvel/HookServer/HookServer.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Organization/PanelOrganization.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelTests/Store/OwnedStore.h"
#include "TorvelCore/Organization/Grouping/PanelFamily.h"
#include "TorvelCore/Support/FileContents.h"

#include "Support/BridgeRun.h"
#include "Support/EventLoop.h"
#include "Support/ProgramRun.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::BridgeRun;
using testing::HookServerTestEnvironment;
using testing::ProgramRun;
using testing::runEventLoopUntil;

// The real bridge and hook server feeding a launched store, over a real git repository.
class PanelOrganizationWithBridge : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(environment.file("config"));
        // Creates the repository folder along with sub; git init then runs on an existing folder.
        std::filesystem::create_directories(repository + "/sub");
        std::filesystem::create_directories(elsewhere);
        ProgramRun git({"/usr/bin/git", "init", "-q", repository}, {{"PATH", "/usr/bin:/bin"}},
                       environment.file("git.log"));
        // A failed ASSERT here ends SetUp and gtest skips the test body, but TearDown still runs
        // with whatever exists by then.
        ASSERT_TRUE(git.ends(20));
        ASSERT_EQ(git.exitStatus, 0);
        store = testing::makeStore();
        // The server is built on a reference to the store, so the store must come first and go
        // last. The empty host list leaves no remote hosts.
        server = std::make_unique<HookServer>(*store, [] { return std::vector<RemoteHost>(); });
        server->start();
        ASSERT_TRUE(server->isListening());
        store->startSessionDiscovery();
    }

    void TearDown() override {
        // The store is null when SetUp stopped before creating it. The server goes before the
        // store it refers to.
        if (store) store->stopSessionDiscovery();
        server.reset();
        store.reset();
    }

    // The id and folder are pasted into the JSON without escaping, so they must hold no quotes or
    // backslashes. A failed ASSERT inside returns only from this helper, and the calling test
    // carries on.
    void runHook(const std::string& sessionId, const std::string& cwd, bool inZellij) {
        std::map<std::string, std::string> variables = environment.bridgeEnvironment();
        if (inZellij) {
            variables["ZELLIJ"] = "0";
            variables["ZELLIJ_PANE_ID"] = "1";
            // The blanks and newline must be trimmed away: the test expects a group named exactly
            // "web".
            variables["ZELLIJ_SESSION_NAME"] = " web \n";
        }
        // A prompt makes it a card the restore brings back.
        BridgeRun bridge(variables, R"({"hook_event_name":"UserPromptSubmit","prompt":"go","session_id":")" +
                                        sessionId + R"(","cwd":")" + cwd + R"("})");
        // The event loop keeps running while the bridge is polled, because the server that takes
        // its event lives in this same process.
        ASSERT_TRUE(runEventLoopUntil([&] { return bridge.poll(); }, 10));
        ASSERT_TRUE(store->sessionMap().contains(sessionId));
    }

    // The cards drawn under the header, in any order.
    std::set<std::string> drawn(const std::string& header) const {
        for (const PanelGroup& group : store->panelArrangement().panelGroups({}).groups) {
            if (group.header == header) return {group.ids.begin(), group.ids.end()};
        }
        // A missing group and an empty one look alike, which suits polling: the set is simply too
        // small until the group appears.
        return {};
    }

    std::string savedText() const {
        const std::optional<Bytes> saved = FileContents::read(environment.file("home") + "/.torvel/sessions.json");
        // Empty while the file is not there yet, so a search in it fails and the wait goes on.
        return saved ? std::string(asStringView(*saved)) : std::string();
    }

    // Declared first because the two paths below are initialised from it, in declaration order.
    HookServerTestEnvironment environment;
    const std::string repository = environment.file("repo");
    const std::string elsewhere = environment.file("elsewhere");
    testing::OwnedStore store;
    std::unique_ptr<HookServer> server;
};

TEST_F(PanelOrganizationWithBridge, aCardWithoutAWorkspaceJoinsTheZellijGroupOfItsRepositoryAcrossARelaunch) {
    runHook("zellij-card", repository, true);
    runHook("plain-card", repository + "/sub", false);
    runHook("other-card", elsewhere, false);

    // A card can be in the store before its group is settled, so the test waits for the second
    // card to reach web.
    ASSERT_TRUE(runEventLoopUntil([&] { return drawn("web").size() == 2; }, 10));
    EXPECT_EQ(drawn("web"), (std::set<std::string>{"plain-card", "zellij-card"}));
    // This folder is outside the repository, so nothing ties the card to web and it falls to its
    // family group.
    EXPECT_EQ(drawn(PanelFamily::header(PanelFamily::canonicalSource("claude"))), std::set<std::string>{"other-card"});

    // Both associations must have reached the saved file, one scope for the Zellij card and one
    // for the joined card, since the relaunch below depends on them.
    ASSERT_TRUE(runEventLoopUntil(
        [&] {
            const std::string text = savedText();
            return text.find("zellij:local") != std::string::npos && text.find("project:local") != std::string::npos;
        },
        10));
    // These references point into the current store's map and must not be used once the store is
    // replaced below.
    const std::optional<ProjectAssociation>& structural = store->sessionMap().at("zellij-card").projectAssociation;
    ASSERT_TRUE(structural);
    EXPECT_EQ(structural->match.group, "web");
    EXPECT_TRUE(structural->wasStructural);
    EXPECT_EQ(structural->evidenceScope, "zellij:local");
    const std::optional<ProjectAssociation>& joined = store->sessionMap().at("plain-card").projectAssociation;
    ASSERT_TRUE(joined);
    // The card ran in repo/sub and not in the root itself, yet its match counts as directRoot.
    EXPECT_EQ(joined->match, (ProjectMatch{"web", AffinityStrength::directRoot}));
    EXPECT_EQ(joined->evidenceScope, "project:local");
    EXPECT_FALSE(store->sessionMap().at("other-card").projectAssociation);

    // The relaunch: save, stop discovery, drop the server that refers to the old store, then
    // replace the store. No server is started again, so the cards can only come from what was
    // saved.
    store->saveNow();
    store->stopSessionDiscovery();
    server.reset();
    store = testing::makeStore();
    store->startSessionDiscovery();
    ASSERT_TRUE(store->sessionMap().contains("plain-card"));
    EXPECT_EQ(store->panelOrganization().panelOrganizationInventory().automaticHomes.at("plain-card"), "web")
        << "its saved association places it before its folder is read again";
    EXPECT_EQ(drawn("web"), (std::set<std::string>{"plain-card", "zellij-card"}));
}

} // namespace
} // namespace torvel

#endif
