// The real Claude Code from npm (scripts/install-test-agents), interactive in a private tmux, offline
// against a loopback stand-in of its model API, with the hooks the installer writes running the
// built bridge into a real hook server and store: a conversation Claude Code compacts, on its own
// in the middle of a turn or at the user's `/compact` between turns, stays on its card as the same
// conversation. Skipped, saying why, without the agent or tmux.
#include "Torvel/Store/Cards/SessionNames.h"
#include "Torvel/Transcripts/TranscriptTailer.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Transcripts/JSONLTailer.h"
#include "TorvelTests/HookServer/ClaudeCodeInTmux.h"

#include "Support/EventLoop.h"
#include "Support/ModelAPIStandIn.h"

#include <gtest/gtest.h>

#include <fstream>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::ModelAPIStandIn;
using testing::runEventLoopUntil;

constexpr const char* greeting = "Hello from the stand-in.";

// A text as a failure shows it: Claude Code's compaction wrapper is long, and its start tells it.
std::string cut(const std::string& text) { return text.size() > 60 ? text.substr(0, 60) + "…" : text; }

class ClaudeCodeCompactionRealPeer : public testing::ClaudeCodeInTmux {
protected:
    void start(const std::string& folder, const ModelAPIStandIn& api) {
        ClaudeCodeInTmux::start(folder, api.baseURL(), {.options = "--debug"});
    }

    // The card as a failure tells it.
    std::string described(const std::string& folder) const {
        const auto* found = card(folder);
        if (!found) return "no card";
        std::string said = std::string(rawValue(found->second.status)) + ", prompt " +
                           cut(found->second.lastUserPrompt.value_or("none")) + ", reply " +
                           cut(found->second.lastAssistantMessage.value_or("none")) + ", messages";
        for (const ChatMessage& message : found->second.recentMessages) said += (message.isUser ? " [user] " : " [agent] ") + cut(message.text);
        return said;
    }

    // The card has taken in what Claude Code has written of its transcript so far: the tailer's
    // queue has done the reads the file's changes asked for, and what they handed this thread has
    // landed.
    void caughtUpWithTranscript() {
        (void)store.transcriptTailer().tailer().activeSessionCount();
        QCoreApplication::processEvents();
    }

    // What its debug log says of compacting, for a failure to show.
    std::string compactionLog() const {
        std::string said;
        std::ifstream log(home + "/.claude/debug/latest");
        for (std::string line; std::getline(log, line);) {
            if (line.find("ompact") != std::string::npos) said += line.substr(0, 200) + "\n";
        }
        return said;
    }

    // Claude Code has written the compaction into the session's transcript: its boundary and the
    // summary it goes on from.
    bool compacted(const std::string& sessionId, const std::string& trigger) const {
        bool boundary = false;
        for (const JSON& record : transcript(sessionId)) {
            if (record.value("subtype", "") == "compact_boundary" && record.contains("compactMetadata") &&
                record["compactMetadata"].value("trigger", "") == trigger) {
                boundary = true;
            }
            if (boundary && record.value("isCompactSummary", false)) return true;
        }
        return false;
    }

    // What a compaction leaves of the card as it was: its conversation, names and process.
    struct Kept {
        std::optional<std::string> prompt, reply, title, userName, model, folder, transcriptPath;
        std::vector<std::pair<bool, std::string>> messages;
        std::optional<std::int32_t> pid;
        bool operator==(const Kept&) const = default;
        friend void PrintTo(const Kept& kept, std::ostream* stream) {
            const auto shown = [](const std::optional<std::string>& text) {
                return text ? "\"" + cut(*text) + "\"" : std::string("none");
            };
            *stream << "prompt " << shown(kept.prompt) << ", reply " << shown(kept.reply) << ", title " << shown(kept.title)
                    << ", name " << shown(kept.userName) << ", model " << shown(kept.model) << ", folder "
                    << kept.folder.value_or("none") << ", transcript " << kept.transcriptPath.value_or("none") << ", pid "
                    << kept.pid.value_or(0) << ", messages";
            for (const auto& [isUser, text] : kept.messages) *stream << (isUser ? " [user] " : " [agent] ") << cut(text);
        }
    };
    static Kept keptOf(const SessionSnapshot& card) {
        Kept kept{card.lastUserPrompt, card.lastAssistantMessage, card.sessionTitle, card.userDisplayName, card.model,
                  card.cwd, card.transcriptPath, {}, card.cliPid};
        for (const ChatMessage& message : card.recentMessages) kept.messages.emplace_back(message.isUser, message.text);
        return kept;
    }

};

