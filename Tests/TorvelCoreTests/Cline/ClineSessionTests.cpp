/*
 * Checks how ClineSession::read turns the files of one session folder, written to a temporary
 * home, into a ClineSession. With false as the last argument the result keeps to the session's own
 * file, whose first prompt and model it reports. With true the conversation file beside it
 * replaces both with those of the latest turn and fills recentMessages. The second test covers the
 * two signs of an ended session and the ids and files that must give no session.
 */
#include "TorvelCore/Cline/ClineSession.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace torvel;

namespace {

// A session of the command-line agent as it leaves it after two turns, the first with a command.
const char* sessionFile = R"({
  "version": 1, "session_id": "1798837059690_ebdno", "source": "cli", "pid": 26131,
  "started_at": "2027-01-01T20:57:39.691Z", "exit_code": null, "status": "idle", "interactive": true,
  "provider": "openai-compatible", "model": "stand-model", "cwd": "/work/my_app.v2", "workspace_root": "/work/my_app.v2",
  "prompt": "<user_input mode=\"act\">Run echo please</user_input>",
  "metadata": {"title": "Run echo please"},
  "messages_path": "/elsewhere/1798837059690_ebdno.messages.json"
})";
// Of these seven messages four count as words said. The tool call, the tool's result and the
// reminder shown as system drop out, although the last two carry the role user.
const char* messagesFile = R"({
  "version": 1, "updated_at": "2027-01-01T20:58:21.406Z", "sessionId": "1798837059690_ebdno",
  "messages": [
    {"role": "user", "content": [{"type": "text", "text": "<user_input mode=\"act\">Run echo please</user_input>"}]},
    {"role": "assistant", "content": [{"type": "tool_use", "id": "call_1", "name": "run_commands", "input": {}}],
     "modelInfo": {"id": "stand-model", "provider": "openai-compatible"}},
    {"role": "user", "content": [{"type": "tool_result", "tool_use_id": "call_1", "content": [{"result": "hi"}]}]},
    {"role": "assistant", "content": [{"type": "text", "text": "hi is printed."}], "modelInfo": {"id": "stand-model"}},
    {"role": "user", "content": [{"type": "text", "text": "<user_input mode=\"plan\">Second prompt here</user_input>"}]},
    {"role": "user", "content": [{"type": "text", "text": "a reminder"}], "metadata": {"displayRole": "system"}},
    {"role": "assistant", "content": [{"type": "text", "text": "Done twice.\n"}], "modelInfo": {"id": "other-model"}}
  ]
})";

// The folder's initialiser reads home, so home has to stay declared first: members are initialised
// in the order of their declaration.
struct Sessions {
    torvel::testing::TemporaryFolder home{"torvel-cline-sessions"};
    std::string folder = ClineSession::sessionsFolder(home.path());

    // The id names both the folder and the file in it, apart from the session_id inside the text,
    // which lets a case make the two disagree.
    void write(const std::string& id, const std::string& session, const std::string& messages = "") const {
        home.write(".cline/data/sessions/" + id + "/" + id + ".json", session);
        if (!messages.empty()) home.write(".cline/data/sessions/" + id + "/" + id + ".messages.json", messages);
    }
};

} // namespace

TEST(ClineSession, readsTheSessionAndTheLatestTurnOfItsConversation) {
    Sessions sessions;
    sessions.write("1798837059690_ebdno", sessionFile, messagesFile);

    const std::optional<ClineSession> quick = ClineSession::read(sessions.folder, "1798837059690_ebdno", false);
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->pid, 26131);
    EXPECT_EQ(quick->cwd, "/work/my_app.v2");
    EXPECT_EQ(quick->model, "stand-model");
    EXPECT_EQ(quick->status, "idle");
    EXPECT_FALSE(quick->ended);
    EXPECT_EQ(quick->prompt, "Run echo please") << "the session's first prompt, out of its mode tag";
    EXPECT_TRUE(quick->recentMessages.empty());
    // The time comes from started_at, which ends in .691, and not from the id, whose digits end in
    // 690.
    EXPECT_EQ(quick->startedAt, TimePoint(std::chrono::microseconds(1'798'837'059'691'000)));

    // messages_path names a folder that the test never writes, so the conversation has to be found
    // beside the session file.
    const std::optional<ClineSession> whole = ClineSession::read(sessions.folder, "1798837059690_ebdno", true);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->prompt, "Second prompt here");
    EXPECT_EQ(whole->model, "other-model") << "the latest reply's";
    ASSERT_EQ(whole->recentMessages.size(), 4u) << "the words said, not the tools' calls and results";
    EXPECT_EQ(whole->recentMessages[0].text, "Run echo please");
    EXPECT_TRUE(whole->recentMessages[0].isUser);
    EXPECT_EQ(whole->recentMessages[1].text, "hi is printed.");
    EXPECT_EQ(whole->recentMessages[3].text, "Done twice.\n");
    EXPECT_FALSE(whole->recentMessages[3].isUser);
    EXPECT_EQ(whole->messagesUpdatedAt, TimePoint(std::chrono::microseconds(1'798'837'101'406'000)));
}

TEST(ClineSession, readsNoSessionAnIdCouldLeadAwayFromOrThatIsNotItsFile) {
    Sessions sessions;
    sessions.write("s1", R"({"session_id":"s1","status":"completed","pid":12,"cwd":"/w"})");
    sessions.write("s2", R"({"session_id":"s2","status":"idle","ended_at":"2027-01-01T20:59:24.582Z"})");
    sessions.write("s3", R"({"session_id":"other","status":"idle"})");
    // Its session_id equals the id asked for below, so unlike s3 it cannot be refused for a
    // mismatch.
    sessions.home.write(".cline/data/s4.json", R"({"session_id":"../s4"})");
    sessions.write("s5", "not JSON");
    // s1 has the status completed but no ended_at, s2 an ended_at while still idle: either alone
    // marks the end.
    EXPECT_TRUE(ClineSession::read(sessions.folder, "s1", true)->ended);
    EXPECT_TRUE(ClineSession::read(sessions.folder, "s2", false)->ended);
    for (const char* id : {"s3", "../s4", "..", "", "a/b", "s5", "missing"}) {
        EXPECT_FALSE(ClineSession::read(sessions.folder, id, true)) << id;
    }
}
