/*
 * Checks which text a session card shows as its title when several sources compete, and which rung
 * of the ladder that text is reported to come from. A table fills one fresh snapshot per case,
 * resolves the title with an optional pane name, and then holds the other title methods to the
 * same answer. The remaining tests cover the home folder, the trimmed identity texts and the id
 * badge. The fixture swaps the process-wide home folder for a temporary one and puts the old one
 * back afterwards.
 */
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/TorvelHome.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

const TorvelClock fixedClock([] { return timePointFromSecondsSince1970(1'700'000'000); });

// The folder labels look at the home folder, so the tests point it at a fresh temporary one.
class SessionTitle : public ::testing::Test {
protected:
    // The current home is saved before the first assertion: if that assertion fails, the test body
    // is skipped but TearDown still runs and has a value to restore.
    void SetUp() override {
        previous = TorvelHome::current();
        ASSERT_FALSE(temporary.path().empty());
        root = temporary.path();
        home = root + "/me";
        std::filesystem::create_directories(home);
        TorvelHome::setCurrent(TorvelHome(home));
    }
    void TearDown() override {
        if (previous) TorvelHome::setCurrent(*previous);
    }

    // Lives as long as the fixture object and so outlasts TearDown, which means the earlier home
    // is back in place before this folder object is destroyed. Each test gets its own, as
    // googletest builds a new fixture for each one.
    torvel::testing::TemporaryFolder temporary{"torvel-title"};
    std::optional<TorvelHome> previous;
    std::string root;
    std::string home;
};

using Rung = SessionSnapshot::SessionTitleRung;

} // namespace

TEST_F(SessionTitle, laddersThroughItsRungsInOrder) {
    struct Case {
        std::string name;
        std::function<void(SessionSnapshot&)> setUp;
        std::optional<std::string> paneName;
        std::string title;
        Rung rung;
    };
    // Most cases fill a lower rung as well as the winning one, so a title from the wrong rung
    // shows up as a different text. The fields in each row are the changes to a new snapshot, the
    // pane name, the expected title and its rung.
    const std::vector<Case> cases{
        {"a rename beats even a Cowork task",
         [](SessionSnapshot& s) {
             s.userDisplayName = "  My card \n";
             s.source = "cowork";
             s.coworkTitle = "Fix docs";
         },
         "api-server", "My card", Rung::userRename},
        {"a blank rename is skipped", [](SessionSnapshot& s) { s.userDisplayName = " \t "; }, "api-server",
         "api-server", Rung::agentName},
        {"a Cowork task title, trimmed",
         [](SessionSnapshot& s) {
             s.source = "cowork";
             s.coworkTitle = " Fix docs ";
         },
         std::nullopt, "Fix docs", Rung::cowork},
        {"a Cowork card never reaches the pane or folder",
         [](SessionSnapshot& s) {
             // An empty task title gives the fixed text "Cowork", still on the cowork rung,
             // although both a pane name and a folder are there to be used.
             s.source = "cowork";
             s.coworkTitle = "";
             s.cwd = "/work/alpha";
         },
         "api-server", "Cowork", Rung::cowork},
        {"a chat without a title", [](SessionSnapshot& s) { s.source = "claudechat"; }, "api-server", "Claude Chat",
         Rung::claudechat},
        {"a chat title",
         [](SessionSnapshot& s) {
             s.source = "claudechat";
             s.claudechatTitle = "Trip plans";
         },
         std::nullopt, "Trip plans", Rung::claudechat},
        {"a pane name, trimmed",
         [](SessionSnapshot& s) { s.herdrTabLabel = "build"; }, "  api-server ", "api-server", Rung::agentName},
        {"a generic pane name gives way to a tab label", [](SessionSnapshot& s) { s.herdrTabLabel = "build"; },
         "codex2", "build", Rung::tabLabel},
        {"a tab label beats the agent-list name",
         [](SessionSnapshot& s) {
             s.herdrTabLabel = "build";
             s.claudeAgentListName = "Refactor parser";
         },
         std::nullopt, "build", Rung::tabLabel},
        {"a digits-only tab label is skipped for the agent-list name, cleaned",
         [](SessionSnapshot& s) {
             // Two fallbacks at once: "42" is no usable tab label, and the agent-list name wins
             // over sessionTitle. Its inner run of blanks and line break shrinks to one space,
             // giving "Refactor parser". Both names share the sessionTitle rung, so only the text
             // tells them apart.
             s.herdrTabLabel = "42";
             s.claudeAgentListName = "  Refactor \n  parser ";
             s.sessionTitle = "Older title";
         },
         std::nullopt, "Refactor parser", Rung::sessionTitle},
        {"a Codex card ignores a leftover agent-list name",
         [](SessionSnapshot& s) {
             // The source decides here: for codex the agent-list name is passed over, and the
             // trimmed sessionTitle is used in its place.
             s.source = "codex";
             s.claudeAgentListName = "Refactor parser";
             s.sessionTitle = " Thread A ";
         },
         std::nullopt, "Thread A", Rung::sessionTitle},
        {"a Codex card with only an agent-list name falls to its folder",
         [](SessionSnapshot& s) {
             s.source = "codex";
             s.claudeAgentListName = "Refactor parser";
             s.cwd = "/work/alpha";
         },
         std::nullopt, "alpha", Rung::cwdLeaf},
        {"herdr's terminal title without its status glyph",
         [](SessionSnapshot& s) {
             // A blank session title counts as missing, so the ladder goes on to the terminal
             // titles, where herdr's comes before the tab's. The leading glyph and the space after
             // it are dropped.
             s.sessionTitle = "   ";
             s.herdrTerminalTitle = "\u2733 Writing tests";
             s.terminalTabTitle = "vim main.c";
         },
         std::nullopt, "Writing tests", Rung::terminalTitle},
        {"a generic banner gives way to the tab's title",
         [](SessionSnapshot& s) {
             s.herdrTerminalTitle = "Claude Code";
             s.terminalTabTitle = "vim main.c";
         },
         std::nullopt, "vim main.c", Rung::terminalTitle},
        {"a terminal title beats a generic pane name", [](SessionSnapshot& s) { s.terminalTabTitle = "notes"; },
         "claude", "notes", Rung::terminalTitle},
        {"a generic pane name beats the folder",
         [](SessionSnapshot& s) {
             // The generic terminal title is skipped, but the equally generic pane name is still
             // preferred to the folder "alpha". It is reported on its own rung, below the terminal
             // titles.
             s.herdrTerminalTitle = "claude";
             s.cwd = "/work/alpha";
         },
         " claude ", "claude", Rung::junkAgentName},
        {"the folder label", [](SessionSnapshot& s) { s.cwd = "/work/alpha"; }, "  ", "alpha", Rung::cwdLeaf},
        {"nothing at all", [](SessionSnapshot&) {}, std::nullopt, "Session", Rung::cwdLeaf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionSnapshot s(std::nullopt, fixedClock);
        c.setUp(s);
        // The three title methods get the same pane name, so they must agree on the winner;
        // displayTitle differs only on the cwdLeaf rung.
        const auto resolved = s.resolvedCardTitle(c.paneName);
        EXPECT_EQ(resolved.title, c.title);
        EXPECT_EQ(resolved.rung, c.rung);
        EXPECT_EQ(s.cardTitle(c.paneName), c.title);
        // A bare folder label or the fixed fallback is shown as the session id instead.
        EXPECT_EQ(s.displayTitle("sess-1", c.paneName), c.rung == Rung::cwdLeaf ? "sess-1" : c.title);
    }
}

// The last part of the home path is "me", which would be the label if home were treated like any
// other folder. It gives the fixed "Session" instead, still on the cwdLeaf rung, while a folder
// below home is named by its last part.
TEST_F(SessionTitle, aHomeFolderNamesNoProject) {
    SessionSnapshot s(std::nullopt, fixedClock);
    s.cwd = home;
    EXPECT_EQ(s.resolvedCardTitle(std::nullopt), (SessionSnapshot::ResolvedCardTitle{"Session", Rung::cwdLeaf}));
    EXPECT_EQ(s.displayName(), "Session");
    s.cwd = home + "/code/alpha";
    EXPECT_EQ(s.displayName(), "alpha");
}

TEST_F(SessionTitle, identityTextsTrimAndFallBack) {
    SessionSnapshot s(std::nullopt, fixedClock);
    EXPECT_EQ(s.displaySessionId("sess-1"), "sess-1");
    EXPECT_EQ(s.sessionLabel(), std::nullopt);
    EXPECT_EQ(s.remoteDisplayName(), std::nullopt);

    // Blank texts must act just like the unset ones above: the passed id stands in for the session
    // id, and the two optional texts stay empty.
    s.providerSessionId = " \n ";
    s.sessionTitle = "\t";
    s.remoteHostName = "  ";
    EXPECT_EQ(s.displaySessionId("sess-1"), "sess-1");
    EXPECT_EQ(s.sessionLabel(), std::nullopt);
    EXPECT_EQ(s.remoteDisplayName(), std::nullopt);

    s.providerSessionId = " thread-9 ";
    s.sessionTitle = " Refactor ";
    s.remoteHostName = " build-box\n";
    EXPECT_EQ(s.displaySessionId("sess-1"), "thread-9");
    EXPECT_EQ(s.sessionLabel(), "Refactor");
    EXPECT_EQ(s.remoteDisplayName(), "build-box");
}

TEST_F(SessionTitle, onlyPresenceOnlyCoworkCardsHideTheIdBadge) {
    // Each row is source, audit flag, and whether the badge shows. The flag matters for cowork
    // alone: claude without it still shows the badge.
    for (const auto& [source, auditDriven, shows] : std::vector<std::tuple<std::string, bool, bool>>{
             {"cowork", false, false}, {"cowork", true, true}, {"claude", false, true}, {"codex", true, true}}) {
        SessionSnapshot s(std::nullopt, fixedClock);
        s.source = source;
        s.coworkAuditDriven = auditDriven;
        EXPECT_EQ(s.showsCardIdBadge(), shows) << source << " " << auditDriven;
    }
}
