/*
 * Builds Cline's files in a fixture home and checks which sessions discovery reports. The editor
 * extension is found through its task history and the age of the task's conversation file, with no
 * process involved. The command-line agent is found by matching session files to given process
 * ids, working folders and start times. In both cases the conversation files supply the recent
 * messages.
 */
#include "TorvelCore/Discovery/ClineDiscovery.h"

#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCoreTests/Discovery/DiscoveryFixture.h"

#include <gtest/gtest.h>

using namespace torvel;
using torvel::testing::DiscoveryFixture;

namespace {

struct ClineFixture : DiscoveryFixture {
    // Points the configuration home into the fixture's own home, so that lookups land on the files
    // written through `stored`, whose paths begin with "config/".
    DiscoveryHost clineHost() const {
        DiscoveryHost cline = host();
        cline.configHome = home.path() + "/config";
        return cline;
    }
    // A file under Cline's storage folder, relative to home.
    static std::string stored(std::string_view rest) {
        std::string path = "config/Code/User/globalStorage/saoudrizwan.claude-dev/";
        path.append(rest);
        return path;
    }
    // The file's age is what the activity test turns on. The two messages differ in shape, one a
    // list of text parts and the other a bare string, and both must be read.
    void task(const std::string& id, double touchedAgo) const {
        write(stored("tasks/" + id + "/api_conversation_history.json"),
              R"([{"role":"user","content":[{"type":"text","text":"go"}]},{"role":"assistant","content":"went"}])",
              touchedAgo);
    }
};

} // namespace

TEST(ClineDiscovery, reportsTheLatestTaskWhileItWasActiveInTheLastTenMinutes) {
    struct Case {
        double touchedAgo;
        bool found;
    };
    // The limit is 600 seconds, so 540 lies inside and 660 outside.
    for (const Case c : {Case{540, true}, Case{660, false}}) {
        ClineFixture fixture;
        // Equal times: the task listed first wins.
        fixture.home.write(ClineFixture::stored("state/taskHistory.json"),
                           R"([{"id":"old","ts":5},{"id":"first","ts":9,"modelId":"m1","cwdOnTaskInitialization":"/w"},)"
                           R"({"id":"second","ts":9}])");
        fixture.task("first", c.touchedAgo);
        // Always fresh, yet the 660-second case still expects nothing: when the chosen task is
        // stale, discovery does not fall back to another one.
        fixture.task("second", 1);
        const std::vector<DiscoveredSession> found = ClineDiscovery::findActiveClineSessions(fixture.clineHost());
        ASSERT_EQ(found.size(), c.found ? 1u : 0u) << c.touchedAgo;
        if (!c.found) continue;
        EXPECT_EQ(found[0].sessionId, "first");
        EXPECT_EQ(found[0].cwd, "/w");
        EXPECT_EQ(found[0].model, "m1");
        // The session comes from files alone, so there is no process id to report.
        EXPECT_EQ(found[0].pid, std::nullopt);
        EXPECT_EQ(found[0].source, "cline");
        ASSERT_EQ(found[0].recentMessages.size(), 2u);
        EXPECT_EQ(found[0].recentMessages[1].text, "went");
    }
}

TEST(ClineDiscovery, keepsTheLastTenMessagesInConversationOrder) {
    ClineFixture fixture;
    std::string history = "[";
    for (int i = 1; i <= 30; ++i) {
        if (i > 1) history += ",";
        history += R"({"role":")";
        history += i % 2 ? "user" : "assistant";
        history += R"(","content":"m)";
        history += std::to_string(i);
        history += R"("})";
        if (i == 15) history += R"(,{"role":"user","content":[]},{"role":"system","content":"s"})";
    }
    history += "]";
    // The history names no model, so the one passed in comes back.
    const auto [model, messages] =
        ClineDiscovery::readRecentFromClineHistory(fixture.home.write("h.json", history), std::string("m"));
    EXPECT_EQ(model, "m");
    ASSERT_EQ(messages.size(), 10u);
    // Thirty numbered messages less the first twenty leaves m21 to m30, oldest first; even numbers
    // are the assistant's, so m30 is not the user's.
    EXPECT_EQ(messages.front().text, "m21");
    EXPECT_EQ(messages.back().text, "m30");
    EXPECT_FALSE(messages.back().isUser);
}

