/*
 * Tests how cards get, keep and lose the names given to them. commitRename trims a name, stores it
 * under a key for the card's seat, shows it on the card and, if the card is alone in its herdr
 * tab, asks herdr to rename the tab too. rebuildSessionNameInputs fills the cards from the stored
 * names, tab labels and terminal titles, and handleExternalTabLabel drops a name whose tab was
 * relabelled elsewhere. FakeHerdr holds back its replies until answer() is called, so the state
 * before and after a reply can be checked.
 */
#include "Torvel/ClaudeApp/DesktopHostBundleId.h"
#include "Torvel/Herdr/HerdrWitness.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Cards/SessionNames.h"
#include "Torvel/Store/StoreServices.h"
#include "Torvel/Terminal/TerminalTabTitles.h"
#include "TorvelCore/Session/SessionNameStore.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::AppStateTestStore;

// A herdr the test plays: tabs with their pane counts and labels, and renames it takes or refuses.
struct FakeHerdr {
    // Keyed by tab id. A tab missing here has an unknown pane count, which is not taken for a
    // count of one: no rename is sent for it.
    std::map<std::string, std::int64_t> panes;
    std::map<std::string, std::string> labels;
    // While this is false socketPath gives no path, and a name is then stored and shown without a
    // rename being sent.
    bool running = true;
    // The reply to the pending renames, read when answer() runs and not when a rename is sent.
    bool accepts = true;
    // Keeps each request for good, so its size counts what was ever sent, while pending holds just
    // the callbacks not yet answered.
    std::vector<std::pair<std::string, std::string>> renames;
    std::vector<std::function<void(bool)>> pending;

    // The functions capture this, so the object has to stay in place for as long as they can be
    // called. In return, later changes to its maps and flags take effect without calling tabs()
    // again.
    HerdrTabs tabs() {
        HerdrTabs out;
        out.label = [this](const std::string& tab) -> std::optional<std::string> {
            const auto found = labels.find(tab);
            return found == labels.end() ? std::nullopt : std::optional(found->second);
        };
        out.paneCount = [this](const std::string& tab) -> std::optional<std::int64_t> {
            const auto found = panes.find(tab);
            return found == panes.end() ? std::nullopt : std::optional(found->second);
        };
        out.socketPath = [this]() -> std::optional<std::string> {
            return running ? std::optional<std::string>("/run/herdr.sock") : std::nullopt;
        };
        // Only queues the request. The label stays as it was until noteTabRenamed is called, so a
        // test can tell a rename that was sent from one that was taken.
        out.renameTab = [this](const std::string&, const std::string& tab, const std::string& label,
                               std::function<void(bool)> done) {
            renames.emplace_back(tab, label);
            pending.push_back(std::move(done));
        };
        out.noteTabRenamed = [this](const std::string& tab, const std::string& label) { labels[tab] = label; };
        return out;
    }

    // herdr answers every rename sent so far.
    void answer() {
        // Swapping first leaves pending empty while the callbacks run. A callback that sends
        // another rename then adds to the new list, not to the vector being looped over, and that
        // rename waits for the next answer().
        std::vector<std::function<void(bool)>> answering;
        answering.swap(pending);
        for (auto& done : answering) done(accepts);
    }
};

class AppStateSessionNames : public ::testing::Test {
protected:
    void SetUp() override { store.sessionNames().herdrTabs = herdr.tabs(); }

    // Adds a claude card that captured both a herdr pane and a tab. The pane gives the key of its
    // stored name, such as pane:p1, and the tab is the one a rename is sent for.
    SessionSnapshot& terminal(const std::string& id, const std::string& pane, const std::string& tab) {
        SessionSnapshot& session = fixture.addCard(id);
        session.source = "claude";
        session.cwd = "/work/app";
        session.capturedEnvironment = {{"HERDR_PANE_ID", pane}, {"HERDR_TAB_ID", tab}};
        return session;
    }

    // Returns a copy read from the settings, so a result held in a variable does not follow later
    // renames.
    SessionNameStore::Records stored() const { return SessionNameStore::all(*defaults); }

