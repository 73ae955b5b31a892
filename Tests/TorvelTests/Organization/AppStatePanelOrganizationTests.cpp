/*
 * Checks when the stored card organization is first created and what goes into it. The first test
 * walks a table of launch states through the settle step and looks for a saved document. The
 * second calls ensurePanelOrganization directly and reads the migration snapshot left in the
 * settings, to see how cards map to conversations. The third saves a document beforehand and shows
 * that the same call hands it back without touching the project facets or the arrangement. All of
 * them work on an AppStateTestStore, whose settings object is where documents and snapshots are
 * stored and read.
 */
#include "Torvel/Claude/ClaudeAgentListCards.h"
#include "Torvel/ClaudeApp/ClaudeStoreReads.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Organization/PanelOrganization.h"
#include "Torvel/Organization/PanelProjectRuntime.h"
#include "TorvelCore/Organization/Document/PanelOrganizationStore.h"
#include "TorvelCore/Organization/Order/CardConversationIdentity.h"

#include "Torvel/ClaudeApp/ClaudeApp.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <functional>

using namespace torvel;
using namespace torvel::testing;

namespace {

// A store in which every condition of the settle step holds until a case takes one away.
struct ReadyStore {
    // Must stay above the store reference, which is bound from it during construction.
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;

    // Leaves one input open: whether Claude Desktop is running. Cases give that answer through
    // setClaudeDesktopRunning, and the case that gives none must not settle.
    ReadyStore() {
        PanelProjectRuntime& runtime = store.panelOrganization().panelProjectRuntime();
        runtime.migrationRequested = true;
        runtime.workspaceSettled = true;
        store.panelOrganization().launchDiscoveryLanded = true;
        store.claudeAgentListCards().census().claudeAgentListActive = true;
        store.claudeAgentListCards().census().claudeCensusFirstFlightLanded = true;
        store.claudeApp().storeReads().claudeStoreReadConsumers =
            ClaudeStoreReadConsumers::chats() | ClaudeStoreReadConsumers::coworkCloud();
    }

    // A saved document in the settings is the sign of a finished migration, so this reads the
    // result and not the runtime's flags.
    bool migrated() const { return PanelOrganizationStore::load(*fixture.environment.settings).has_value(); }
};

// Gives a null JSON when no snapshot was written, and also when its bytes do not parse. The last
// test relies on the first of these to show that no migration ran.
JSON snapshot(const AppStateTestStore& fixture) {
    const auto bytes = fixture.environment.settings->dataForKey(PanelOrganizationStore::migrationSnapshotKey);
    return bytes ? JSONReading::parse(asStringView(*bytes)).value_or(JSON()) : JSON();
}

} // namespace