namespace {

struct ClineCLIFixture : DiscoveryFixture {
    // A session file of the command-line agent, written `age` seconds ago.
    void session(const std::string& id, std::int32_t pid, const std::string& cwd, const std::string& status,
                 double startedAgo, double age = 5) const {
        // The start time goes into the JSON, where it can be compared with the process's start;
        // `age` sets only the file's own timestamp.
        const std::string started = ISO8601::formatWithMilliseconds(ago(startedAgo));
        write(".cline/data/sessions/" + id + "/" + id + ".json",
              R"({"session_id":")" + id + R"(","pid":)" + std::to_string(pid) + R"(,"cwd":")" + cwd + R"(","status":")" +
                  status + R"(","started_at":")" + started + R"(","model":"stand-model","prompt":"<user_input mode=\"act\">hi</user_input>"})",
              age);
    }
};

} // namespace

// Two terminals of the command-line agent, the first running its session itself and the second
// having handed its session to the hub the first started.
TEST(ClineDiscovery, findsEachCommandLineTerminalsOwnSessionAndTheOneItsHubRunsForIt) {
    ClineCLIFixture fixture;
    constexpr std::int32_t first = 4200;
    constexpr std::int32_t second = 4300;
    constexpr std::int32_t hub = 4250;
    // Only the two terminals are registered as processes. The hub's id appears in session files
    // alone, so its sessions have to be tied to a terminal by folder and start time.
    fixture.processes.add(first, {"/usr/lib/node_modules/cline/bin/.cline", {}, "/work/plainfolder", fixture.ago(100)});
    fixture.processes.add(second, {"/usr/lib/node_modules/cline/bin/.cline", {}, "/work/my_app.v2", fixture.ago(50)});
    // Of the first terminal's three sessions, the one started 95 seconds ago loses to the one from
    // 90, and the newest, from 80, is out because it is completed.
    fixture.session("own-older", first, "/work/plainfolder", "idle", 95);
    fixture.session("own", first, "/work/plainfolder", "idle", 90);
    fixture.session("own-closed", first, "/work/plainfolder", "completed", 80);
    // The second terminal started 50 seconds ago, so this session from 40 seconds ago fits it. The
    // next one, from 300 seconds ago, predates the terminal, and the one after that is in another
    // folder.
    fixture.session("hub-run", hub, "/work/my_app.v2", "running", 40);
    fixture.session("hub-before-it", hub, "/work/my_app.v2", "idle", 300);
    fixture.session("hub-elsewhere", hub, "/work/other", "idle", 30);
    // Newer than the first terminal's own session and in the same folder, but a session carrying
    // the terminal's own process id takes precedence.
    fixture.session("hub-in-first-folder", hub, "/work/plainfolder", "idle", 20);
    // Differs from the session file in both prompt and model, so the checks below show that the
    // conversation file wins and that the `user_input` wrapper is stripped from the text.
    fixture.write(".cline/data/sessions/own/own.messages.json",
                  R"({"updated_at":"2027-01-01T20:58:21.406Z","messages":[)"
                  R"({"role":"user","content":[{"type":"text","text":"<user_input mode=\"act\">Say hello</user_input>"}]},)"
                  R"({"role":"assistant","content":[{"type":"text","text":"Hello."}],"modelInfo":{"id":"reply-model"}}]})",
                  5);

    const std::vector<DiscoveredSession> found =
        ClineDiscovery::findActiveClineCLISessions({first, second}, fixture.host());
    ASSERT_EQ(DiscoveryFixture::ids(found), (std::vector<std::string>{"own", "hub-run"}));
    EXPECT_EQ(found[0].pid, first);
    EXPECT_EQ(found[0].cwd, "/work/plainfolder");
    EXPECT_EQ(found[0].model, "reply-model");
    EXPECT_EQ(found[0].source, "cline");
    EXPECT_FALSE(found[0].seedsTurnInProgress);
    ASSERT_EQ(found[0].recentMessages.size(), 2u);
    EXPECT_EQ(found[0].recentMessages[0].text, "Say hello");
    EXPECT_EQ(found[1].pid, second) << "the terminal stands for the session its hub runs";
    EXPECT_EQ(found[1].cwd, "/work/my_app.v2");
    // Follows the status in the session file: "running" seeds a turn in progress, "idle" does not.
    EXPECT_TRUE(found[1].seedsTurnInProgress);

    // Alone, the first terminal still has its own session, not the hub's in its folder.
    EXPECT_EQ(DiscoveryFixture::ids(ClineDiscovery::findActiveClineCLISessions({first}, fixture.host())),
              std::vector<std::string>{"own"});
    EXPECT_TRUE(ClineDiscovery::findActiveClineCLISessions({}, fixture.host()).empty());
}