    // Has to stay ahead of store and defaults, which are both initialized from it.
    AppStateTestStore fixture;
    AppState& store = fixture.appState();
    std::shared_ptr<UserDefaults> defaults = fixture.environment.settings;
    FakeHerdr herdr;
};

TEST_F(AppStateSessionNames, aRenameIsStoredShownAndGivenToTheLoneTab) {
    terminal("a", "p1", "t1");
    herdr.panes["t1"] = 1;
    herdr.labels["t1"] = "zsh";
    // The surrounding spaces and the newline are trimmed, so the card, the record and the request
    // to herdr all hold "Fix login".
    store.sessionNames().commitRename("a", "  Fix login\n", defaults);

    EXPECT_EQ(store.sessionMap().at("a").userDisplayName, "Fix login");
    const SessionNameStore::Records names = stored();
    ASSERT_EQ(names.size(), 1u);
    const SessionNameRecord& record = names.at("pane:p1");
    EXPECT_EQ(record.name, "Fix login");
    EXPECT_EQ(record.tabID, "t1");
    EXPECT_EQ(record.lastLabel, "zsh") << "the label the tab had when it was named";
    EXPECT_EQ(record.sessionID, "a");
    EXPECT_EQ(record.updatedAt, fixture.now);
    EXPECT_EQ(herdr.renames, (std::vector<std::pair<std::string, std::string>>{{"t1", "Fix login"}}));

    // Moving the clock sets the write made on herdr's reply apart from the first one: updatedAt
    // has to become the later time, and lastLabel changes from zsh to the new name.
    fixture.advance(2);
    herdr.answer();
    EXPECT_EQ(stored().at("pane:p1").lastLabel, "Fix login");
    EXPECT_EQ(stored().at("pane:p1").updatedAt, fixture.now);
    EXPECT_EQ(herdr.labels["t1"], "Fix login");

    store.sessionNames().commitRename("a", "Fix login", defaults);
    EXPECT_EQ(herdr.renames.size(), 1u) << "the name and the tab agree: nothing to do";
}

TEST_F(AppStateSessionNames, aRefusedTabRenameKeepsTheNameAndIsTriedAgain) {
    terminal("a", "p1", "t1");
    herdr.panes["t1"] = 1;
    herdr.labels["t1"] = "zsh";
    // After a refusal the record's lastLabel and the tab's own label are both still zsh. The tab
    // therefore does not agree with the name, and committing Deploy once more sends a second
    // request instead of doing nothing.
    herdr.accepts = false;
    store.sessionNames().commitRename("a", "Deploy", defaults);
    herdr.answer();
    EXPECT_EQ(store.sessionMap().at("a").userDisplayName, "Deploy");
    EXPECT_EQ(stored().at("pane:p1").lastLabel, "zsh");

    store.sessionNames().commitRename("a", "Deploy", defaults);
    EXPECT_EQ(herdr.renames.size(), 2u) << "the tab never took the name, so the same name tries again";

    herdr.running = false;
    store.sessionNames().commitRename("a", "Deploy", defaults);
    EXPECT_EQ(herdr.renames.size(), 2u) << "without a herdr socket no rename is sent";
    EXPECT_EQ(store.sessionMap().at("a").userDisplayName, "Deploy");
}

TEST_F(AppStateSessionNames, sharedTabsAndAppCardsKeepTheirLabels) {
    terminal("shared", "p1", "t2");
    herdr.panes["t2"] = 2;
    SessionSnapshot& chat = fixture.addCard("chat-1");
    chat.source = "claudechat";
    chat.capturedEnvironment = {{"HERDR_TAB_ID", "t3"}};
    // One pane would be enough for a rename of a terminal card's tab, so the pane count is not
    // what holds this one back.
    herdr.panes["t3"] = 1;
    // Tab t4 gets no entry in panes, so its count is nullopt.
    terminal("unknown", "p4", "t4");

    store.sessionNames().commitRename("shared", "Tests", defaults);
    store.sessionNames().commitRename("chat-1", "Plan", defaults);
    store.sessionNames().commitRename("unknown", "Docs", defaults);
    EXPECT_TRUE(herdr.renames.empty()) << "a shared tab, an app card and a tab of unknown size keep their labels";
    EXPECT_EQ(stored().at("chat-1").name, "Plan") << "an app card is named under its own id";
    EXPECT_EQ(store.sessionMap().at("shared").userDisplayName, "Tests");
    EXPECT_EQ(store.sessionMap().at("unknown").userDisplayName, "Docs");
}

