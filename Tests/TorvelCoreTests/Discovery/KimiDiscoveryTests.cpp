/*
 * Checks how running Kimi processes are matched to the sessions they hold, and how a session's
 * wire log is read back as chat messages. Each discovery test fills a DiscoveryFixture with
 * made-up processes, an index of sessions and files of a chosen age, and passes fixture.host() to
 * findActiveKimiSessions. The files have to be in place before that call, since the search reads
 * what the fixture holds at that moment. Ages are seconds before the fixture's present, so a
 * larger number means an older file or an earlier start. The wire logs are built with turn(), and
 * texts() cuts the messages down to what the tests compare.
 */
#include "TorvelCore/Discovery/KimiDiscovery.h"

#include "TorvelCoreTests/Discovery/DiscoveryFixture.h"
#include "TorvelCore/Support/Digest/MD5.h"

#include <gtest/gtest.h>

using namespace torvel;
using torvel::testing::DiscoveryFixture;

namespace {

const std::string kimi = "/home/ana/.kimi-code/bin/kimi";

// Gives one finished turn as three JSON lines: the prompt, the reply and the end of the turn. Both
// texts are pasted in unescaped, so a quote, a backslash or a line break in them would spoil the
// JSON.
std::string turn(const std::string& prompt, const std::string& reply) {
    return R"({"message":{"type":"TurnBegin","payload":{"user_input":[{"type":"text","text":")" + prompt +
           R"("}]}}})" "\n" R"({"message":{"type":"ContentPart","payload":{"type":"text","text":")" + reply +
           R"("}}})" "\n" R"({"message":{"type":"TurnEnd"}})" "\n";
}

// Pairs each message's side with its text, so that one comparison covers order, sender, wording
// and count, and the other fields of ChatMessage play no part.
std::vector<std::pair<bool, std::string>> texts(const std::vector<ChatMessage>& messages) {
    std::vector<std::pair<bool, std::string>> found;
    for (const ChatMessage& message : messages) found.emplace_back(message.isUser, message.text);
    return found;
}

} // namespace

TEST(KimiDiscovery, readsWireTurnsInBothFormsAndKeepsTheLastTen) {
    DiscoveryFixture fixture;
    std::string seven;
    // Seven turns make fourteen messages, p1, r1 and so on to r7. Dropping the first four leaves
    // ten, and the fifth message is p3.
    for (int i = 1; i <= 7; ++i) seven += turn("p" + std::to_string(i), "r" + std::to_string(i));
    const std::vector<ChatMessage> last = KimiDiscovery::readRecentFromKimiTranscript(fixture.write("seven.jsonl", seven, 0));
    ASSERT_EQ(last.size(), 10u);
    EXPECT_EQ(last.front().text, "p3");
    EXPECT_EQ(last.back().text, "r7");

    // The older form of the log. The text parts of one prompt are joined, "fix " and "it" giving
    // "fix it"; the part without a type counts as text, while the image part is left out although
    // it has a text field. An input that is a plain string yields no user message, and neither the
    // reply after it nor the appended user message is reported.
    const std::string older =
        R"({"type":"turn.prompt","input":[{"type":"text","text":"fix "},{"type":"image","text":"no"},{"text":"it"}]})" "\n"
        R"({"type":"context.append_loop_event","event":{"type":"content.part","part":{"type":"text","text":"on it"}}})" "\n"
        R"({"type":"turn.prompt","input":"plain text gives no prompt"})" "\n"
        R"({"type":"context.append_loop_event","event":{"type":"content.part","part":{"type":"text","text":"dropped"}}})" "\n"
        R"({"type":"context.append_message","message":{"role":"user","content":[{"type":"text","text":"not taken: a prompt is pending"}]}})" "\n";
    EXPECT_EQ(texts(KimiDiscovery::readRecentFromKimiTranscript(fixture.write("older.jsonl", older, 0))),
              (std::vector<std::pair<bool, std::string>>{{true, "fix it"}, {false, "on it"}}));
}

