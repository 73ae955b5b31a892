/*
 * Runs the built bridge program with hook payloads against a hook server in this process and
 * checks the cards that result. One test then saves, makes a second store and expects prompts,
 * titles and a rename to be back; the other follows a title from a transcript to a card in a
 * folder with an underscore. The settings and the transcripts are put in place before the first
 * event, which is when a title is read. The tests are compiled only when TORVEL_BRIDGE_BINARY is
 * defined.
 */
#include "Torvel/Store/StoreCore.h"
#include "TorvelTests/Store/OwnedStore.h"

#include "Support/BridgeRun.h"
#include "Support/EventLoop.h"
#include "Torvel/HookServer/HookServer.h"
#include "Torvel/Persistence/SessionPersistence.h"
#include "Torvel/Store/Cards/SessionNames.h"
#include "TorvelCore/Claude/ClaudeProjectFolder.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::BridgeRun;
using testing::HookServerTestEnvironment;
using testing::runEventLoopUntil;

// One run of the built bridge with the payload, to its end.
void runHook(const HookServerTestEnvironment& environment, const std::string& payload) {
    // Waits by turning the event loop and polling the bridge, not by blocking on it. A failed
    // assertion here leaves only this helper, so the test itself goes on and fails again at its
    // own checks.
    BridgeRun bridge(environment.bridgeEnvironment(), payload);
    ASSERT_TRUE(runEventLoopUntil([&] { return bridge.poll(); }, 10)) << payload;
}

// An output stream does not create folders, so the parent is made first. The stream is a temporary
// and closes at the end of the statement, so the text is on disk before a bridge runs. The title
// is not escaped.
void writeTitle(const std::string& path, const std::string& title) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << R"({"type":"custom-title","customTitle":")" << title << "\"}\n";
}

// The real bridge feeds a running store; the app quits and a new store starts from the file.
TEST(RestoreWithBridge, cardsNamesAndTitlesComeBackAfterARestart) {
    HookServerTestEnvironment environment;
    const std::string claudeConfig = environment.file("claude-config");
    // Points title lookups at the temporary folder; the transcript below has to lie under this
    // same folder to be found.
    environment.settings->set(claudeConfig, "claude_config_dir");
    const std::string cwd = environment.file("project");
    std::filesystem::create_directories(cwd);
    // Claude Code's transcript of the session, with the title the user gave it there.
    const std::string encoded = ClaudeProjectFolder::claudeProjectDirEncoded(cwd);
    std::filesystem::create_directories(claudeConfig + "/projects/" + encoded);
    // The transcript has a generated title as well as the user's own, so the checks on the title
    // and its source show that the user's title is the one taken.
    std::ofstream(claudeConfig + "/projects/" + encoded + "/busy.jsonl")
        << R"({"type":"ai-title","aiTitle":"Generated"})" "\n"
        << R"({"type":"custom-title","customTitle":"Login fix"})" "\n";

    {
        // The inner block ends the first store before the second is made, so nothing can pass
        // between them in memory. The server is declared after the store it refers to and is
        // therefore destroyed before it.
        const testing::OwnedStore owned = testing::makeStore();
        StoreCore& store = *owned;
        HookServer server(store, [] { return std::vector<RemoteHost>(); });
        server.start();
        ASSERT_TRUE(server.isListening());
        // Starts with a comma because it is appended to a payload whose closing brace comes
        // afterwards. The path is put in unescaped.
        const std::string common = R"(,"cwd":")" + cwd + R"(")";
        runHook(environment, R"({"hook_event_name":"UserPromptSubmit","session_id":"busy","prompt":"fix the login")" + common + "}");
        runHook(environment, R"({"hook_event_name":"UserPromptSubmit","session_id":"other","prompt":"write docs")" + common + "}");
        runHook(environment, R"({"hook_event_name":"Stop","session_id":"other")" + common + "}");
        ASSERT_EQ(store.sessionMap().size(), 2u);
        EXPECT_EQ(store.sessionMap().at("busy").sessionTitle, "Login fix") << "the first event reads the title";
        // A rename is kept apart from the provider's title: after the restart the card must show
        // both "Auth work" as the user's name and "Login fix" as the session title.
        store.sessionNames().commitRename("busy", "Auth work", environment.settings);
        store.stopSessionDiscovery();
        store.saveNow();   // what the app does at quit
    }

    const testing::OwnedStore restartedStore = testing::makeStore();
    StoreCore& restarted = *restartedStore;
    // The cards are looked at only after this call, on a store that has received no hook event, so
    // what they hold was there before the restart.
    restarted.startSessionDiscovery();
    const StoreCore::Sessions& cards = restarted.sessionMap();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards.at("busy").lastUserPrompt, "fix the login");
    EXPECT_EQ(cards.at("busy").cwd, cwd);
    EXPECT_EQ(cards.at("busy").sessionTitle, "Login fix");
    EXPECT_EQ(cards.at("busy").sessionTitleSource, SessionTitleSource::claudeCustomTitle);
    EXPECT_EQ(cards.at("busy").userDisplayName, "Auth work");
    EXPECT_TRUE(cards.contains("other"));

    const std::string file = SessionPersistence::filePath();
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits that stat puts in the same field, leaving the permissions:
    // read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream in(file);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    // Reads the text again as plain JSON, apart from the store's own loading, to check the form of
    // the file itself.
    const std::optional<JSON> saved = JSONReading::parse(text);
    ASSERT_TRUE(saved && saved->is_array()) << text;
    EXPECT_EQ(saved->size(), 2u);
    EXPECT_EQ(text.find('\n'), std::string::npos) << "compact";
    // A plain text search is enough because no prompt, title or path in this test is meant to hold
    // the word; an absent value must be left out, not written as null.
    EXPECT_EQ(text.find("null"), std::string::npos);
    restarted.stopSessionDiscovery();
}