TEST(AppStatePanelOrganization, theSettleStepWaitsForEveryLaunchInputThenMigratesOnce) {
    using Change = std::function<void(ReadyStore&)>;
    struct Case {
        std::string name;
        Change change;
        bool settles;
    };
    // Writes the per-source setting, so disable(r, "cowork") stores false under
    // "cli_enabled_cowork". A disabled source no longer holds the settle step back for inputs that
    // it alone needs.
    const auto disable = [](ReadyStore& ready, const char* source) {
        ready.fixture.environment.settings->set(false, std::string("cli_enabled_") + source);
    };
    const std::vector<Case> cases{
        {"all landed", [](ReadyStore& r) { r.store.setClaudeDesktopRunning(false); }, true},
        {"not requested", [](ReadyStore& r) { r.store.panelOrganization().panelProjectRuntime().migrationRequested = false; }, false},
        {"workspaces unsettled", [](ReadyStore& r) { r.store.panelOrganization().panelProjectRuntime().workspaceSettled = false; }, false},
        {"identity read under way",
         [](ReadyStore& r) {
             r.store.setClaudeDesktopRunning(false);
             // An entry in the map is what marks an identity read as under way; its value is a
             // generation number, and 0 still counts.
             r.store.panelOrganization().panelProjectRuntime().inFlight[{"local", "/w"}] = 0;
         },
         false},
        {"discovery not landed",
         [](ReadyStore& r) {
             r.store.setClaudeDesktopRunning(false);
             r.store.panelOrganization().launchDiscoveryLanded = false;
         },
         false},
        {"no census flight landed",
         [](ReadyStore& r) {
             r.store.setClaudeDesktopRunning(false);
             r.store.claudeAgentListCards().census().claudeCensusFirstFlightLanded = false;
         },
         false},
        {"a profile unanswered after two flights",
         [](ReadyStore& r) {
             r.store.setClaudeDesktopRunning(false);
             r.store.claudeAgentListCards().census().claudeCensusUnansweredProfiles = {"/home/u/.claude"};
             // Two finished flights still leave the step waiting for the silent profile. The next
             // case differs only in having three, and there the step stops waiting and migrates.
             r.store.claudeAgentListCards().census().claudeCensusFinishedFlights = 2;
         },
         false},
        {"a profile unanswered after three flights",
         [](ReadyStore& r) {
             r.store.setClaudeDesktopRunning(false);
             r.store.claudeAgentListCards().census().claudeCensusUnansweredProfiles = {"/home/u/.claude"};
             r.store.claudeAgentListCards().census().claudeCensusFinishedFlights = 3;
         },
         true},
        {"claude disabled",
         [disable](ReadyStore& r) {
             r.store.setClaudeDesktopRunning(false);
             // Both census conditions are broken on purpose: with the claude source disabled
             // neither may block the migration.
             r.store.claudeAgentListCards().census().claudeCensusFirstFlightLanded = false;
             r.store.claudeAgentListCards().census().claudeCensusUnansweredProfiles = {"/home/u/.claude"};
             disable(r, "claude");
         },
         true},
        {"desktop store read running",
         [](ReadyStore& r) {
             r.store.setClaudeDesktopRunning(false);
             // The presence of the task is what blocks here; the false inside it does not mean
             // that the read is over.
             r.store.claudeApp().storeReads().claudechatReadTask = std::make_shared<std::atomic<bool>>(false);
         },
         false},
        {"desktop store read integrating",
         [](ReadyStore& r) {
             r.store.setClaudeDesktopRunning(false);
             r.store.claudeApp().storeReads().claudeStoreReadIntegrating = true;
         },
         false},
        {"desktop running unknown", [](ReadyStore&) {}, false},
        {"no desktop store read yet",
         [](ReadyStore& r) {
             r.store.setClaudeDesktopRunning(false);
             r.store.claudeApp().storeReads().claudeStoreReadConsumers.reset();
         },
         false},
        {"desktop running, cowork not served",
         [](ReadyStore& r) {
             r.store.setClaudeDesktopRunning(true);
             // The last read served chats alone. With the desktop running that is not enough,
             // while the same consumers suffice in the next case, where it is not running.
             r.store.claudeApp().storeReads().claudeStoreReadConsumers = ClaudeStoreReadConsumers::chats();
         },
         false},
        {"desktop not running, cowork not needed",
         [](ReadyStore& r) {
             r.store.setClaudeDesktopRunning(false);
             r.store.claudeApp().storeReads().claudeStoreReadConsumers = ClaudeStoreReadConsumers::chats();
         },
         true},
        {"cowork and chats disabled: no read needed",
         [disable](ReadyStore& r) {
             disable(r, "cowork");
             disable(r, "claudechat");
             // No store read has been recorded, yet the step settles because both sources that
             // would need one are off. A read already running still blocks it, as the following
             // case shows.
             r.store.claudeApp().storeReads().claudeStoreReadConsumers.reset();
         },
         true},
        {"cowork and chats disabled, read still running",
         [disable](ReadyStore& r) {
             disable(r, "cowork");
             disable(r, "claudechat");
             r.store.claudeApp().storeReads().claudechatReadTask = std::make_shared<std::atomic<bool>>(false);
         },
         false},
    };
    for (const Case& c : cases) {
        // A fresh store for each case, since a migration saves a document that would make later
        // cases look migrated.
        ReadyStore ready;
        c.change(ready);
        ready.store.panelOrganization().settlePanelOrganizationMigrationIfReady();
        EXPECT_EQ(ready.migrated(), c.settles) << c.name;
        // Settling clears the request, and a blocked step keeps it for a later try. The "not
        // requested" case is the exception: it does not settle, but its own change had already
        // cleared the flag, so false is expected.
        EXPECT_EQ(ready.store.panelOrganization().panelProjectRuntime().migrationRequested, !c.settles && c.name != "not requested")
            << c.name;
    }
}

