/*
 * Checks the finders for agents that keep each session as a file: Qoder, CodeBuddy, Factory,
 * Gemini and Cursor. A test adds fake processes with a working folder and mostly a start time,
 * writes session files of chosen ages under the temporary home, and runs one finder over the
 * fixture's host. The finder must get from the process's folder to the store's folder, by a
 * rewritten name or by Gemini's own lookup, and pick the newest file that process may have
 * written. Later tests cover sessions contested by two processes and the details read out of
 * Gemini chats.
 */
#include "TorvelCore/Discovery/FileStoreDiscovery.h"

#include "Support/NpmLayout.h"
#include "TorvelCoreTests/Discovery/DiscoveryFixture.h"

#include <gtest/gtest.h>

using namespace torvel;
using torvel::testing::DiscoveryFixture;

namespace {

// Serves as the content of the Qoder, CodeBuddy and Factory files. It holds no session id, so the
// ids expected for them come from the file names: s2.jsonl gives "s2".
const std::string claudeLine = R"({"type":"user","message":{"role":"user","content":"hi"}})" "\n";
const std::string qoder = "/home/ana/.qoder/bin/qodercli/qodercli";
const std::string droid = "/home/ana/.local/bin/droid";

} // namespace

TEST(FileStoreDiscovery, flatStoresNameTheirProjectFoldersAndKeepTheWholeHorizon) {
    // One row is one process and one file. Ages are seconds before now, and an empty startedAgo
    // means the start time is unknown.
    struct Case {
        const char* name;
        std::string cwd;
        std::string executable;
        std::vector<std::string> arguments;
        std::string file;
        double writtenAgo;
        std::optional<double> startedAgo;
        // A plain function pointer lets one loop drive the finders of three stores, which share
        // this signature.
        std::vector<DiscoveredSession> (*find)(const FileStoreDiscovery::Pids&, const DiscoveryHost&);
        // Empty when the process must get no session; source is then not compared.
        std::vector<std::string> expected;
        std::string source;
    };
    const std::string app = "/work/app";
    // Both names of a folder with "_" and ".": the one Claude Code gives today and the older one.
    const std::string dotted = "/work/my_app.v2";
    // For /work/my_app.v2 the current name turns "/", "_" and "." into "-", giving
    // -work-my-app-v2, while the older one changes just the slashes, giving -work-my_app.v2.
    // CodeBuddy drops the leading dash from both. In the 12 s row the file is 72 s old and the
    // process 60 s, so it was written too long before the start. The vim row has a fresh file in
    // the right folder and fails on the process alone.
    const Case cases[] = {
        {"qoder", app, qoder, {}, ".qoder/projects/-work-app/s2.jsonl", 2, 60,
         FileStoreDiscovery::findActiveQoderSessions, {"s2"}, "qoder"},
        {"qoder, the current name", dotted, qoder, {}, ".qoder/projects/-work-my-app-v2/s2.jsonl", 2, 60,
         FileStoreDiscovery::findActiveQoderSessions, {"s2"}, "qoder"},
        {"qoder, the older name", dotted, qoder, {}, ".qoder/projects/-work-my_app.v2/s2.jsonl", 2, 60,
         FileStoreDiscovery::findActiveQoderSessions, {"s2"}, "qoder"},
        {"codebuddy, no leading dash", app, "/usr/bin/node",
         {"node", "/usr/lib/node_modules/@tencent-ai/codebuddy-code/bin/codebuddy"},
         ".codebuddy/projects/work-app/c.jsonl", 2, 60, FileStoreDiscovery::findActiveCodeBuddySessions, {"c"},
         "codebuddy"},
        {"codebuddy, the current name", dotted, "/usr/bin/node",
         {"node", "/usr/lib/node_modules/@tencent-ai/codebuddy-code/bin/codebuddy"},
         ".codebuddy/projects/work-my-app-v2/c.jsonl", 2, 60, FileStoreDiscovery::findActiveCodeBuddySessions, {"c"},
         "codebuddy"},
        {"codebuddy, the older name", dotted, "/usr/bin/node",
         {"node", "/usr/lib/node_modules/@tencent-ai/codebuddy-code/bin/codebuddy"},
         ".codebuddy/projects/work-my_app.v2/c.jsonl", 2, 60, FileStoreDiscovery::findActiveCodeBuddySessions, {"c"},
         "codebuddy"},
        {"factory, 301 s", app, droid, {}, ".factory/sessions/-work-app/f.jsonl", 301, 400,
         FileStoreDiscovery::findActiveFactorySessions, {}, "droid"},
        // Without a start time the window stays 300 s.
        {"factory, 299 s, no start", app, droid, {}, ".factory/sessions/-work-app/f.jsonl", 299, std::nullopt,
         FileStoreDiscovery::findActiveFactorySessions, {"f"}, "droid"},
        {"factory, the current name", dotted, droid, {}, ".factory/sessions/-work-my-app-v2/f.jsonl", 2, 60,
         FileStoreDiscovery::findActiveFactorySessions, {"f"}, "droid"},
        {"factory, the older name", dotted, droid, {}, ".factory/sessions/-work-my_app.v2/f.jsonl", 2, 60,
         FileStoreDiscovery::findActiveFactorySessions, {"f"}, "droid"},
        {"qoder, 12 s before the start", app, qoder, {}, ".qoder/projects/-work-app/s.jsonl", 72, 60,
         FileStoreDiscovery::findActiveQoderSessions, {}, "qoder"},
        {"not the agent's process", app, "/usr/bin/vim", {"vim"}, ".qoder/projects/-work-app/s.jsonl", 2, 60,
         FileStoreDiscovery::findActiveQoderSessions, {}, "qoder"},
    };
    // Each row gets its own fixture, so files and processes of one case can't satisfy another.
    for (const Case& c : cases) {
        DiscoveryFixture fixture;
        fixture.processes.add(
            9, {c.executable, c.arguments, c.cwd, c.startedAgo ? std::optional(fixture.ago(*c.startedAgo)) : std::nullopt});
        fixture.write(c.file, claudeLine, c.writtenAgo);
        // No pid list is passed, so the finder has to pick the agent's processes out of the host's
        // table itself.
        const std::vector<DiscoveredSession> found = c.find(std::nullopt, fixture.host());
        EXPECT_EQ(DiscoveryFixture::ids(found), c.expected) << c.name;
        // Rows that expect nothing end here, as there is no first element to look at.
        if (found.empty()) continue;
        EXPECT_EQ(found[0].source, c.source);
        EXPECT_EQ(found[0].pid, 9);
        EXPECT_EQ(found[0].cwd, c.cwd);
        // These stores report no transcript path, unlike Cursor's finder further down, which
        // returns the file's path.
        EXPECT_EQ(found[0].transcriptPath, std::nullopt);
    }
}

