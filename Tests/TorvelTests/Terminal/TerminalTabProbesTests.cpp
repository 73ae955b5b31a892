/*
 * Checks how the probes decide whether a session's pane, tab or window is the active one in tmux,
 * zellij, WezTerm and kitty. Each probe finds its tool through the TerminalHost, runs it and reads
 * the listing it prints. Most tests use FakeTools, small shell scripts that print a prepared
 * listing, while one drives a real tmux server on a private socket. An answer that cannot be read,
 * an id that does not match and a missing tool all come out as false.
 */
#include "Torvel/Terminal/TerminalTabProbes.h"

#include "Torvel/Jump/ToolLookup.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace torvel;
using torvel::testing::TemporaryFolder;

namespace {

// A tool folder whose fake tools print a given listing; every run appends its arguments to a log.
struct FakeTools {
    TemporaryFolder folder{"torvel-probe-tools"};

    // The listing goes into a file of its own, which the script prints with cat, so the quotes in
    // JSON need no shell escaping. Mode 0755 makes the script executable, and "$*" joins the
    // arguments with spaces into one log line per run.
    void install(const std::string& name, const std::string& listing) {
        folder.write(name + ".out", listing);
        folder.write(name,
                     "#!/bin/sh\necho \"$*\" >> '" + folder.path() + "/" + name + ".log'\ncat '" + folder.path() +
                         "/" + name + ".out'\n",
                     0755);
    }

    // Names the temporary folder as the place to look for tools, and knows the tty of pid 301
    // only.
    TerminalHost host() const {
        TerminalHost made;
        made.runner = std::make_shared<CommandRunner>();
        made.toolFolders = {folder.path()};
        made.ttyForPid = [](std::int32_t pid) -> std::optional<std::string> {
            if (pid == 301) return "/dev/pts/7";
            return std::nullopt;
        };
        return made;
    }
};

SessionSnapshot session() {
    return SessionSnapshot(std::nullopt, TorvelClock([] { return TimePoint{}; }));
}

} // namespace

