/*
 * Checks the requests the herdr client sends and how it reads the replies, from the shared
 * envelope to the rows of each list. A scripted transport stands in for the socket: it records
 * each request and hands out prepared replies in order, so a test lists one reply for each request
 * it expects. Failures are compared through their text description, which makes the kind of
 * failure and its details visible in the tables. The later tests cover how strictly each operation
 * treats malformed rows, which differs between them.
 */
#include "TorvelCore/Jump/HerdrClient.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// Answers each request with the next scripted reply; "$id" in a reply stands for the request's id.
class ScriptedTransport final : public HerdrTransport {
public:
    explicit ScriptedTransport(std::vector<std::string> replies) : replies(replies.begin(), replies.end()) {}

    // The interface makes this const, so the queue, the record and the lock are mutable.
    HerdrResult<JSON> send(const JSON& request) const override {
        std::lock_guard guard(lock);
        // The request is recorded before the queue is checked, so one that finds no reply is still
        // counted.
        sent.push_back(request);
        // Running out of replies is reported as a failure and does not throw, so an unexpected
        // extra request shows up as a failed result.
        if (replies.empty()) return JumpFailure::multiplexerUnreachable("herdr socket");
        std::string reply = replies.front();
        replies.pop_front();
        // A request without an id gives the empty text here instead of an exception.
        const std::string id = request.value("id", "");
        // The search starts from the front after each replacement, so it ends only as long as the
        // id does not itself contain "$id".
        for (std::size_t at = reply.find("$id"); at != std::string::npos; at = reply.find("$id")) reply.replace(at, 3, id);
        return JSON::parse(reply);
    }

    mutable std::mutex lock;
    mutable std::deque<std::string> replies;
    mutable std::vector<JSON> sent;
};

// The transport is shared with the client, so a test can read the recorded requests after the
// client has used it.
struct Fixture {
    std::shared_ptr<ScriptedTransport> transport;
    HerdrClient client;
};

Fixture clientAnswering(std::vector<std::string> replies) {
    auto transport = std::make_shared<ScriptedTransport>(std::move(replies));
    return Fixture{transport, HerdrClient(transport)};
}

// A null pointer stands for success, which lets one text column hold both outcomes.
std::string outcome(const JumpFailure* failure) { return failure ? failure->description() : "ok"; }

// The rows are pasted in as they are, so they must be the text of a whole JSON array. The id
// placeholder is filled in when the reply is sent.
std::string agents(const std::string& rows) {
    return R"({"id":"$id","result":{"type":"agent_list","agents":)" + rows + "}}";
}

} // namespace

TEST(HerdrClient, checksTheReplyEnvelope) {
    struct Case {
        const char* name;
        std::string reply;
        // The expected failures use a raw string with a "~" delimiter, because the description
        // itself contains a quote followed by a parenthesis, or the reverse, which would end a
        // plain raw string early.
        std::string expected;
    };
    // The id is refused only when it is a non-empty text that differs from the request's. An error
    // object is looked at before the result, and its code picks the failure: a lost pane or agent
    // names the target "p7", other codes appear in the text, and a missing code reads as unknown.
    const std::vector<Case> cases = {
        {"the request's own id", R"({"id":"$id","result":{}})", "ok"},
        {"an empty id passes", R"({"id":"","result":{}})", "ok"},
        {"no id passes", R"({"result":{}})", "ok"},
        {"an id that is no text passes", R"({"id":7,"result":{}})", "ok"},
        {"another id fails even with a good result", R"({"id":"X","result":{}})",
         R"~(multiplexerUnreachable("herdr reply id"))~"},
        {"an error wins over a result", R"({"error":{"code":"busy"},"result":{}})",
         R"~(multiplexerUnreachable("herdr (busy)"))~"},
        {"an error that is text is ignored", R"({"error":"busy","result":{}})", "ok"},
        {"neither error nor result", R"({"id":"$id"})", R"~(multiplexerUnreachable("herdr reply"))~"},
        {"a result that is no object", R"({"result":[1]})", R"~(multiplexerUnreachable("herdr reply"))~"},
        {"an error without a code", R"({"error":{}})", R"~(multiplexerUnreachable("herdr (unknown)"))~"},
        {"a pane the server lost", R"({"error":{"code":"pane_not_found"}})", R"~(paneNotFound(paneID: "p7"))~"},
        {"an agent the server lost", R"({"error":{"code":"agent_not_found"}})", R"~(paneNotFound(paneID: "p7"))~"},
    };
    for (const Case& testCase : cases) {
        Fixture fixture = clientAnswering({testCase.reply});
        // The temporary result lives until the end of this expression, so the failure pointer is
        // still valid while its description is copied.
        EXPECT_EQ(outcome(fixture.client.focusPane("p7").failure()), testCase.expected) << testCase.name;
        EXPECT_EQ(fixture.transport->sent[0]["params"], (JSON{{"target", "p7"}})) << testCase.name;
    }
}

