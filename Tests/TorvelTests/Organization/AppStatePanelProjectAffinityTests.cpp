/*
 * Tests how cards are given a home group from their workspace or from the folders they work in.
 * The fixture replaces the file system with a fake tree and the background runner with a queue, so
 * a pass only queues its folder reads and a test decides when they land. Cards with a herdr label
 * or a zellij session teach the catalogue which folders belong to a group, and other cards are
 * matched against that. Results are read from the inventory's automatic homes and from the
 * association stored on each session. settle() repeats the cycle until no read is left.
 */
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Organization/PanelOrganization.h"
#include "Torvel/Organization/PanelProjectRuntime.h"
#include "TorvelCore/Organization/Grouping/PanelFamily.h"
#include "TorvelCore/Organization/Order/CardConversationIdentity.h"

#include "Support/FakeProjectTree.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::testing;

namespace {

// Builds the identity that a read of the fake tree is expected to yield for a path, for comparing
// with association paths.
ProjectPathIdentity local(std::string path) { return {"local", "vol", std::move(path)}; }

// A store whose folder reads run on a fake tree, by hand: `jobs` holds the background reads
// until the test runs them.
class PanelProjectAffinityTest : public ::testing::Test {
protected:
    // The tree holds two repositories, /w/web and /w/api, a plain folder /w/notes, and /w/web-fix,
    // a linked worktree of web. The worktree's .git file points to /w/web/.git/worktrees/fix, and
    // "../.." in commondir leads from there to /w/web/.git, which ties both folders to one
    // repository.
    PanelProjectAffinityTest() {
        tree.folder("/w/web/.git");
        tree.folder("/w/web/sub");
        tree.file("/w/web/.git/worktrees/fix/commondir", "../..\n");
        tree.file("/w/web-fix/.git", "gitdir: /w/web/.git/worktrees/fix\n");
        tree.folder("/w/api/.git");
        tree.folder("/w/notes");
        runtime.enabled = true;
        runtime.files = tree.files();
        // Queues the read instead of running it, so a test can look at the store before it lands
        // or land reads in a chosen order.
        runtime.runInBackground = [this](PanelProjectRuntime::Work work) { jobs.push_back(std::move(work)); };
        // Hands out a copy of the labels at each call, so a later change to herdrLabels shows up
        // in the next pass without a write to the card.
        store.panelOrganization().herdrWorkspaces.sessionWorkspaceLabels = [this] {
            return std::make_shared<const WorkspaceLabels>(herdrLabels);
        };
        store.panelOrganization().herdrWorkspaces.knownLabels = [this] { return knownLabels; };
        QObject::connect(&store.panelArrangement(), &PanelArrangement::organizationChanged, [this] { ++published; });
    }

    SessionSnapshot& card(const std::string& id, std::optional<std::string> cwd, std::string source = "claude") {
        SessionSnapshot& session = fixture.addCard(id);
        session.source = std::move(source);
        session.cwd = std::move(cwd);
        return session;
    }

    // Two workspace cards that teach the catalogue its groups: "web" by a herdr label, "api" by
    // a zellij session.
    void teachWebAndApi() {
        card("h1", "/w/web");
        herdrLabels["h1"] = "web";
        SessionSnapshot& api = card("z1", "/w/api");
        api.zellijPaneId = "1";
        api.zellijSessionName = "api";
    }

    // Taken from the session as it is now, so the card must already be in the store and have its
    // source set.
    std::string key(const std::string& id) const {
        return panelConversationIdentity(id, store.sessionMap().at(id)).storageKey();
    }

    // Runs passes and every read they start, landing each, until no read is left.
    void settle() {
        // The pass queues the first reads. Landing one may queue more, so the loop tests the queue
        // afresh each time and does not count jobs up front.
        store.panelOrganization().refreshPanelProjectAffinity();
        while (!jobs.empty()) {
            runJob(0);
        }
    }

    void runJob(std::size_t index) {
        // Moved out and erased before it runs, because the work may lead to new entries in jobs,
        // which would disturb a reference into the vector.
        PanelProjectRuntime::Work work = std::move(jobs.at(index));
        jobs.erase(jobs.begin() + static_cast<std::ptrdiff_t>(index));
        work();
        // The read's result reaches the store through the event loop, and the refresh that follows
        // is deferred. Both have to be run by hand before a test can see the new homes.
        QCoreApplication::processEvents();
        store.settleDeferredDerivedRefresh();
    }