TEST(TerminalTabProbes, tmuxListingDecidesByPaneIdElseByTarget) {
    struct Case {
        std::optional<std::string> listing;
        std::string pane;
        bool active;
    };
    // The target passed in is always main:1.0. A pane given by id is looked up in the listing: %3
    // is active when its row says main:1.0, not main:1.1, and blank lines or leading spaces do not
    // disturb that. A pane given as a target is compared with it directly, so it matches without a
    // listing or without a row of its own. An id with no listing cannot be resolved and gives
    // false.
    const std::vector<Case> cases{
        {"%1 main:0.0\n%3 main:1.0\n", "%3", true},
        {"%1 main:0.0\n%3 main:1.1\n", "%3", false},
        {"\n  %3 main:1.0\n", "%3", true},
        {std::nullopt, "main:1.0", true},
        {std::nullopt, "%3", false},
        {"%1 main:0.0\n", "main:1.0", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerminalTabProbes::tmuxListingNamesActivePane(c.listing, c.pane, "main:1.0"), c.active)
            << c.listing.value_or("(none)") << " " << c.pane;
}

TEST(TerminalTabProbes, tmuxProbeAsksARealServerOnItsOwnSocket) {
    const auto tmux = ToolLookup::findBinary("tmux", {}, ToolLookup::standardFolders());
    ASSERT_TRUE(tmux) << "tmux is installed by scripts/install-deps";
    TemporaryFolder folder("torvel-tmux");
    const std::string socket = folder.path() + "/tmux.sock";
    // Runs tmux on the private socket and with an empty configuration, so a user's own server and
    // settings stay out of the test. Output is discarded; a result of 0 means that the command
    // succeeded.
    const auto run = [&](const std::string& arguments) {
        return std::system(("'" + *tmux + "' -f /dev/null -S '" + socket + "' " + arguments + " >/dev/null 2>&1").c_str());
    };
    // Builds a detached session whose window 1 has two panes and selects pane 0, so main:1.0 is
    // active and main:1.1 is not. The session starts with window 0, new-window adds window 1, and
    // split-window adds the second pane.
    ASSERT_EQ(run("new-session -d -s main -x 80 -y 24"), 0);
    ASSERT_EQ(run("new-window -t main"), 0);
    ASSERT_EQ(run("split-window -t main:1"), 0);
    ASSERT_EQ(run("select-pane -t main:1.0"), 0);

    TerminalHost host;
    host.runner = std::make_shared<CommandRunner>();
    host.toolFolders = ToolLookup::standardFolders();
    // Has the shape of tmux's own TMUX variable, with the socket path before the first comma; that
    // is how the probe reaches this server and not the default one.
    const std::string tmuxEnv = socket + ",0,0";
    // The server hands out pane ids, so they are asked for and not assumed. The trailing newline
    // is cut off, since it would keep the id from matching.
    const auto paneId = [&](const std::string& target) {
        CommandRequest request;
        request.executable = *tmux;
        request.arguments = {"-S", socket, "display-message", "-p", "-t", target, "#{pane_id}"};
        request.timeLimit = 5;
        std::string id = CommandRunner().run(request).standardOutput;
        while (!id.empty() && id.back() == '\n') id.pop_back();
        return id;
    };
    const std::string active = paneId("main:1.0");
    const std::string other = paneId("main:1.1");
    // An empty id would mean that the query failed, and the checks below would then prove nothing.
    ASSERT_FALSE(active.empty());
    EXPECT_TRUE(TerminalTabProbes::isTmuxPaneActive(host, active, tmuxEnv));
    EXPECT_FALSE(TerminalTabProbes::isTmuxPaneActive(host, other, tmuxEnv));
    EXPECT_TRUE(TerminalTabProbes::isTmuxPaneActive(host, "main:1.0", tmuxEnv));
    // The tmux server runs in the background on its own and would outlive the test if it were not
    // told to stop.
    run("kill-server");
}

TEST(TerminalTabProbes, zellijAnswersForTheFocusedPaneOfTheCurrentTab) {
    struct Case {
        std::string listing;
        std::optional<std::string> pane;
        bool active;
    };
    // "terminal_2" and "2" name the same pane. is_focused decides when it is there, even against
    // is_active, which counts only in its absence. A listing may also be an object of lists keyed
    // by tab, and pane 2 is found in the second of them. A focused plugin pane with id 2 is not
    // terminal pane 2, and a value that is no list or a pane name without a number gives false.
    const std::vector<Case> cases{
        {R"([{"id":2,"is_focused":true}])", "terminal_2", true},
        {R"([{"id":2,"is_focused":false,"is_active":true}])", "2", false},
        {R"([{"id":2,"is_active":true}])", "2", true},
        {R"({"0":[{"id":1,"is_focused":true}],"1":[{"id":2,"is_focused":true}]})", "2", true},
        {R"([{"id":2,"is_plugin":true,"is_focused":true},{"id":2,"is_focused":false}])", "2", false},
        {R"({"0":"not a list"})", "2", false},
        {R"([{"id":2,"is_focused":true}])", "bad", false},
    };
    for (const Case& c : cases) {
        FakeTools tools;
        tools.install("zellij", c.listing);
        EXPECT_EQ(TerminalTabProbes::isZellijPaneActive(tools.host(), c.pane, "work"), c.active) << c.listing;
    }
    // A fresh folder starts with an empty log, so its first line holds the arguments of this one
    // run.
    FakeTools tools;
    tools.install("zellij", R"([{"id":2,"is_focused":true}])");
    TerminalTabProbes::isZellijPaneActive(tools.host(), "2", "work");
    std::ifstream log(tools.folder.path() + "/zellij.log");
    std::string line;
    std::getline(log, line);
    EXPECT_EQ(line, "--session work action list-panes --json --tab");
}

TEST(TerminalTabProbes, weztermMatchesTheActivePaneByIdTtyOrFolder) {
    struct Case {
        const char* name;
        std::string listing;
        std::optional<std::string> paneId;
        std::optional<std::string> cwd;
        bool active;
    };
    // Each listing has one row with only the fields its case needs. A row has to be active before
    // anything is compared, so pane 4 fails in the last case although its id matches. The folder
    // case compares the path inside the file URL with the plain folder of the card.
    const std::vector<Case> cases{
        {"pane id", R"([{"is_active":true,"pane_id":4}])", "4", std::nullopt, true},
        {"another pane id", R"([{"is_active":true,"pane_id":5}])", "4", std::nullopt, false},
        {"the agent's tty", R"([{"is_active":true,"tty_name":"/dev/pts/7"}])", std::nullopt, std::nullopt, true},
        {"a file URL folder", R"([{"is_active":true,"cwd":"file:///Users/x/app"}])", std::nullopt, "/Users/x/app",
         true},
        {"no active row", R"([{"is_active":false,"pane_id":4}])", "4", std::nullopt, false},
    };
    for (const Case& c : cases) {
        FakeTools tools;
        tools.install("wezterm", c.listing);
        SessionSnapshot card = session();
        // Pid 301 is the one host() maps to /dev/pts/7, so the tty case matches with neither a
        // pane id nor a folder on the card.
        card.cliPid = 301;
        card.weztermPaneId = c.paneId;
        card.cwd = c.cwd;
        EXPECT_EQ(TerminalTabProbes::isWeztermFamilyTabActive(tools.host(), card, "wezterm", {}), c.active) << c.name;
    }
}

TEST(TerminalTabProbes, kittyComparesTheFocusedWindowIdInDecimal) {
    // Focus must hold at all three levels: outer window, tab and inner window. Window 3 sits in an
    // outer window without focus, 5 in a tab without focus, and 6 has none itself, which leaves 7.
    const std::string listing = R"([{"is_focused":false,"tabs":[{"is_focused":true,"windows":[{"id":3,"is_focused":true}]}]},
        {"is_focused":true,"tabs":[{"is_focused":false,"windows":[{"id":5,"is_focused":true}]},
                                   {"is_focused":true,"windows":[{"id":6,"is_focused":false},{"id":7,"is_focused":true}]}]}])";
    // "07" is the same number as 7 but not the same text, so it must not match.
    const std::vector<std::pair<std::optional<std::string>, bool>> cases{
        {"7", true}, {"07", false}, {"3", false}, {std::nullopt, false}};
    for (const auto& [id, active] : cases) {
        FakeTools tools;
        tools.install("kitten", listing);
        SessionSnapshot card = session();
        card.kittyWindowId = id;
        EXPECT_EQ(TerminalTabProbes::isKittyWindowActive(tools.host(), card), active) << id.value_or("(none)");
    }
}

TEST(TerminalTabProbes, aMissingToolAnswersFalse) {
    FakeTools none;
    SessionSnapshot card = session();
    // The card names a window, so the false answer comes from the missing tool and not from a
    // missing id.
    card.kittyWindowId = "7";
    EXPECT_FALSE(TerminalTabProbes::isKittyWindowActive(none.host(), card));
    EXPECT_FALSE(TerminalTabProbes::isZellijPaneActive(none.host(), "2", std::nullopt));
    EXPECT_FALSE(TerminalTabProbes::isTmuxPaneActive(none.host(), "%1"));
}