TEST(HerdrClient, namesTheWrongResultTypeAndThePaneOfEachOperation) {
    // The two replies are used in order: the first renameTab meets the result without a type, the
    // second the lost pane.
    Fixture rename = clientAnswering({R"({"result":{}})", R"({"error":{"code":"pane_not_found"}})"});
    // An empty result is enough for focusPane, but a rename requires a result type and reports a
    // missing one as "none".
    EXPECT_EQ(outcome(rename.client.renameTab("t1", "New").failure()),
              R"~(multiplexerUnreachable("herdr tab.rename result type none"))~");
    // The tab id takes the place of the pane id, since it is what the operation was aimed at.
    EXPECT_EQ(outcome(rename.client.renameTab("t1", "New").failure()), R"~(paneNotFound(paneID: "t1"))~");
    EXPECT_EQ(rename.transport->sent[0]["params"], (JSON{{"tab_id", "t1"}, {"label", "New"}}));
    EXPECT_EQ(rename.transport->sent[0]["method"], "tab.rename");

    // The type is valid in itself but belongs to another operation, so the agent list refuses it
    // and names both.
    Fixture lists = clientAnswering({R"({"result":{"type":"tab_list"}})", R"({"error":{"code":"pane_not_found"}})"});
    EXPECT_EQ(outcome(lists.client.agentList().failure()),
              R"~(multiplexerUnreachable("herdr agent.list result type tab_list"))~");
    // Listing has no target, so the pane id in the failure is empty.
    EXPECT_EQ(outcome(lists.client.tabList().failure()), R"~(paneNotFound(paneID: ""))~");

    // Every request has the three keys and an id of its own.
    Fixture ids = clientAnswering({R"({"result":{"type":"pong"}})", R"({"result":{"type":"pong"}})"});
    (void)ids.client.serverInfo();
    (void)ids.client.serverInfo();
    // The checks below index both requests, so a wrong count has to stop the test here.
    ASSERT_EQ(ids.transport->sent.size(), 2u);
    EXPECT_EQ(ids.transport->sent[0].size(), 3u);
    // An operation without arguments still sends an empty object and does not leave the key out.
    EXPECT_EQ(ids.transport->sent[0]["params"], JSON::object());
    // 36 characters is the length of a UUID in text form.
    EXPECT_EQ(ids.transport->sent[0]["id"].get<std::string>().size(), 36u);
    EXPECT_NE(ids.transport->sent[0]["id"], ids.transport->sent[1]["id"]);
}