    std::optional<std::string> home(const std::string& id) const {
        const auto& homes = store.panelOrganization().panelOrganizationInventory().automaticHomes;
        auto found = homes.find(id);
        return found == homes.end() ? std::nullopt : std::optional(found->second);
    }

    const std::optional<ProjectAssociation>& association(const std::string& id) const {
        return store.sessionMap().at(id).projectAssociation;
    }

    // An association as an earlier run would have left it, keyed to this card's own conversation.
    // The key matters: one that belongs to another conversation is not accepted as a prior.
    ProjectAssociation prior(const std::string& id, std::string group, std::set<ProjectPathIdentity> paths = {}) const {
        return {key(id), {std::move(group), AffinityStrength::commonRepository}, std::move(paths), "project:local", false};
    }

    AppStateTestStore fixture;
    // The references below depend on the order of these members: fixture first, then store, then
    // runtime, as each is bound from the one before.
    StoreCore& store = *fixture.store;
    PanelProjectRuntime& runtime = store.panelOrganization().panelProjectRuntime();
    FakeProjectTree tree;
    std::vector<PanelProjectRuntime::Work> jobs;
    std::map<std::string, std::string> herdrLabels;
    std::set<std::string> knownLabels;
    int published = 0;
};

} // namespace

TEST_F(PanelProjectAffinityTest, workspaceCardsTakeTheirHerdrLabelOrZellijNameAsHome) {
    card("h1", "/w/web");
    // The blank and the tilde are dropped for the home, which becomes "web", but the structural
    // label keeps the text as given. The zellij name "  api \n" is trimmed in both places.
    herdrLabels["h1"] = " ~web";
    SessionSnapshot& zellij = card("z1", "/w/api");
    zellij.zellijPaneId = "1";
    zellij.zellijSessionName = "  api \n";
    for (const char* id : {"z2", "z3"}) {
        SessionSnapshot& gone = card(id, "/w/notes");
        gone.zellijPaneId = "2";
        gone.zellijSessionName = "api";
    }
    store.sessions().at("z2").isTombstone = true;
    store.sessions().at("z3").exitSealed = true;

    // A single pass with its reads still queued, to show that a workspace label needs no folder to
    // give a home.
    store.panelOrganization().refreshPanelProjectAffinity();
    EXPECT_EQ(home("h1"), "web") << "a workspace is a home before any folder is read";
    settle();
    EXPECT_EQ(home("h1"), "web");
    EXPECT_EQ(home("z1"), "api");
    EXPECT_EQ(home("z2"), std::nullopt) << "a tombstone has no zellij session";
    EXPECT_EQ(home("z3"), std::nullopt) << "nor has an exit-sealed card";
    EXPECT_EQ(store.panelOrganization().panelOrganizationInventory().structuralLabels,
              (std::map<std::string, std::string>{{"h1", " ~web"}, {"z1", "api"}}));

    // The association does wait for the read: its paths hold the folder and the repository's .git,
    // which come from the tree.
    const ProjectAssociation expectedHerdr{key("h1"), {"web", AffinityStrength::directRoot},
                                           {local("/w/web"), local("/w/web/.git")}, "herdr:local", true};
    EXPECT_EQ(association("h1"), expectedHerdr);
    ASSERT_TRUE(association("z1"));
    EXPECT_EQ(association("z1")->evidenceScope, "zellij:local");
    EXPECT_EQ(association("z2"), std::nullopt);
}