TEST_F(AppStateSessionNames, anEmptyNameClearsAndTheShownTitleIsNotStoredAgain) {
    SessionSnapshot& session = fixture.addCard("a");
    session.source = "codex";
    session.cwd = "/work/app";
    // The title the card shows with no name of its own. Committing it unchanged must store
    // nothing, or a derived title would turn into a chosen name.
    const std::string shown = session.resolvedCardTitle(std::nullopt).title;
    store.sessionNames().commitRename("a", shown, defaults);
    EXPECT_TRUE(stored().empty()) << "the title the card already shows";
    EXPECT_FALSE(store.sessionMap().at("a").userDisplayName);

    store.sessionNames().commitRename("a", "Release", defaults);
    EXPECT_EQ(stored().count("codex|/work/app"), 1u) << "no pane: the source and folder";
    // Blanks trim to an empty name, which deletes the record instead of storing an empty one, and
    // the card loses its display name.
    store.sessionNames().commitRename("a", " \n\t", defaults);
    EXPECT_TRUE(stored().empty());
    EXPECT_FALSE(store.sessionMap().at("a").userDisplayName);
    // No card has this id, so nothing is stored.
    store.sessionNames().commitRename("gone", "Nothing", defaults);
    EXPECT_TRUE(stored().empty());
}

TEST_F(AppStateSessionNames, aSecondCardOfThePaneIsNamedUnderItsOwnSessionKey) {
    terminal("a", "p1", "t1");
    store.sessionNames().commitRename("a", "First", defaults);
    fixture.advance(10);
    // Sits in the same pane as card a, whose name already holds the key pane:p1. The second name
    // goes under session:b, because writing it to the pane key would replace First.
    terminal("b", "p1", "t1");
    store.sessionNames().commitRename("b", "Second", defaults);
    const SessionNameStore::Records names = stored();
    EXPECT_EQ(names.at("pane:p1").name, "First");
    EXPECT_EQ(names.at("session:b").name, "Second");
    EXPECT_EQ(store.sessionMap().at("a").userDisplayName, "First");
    EXPECT_EQ(store.sessionMap().at("b").userDisplayName, "Second");
}

TEST_F(AppStateSessionNames, restoredCardsShowTheNamesTheyHold) {
    terminal("a", "p1", "t1");
    store.sessionNames().commitRename("a", "Keep me", defaults);

    // A second store with its own settings, as after a restart: the names reach it through the
    // copied records alone.
    AppStateTestStore next;
    SessionNameStore::write(stored(), *next.environment.settings);
    SessionSnapshot& again = next.addCard("a");
    // The pane id leads back to the record under pane:p1. Card b gets no pane and stays unnamed.
    again.capturedEnvironment = {{"HERDR_PANE_ID", "p1"}};
    next.addCard("b");
    next.store->sessionNames().rebuildSessionNameInputs(*next.environment.settings);
    EXPECT_EQ(next.store->sessionMap().at("a").userDisplayName, "Keep me");
    EXPECT_FALSE(next.store->sessionMap().at("b").userDisplayName);
}