TEST(HerdrClient, readsTheServerAndRefusesAnOldProtocolInTheRoster) {
    struct Case {
        const char* name;
        std::string pong;
        std::int64_t protocol;
        bool detached;
        std::string roster;
        // Two requests mean the roster went on from the server info to the agent list; one means
        // it stopped at the protocol.
        std::size_t requests;
    };
    // Protocol 17 is accepted and 16 is refused. A missing, textual or out-of-range protocol
    // becomes 0 and is refused as well, while 17.9 is cut to 17 and passes. The detached flag is
    // true unless the server sends false or the number 0; a text such as "no" is dropped and
    // leaves it true.
    const std::vector<Case> cases = {
        {"protocol 17", R"({"result":{"type":"pong","version":"0.9","protocol":17}})", 17, true, "ok", 2},
        {"protocol 16", R"({"result":{"type":"pong","protocol":16}})", 16, true,
         R"~(multiplexerUnreachable("herdr protocol 16"))~", 1},
        {"no protocol", R"({"result":{"type":"pong"}})", 0, true, R"~(multiplexerUnreachable("herdr protocol 0"))~", 1},
        {"a fractional protocol keeps its integer part", R"({"result":{"type":"pong","protocol":17.9}})", 17, true, "ok", 2},
        {"a protocol beyond any integer counts as none", R"({"result":{"type":"pong","protocol":1e300}})", 0, true,
         R"~(multiplexerUnreachable("herdr protocol 0"))~", 1},
        {"a protocol in text counts as none", R"({"result":{"type":"pong","protocol":"17"}})", 0, true,
         R"~(multiplexerUnreachable("herdr protocol 0"))~", 1},
        {"empty capabilities", R"({"result":{"type":"pong","protocol":17,"capabilities":{}}})", 17, true, "ok", 2},
        {"an attached server",
         R"({"result":{"type":"pong","protocol":17,"capabilities":{"detached_server_daemon":false}}})", 17, false, "ok", 2},
        {"the number 0 reads as false",
         R"({"result":{"type":"pong","protocol":17,"capabilities":{"detached_server_daemon":0}}})", 17, false, "ok", 2},
        {"other values are dropped",
         R"({"result":{"type":"pong","protocol":17,"capabilities":{"detached_server_daemon":"no"}}})", 17, true, "ok", 2},
    };
    for (const Case& testCase : cases) {
        Fixture info = clientAnswering({testCase.pong});
        const HerdrResult<HerdrServerInfo> server = info.client.serverInfo();
        // Reading the server info succeeds even for an old protocol; the refusal belongs to the
        // roster.
        ASSERT_TRUE(server.hasValue()) << testCase.name;
        EXPECT_EQ(server.value().protocolVersion, testCase.protocol) << testCase.name;
        EXPECT_EQ(server.value().detachedServerDaemon(), testCase.detached) << testCase.name;

        // The roster gets a transport of its own, because the first one has already used up its
        // reply.
        Fixture roster = clientAnswering({testCase.pong, agents("[]")});
        EXPECT_EQ(outcome(roster.client.roster().failure()), testCase.roster) << testCase.name;
        EXPECT_EQ(roster.transport->sent.size(), testCase.requests) << testCase.name;
    }
}