TEST_F(PanelProjectAffinityTest, cardsWithoutAWorkspaceJoinTheOneGroupEveryFolderResolvesTo) {
    teachWebAndApi();
    card("sub", "/w/web/sub");
    // One path listed twice with an empty one between them; the facet must come down to the single
    // path /w/web/sub.
    card("cowork", std::nullopt, "cowork").coworkFolderPaths = {"/w/web/sub", "", "/w/web/sub"};
    card("mixed", std::nullopt, "cowork").coworkFolderPaths = {"/w/web-fix", "/w/web/sub"};
    card("split", std::nullopt, "cowork").coworkFolderPaths = {"/w/web", "/w/api"};
    card("notes", "/w/notes");
    card("bare", "");
    // These three start with a remembered home in "web", to show when it is given up. "split" and
    // "notes" lose it once their folders have been read, while "bare" has no folder that could
    // speak against it.
    store.sessions().at("split").projectAssociation = prior("split", "web");
    store.sessions().at("notes").projectAssociation = prior("notes", "web", {local("/elsewhere")});
    store.sessions().at("bare").projectAssociation = prior("bare", "web");

    settle();
    EXPECT_EQ(runtime.facets.at("cowork").paths, std::vector<std::string>{"/w/web/sub"});
    EXPECT_EQ(home("sub"), "web");
    ASSERT_TRUE(association("sub"));
    EXPECT_EQ(association("sub")->match, (ProjectMatch{"web", AffinityStrength::directRoot}));
    EXPECT_EQ(association("sub")->evidenceScope, "project:local");
    EXPECT_FALSE(association("sub")->wasStructural);
    EXPECT_EQ(home("cowork"), "web");
    EXPECT_EQ(home("mixed"), "web");
    EXPECT_EQ(association("mixed")->match.strength, AffinityStrength::commonRepository)
        << "one folder by repository, one by root: the weaker strength";
    // The union from both folders: /w/web-fix from the worktree, /w/web as the root above
    // /w/web/sub, and the .git they share.
    EXPECT_EQ(association("mixed")->paths,
              (std::set<ProjectPathIdentity>{local("/w/web"), local("/w/web-fix"), local("/w/web/.git")}));
    EXPECT_EQ(home("split"), std::nullopt) << "two groups";
    EXPECT_EQ(association("split"), std::nullopt) << "read to the end, so its association goes";
    EXPECT_EQ(home("notes"), std::nullopt) << "a folder no workspace taught, outside the remembered paths";
    EXPECT_EQ(association("notes"), std::nullopt);
    EXPECT_EQ(home("bare"), "web") << "no folder: only its own association places it";
    EXPECT_EQ(association("bare"), prior("bare", "web"));
    // Eight cards name five distinct folders: /w/web, /w/api, /w/web/sub, /w/web-fix and /w/notes.
    // Cards that share a folder share its read.
    EXPECT_EQ(runtime.metadataReadCount, 5) << "each folder is read once";
}

TEST_F(PanelProjectAffinityTest, anUnreadFolderKeepsACompatibleEarlierHome) {
    card("late", "/w/web/sub");
    // This folder is not in the fake tree, so its read ends as unknown. That proves nothing
    // against the remembered home, which therefore outlives settle(), unlike the one of "late".
    card("unknown", "/w/missing");
    card("other", "/w/notes");
    store.sessions().at("late").projectAssociation = prior("late", "web", {local("/elsewhere")});
    store.sessions().at("unknown").projectAssociation = prior("unknown", "web", {local("/elsewhere")});
    ProjectAssociation foreign = prior("other", "web");
    // Replaces the matching key, so the remembered group "web" belongs to a different conversation
    // and must not place this card.
    foreign.conversationKey = "conversation:v1:somebody-else";
    store.sessions().at("other").projectAssociation = foreign;

    store.panelOrganization().refreshPanelProjectAffinity();
    EXPECT_EQ(home("late"), "web") << "no verified read yet: the earlier home stands";
    EXPECT_EQ(home("other"), std::nullopt) << "another conversation's association is no prior";
    settle();
    EXPECT_EQ(home("unknown"), "web") << "an unknown read is not read to the end";
    EXPECT_EQ(association("unknown"), prior("unknown", "web", {local("/elsewhere")}));
    EXPECT_EQ(home("late"), std::nullopt) << "its verified read lies outside the remembered paths";
}

TEST_F(PanelProjectAffinityTest, aReadThatLandsAfterItsFolderWasInvalidatedIsDropped) {
    card("s1", "/w/web");
    store.panelOrganization().refreshPanelProjectAffinity();
    ASSERT_EQ(jobs.size(), 1u);
    store.panelOrganization().invalidatePanelProjectIdentity("/w/web");
    ASSERT_EQ(jobs.size(), 2u) << "a fresh read is started at once";
    const PanelProjectQuery query{"local", "/w/web"};
    // The read now in flight carries the current generation; the one queued before the
    // invalidation was started under an older one.
    EXPECT_EQ(runtime.inFlight.at(query), runtime.generation);

    // Index 0 is the stale read. Running it removes it from the queue, so the second runJob(0)
    // below lands the fresh one.
    runJob(0);
    EXPECT_FALSE(runtime.reads.contains(query)) << "the stale read is dropped";
    EXPECT_TRUE(runtime.inFlight.contains(query));
    runJob(0);
    EXPECT_TRUE(runtime.reads.contains(query));
    EXPECT_TRUE(runtime.inFlight.empty());
}