// Claude Code compacts before it goes on with the turn once a tool call's answer reports the
// context all but full (372,000 cached tokens, of the 380,000 its debug log gives as the effective
// window of its default model). A first turn of its own comes before: without one, it reads the
// whole report as what a summary could not drop and widens its window instead of compacting.
TEST_F(ClaudeCodeCompactionRealPeer, aTurnCompactedOnItsOwnStaysWorkingWithTheUsersPromptUntilItEnds) {
    ModelAPIStandIn api(greeting);
    ASSERT_TRUE(api.listening());
    const std::string folder = workFolder("my_app");
    std::ofstream(folder + "/notes.txt") << "Buy milk.\n";
    start(folder, api);
    prompt(folder, "Say hello");
    ASSERT_TRUE(runEventLoopUntil([&] { return endedWithReply(folder, greeting); }, 60)) << described(folder) << "\n" << screen();
    caughtUpWithTranscript();
    const std::string sessionId = card(folder)->first;
    store.sessionNames().commitRename(sessionId, "Shopping list", environment.settings);
    ASSERT_EQ(card(folder)->second.userDisplayName, "Shopping list");

    const std::string reply = "The notes say to buy milk.";
    api.answerFromNow(reply, ModelAPIStandIn::ToolCall{"Read", {{"file_path", folder + "/notes.txt"}}, 372000});
    api.holdNextReply(std::nullopt);
    const std::string text = "Read the notes";
    prompt(folder, text);
    ASSERT_EQ(card(folder)->second.status, AgentActivity::working);
    const Kept before = keptOf(card(folder)->second);

    // Sampled at every turn of the loop, through the compaction and the hold that follows it.
    std::optional<std::string> slipped;
    const auto stillWorking = [&] {
        const auto* found = card(folder);
        if (!slipped && !(found && found->second.status == AgentActivity::working && found->second.lastUserPrompt == text)) {
            slipped = described(folder);
        }
    };
    ASSERT_TRUE(runEventLoopUntil(
        [&] {
            stillWorking();
            return api.holding() && compacted(sessionId, "auto") && shows("esc to interrupt");
        },
        60))
        << described(folder) << "\n" << screen() << compactionLog();
    caughtUpWithTranscript();
    stillWorking();
    EXPECT_EQ(api.toolCallsServed(), 1);
    EXPECT_FALSE(slipped) << "while Claude Code goes on after compacting, the card said " << *slipped;

    api.release();
    ASSERT_TRUE(runEventLoopUntil(
        [&] {
            const auto* found = card(folder);
            if (!slipped && !(found && found->second.lastUserPrompt == text)) slipped = described(folder);
            return endedWithReply(folder, reply);
        },
        60))
        << described(folder) << "\n" << screen();
    caughtUpWithTranscript();
    EXPECT_FALSE(slipped) << "as the turn ended, the card said " << *slipped;
    ASSERT_EQ(store.sessionMap().size(), 1u);
    EXPECT_EQ(card(folder)->first, sessionId);
    Kept expected = before;
    expected.reply = reply;
    expected.messages.emplace_back(false, reply);
    EXPECT_EQ(keptOf(card(folder)->second), expected);
}

// The user's `/compact` between turns leaves the card as the last turn left it, at rest, and the
// next turn goes on with the same conversation.
TEST_F(ClaudeCodeCompactionRealPeer, aCompactTypedBetweenTurnsLeavesTheCardAsItWas) {
    ModelAPIStandIn api(greeting);
    ASSERT_TRUE(api.listening());
    const std::string folder = workFolder("café");
    start(folder, api);
    prompt(folder, "Say hello");
    ASSERT_TRUE(runEventLoopUntil([&] { return endedWithReply(folder, greeting); }, 60)) << described(folder) << "\n" << screen();
    caughtUpWithTranscript();
    const std::string sessionId = card(folder)->first;
    const Kept before = keptOf(card(folder)->second);

    std::optional<std::string> slipped;
    const auto asItWas = [&] {
        const auto* found = card(folder);
        if (!slipped && !(found && found->second.isAtRest() && keptOf(found->second) == before)) slipped = described(folder);
    };
    send("/compact", [&] {
        asItWas();
        return compacted(sessionId, "manual");
    });
    ASSERT_TRUE(runEventLoopUntil(
        [&] {
            asItWas();
            return shows("Compacted");
        },
        30))
        << screen();
    caughtUpWithTranscript();
    asItWas();
    EXPECT_FALSE(slipped) << "after /compact the card said " << *slipped;
    EXPECT_EQ(keptOf(card(folder)->second), before);

    // The next turn goes on with the same card and the same conversation: none of the
    // compaction's records became a message of it.
    const std::string reply = "Goodbye from the stand-in.";
    api.answerFromNow(reply, std::nullopt);
    prompt(folder, "Say goodbye");
    ASSERT_TRUE(runEventLoopUntil([&] { return endedWithReply(folder, reply); }, 60)) << described(folder) << "\n" << screen();
    caughtUpWithTranscript();
    ASSERT_EQ(store.sessionMap().size(), 1u);
    EXPECT_EQ(card(folder)->first, sessionId);
    Kept expected = before;
    expected.prompt = "Say goodbye";
    expected.reply = reply;
    expected.messages.emplace_back(true, "Say goodbye");
    expected.messages.emplace_back(false, reply);
    EXPECT_EQ(keptOf(card(folder)->second), expected);
}

} // namespace
} // namespace torvel

#endif