TEST(HerdrClient, decodesAgentRowsOccupantsAndWitnessRows) {
    // Eight rows cover a complete agent, a path and an unknown session kind, an empty session
    // value, a pane listed twice, a row without a session, and two rows without a usable pane id.
    const std::string rows = R"([
        {"pane_id":"p1","agent_session":{"kind":"id","value":"s1"},"tab_id":"t1","workspace_id":"w1","focused":1,
         "agent":"claude","cwd":"/a","terminal_title_stripped":"Fix","agent_status":"working","name":"main",
         "tokens":{"provider":"anthropic","limit":5}},
        {"pane_id":"p2","agent_session":{"kind":"path","value":"/x/s.jsonl"},"agent":"claude"},
        {"pane_id":"p3","agent_session":{"kind":"weird","value":"s3"}},
        {"pane_id":"p4","agent_session":{"kind":"id","value":""},"cwd":"/b","terminal_title_stripped":"T4","agent":"codex"},
        {"pane_id":"p4","agent":"gemini","cwd":"/c"},
        {"pane_id":"p5","cwd":"/d","agent":"codex"},
        {"pane_id":"","agent_session":{"kind":"id","value":"s6"}},
        {"agent_session":{"kind":"id","value":"s7"}}
    ])";
    // The same rows are sent three times, once for each of the three ways of reading them.
    Fixture fixture = clientAnswering({agents(rows), agents(rows), agents(rows)});

    const HerdrResult<std::vector<HerdrAgent>> list = fixture.client.agentList();
    ASSERT_TRUE(list.hasValue());
    // Only p1, p2 and p3 have both a pane id and a non-empty session value. An unknown session
    // kind is kept as such and does not drop the row.
    ASSERT_EQ(list.value().size(), 3u);
    // The row gives focused as the number 1, which is read as true.
    const HerdrAgent first{"s1", HerdrAgent::SessionRefKind::id, "p1", "t1", "w1", true, "claude", "/a", "Fix"};
    EXPECT_EQ(list.value()[0], first);
    EXPECT_EQ(list.value()[1].sessionRefKind, HerdrAgent::SessionRefKind::path);
    EXPECT_EQ(list.value()[2].sessionRefKind, HerdrAgent::SessionRefKind::unknown);
    EXPECT_EQ(HerdrClient::agent(list.value(), "s1"), first);
    // The lookup matches only references of kind id, in exact case: the path, the unknown kind,
    // the empty text and "S1" find nothing.
    EXPECT_EQ(HerdrClient::agent(list.value(), "/x/s.jsonl"), std::nullopt) << "a path never matches";
    EXPECT_EQ(HerdrClient::agent(list.value(), "s3"), std::nullopt);
    EXPECT_EQ(HerdrClient::agent(list.value(), ""), std::nullopt);
    EXPECT_EQ(HerdrClient::agent(list.value(), "S1"), std::nullopt);

    const HerdrResult<HerdrClient::Occupancy> occupancy = fixture.client.agentListWithOccupancy();
    ASSERT_TRUE(occupancy.hasValue());
    EXPECT_EQ(occupancy.value().agents.size(), 3u);
    // Rows with a pane but no usable session end up here, keyed by pane. p4 appears twice with
    // different details: the agent is taken from the later row, and neither "/b", "/c" nor "T4" is
    // kept.
    const std::map<std::string, HerdrUnjoinableOccupant> occupants{
        {"p4", {"p4", std::nullopt, std::nullopt, "gemini"}},
        {"p5", {"p5", "/d", std::nullopt, "codex"}},
    };
    EXPECT_EQ(occupancy.value().unjoinableOccupants, occupants);

    const HerdrResult<std::vector<HerdrWitnessAgent>> witness = fixture.client.agentListFull();
    ASSERT_TRUE(witness.hasValue());
    // This reading needs just a pane id, so the six rows from p1 to p5 remain, with p4 in two of
    // them.
    ASSERT_EQ(witness.value().size(), 6u);
    // The provider is lifted out of the nested tokens object; the number beside it does not appear
    // in the result.
    const HerdrWitnessAgent witnessed{"p1", "s1", "w1", "working", "anthropic", std::nullopt, "main", "t1", "Fix",
                                      "claude", "/a"};
    EXPECT_EQ(witness.value()[0], witnessed);
    EXPECT_EQ(witness.value()[1].sessionID, std::nullopt) << "a path names no session here";
    // Index 4 is the second p4 row, which sends no status and therefore gets "unknown".
    EXPECT_EQ(witness.value()[4].agentStatus, "unknown");
}

TEST(HerdrClient, takesAListOfRowsWholeOrNotAtAll) {
    // The number 3 among the objects voids the whole list, so the good row p1 and the occupant p5
    // are lost with it. The call still succeeds, with nothing in it.
    Fixture agentsWithNumber = clientAnswering(
        {agents(R"([{"pane_id":"p1","agent_session":{"kind":"id","value":"s1"}},3,{"pane_id":"p5"}])")});
    const HerdrResult<HerdrClient::Occupancy> occupancy = agentsWithNumber.client.agentListWithOccupancy();
    ASSERT_TRUE(occupancy.hasValue());
    EXPECT_TRUE(occupancy.value().agents.empty());
    EXPECT_TRUE(occupancy.value().unjoinableOccupants.empty());

    // Here the list holds objects throughout, so rows are judged one by one: the empty tab id is
    // dropped and the others stay.
    Fixture tabs = clientAnswering({R"({"result":{"type":"tab_list","tabs":[
        {"tab_id":"t1","label":"One","pane_count":2},{"tab_id":"t2"},{"tab_id":""},{"tab_id":"t3","pane_count":1.5},
        {"tab_id":"t4","pane_count":-1e30}]}})"});
    const HerdrResult<std::vector<HerdrTab>> tabList = tabs.client.tabList();
    ASSERT_TRUE(tabList.hasValue());
    // A missing label becomes empty text. A pane count of 1.5 is cut to 1, and one too large for
    // an integer, like a missing one, is left unset.
    const std::vector<HerdrTab> expected{{"t1", "One", 2}, {"t2", "", std::nullopt}, {"t3", "", 1}, {"t4", "", std::nullopt}};
    EXPECT_EQ(tabList.value(), expected);
}