TEST_F(AppStateSessionNames, desktopAppCardsTakeTheNamesLeftOnTheirSeatsOnce) {
    SessionSnapshot& chat = fixture.addCard("claudechat:c1");
    chat.source = "claudechat";
    chat.cwd = "/work/app";
    chat.startTime = fixture.now;
    SessionSnapshot& thread = fixture.addCard("codexapp:t1");
    thread.source = "codex";
    // An inherited pane that must not decide the seat: the name is found through the thread id t1,
    // which is part of the card's own id.
    thread.capturedEnvironment = {{"HERDR_PANE_ID", "p7"}};
    thread.startTime = fixture.now;
    terminal("term", "p1", "t1").cwd = "/work/other";
    SessionSnapshot& hosted = fixture.addCard("hosted");
    hosted.source = "claude";
    hosted.entrypoint = "claude-desktop";
    hosted.termBundleId = std::string(claudeDesktopBundleId);
    hosted.cwd = "/work/desk";
    hosted.capturedEnvironment = {{"HERDR_PANE_ID", "p8"}};

    // Five seconds after the start times set above, so the chat and thread names are newer than
    // the cards they go to.
    const TimePoint later = addingSeconds(fixture.now, 5);
    // The first two records move to the ids of their cards, claudechat|/work/app to claudechat:c1
    // and session:t1 to codexapp:t1, and their former keys disappear. The third is found by the
    // source and folder of the hosted card, and the fourth stays under its pane.
    SessionNameStore::write({{"claudechat|/work/app", {"Plan", std::nullopt, std::nullopt, later, "claudechat:c1"}},
                             {"session:t1", {"Thread", std::nullopt, std::nullopt, later, "t1"}},
                             {"claude|/work/desk", {"Hosted", std::nullopt, std::nullopt, later, std::nullopt}},
                             {"pane:p1", {"Terminal", "t1", std::nullopt, later, "term"}}},
                            *defaults);
    // Counts the writes to the names' key. Moving two records has to arrive as one write, and a
    // second rebuild, which finds nothing left to move, must add none.
    int writes = 0;
    const UserDefaults::Observation watching =
        defaults->observe(std::string(SessionNameStore::defaultsKey), [&](const auto&) { ++writes; });

    store.sessionNames().rebuildSessionNameInputs(*defaults);
    const SessionNameStore::Records names = stored();
    EXPECT_EQ(names.at("claudechat:c1").name, "Plan");
    EXPECT_EQ(names.at("codexapp:t1").name, "Thread") << "the thread id is one of the card's owners";
    EXPECT_FALSE(names.contains("claudechat|/work/app"));
    EXPECT_FALSE(names.contains("session:t1"));
    EXPECT_EQ(names.at("pane:p1").name, "Terminal") << "terminal cards keep their seats";
    EXPECT_EQ(store.sessionMap().at("claudechat:c1").userDisplayName, "Plan");
    EXPECT_EQ(store.sessionMap().at("codexapp:t1").userDisplayName, "Thread");
    EXPECT_EQ(store.sessionMap().at("hosted").userDisplayName, "Hosted")
        << "a run inside the desktop app sits on its folder seat, not on the herdr pane it inherited";
    EXPECT_EQ(writes, 1);

    store.sessionNames().rebuildSessionNameInputs(*defaults);
    EXPECT_EQ(writes, 1) << "names already under their card keys are not written again";
}

TEST_F(AppStateSessionNames, aTabRenamedElsewhereTakesTheNameAwayWhileItsOwnLabelKeepsIt) {
    terminal("a", "p1", "t1");
    terminal("b", "p2", "t2");
    herdr.panes = {{"t1", 1}, {"t2", 1}};
    herdr.labels = {{"t1", "zsh"}, {"t2", "zsh"}};
    store.sessionNames().commitRename("a", "Deploy", defaults);
    store.sessionNames().commitRename("b", "Tests", defaults);
    // Both tabs have now taken their names, so labels and names agree. From here a label that
    // differs from the name can only come from outside the app.
    herdr.answer();

    // herdr echoes the app's own rename, then the user renames the other tab in the terminal.
    store.sessionNames().handleExternalTabLabel("t1", "Deploy", *defaults);
    EXPECT_EQ(store.sessionMap().at("a").userDisplayName, "Deploy");
    // The new label differs from the stored name Tests, so the record under pane:p2 is removed.
    // The label Deploy above equalled its name and left the record alone.
    store.sessionNames().handleExternalTabLabel("t2", "server logs", *defaults);
    EXPECT_EQ(herdr.labels["t2"], "server logs") << "the roster keeps the label of a tab it knows";
    EXPECT_FALSE(stored().contains("pane:p2"));
    EXPECT_FALSE(store.sessionMap().at("b").userDisplayName) << "the card falls back to its other titles";
    EXPECT_EQ(stored().at("pane:p1").name, "Deploy");

    store.sessionNames().handleExternalTabLabel("t9", "elsewhere", *defaults);
    EXPECT_FALSE(herdr.labels.contains("t9")) << "a tab the roster does not hold is not added";
    EXPECT_EQ(stored().size(), 1u);
}