TEST(AppStatePanelOrganization, theMigrationNamesEachCardByItsConversation) {
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    std::map<std::string, std::string> labels{{"a", "alpha"}, {"b", "beta"}};
    store.panelOrganization().herdrWorkspaces.sessionWorkspaceLabels = [&labels] { return std::make_shared<const WorkspaceLabels>(labels); };
    // Adds "b" before "a" on purpose. Both share one conversation but carry the labels beta and
    // alpha, so a result of alpha shows that the id order decides and not the order of insertion.
    for (const char* id : {"b", "a"}) {
        SessionSnapshot& session = fixture.addCard(id);
        session.source = "claude";
        session.providerSessionId = "one-conversation";
    }
    SessionSnapshot& thread = fixture.addCard("codexapp:T");
    thread.source = "codex";
    // This card's id equals the part of "codexapp:T" after the colon. Its provider session
    // differs, so the two must not be merged under the bare name T.
    SessionSnapshot& namesake = fixture.addCard("T");
    namesake.source = "claude";
    namesake.providerSessionId = "another";

    ASSERT_TRUE(store.panelOrganization().ensurePanelOrganization(*fixture.environment.settings));
    const JSON input = snapshot(fixture);
    const std::string shared = panelConversationIdentity("a", store.sessionMap().at("a")).storageKey();
    const std::string threadKey =
        panelConversationIdentity("codexapp:T", store.sessionMap().at("codexapp:T")).storageKey();
    EXPECT_EQ(input["newGroupByConversation"][shared], "alpha") << "the lowest id of the conversation decides";
    const JSON& byOldCard = input["conversationByOldCard"];
    EXPECT_EQ(byOldCard["a"], shared);
    EXPECT_EQ(byOldCard["b"], shared);
    EXPECT_EQ(byOldCard["codexapp:T"], threadKey);
    EXPECT_FALSE(byOldCard.contains("T")) << "the thread id and the card id T name two conversations";
    // Four cards give three conversations: "a" and "b" share one, and "codexapp:T" and "T" have
    // one each.
    EXPECT_EQ(input["retainedConversations"].size(), 3u);
}

TEST(AppStatePanelOrganization, aStoredDocumentIsReturnedWithoutRefreshOrReload) {
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    fixture.addCard("s1").cwd = "/w/app";
    OrganizationEnvelope document;
    document.groups = {"app"};
    // save() returns something false on success, hence the negated assertion.
    ASSERT_FALSE(PanelOrganizationStore::save(document, *fixture.environment.settings));
    const std::uint64_t revision = store.panelArrangement().revision();
    // Emptied so that a refresh would leave a trace: a pass over card "s1" would put its facet
    // back.
    store.panelOrganization().panelProjectRuntime().facets.clear();

    EXPECT_EQ(store.panelOrganization().ensurePanelOrganization(*fixture.environment.settings), document);
    EXPECT_TRUE(store.panelOrganization().panelProjectRuntime().facets.empty()) << "no affinity pass";
    EXPECT_EQ(store.panelArrangement().revision(), revision) << "no reload";
    EXPECT_TRUE(snapshot(fixture).is_null());
}