TEST(HerdrClient, countsTheWorkspaceCensus) {
    struct Case {
        const char* name;
        std::string result;
        std::vector<HerdrWorkspace> rows;
        bool complete;
        // Counts rows, not ids: three rows of one conflicted id add 3.
        std::int64_t rejected;
    };
    // The census keeps the good rows and reports what it had to refuse. An identical twin is
    // folded without a count, but two rows that disagree about w1 are both refused, even though
    // the first was fine on its own. A third row of w1 is refused too, although it repeats the
    // first, because the id stays conflicted. An empty label is accepted, a missing one is not.
    const std::vector<Case> cases = {
        {"no type", R"({"workspaces":[{"workspace_id":"w1","label":"A"}]})", {}, false, 0},
        {"an empty list", R"({"type":"workspace_list","workspaces":[]})", {}, true, 0},
        {"one number among the rows",
         R"({"type":"workspace_list","workspaces":[{"workspace_id":"w1","label":"A","number":1},3]})", {{"w1", "A", 1}},
         false, 1},
        {"a twin row counts nothing",
         R"({"type":"workspace_list","workspaces":[{"workspace_id":"w1","label":"A","number":1},{"workspace_id":"w1","label":"A","number":1}]})",
         {{"w1", "A", 1}}, true, 0},
        {"a conflict drops both",
         R"({"type":"workspace_list","workspaces":[{"workspace_id":"w1","label":"A"},{"workspace_id":"w2","label":""},{"workspace_id":"w1","label":"B"}]})",
         {{"w2", "", std::nullopt}}, false, 2},
        {"a third row of a conflicted id",
         R"({"type":"workspace_list","workspaces":[{"workspace_id":"w1","label":"A"},{"workspace_id":"w1","label":"B"},{"workspace_id":"w1","label":"A"}]})",
         {}, false, 3},
        {"a row without a label", R"({"type":"workspace_list","workspaces":[{"workspace_id":"w1"}]})", {}, false, 1},
        {"a row without an id", R"({"type":"workspace_list","workspaces":[{"label":"A"}]})", {}, false, 1},
    };
    for (const Case& testCase : cases) {
        Fixture fixture = clientAnswering({R"({"result":)" + testCase.result + "}"});
        const HerdrResult<HerdrWorkspaceCensus> census = fixture.client.workspaceCensus();
        // A census with refused rows, or a reply without a type, is still a success; the
        // completeness flag carries the doubt.
        ASSERT_TRUE(census.hasValue()) << testCase.name;
        EXPECT_EQ(census.value().rows, testCase.rows) << testCase.name;
        EXPECT_EQ(census.value().isComplete, testCase.complete) << testCase.name;
        EXPECT_EQ(census.value().rejectedRows, testCase.rejected) << testCase.name;
        EXPECT_EQ(census.value().sourceScope, "herdr:local") << testCase.name;
    }
    // The plain workspace list is stricter than the census: a missing type fails the call.
    Fixture typed = clientAnswering({R"({"result":{"workspaces":[]}})"});
    EXPECT_EQ(outcome(typed.client.workspaceList().failure()),
              R"~(multiplexerUnreachable("herdr workspace.list result type none"))~");
}