TEST(KimiDiscovery, takesTheIndexedSessionThenFallsBackToTheFolderOfTheWorkingFoldersDigest) {
    DiscoveryFixture fixture;
    // Processes 1 and 2 share a folder, so they have to end up with different sessions. Process 3
    // works in a worktree below .git and is expected to give no session.
    fixture.processes.add(1, {kimi, {}, "/work/app", fixture.ago(100)});
    fixture.processes.add(2, {kimi, {}, "/work/app", fixture.ago(100)});
    fixture.processes.add(3, {kimi, {}, "/work/app/.git/worktrees/agent-2", fixture.ago(100)});
    const std::string sessions = fixture.home.path() + "/.kimi-code/sessions-store";
    // The last line does not parse, and the entries before it must still count.
    fixture.home.write(".kimi-code/session_index.jsonl",
                       R"({"workDir":"/work/app","sessionId":"indexed","sessionDir":")" + sessions + R"(/indexed"})" "\n"
                       R"({"workDir":"/work/app","sessionId":"too-early","sessionDir":")" + sessions + R"(/early"})" "\n"
                       "not json\n");
    fixture.write(".kimi-code/sessions-store/indexed/state.json", "{}", 5);
    // Last written 111 s ago, while the processes started 100 s ago. A gap of 9 s is still
    // accepted in the freshness test below, so the tolerance lies between 9 and 11 s.
    fixture.write(".kimi-code/sessions-store/early/state.json", "{}", 111);  // 11 s before the start
    fixture.write(".kimi-code/sessions-store/indexed/agents/main/wire.jsonl", turn("hello", "hi"), 5);
    // The fallback folder is named by the MD5 of the path's exact text, so another spelling, such
    // as one with a slash at the end, would lead to a different folder.
    const std::string digest = MD5::md5Hash("/work/app");
    // Two sessions lie under the same digest, 50 and 20 s old, and one process is left to take
    // one: the more recently written wins.
    fixture.write(".kimi/sessions/" + digest + "/older/wire.jsonl", turn("a", "b"), 50);
    fixture.write(".kimi/sessions/" + digest + "/folder-session/wire.jsonl", turn("c", "d"), 20);

    const std::vector<DiscoveredSession> found = KimiDiscovery::findActiveKimiSessions(std::nullopt, fixture.host());
    EXPECT_EQ(DiscoveryFixture::ids(found), (std::vector<std::string>{"indexed", "folder-session"}));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(texts(found[0].recentMessages), (std::vector<std::pair<bool, std::string>>{{true, "hello"}, {false, "hi"}}));
    // Process 1 has taken the indexed session, and a session is not given out twice, so process 2
    // falls through to the digest folder.
    EXPECT_EQ(found[1].pid, 2);
    EXPECT_EQ(found[1].source, "kimi");
}

TEST(KimiDiscovery, appliesTheFreshnessWindowByWhetherTheStartIsKnown) {
    struct Case {
        // Empty where the process's start time is not known.
        std::optional<double> startedAgo;
        double touchedAgo;
        bool found;
    };
    // With an unknown start a write 29 s ago counts and one 40 s ago does not. With a known start
    // the window is wider: 240 s is in and 301 s is out, even though both writes came after the
    // start 600 s ago. In the last case the write came 9 s before the start, which is within the
    // tolerance.
    const Case cases[] = {{std::nullopt, 29, true}, {std::nullopt, 40, false}, {600, 240, true}, {600, 301, false},
                          {100, 109, true}};
    for (const Case& c : cases) {
        // Made anew for each case, so that no process or file of an earlier case can be found.
        DiscoveryFixture fixture;
        fixture.processes.add(
            1, {kimi, {}, "/tmp", c.startedAgo ? std::optional(fixture.ago(*c.startedAgo)) : std::nullopt});
        // No wire log beside the indexed session: it still counts, with no messages.
        fixture.home.write(".kimi-code/session_index.jsonl", R"({"workDir":"/tmp","sessionId":"s","sessionDir":")" +
                                                                 fixture.home.path() + R"(/s"})" "\n");
        fixture.write("s/state.json", "{}", c.touchedAgo);
        const std::vector<DiscoveredSession> found = KimiDiscovery::findActiveKimiSessions(std::nullopt, fixture.host());
        EXPECT_EQ(found.size(), c.found ? 1u : 0u) << c.touchedAgo;
        if (!found.empty()) {
            EXPECT_TRUE(found[0].recentMessages.empty());
        }
    }
}