TEST(FileStoreDiscovery, theNewerFileOfTheTwoFolderNamesIsTheSession) {
    // Both orders are run so that neither a fixed preference for one name nor the order in which
    // the folders are searched can pass.
    for (const bool currentIsNewer : {true, false}) {
        DiscoveryFixture fixture;
        fixture.processes.add(3, {qoder, {}, "/work/my_app", fixture.ago(60)});
        fixture.write(".qoder/projects/-work-my-app/current.jsonl", claudeLine, currentIsNewer ? 2 : 10);
        fixture.write(".qoder/projects/-work-my_app/older.jsonl", claudeLine, currentIsNewer ? 10 : 2);
        EXPECT_EQ(DiscoveryFixture::ids(FileStoreDiscovery::findActiveQoderSessions(std::nullopt, fixture.host())),
                  std::vector<std::string>{currentIsNewer ? "current" : "older"});
    }
}

TEST(FileStoreDiscovery, twoProcessesInOneFolderShareNoSession) {
    DiscoveryFixture fixture;
    // The two are alike but for the pid, so both reach the same folder and the same two files.
    fixture.processes.add(3, {qoder, {}, "/work/app", fixture.ago(60)});
    fixture.processes.add(4, {qoder, {}, "/work/app", fixture.ago(60)});
    fixture.write(".qoder/projects/-work-app/s1.jsonl", claudeLine, 10);
    fixture.write(".qoder/projects/-work-app/s2.jsonl", claudeLine, 2);
    const std::vector<DiscoveredSession> found = FileStoreDiscovery::findActiveQoderSessions(std::nullopt, fixture.host());
    // Process 3 takes the newest file, s2. Process 4 gets nothing, although s1 is also recent
    // enough, because s1 may be left from an earlier run.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].sessionId, "s2");
    EXPECT_EQ(found[0].pid, 3);
}