HerdrWitnessAgent paneRow(const std::string& pane, std::optional<std::string> tab, std::optional<std::string> title) {
    HerdrWitnessAgent row;
    row.paneID = pane;
    row.tabID = std::move(tab);
    row.terminalTitleStripped = std::move(title);
    return row;
}

TEST_F(AppStateSessionNames, eachCardTakesItsTabLabelAndTerminalTitlesFromItsRowAndItsSeat) {
    herdr.labels = {{"t1", "api"}, {"t2", "docs"}};
    // Titles are looked up by tty path. Only /dev/ttys003 has one, so the card on /dev/ttys009 and
    // the card without a tty get none.
    store.terminalTabTitles().refresher->schedule.terminalTabTitleRoster.ingest({{"/dev/ttys003", "build"}});
    struct Case {
        std::string id;
        std::function<void(SessionSnapshot&)> setUp;
        std::optional<HerdrWitnessAgent> row;
        std::optional<std::string> tabLabel, herdrTitle, terminalTitle;
    };
    // The captured pane p0 matches none of the panes in the rows, which does no harm because rows
    // are joined to cards by session id.
    const auto capturesTab = [](const std::string& tab) {
        // The tab is captured by value because the returned function runs after capturesTab has
        // returned; a reference would dangle.
        return [tab](SessionSnapshot& card) { card.capturedEnvironment = {{"HERDR_PANE_ID", "p0"}, {"HERDR_TAB_ID", tab}}; };
    };
    const auto inTerminal = [](std::optional<std::string> tty) {
        return [tty](SessionSnapshot& card) {
            card.termBundleId = "com.apple.Terminal";
            card.ttyPath = tty;
        };
    };
    // The row's tab comes before the captured one: row-tab captured t2 but its row says t1, so it
    // shows api and not docs. A row with the unlabelled tab t9 gives no label and does not fall
    // back to t2, while a row without a tab does and shows docs. The desktop card shows no label
    // although it captured t2.
    const std::vector<Case> cases{
        {"row-tab", capturesTab("t2"), paneRow("p1", "t1", "vim main.c"), "api", "vim main.c", std::nullopt},
        {"row-unknown-tab", capturesTab("t2"), paneRow("p2", "t9", std::nullopt), std::nullopt, std::nullopt, std::nullopt},
        {"row-no-tab", capturesTab("t2"), paneRow("p3", std::nullopt, "make"), "docs", "make", std::nullopt},
        {"no-row", capturesTab("t2"), std::nullopt, "docs", std::nullopt, std::nullopt},
        {"desktop",
         [](SessionSnapshot& card) {
             card.entrypoint = "claude-desktop";
             card.termBundleId = std::string(claudeDesktopBundleId);
             card.capturedEnvironment = {{"HERDR_TAB_ID", "t2"}};
         },
         std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"terminal", inTerminal("/dev/ttys003"), std::nullopt, std::nullopt, std::nullopt, "build"},
        {"terminal-untitled", inTerminal("/dev/ttys009"), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"terminal-no-tty", inTerminal(std::nullopt), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    HerdrWitness::RosterRows rows;
    for (const Case& c : cases) {
        SessionSnapshot& card = fixture.addCard(c.id);
        card.source = "claude";
        c.setUp(card);
        // Whatever the card showed before gives way when nothing gives it now.
        card.herdrTabLabel = card.herdrTerminalTitle = card.terminalTabTitle = "stale";
        if (c.row) rows.emplace(c.id, *c.row);
    }
    store.sessionNames().rebuildSessionNameInputs(*defaults, rows);
    for (const Case& c : cases) {
        const SessionSnapshot& card = store.sessionMap().at(c.id);
        EXPECT_EQ(card.herdrTabLabel, c.tabLabel) << c.id;
        EXPECT_EQ(card.herdrTerminalTitle, c.herdrTitle) << c.id;
        EXPECT_EQ(card.terminalTabTitle, c.terminalTitle) << c.id;
    }

    // Joined by the store itself: no roster, so only the seats speak.
    store.sessionNames().rebuildSessionNameInputs(*defaults);
    // Without its row the card goes back from t1 to the captured t2, so the label changes from api
    // to docs, and the title that only the row supplied is cleared.
    EXPECT_EQ(store.sessionMap().at("row-tab").herdrTabLabel, "docs");
    EXPECT_FALSE(store.sessionMap().at("row-tab").herdrTerminalTitle);
}

TEST_F(AppStateSessionNames, onlyTheCardsWhoseNamesChangedAreWritten) {
    herdr.labels = {{"t1", "api"}};
    terminal("a", "p1", "t1");
    // Both cards share tab t1 and so its label; their terminal titles are what differs.
    terminal("b", "p2", "t1");
    HerdrWitness::RosterRows rows{{"a", paneRow("p1", "t1", "vim")}, {"b", paneRow("p2", "t1", "make")}};
    store.sessionNames().rebuildSessionNameInputs(*defaults, rows);
    ASSERT_EQ(store.sessionMap().at("b").herdrTerminalTitle, "make");
    // Taken after the first rebuild has filled the cards. Repeating it with equal rows must leave
    // both revisions alone, since a card is written only when one of its names changes.
    const std::uint64_t a = store.cardRevision("a"), b = store.cardRevision("b");

    store.sessionNames().rebuildSessionNameInputs(*defaults, rows);
    EXPECT_EQ(store.cardRevision("a"), a);
    EXPECT_EQ(store.cardRevision("b"), b);

    rows.at("a").terminalTitleStripped = "vim README";
    int announced = 0;
    // The context object of the connection. Declared after announced, it is destroyed first and
    // disconnects the lambda before the counter it refers to is gone, while the store lives on in
    // the fixture.
    const QObject counting;
    QObject::connect(&store, &AppState::sessionsChanged, &counting, [&] { ++announced; });
    store.sessionNames().rebuildSessionNameInputs(*defaults, rows);
    EXPECT_EQ(store.sessionMap().at("a").herdrTerminalTitle, "vim README");
    EXPECT_GT(store.cardRevision("a"), a);
    EXPECT_EQ(store.cardRevision("b"), b) << "the card whose names stood is not redrawn";
    EXPECT_EQ(announced, 1);

    // Read again because the rebuild above raised it. The comparison further down covers both the
    // rename of b and its clearing.
    const std::uint64_t aBeforeRename = store.cardRevision("a");
    store.sessionNames().commitRename("b", "Release", defaults);
    EXPECT_GT(store.cardRevision("b"), b);
    store.sessionNames().commitRename("b", "", defaults);
    EXPECT_EQ(store.cardRevision("a"), aBeforeRename) << "a rename writes only its own card";
    EXPECT_FALSE(store.sessionMap().at("b").userDisplayName);
}

TEST_F(AppStateSessionNames, startingUpDropsNamesLeftUnsetForThirtyDays) {
    // Thirty days are 2,592,000 seconds, so the first record is one second past the limit and is
    // dropped. The second is 86,400 seconds old, one day, and stays although no card here uses it.
    SessionNameStore::write({{"codex|/work/old", {"Old", std::nullopt, std::nullopt, addingSeconds(fixture.now, -2'592'001), "x"}},
                             {"codex|/work/app", {"Release", std::nullopt, std::nullopt, addingSeconds(fixture.now, -86'400), "y"}}},
                            *defaults);
    // The three sweeps are replaced by empty functions, so starting discovery does not run the
    // liveness sweeps in this test.
    store.services().liveness.sweepWatchedProcesses = [](const AppState::Sessions&) {};
    store.services().liveness.sweepUnwatchedProcesses = [](const AppState::Sessions&) {};
    store.services().liveness.sweepIdleSessions = [](const AppState::Sessions&) {};
    // The old names are dropped within this call: the records are read straight afterwards,
    // without an event loop having run.
    store.startSessionDiscovery();
    const SessionNameStore::Records names = stored();
    EXPECT_FALSE(names.contains("codex|/work/old"));
    EXPECT_EQ(names.at("codex|/work/app").name, "Release");
    store.stopSessionDiscovery();
}

} // namespace
} // namespace torvel