// Cards the real bridge feeds from a folder with "_" show the title the user gave in Claude Code:
// read from the session's transcript in the folder Claude Code names, or from the path the hook
// gave when it gave one.
TEST(ClaudeTitlesWithBridge, aCardInAFolderWithAnUnderscoreShowsItsCustomTitle) {
    HookServerTestEnvironment environment;
    const std::string claudeConfig = environment.file("claude-config");
    environment.settings->set(claudeConfig, "claude_config_dir");
    const std::string cwd = environment.file("fern_and_moss");
    std::filesystem::create_directories(cwd);
    writeTitle(claudeConfig + "/projects/" + ClaudeProjectFolder::claudeProjectDirEncoded(cwd) + "/named.jsonl", "Fern notes");
    // Lies outside the Claude folder, so only the transcript path in the payload can lead to it.
    const std::string given = environment.file("elsewhere/pathed.jsonl");
    writeTitle(given, "Moss survey");

    const testing::OwnedStore owned = testing::makeStore();
    StoreCore& store = *owned;
    HookServer server(store, [] { return std::vector<RemoteHost>(); });
    server.start();
    ASSERT_TRUE(server.isListening());
    // Turned into JSON values so that dump() adds the quotes and escapes the path; the payloads
    // below therefore leave the quotes out.
    const JSON folder = cwd;
    const JSON transcript = given;
    runHook(environment, R"({"hook_event_name":"UserPromptSubmit","session_id":"named","prompt":"sort the ferns","cwd":)" +
            folder.dump() + "}");
    // Both cards share the working folder, and only this one sends a transcript path, so the two
    // titles cover the two ways of finding a transcript.
    runHook(environment, R"({"hook_event_name":"UserPromptSubmit","session_id":"pathed","prompt":"count the moss","cwd":)" +
            folder.dump() + R"(,"transcript_path":)" + transcript.dump() + "}");
    // A card that does not exist yet gives no title, where at() would throw, so the waits below
    // can poll before the card is there.
    const auto titleOf = [&](const std::string& id) -> std::optional<std::string> {
        const auto card = store.sessionMap().find(id);
        return card == store.sessionMap().end() ? std::nullopt : card->second.sessionTitle;
    };
    // Polls with a time limit so that a title arriving after the bridge has ended still counts; on
    // a timeout the message shows the title the card had.
    EXPECT_TRUE(runEventLoopUntil([&] { return titleOf("named") == "Fern notes"; }, 10)) << titleOf("named").value_or("none");
    EXPECT_TRUE(runEventLoopUntil([&] { return titleOf("pathed") == "Moss survey"; }, 10)) << titleOf("pathed").value_or("none");
    store.stopSessionDiscovery();
}

} // namespace
} // namespace torvel

#endif