// Four processes in four folders, each taking a different route to its chat: a mapped folder, a
// folder known by its root file, and two without a start time on either side of the 30 s limit.
TEST(FileStoreDiscovery, geminiFindsItsProjectByTableOrRootFileAndReadsTheChatsId) {
    DiscoveryFixture fixture;
    const std::vector<std::string> gemini{"node", "/usr/lib/node_modules/@google/gemini-cli/bundle/gemini.js"};
    fixture.processes.add(1, {"/usr/bin/node", gemini, "/work/mapped", fixture.ago(100)});
    fixture.processes.add(2, {"/usr/bin/node", gemini, "/work/rooted", fixture.ago(100)});
    fixture.processes.add(3, {"/usr/bin/node", gemini, "/work/fresh", std::nullopt});
    fixture.processes.add(4, {"/usr/bin/node", gemini, "/work/stale", std::nullopt});
    // Maps a working folder to the name of its folder under .gemini/tmp. /work/rooted is left out
    // on purpose, so that it can be found through .project_root alone.
    fixture.home.write(".gemini/projects.json", R"({"projects":{"/work/mapped":"m","/work/fresh":"f","/work/stale":"s"}})");
    fixture.write(".gemini/tmp/m/chats/session-a.json", R"({"sessionId":"chat-a","model":"g-pro","messages":[]})", 5);
    // The newest file in the folder, yet its name lacks the "session-" prefix, so chat-a must win.
    fixture.write(".gemini/tmp/m/chats/notes.json", R"({"sessionId":"notes"})", 1);
    // The newline at the end is not part of the path and has to be dropped before the folder is
    // compared.
    fixture.home.write(".gemini/tmp/r/.project_root", "/work/rooted\n");
    // Content that can't be parsed doesn't lose the session: the id falls back to the file name
    // without its extension, "session-7".
    fixture.write(".gemini/tmp/r/chats/session-7.json", "not json", 5);
    // With the start unknown, 29 s is recent enough and the 31 s of the next file is not. This is
    // tighter than the Factory case above, where 299 s passes without a start.
    fixture.write(".gemini/tmp/f/chats/session-f.json", R"({"sessionId":"chat-f"})", 29);
    fixture.write(".gemini/tmp/s/chats/session-s.json", R"({"sessionId":"chat-s"})", 31);
    const std::vector<DiscoveredSession> found = FileStoreDiscovery::findActiveGeminiSessions(std::nullopt, fixture.host());
    EXPECT_EQ(DiscoveryFixture::ids(found), (std::vector<std::string>{"chat-a", "session-7", "chat-f"}));
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].model, "g-pro");
    EXPECT_EQ(found[0].source, "gemini");
}

