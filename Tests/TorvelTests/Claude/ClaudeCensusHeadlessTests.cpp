/*
 * Tests how claude processes started to print an answer are recognised in an agent list and shown
 * as subagent rows on a card. An in-memory process table stands in for the system: observing a
 * record stores a headless run, and a refresh walks up from the run's process to a card and writes
 * the row there through the host. The census works on the fixture's own host and facts, so changes
 * to them show at its next call. A run has to be observed before a refresh can place it, and an
 * edit of the table counts only once the facts are rebuilt.
 */
#include "Torvel/Claude/ClaudeCensusHeadless.h"
#include "TorvelTests/Claude/ClaudeChildProcessFactsTable.h"

#include <gtest/gtest.h>

using namespace torvel;
using torvel::testing::ClaudeChildProcessTable;

namespace {

TimePoint at(double seconds) { return timePointFromSecondsSince1970(seconds); }

// 1000 s after the base from which process starts are derived, so pids below 1000 began before it.
const TimePoint now = at(1'700'001'000);

class FakeHost final : public ClaudeCensusHeadlessHost {
public:
    bool enabled = true;
    std::map<std::string, SessionSnapshot> cards;
    std::set<std::string> hidden;
    int writes = 0;

    bool claudeSourceEnabled() const override { return enabled; }
    const std::map<std::string, SessionSnapshot>& headlessCensusCards() const override { return cards; }
    std::set<std::string> headlessCensusHiddenIds() const override { return hidden; }
    std::int32_t headlessCensusOwnPid() const override { return 9; }
    // Writes into the same map that headlessCensusCards hands out, so the next refresh finds the
    // rows of the last one. Only puts are counted, not drops, which lets a test tell a rewrite
    // from a refresh that left the row alone.
    void putHeadlessSubagent(const std::string& key, const SubagentState& state) override {
        ++writes;
        cards.at(key).subagents.insert_or_assign(state.agentId, state);
    }
    void dropHeadlessSubagent(const std::string& key, const std::string& agentId) override {
        cards.at(key).subagents.erase(agentId);
    }
};

class ClaudeCensusHeadlessTest : public ::testing::Test {
public:
    void SetUp() override {
        // launcher 10 → claude 100 (a session) → claude -p 200 → claude -p 300; app 9 sits elsewhere.
        process(10, 1, {"zsh"});
        process(100, 10, {"claude"});
        process(200, 100, {"claude", "-p", "summarise"});
        process(300, 200, {"claude", "--print", "again"});
    }

    void process(std::int32_t pid, std::int32_t parent, std::optional<std::vector<std::string>> arguments) {
        processWith(pid, parent, std::move(arguments));
    }
    // A braced list of words picks this overload, while std::nullopt or a ready optional picks the
    // one above.
    void process(std::int32_t pid, std::int32_t parent, std::initializer_list<std::string> arguments) {
        processWith(pid, parent, std::vector<std::string>(arguments));
    }
    void processWith(std::int32_t pid, std::int32_t parent, std::optional<std::vector<std::string>> arguments) {
        // The start time follows from the pid, 1700000200 for pid 200, so cards and expected row
        // ids can work it out again. Entering a pid twice keeps its start, which makes it the same
        // process with other arguments.
        table.processes[pid] = {parent, at(1'700'000'000 + pid), std::move(arguments), std::nullopt};
        refreshFacts();
    }
    // The facts hold copies of the table's processes and of the ended set, so this must run after
    // each change to either. Assigning in place matters, because the census was built on this
    // object before SetUp filled it.
    void refreshFacts() { facts = torvel::testing::claudeChildProcessFacts(table, ended); }

    SessionSnapshot& hookCard(const std::string& key, std::int32_t pid) {
        SessionSnapshot card(now, TorvelClock::system());
        card.source = "claude";
        card.cliPid = pid;
        // Equals the start that processWith gives this pid, so the card belongs to the live
        // process until a test changes one of the two.
        card.cliStartTime = at(1'700'000'000 + pid);
        return host.cards.insert_or_assign(key, card).first->second;
    }

    bool observe(std::int32_t pid, const std::string& key = "") {
        ClaudeAgentList::Record record;
        record.pid = pid;
        return census.observeClaudeCensusHeadless(record, key.empty() ? "/p:pid:" + std::to_string(pid) : key, "/p");
    }

    std::set<std::string> rowsOf(const std::string& key) const {
        std::set<std::string> rows;
        for (const auto& [id, state] : host.cards.at(key).subagents) rows.insert(id + "=" + state.agentType);
        return rows;
    }

    ClaudeChildProcessTable table;
    std::set<std::int32_t> ended;
    ClaudeChildProcessFacts facts;
    FakeHost host;
    // Declared last, since it is built on host and facts and must not outlive them.
    ClaudeCensusHeadless census{host, facts};
};

} // namespace

TEST_F(ClaudeCensusHeadlessTest, aRecordIsHeadlessOnlyWhenAnArgumentAfterTheProgramAsksToPrint) {
    struct Case {
        std::optional<std::vector<std::string>> arguments;
        bool headless;
    };
    const std::vector<Case> cases{
        {std::vector<std::string>{"claude", "-p", "hi"}, true},
        {std::vector<std::string>{"claude", "--model", "x", "--print"}, true},
        {std::vector<std::string>{"-p"}, false},   // only the program path says it
        {std::vector<std::string>{"claude", "--printer"}, false},
        {std::vector<std::string>{"claude"}, false},
        {std::nullopt, false},
    };
    for (const Case& c : cases) {
        // The cases share one pid and one start time, so their order matters. Readable arguments
        // that do not ask to print take back an earlier recognition, and the unreadable case comes
        // last, when nothing is remembered. Directly after a headless case it would still count as
        // headless, as the next test shows.
        process(400, 100, c.arguments);
        EXPECT_EQ(observe(400), c.headless) << (c.arguments ? c.arguments->back() : "unreadable");
        EXPECT_EQ(census.claudeCensusHeadlessProcesses.contains("/p:pid:400"), c.headless);
    }
    ClaudeAgentList::Record withoutPid;
    EXPECT_FALSE(census.observeClaudeCensusHeadless(withoutPid, "/p:s", "/p"));
    EXPECT_FALSE(observe(401)) << "a process that is gone was never seen headless";
}

TEST_F(ClaudeCensusHeadlessTest, aRecognisedRunStaysHeadlessUntilItsPidNamesAnotherProcess) {
    ASSERT_TRUE(observe(200));
    const ClaudeCensusHeadlessProcess seen = census.claudeCensusHeadlessProcesses.at("/p:pid:200");
    // The id joins pid and start time, so a later process with the same pid gets another id.
    EXPECT_EQ(seen.agentID, "claude-print:200:1700000200.0");
    EXPECT_EQ(seen.profile, "/p");

    process(200, 100, std::nullopt);   // the arguments can no longer be read
    EXPECT_TRUE(observe(200));
    table.processes.erase(200);        // the process has ended but the list still shows it
    refreshFacts();
    EXPECT_TRUE(observe(200));
    EXPECT_EQ(census.claudeCensusHeadlessProcesses.at("/p:pid:200"), seen);

    // Same pid, but it starts at 1700000900 and not 1700000200, so it is another process. What was
    // remembered no longer applies, and its own arguments do not ask to print.
    table.processes[200] = {100, at(1'700'000'900), std::vector<std::string>{"claude"}, std::nullopt};
    refreshFacts();
    EXPECT_FALSE(observe(200)) << "a reused pid is asked again";
    EXPECT_TRUE(census.claudeCensusHeadlessProcesses.empty());
}

TEST_F(ClaudeCensusHeadlessTest, aCompleteReadDropsOnlyItsProfilesEndedRunsItNoLongerSawHeadless) {
    ASSERT_TRUE(observe(200, "/p:pid:200"));
    ASSERT_TRUE(observe(300, "/p:pid:300"));
    // The same ended process under a second profile tells the profile rule apart from the rule
    // about ended processes.
    census.claudeCensusHeadlessProcesses["/q:pid:300"] = census.claudeCensusHeadlessProcesses.at("/p:pid:300");
    census.claudeCensusHeadlessProcesses["/q:pid:300"].profile = "/q";
    table.processes.erase(300);
    refreshFacts();
    // No key was seen headless in this read, so for the entries of /p it is down to whether the
    // process still runs.
    census.pruneAfterCompleteRead("/p", {});
    EXPECT_TRUE(census.claudeCensusHeadlessProcesses.contains("/p:pid:200")) << "still alive";
    EXPECT_FALSE(census.claudeCensusHeadlessProcesses.contains("/p:pid:300"));
    EXPECT_TRUE(census.claudeCensusHeadlessProcesses.contains("/q:pid:300")) << "another profile's";
    census.claudeCensusHeadlessProcesses["/p:pid:300"] = census.claudeCensusHeadlessProcesses.at("/q:pid:300");
    census.pruneAfterCompleteRead("/p", {"/p:pid:300"});
    EXPECT_TRUE(census.claudeCensusHeadlessProcesses.contains("/p:pid:300")) << "seen headless in this read";
}

TEST_F(ClaudeCensusHeadlessTest, runsBecomeAgentRowsOfTheFirstOrdinaryCardAboveThem) {
    hookCard("parent", 100);
    ASSERT_TRUE(observe(200));
    ASSERT_TRUE(observe(300));
    census.refreshClaudeCensusHeadlessSubagents(now);
    // Run 300 sits below run 200, which has no card, so the walk goes on from 200 to 100 and both
    // rows land on the same card.
    EXPECT_EQ(rowsOf("parent"), (std::set<std::string>{"claude-print:200:1700000200.0=Agent",
                                                        "claude-print:300:1700000300.0=Agent"}));
    const SubagentState& row = host.cards.at("parent").subagents.at("claude-print:300:1700000300.0");
    EXPECT_EQ(row.status, AgentActivity::working);
    EXPECT_EQ(row.startTime, at(1'700'000'300));
    EXPECT_EQ(row.lastEventAt, now);
    EXPECT_EQ(census.claudeCensusHeadlessParents.at("claude-print:200:1700000200.0"), "parent");
    EXPECT_TRUE(census.claudeCensusHookProcesses.contains(100)) << "the card's own process sends hooks";
}

TEST_F(ClaudeCensusHeadlessTest, aRunWithoutOneUnambiguousLiveCardAboveItGetsNoRow) {
    struct Case {
        const char* name;
        std::function<void(ClaudeCensusHeadlessTest&)> arrange;
        std::set<std::string> parentRows;
    };
    const std::string row = "claude-print:200:1700000200.0=Agent";
    const std::vector<Case> cases{
        {"two cards claim the parent",
         [](ClaudeCensusHeadlessTest& t) { t.hookCard("twin", 100); }, {}},
        {"the parent card is hidden", [](ClaudeCensusHeadlessTest& t) { t.host.hidden.insert("parent"); }, {}},
        {"the parent card is sealed at exit",
         [](ClaudeCensusHeadlessTest& t) { t.host.cards.at("parent").exitSealed = true; }, {}},
        {"the parent card is of an older process",
         [](ClaudeCensusHeadlessTest& t) { t.host.cards.at("parent").cliStartTime = at(5); }, {}},
        {"the run sends hooks of its own",
         [](ClaudeCensusHeadlessTest& t) { t.census.claudeCensusHookProcesses[200] = {200, at(1'700'000'200)}; }, {}},
        {"the run has ended as a zombie",
         [](ClaudeCensusHeadlessTest& t) {
             // The process stays in the table with its parent link, and only the running check
             // turns false, so the missing row is due to that check alone.
             t.ended.insert(200);
             t.refreshFacts();
         },
         {}},
        {"a list-only card of the parent process",
         [](ClaudeCensusHeadlessTest& t) {
             SessionSnapshot& card = t.host.cards.at("parent");
             // Without cliPid the card names its process through the list identity alone. That
             // gives pid 100 and start 1700000100, the same as in the table, so the card is still
             // found.
             card.cliPid.reset();
             card.claudeAgentListOnly = true;
             card.claudeAgentListIdentity = ClaudeAgentList::Identity{"/p", "s", std::nullopt, 100, at(1'700'000'100)};
         },
         {"claude-print:200:1700000200.0=Agent"}},
        {"a list-only card whose listed start precedes the process",
         [](ClaudeCensusHeadlessTest& t) {
             SessionSnapshot& card = t.host.cards.at("parent");
             card.cliPid.reset();
             card.claudeAgentListIdentity = ClaudeAgentList::Identity{"/p", "s", std::nullopt, 100, at(1'700'000'099)};
         },
         {}},
    };
    for (const Case& c : cases) {
        // Everything a case may have changed is reset, and ended before the facts are rebuilt. A
        // hook process left over for pid 200, for example, would deny the row in later cases for
        // the wrong reason.
        host.cards.clear();
        census.claudeCensusHookProcesses.clear();
        census.claudeCensusHeadlessParents.clear();
        host.hidden.clear();
        ended.clear();
        refreshFacts();
        census.claudeCensusHeadlessProcesses.clear();
        // Observed before the case is arranged, while the run is still alive and recognisable, so
        // what the case changes affects only the refresh.
        ASSERT_TRUE(observe(200));
        hookCard("parent", 100);
        c.arrange(*this);
        census.refreshClaudeCensusHeadlessSubagents(now);
        EXPECT_EQ(rowsOf("parent"), c.parentRows) << c.name;
    }
}

TEST_F(ClaudeCensusHeadlessTest, aRowIsRewrittenOnlyAfterThirtySecondsAndFollowsItsParent) {
    hookCard("parent", 100);
    ASSERT_TRUE(observe(300));
    census.refreshClaudeCensusHeadlessSubagents(now);
    ASSERT_EQ(host.writes, 1);
    const std::string id = "claude-print:300:1700000300.0";
    census.refreshClaudeCensusHeadlessSubagents(addingSeconds(now, 10));
    EXPECT_EQ(host.writes, 1);
    EXPECT_EQ(host.cards.at("parent").subagents.at(id).lastEventAt, now);
    // Changed directly in the card, to show that the rewrite at 30 s renews the times but does not
    // set the status back to working.
    host.cards.at("parent").subagents.at(id).status = AgentActivity::idle;
    census.refreshClaudeCensusHeadlessSubagents(addingSeconds(now, 30));
    EXPECT_EQ(host.cards.at("parent").subagents.at(id).lastActivity, addingSeconds(now, 30));
    EXPECT_EQ(host.cards.at("parent").subagents.at(id).status, AgentActivity::idle) << "a row keeps its status";

    // The middle run now sends hooks as a card of its own: the row moves there in one refresh.
    table.processes[200].arguments = std::vector<std::string>{"claude"};
    refreshFacts();
    census.claudeCensusHeadlessProcesses.erase("/p:pid:200");
    hookCard("middle", 200);
    // Only 10 s after the last rewrite, so a change of parent does not wait for the 30 s. From 300
    // the walk now meets the card of 200 before it gets to 100.
    census.refreshClaudeCensusHeadlessSubagents(addingSeconds(now, 40));
    EXPECT_TRUE(host.cards.at("parent").subagents.empty());
    EXPECT_EQ(rowsOf("middle"), std::set<std::string>{id + "=Agent"});

    // The processes still run and the card is still there, so the source switch alone removes the
    // row.
    host.enabled = false;
    census.refreshClaudeCensusHeadlessSubagents(addingSeconds(now, 50));
    EXPECT_TRUE(host.cards.at("middle").subagents.empty()) << "switching Claude Code off takes every row away";
    EXPECT_TRUE(census.claudeCensusHeadlessParents.empty());
}

TEST_F(ClaudeCensusHeadlessTest, aLoopOrTheAppItselfEndsTheWalk) {
    // This card matches process 9 in pid and start, so it would be a fitting parent. That it stays
    // empty shows the walk ending at the app's own pid.
    hookCard("app", 9);
    process(9, 1, {"torvel"});
    // 500 and 501 are each other's parent, so a walk that did not notice the repeat would never
    // end.
    process(500, 501, {"claude", "-p"});
    process(501, 500, {"sh"});
    process(600, 9, {"claude", "-p"});
    ASSERT_TRUE(observe(500));
    ASSERT_TRUE(observe(600));
    census.refreshClaudeCensusHeadlessSubagents(now);
    EXPECT_TRUE(host.cards.at("app").subagents.empty());
    EXPECT_TRUE(census.claudeCensusHeadlessParents.empty());
}