// Kimi as npm installs it is node renamed to "kimi-code", and the session a process holds is the
// one whose presence folder names it, however long ago the session was last written; a presence
// file an earlier process left under the same pid names an earlier start and is passed over.
TEST(KimiDiscovery, findsNpmsKimiAndTheSessionWhosePresenceNamesTheProcess) {
    DiscoveryFixture fixture;
    const std::string node = "/usr/lib/node_modules/@moonshot-ai/kimi-code/node_modules/node/bin/node";
    // The first argument carries the name, and the empty ones after it must not hide it.
    const std::vector<std::string> title = {"kimi-code", "", "", ""};
    fixture.processes.add(11, {node, title, "/work/plainfolder", fixture.ago(3600)});
    fixture.processes.add(12, {node, title, "/work/my_app.v2", fixture.ago(60)});
    // None of the sessions below belongs to /work/other, so processes 13 and 14 add nothing to the
    // expected list.
    fixture.processes.add(13, {node, {"kimi-code", "--verbose"}, "/work/other", fixture.ago(60)});
    fixture.processes.add(14, {"/usr/bin/vim", {"kimi-code"}, "/work/other", fixture.ago(60)});
    const std::string store = fixture.home.path() + "/.kimi-code/sessions";
    std::string index;
    // Writes a session's state and wire log with one age and adds its line to the index text. That
    // text reaches the disk once, after the last call, so a new session has to be added before the
    // index is written.
    const auto session = [&](const std::string& id, const std::string& folder, double touchedAgo) {
        index += R"({"workDir":")" + folder + R"(","sessionId":")" + id + R"(","sessionDir":")" + store + "/" + id + "\"}\n";
        fixture.write(".kimi-code/sessions/" + id + "/state.json", "{}", touchedAgo);
        fixture.write(".kimi-code/sessions/" + id + "/agents/main/wire.jsonl", turn("hi " + id, "hello"), touchedAgo);
    };
    // The start is stored in whole milliseconds since 1970, and the file's name begins with the
    // pid. The file itself is written with age 0 each time, so an outdated presence can be told
    // only by its startedAt, not by its age.
    const auto presence = [&](const std::string& id, std::int32_t pid, double startedAgo) {
        const auto startedAt = static_cast<std::int64_t>(secondsSince1970(fixture.ago(startedAgo)) * 1000);
        fixture.write(".kimi-code/sessions/" + id + "/presence/" + std::to_string(pid) + "-a1b2.json",
                      R"({"version":1,"pid":)" + std::to_string(pid) + R"(,"startedAt":)" + std::to_string(startedAt) + "}", 0);
    };
    session("session-held-long", "/work/plainfolder", 3000);   // far beyond the freshness window
    // Names a start 10 s after process 11's own (3590 against 3600 s ago), which is close enough
    // to be the same run.
    presence("session-held-long", 11, 3590);
    // Touched 1 s ago in the same folder, this one would win by freshness. It loses because its
    // presence names a start an hour before process 11's.
    session("session-left-behind", "/work/plainfolder", 1);
    presence("session-left-behind", 11, 7200);                 // before process 11 started
    // The underscore and the dot in the folder's name have to come back unchanged in cwd.
    session("session-dotted", "/work/my_app.v2", 30);
    presence("session-dotted", 12, 55);
    fixture.home.write(".kimi-code/session_index.jsonl", index);

    const std::vector<DiscoveredSession> found = KimiDiscovery::findActiveKimiSessions(std::nullopt, fixture.host());
    ASSERT_EQ(DiscoveryFixture::ids(found), (std::vector<std::string>{"session-held-long", "session-dotted"}));
    EXPECT_EQ(found[0].pid, 11);
    EXPECT_EQ(found[0].cwd, "/work/plainfolder");
    EXPECT_EQ(texts(found[0].recentMessages).front(), (std::pair<bool, std::string>{true, "hi session-held-long"}));
    EXPECT_EQ(found[1].pid, 12);
    EXPECT_EQ(found[1].cwd, "/work/my_app.v2");
}