// Chats come as one JSON document or as JSON lines, and the two forms compete on age alone. In the
// tie b is written first and a is still expected, so the name decides and not the order of
// writing.
TEST(FileStoreDiscovery, geminiTakesTheNewestChatOfEitherFormThatTheProcessMayHaveWritten) {
    struct Chat {
        std::string name;
        double writtenAgo;
    };
    struct Case {
        const char* name;
        std::vector<Chat> chats;
        // The single letter used as session id, or empty when no chat may be returned.
        std::optional<std::string> expected;
    };
    // The process started 100 s ago; a chat written more than 10 s before that is another run's.
    const Case cases[] = {
        {"lines newer than a document", {{"session-a.json", 50}, {"session-b.jsonl", 5}}, "b"},
        {"a document newer than lines", {{"session-a.json", 5}, {"session-b.jsonl", 50}}, "a"},
        {"lines from before the start", {{"session-a.json", 109}, {"session-b.jsonl", 111}}, "a"},
        {"a document from before the start", {{"session-a.json", 111}, {"session-b.jsonl", 109}}, "b"},
        {"both from before the start", {{"session-a.json", 111}, {"session-b.jsonl", 120}}, std::nullopt},
        {"equally new: the first name", {{"session-b.jsonl", 5}, {"session-a.json", 5}}, "a"},
        {"no chat's name", {{"session-a.json", 50}, {"notes.jsonl", 5}, {"session-b.jsonl.tmp", 5}}, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiscoveryFixture fixture;
        fixture.processes.add(
            1, {"/usr/bin/node", {"node", "/usr/lib/node_modules/@google/gemini-cli/bundle/gemini.js"}, "/work/app", fixture.ago(100)});
        fixture.home.write(".gemini/projects.json", R"({"projects":{"/work/app":"app"}})");
        for (const Chat& chat : c.chats) {
            // "session-" is eight characters long, so position 8 of "session-a.json" is "a". Names
            // in the table must have at least eight characters, or substr throws; "notes.jsonl"
            // yields "o", which no case expects.
            const std::string id = chat.name.substr(8, 1);
            // A lines file needs its record ended by a newline, while a document is the bare
            // object. The ".jsonl.tmp" name gets the lines form too, so its content would be
            // readable and its name is what rules it out.
            const std::string text = chat.name.find(".jsonl") != std::string::npos
                                         ? R"({"sessionId":")" + id + "\"}\n"
                                         : R"({"sessionId":")" + id + "\"}";
            fixture.write(".gemini/tmp/app/chats/" + chat.name, text, chat.writtenAgo);
        }
        const std::vector<DiscoveredSession> found = FileStoreDiscovery::findActiveGeminiSessions(std::nullopt, fixture.host());
        EXPECT_EQ(DiscoveryFixture::ids(found),
                  c.expected ? std::vector<std::string>{*c.expected} : std::vector<std::string>{});
    }
}

TEST(FileStoreDiscovery, geminiReadsAJSONLinesChatsSessionModelAndMessages) {
    DiscoveryFixture fixture;
    fixture.processes.add(
        1, {"/usr/bin/node", {"node", "/usr/lib/node_modules/@google/gemini-cli/bundle/gemini.js"}, "/work/app", fixture.ago(100)});
    fixture.home.write(".gemini/projects.json", R"({"projects":{"/work/app":"app"}})");
    // The file name carries just the start of the id, so the full "d089e5c1-48ed" must come from
    // the first line. The model is found on the reply's line, not in that header.
    fixture.write(".gemini/tmp/app/chats/session-2027-01-01T15-26-d089e5c1.jsonl",
                  R"({"sessionId":"d089e5c1-48ed","projectHash":"1de9","kind":"main"})" "\n"
                  R"({"id":"u1","type":"user","content":[{"text":"Say done."}]})" "\n"
                  R"({"id":"g1","type":"gemini","content":"Done.","model":"gemini-2.5-flash"})" "\n"
                  R"({"$set":{"lastUpdated":"2027-01-01T15:26:54.628Z"}})" "\n",
                  5);
    const std::vector<DiscoveredSession> found = FileStoreDiscovery::findActiveGeminiSessions(std::nullopt, fixture.host());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].sessionId, "d089e5c1-48ed");
    EXPECT_EQ(found[0].model, "gemini-2.5-flash");
    // Four lines give two messages: the header and the "$set" update are not conversation. The
    // user's text sits in a list of parts and the reply's is a plain string, and both must come
    // out as plain text.
    ASSERT_EQ(found[0].recentMessages.size(), 2u);
    EXPECT_TRUE(found[0].recentMessages[0].isUser);
    EXPECT_EQ(found[0].recentMessages[0].text, "Say done.");
    EXPECT_FALSE(found[0].recentMessages[1].isUser);
    EXPECT_EQ(found[0].recentMessages[1].text, "Done.");
    EXPECT_EQ(found[0].pid, 1);
}