TEST_F(PanelProjectAffinityTest, aSecondPassWithoutChangeDoesNothing) {
    card("h1", "/w/web");
    herdrLabels["h1"] = "web";
    settle();
    const int reads = runtime.metadataReadCount;
    const int announced = published;
    // Three counters cover three kinds of needless work: signals sent, metadata read and calls
    // into the tree. Two further passes must move none of them.
    const int treeCalls = tree.calls;
    store.panelOrganization().refreshPanelProjectAffinity();
    store.panelOrganization().refreshPanelProjectAffinity();
    EXPECT_EQ(published, announced);
    EXPECT_EQ(runtime.metadataReadCount, reads);
    EXPECT_EQ(tree.calls, treeCalls);
    EXPECT_TRUE(jobs.empty());
}

// A pass keeps the facets of cards that did not move; one card's own write, or a new workspace
// label, still re-homes that card.
TEST_F(PanelProjectAffinityTest, aPassFollowsOneCardsNewFolderOrLabelAndKeepsTheOthers) {
    teachWebAndApi();
    card("sub", "/w/web/sub");
    card("notes", "/w/notes");
    settle();
    ASSERT_EQ(home("sub"), "web");
    ASSERT_EQ(home("z1"), "api");

    // The write goes through writableSession so that the card's revision is noted; the next pass
    // uses this to tell which cards moved.
    store.writableSession("sub")->cwd = "/w/api";
    settle();
    EXPECT_EQ(home("sub"), "api") << "its new folder";
    EXPECT_EQ(runtime.facets.at("sub").paths, std::vector<std::string>{"/w/api"});
    EXPECT_EQ(home("z1"), "api") << "a kept facet keeps its zellij workspace";
    EXPECT_EQ(store.panelOrganization().panelOrganizationInventory().structuralLabels,
              (std::map<std::string, std::string>{{"h1", "web"}, {"z1", "api"}}));

    // Changes the label source alone, with no card revision, so the pass has to compare labels as
    // well as written cards.
    herdrLabels["h1"] = "site";
    settle();
    EXPECT_EQ(home("h1"), "site") << "a new label without a write to the card";
    EXPECT_EQ(home("notes"), std::nullopt);
}

// More writes than the card revisions name send the pass over every card again.
TEST_F(PanelProjectAffinityTest, aPassAfterManyWritesStillFollowsEveryMovedCard) {
    teachWebAndApi();
    card("sub", "/w/web/sub");
    card("notes", "/w/notes");
    settle();
    ASSERT_EQ(home("sub"), "web");

    store.writableSession("sub")->cwd = "/w/api";
    // The bound is inclusive, which makes one write more than recentCapacity. The earlier write to
    // "sub" then drops out of the remembered revisions, and the pass has to find its move by going
    // over the cards again.
    for (std::size_t write = 0; write <= CardRevisions::recentCapacity; ++write) store.writableSession("notes");
    settle();
    EXPECT_EQ(home("sub"), "api");
    EXPECT_EQ(home("z1"), "api");
    EXPECT_EQ(store.panelOrganization().panelOrganizationInventory().structuralLabels,
              (std::map<std::string, std::string>{{"h1", "web"}, {"z1", "api"}}));
}

TEST_F(PanelProjectAffinityTest, onlyLiveCatalogueLabelsAndRealKnownLabelsAreAvailable) {
    card("s1", "/w/notes");
    CatalogProjectEvidence stored;
    stored.members["c"] = {{local("/w/notes")}, {}};
    // The entry takes a copy of stored, so this one goes in before validatedInRun is set and stays
    // unvalidated whatever happens to stored afterwards. The next two copies are validated, one
    // retired and one not.
    runtime.catalog.entries["loaded"] = {"loaded", {{"herdr:local", stored}}};
    stored.validatedInRun = true;
    stored.retiredForNewAssociations = true;
    runtime.catalog.entries["retired"] = {"retired", {{"herdr:local", stored}}};
    stored.retiredForNewAssociations = false;
    runtime.catalog.entries["live"] = {"live", {{"herdr:local", stored}}};
    // A label of blanks gives no group, and "~docs" becomes "docs".
    knownLabels = {" \t", "~docs"};

    settle();
    EXPECT_EQ(store.panelOrganization().panelOrganizationInventory().availableGroups,
              (std::set<std::string>{PanelFamily::header(PanelFamily::canonicalSource("claude")), "docs", "live"}));
    // The folder /w/notes is evidence in all three catalogue entries, but "loaded" is not
    // validated in this run and "retired" takes no new associations, which leaves "live" as the
    // one match.
    EXPECT_EQ(home("s1"), "live");
}