// npm links gemini from nvm's prefix; Gemini CLI then starts itself again in a child node, which
// runs the session.
TEST(FileStoreDiscovery, geminiRunThroughAnyNpmPrefixIsOneSessionOfTheChildNode) {
    DiscoveryFixture fixture;
    // The returned link is used as the script argument, so the processes show the command npm
    // linked and not the package's path. The finder has to resolve it to know that this is Gemini.
    const std::string link = torvel::testing::NpmLayout::installGlobally(fixture.home.file(".nvm/versions/node/v22.3.0"),
                                                                 "@google/gemini-cli/bundle/gemini.js", "gemini");
    fixture.processes.add(5, {"/usr/bin/node", {"node", link}, "/work/my app", fixture.ago(100)});
    // The child has process 5 as its parent and a node option ahead of the script, so the script
    // is not at the same position as in the launcher's arguments.
    fixture.processes.add(6, {"/usr/bin/node", {"/usr/bin/node", "--max-old-space-size=4096", link}, "/work/my app",
                              fixture.ago(99), 5});
    fixture.home.write(".gemini/projects.json", R"({"projects":{"/work/my app":"my-app"}})");
    fixture.write(".gemini/tmp/my-app/chats/session-2027-01-15T08-00-1a2b3c4d.json",
                  R"({"sessionId":"chat-1","model":"gemini-2.5-flash","messages":[]})", 5);
    const std::vector<DiscoveredSession> found = FileStoreDiscovery::findActiveGeminiSessions(std::nullopt, fixture.host());
    ASSERT_EQ(DiscoveryFixture::ids(found), (std::vector<std::string>{"chat-1"}));
    // The one session goes to the child, although the launcher has the same folder and started
    // earlier.
    EXPECT_EQ(found[0].pid, 6);
    EXPECT_EQ(found[0].cwd, "/work/my app");
    EXPECT_EQ(found[0].model, "gemini-2.5-flash");
}

TEST(FileStoreDiscovery, cursorTakesTheNewestTranscriptOfAnyConversationFolder) {
    DiscoveryFixture fixture;
    // Cursor is recognised both as its own executable and as node running the cursor-agent script.
    // Both processes share a folder to show that they don't each return the session.
    fixture.processes.add(1, {"/usr/share/cursor/cursor", {}, "/work/app", std::nullopt});
    fixture.processes.add(2, {"/usr/bin/node", {"node", "/home/ana/.local/share/cursor-agent/index.js"}, "/work/app", std::nullopt});
    const std::string transcripts = ".cursor/projects/work-app/agent-transcripts/";
    fixture.write(transcripts + "c1/old.jsonl", "{}\n", 40);
    const std::string newest = fixture.write(transcripts + "c2/new.jsonl", "{}\n", 3);
    // The newest file of all, but it lies directly in agent-transcripts and not in a
    // conversation's folder, so it is passed over.
    fixture.write(transcripts + "loose.jsonl", "{}\n", 1);
    const std::vector<DiscoveredSession> found = FileStoreDiscovery::findActiveCursorSessions(std::nullopt, fixture.host());
    ASSERT_EQ(found.size(), 1u);  // the second process finds the same session already taken
    EXPECT_EQ(found[0].sessionId, "new");
    EXPECT_EQ(found[0].transcriptPath, newest);
    EXPECT_EQ(found[0].source, "cursor");

    // Cursor keeps the older rule: "_" and "." stay in its folder's name.
    DiscoveryFixture dotted;
    dotted.processes.add(1, {"/usr/share/cursor/cursor", {}, "/work/my_app.v2", std::nullopt});
    // This file is newer and would win if the name with dashes were searched as well.
    dotted.write(".cursor/projects/work-my-app-v2/agent-transcripts/c1/current.jsonl", "{}\n", 3);
    dotted.write(".cursor/projects/work-my_app.v2/agent-transcripts/c1/older.jsonl", "{}\n", 5);
    EXPECT_EQ(DiscoveryFixture::ids(FileStoreDiscovery::findActiveCursorSessions(std::nullopt, dotted.host())),
              std::vector<std::string>{"older"});
}
