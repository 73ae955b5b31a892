/*
 * Checks which rows a card shows and in what order, and which text it recalls when the session
 * waits on the user. Row choice takes two inputs: the session snapshot, and a set of facts the
 * caller supplies, such as the queue index or whether a subagent rail mounts. The later tests
 * cover the fallback chain behind the recalled question and the message search in CardRecall. Each
 * table row starts from a fresh snapshot and changes just the fields it is about.
 */
#include "TorvelCore/Card/CardContentRows.h"
#include "TorvelCore/Card/CardRecall.h"
#include "TorvelCoreTests/Card/CardTestSnapshots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;
using torvel::testing::cardNow;
using torvel::testing::cardSnapshot;
using torvel::testing::holdPermission;
using torvel::testing::holdQuestion;
using torvel::testing::ringReminder;

namespace {

using Row = CardContentRow;

// Turns rows into their raw names, so a failed comparison prints readable words in order.
std::vector<std::string> names(const std::vector<Row>& rows) {
    std::vector<std::string> out;
    for (Row row : rows) out.emplace_back(rawValue(row));
    return out;
}

// The explicit vector selects the overload above; handing the initializer list on as it is would
// make this function call itself.
std::vector<std::string> names(std::initializer_list<Row> rows) { return names(std::vector<Row>(rows)); }

ChatMessage said(bool isUser, std::string text) { return ChatMessage(isUser, std::move(text)); }

// A message text that recall has to skip as noise, whichever side it is attributed to.
const char* const noise = "[Request interrupted by user]";

} // namespace

// Compares complete lists, so an extra row, a lost row and a swapped pair all fail.
TEST(CardContentRows, choosesTheRowsInTheirOneOrder) {
    const FailureInfo failure{"Build failed", std::nullopt, cardNow};
    const auto stall = LimitStall::make("rate_limit", "Usage limit reached", std::nullopt, cardNow,
                                        LimitStall::Source::transcript);
    const auto wait = ServerWait::make("server_error", "Waiting on the server", cardNow, ServerWait::Source::transcript);
    // Both are optionals that the cases below copy into sessions, so an empty one would quietly
    // turn a wait case into a plain idle one.
    ASSERT_TRUE(stall && wait);
    // Index 0 means the card's request is first in the queue. Cases that pass {} leave the index
    // at its default, which stands for no queued request.
    CardContentFacts head;
    head.approvalQueueIndex = 0;
    CardContentFacts completion;
    completion.isCompletion = true;

    const struct {
        const char* label;
        SessionSnapshot session;
        CardContentFacts facts;
        std::vector<std::string> rows;
    } cases[] = {
        {"working, nothing said yet", cardSnapshot(AgentActivity::working), {}, names({Row::identity, Row::messageList})},
        {"working with a prompt and no messages", cardSnapshot(AgentActivity::working, [](SessionSnapshot& s) {
             // A prompt adds a row of its own between identity and the message list, even though
             // no messages exist yet.
             s.lastUserPrompt = "add tests";
         }),
         {}, names({Row::identity, Row::lastPrompt, Row::messageList})},
        {"idle without messages", cardSnapshot(AgentActivity::idle), {}, names({Row::identity})},
        {"held permission at the head", cardSnapshot(AgentActivity::idle, [](SessionSnapshot& s) {
             // The approval row needs the held permission as well as the queue index from head;
             // the prompt then appears as the recalled question, not as the last prompt.
             holdPermission(s);
             s.lastUserPrompt = "list files";
         }),
         head, names({Row::identity, Row::approval, Row::recalledQuestion})},
        {"held permission the queue no longer holds", cardSnapshot(AgentActivity::idle, [](SessionSnapshot& s) {
             // The session still holds its permission, but without a queue index there is no
             // request to show, so the card falls back to identity alone.
             holdPermission(s);
         }),
         {}, names({Row::identity})},
        {"failure outranks both waits", cardSnapshot(AgentActivity::idle, [&](SessionSnapshot& s) {
             // All three notices are possible at once and one is shown. Dropping the failure, as
             // the next case does, lets the stall through.
             s.failure = failure;
             s.limitStall = stall;
             s.serverWait = wait;
         }),
         {}, names({Row::identity, Row::failureNotice})},
        {"a stall outranks a server wait", cardSnapshot(AgentActivity::idle, [&](SessionSnapshot& s) {
             s.limitStall = stall;
             s.serverWait = wait;
         }),
         {}, names({Row::identity, Row::limitStallNotice})},
        {"no wait shows while asking; the failure does", cardSnapshot(AgentActivity::needsInput, [&](SessionSnapshot& s) {
             // The failure notice also keeps the prompt "deploy" from appearing as a recalled
             // question.
             s.failure = failure;
             s.serverWait = wait;
             s.lastUserPrompt = "deploy";
         }),
         {}, names({Row::identity, Row::failureNotice})},
        {"cursor and codex question together", cardSnapshot(AgentActivity::idle, [](SessionSnapshot& s) {
             // The two question rows do not exclude each other, and the recalled header sits
             // between them.
             holdQuestion(s);
             s.cursorPendingQuestion = "";
             s.codexQuestionHeader = "Which branch?";
         }),
         {}, names({Row::identity, Row::cursorQuestion, Row::recalledQuestion, Row::codexQuestionHint})},
        {"codex question the controller can answer", cardSnapshot(AgentActivity::idle, [](SessionSnapshot& s) {
             // A usable controller removes the codex hint, but the question text itself stays on
             // the card.
             holdQuestion(s);
             s.codexQuestionHeader = "Which branch?";
         }),
         CardContentFacts{.codexQuestionUsable = true}, names({Row::identity, Row::recalledQuestion})},
        {"rung reminder at rest", cardSnapshot(AgentActivity::idle, [](SessionSnapshot& s) { ringReminder(s); }),
         CardContentFacts{.hasReminderLine = true}, names({Row::identity, Row::reminderLine})},
        {"rung reminder while it needs input", cardSnapshot(AgentActivity::needsInput, [](SessionSnapshot& s) {
             // Same reminder fact as the case before, but needing input suppresses the reminder
             // line.
             ringReminder(s);
         }),
         CardContentFacts{.hasReminderLine = true}, names({Row::identity})},
        {"cowork needs input on a completion card", cardSnapshot(AgentActivity::needsInput, [](SessionSnapshot& s) {
             // The header "Pick a folder" is not recalled on a completion card; the folder door is
             // what remains.
             s.source = "cowork";
             s.coworkQuestionHeader = "Pick a folder";
         }),
         completion, names({Row::identity, Row::coworkFolderDoor})},
        {"cowork working never lists messages", cardSnapshot(AgentActivity::working, [](SessionSnapshot& s) {
             // A message and a mounting subagent rail are both present, and neither adds a row to
             // a cowork card.
             s.source = "cowork";
             s.recentMessages = {said(true, "go")};
         }),
         CardContentFacts{.subagentRailMounts = true}, names({Row::identity, Row::coworkFolderDoor})},
        {"orphan child task that needs input, desktop hint, subagents",
         cardSnapshot(AgentActivity::needsInput, [](SessionSnapshot& s) { s.lastUserPrompt = "x"; }),
         CardContentFacts{.isOrphanChildTask = true, .hasJumpFailure = true, .hasClaudeDesktopHint = true,
                          .subagentRailMounts = true},
         names({Row::identity, Row::childTaskLine, Row::jumpFailureBanner, Row::recalledQuestion,
                Row::claudeDesktopHint, Row::subagentProgress})},
        {"orphan child task at rest, subagents box off", cardSnapshot(AgentActivity::idle),
         CardContentFacts{.isOrphanChildTask = true, .showSubagentsBox = false, .subagentRailMounts = true},
         names({Row::identity})},
        {"agent-list-only card", cardSnapshot(AgentActivity::working, [](SessionSnapshot& s) {
             // Agent-list-only replaces the message list a working card would have with a caption,
             // and the wait hint is enough for a child task line without the orphan flag.
             s.claudeAgentListOnly = true;
         }),
         CardContentFacts{.hasChildTaskWaitHint = true}, names({Row::identity, Row::agentListCaption, Row::childTaskLine})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Both sides pass through names, so the comparison is between plain string lists.
        EXPECT_EQ(names(CardContentRows::rows(c.session, c.facts)), c.rows);
    }
}

// Each case fills the source under test and, in all but the last two, a lower-ranked one as well,
// which proves the order and not just that the source is read.
TEST(CardContentRows, recallsTheQuestionFromTheFirstTextThatExists) {
    const struct {
        const char* label;
        SessionSnapshot session;
        std::optional<std::string> question;
    } cases[] = {
        {"cowork header first", cardSnapshot(AgentActivity::needsInput, [](SessionSnapshot& s) {
             // Both headers are set, so the result shows that cowork ranks above codex.
             s.coworkQuestionHeader = "Cowork asks";
             s.codexQuestionHeader = "Codex asks";
         }),
         "Cowork asks"},
        {"then the pending cowork tool", cardSnapshot(AgentActivity::needsInput, [](SessionSnapshot& s) {
             // The pending tool's name wins although the agent has a real reply to offer.
             s.coworkPendingToolName = "Write";
             s.recentMessages = {said(false, "Shall I?")};
         }),
         "Write"},
        {"then the agent's last real reply", cardSnapshot(AgentActivity::needsInput, [](SessionSnapshot& s) {
             // The newest message is last in the list. The search steps back over the trailing
             // noise to "Shall I?" and so never gets to the prompt.
             s.recentMessages = {said(false, "Shall I?"), said(false, noise)};
             s.lastUserPrompt = "do it";
         }),
         "Shall I?"},
        {"then the last prompt", cardSnapshot(AgentActivity::needsInput, [](SessionSnapshot& s) {
             // With noise as the agent's sole message there is no reply to recall, and the last
             // prompt takes over.
             s.recentMessages = {said(false, noise)};
             s.lastUserPrompt = "do it";
         }),
         "do it"},
        {"else nothing", cardSnapshot(AgentActivity::needsInput), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(CardContentRows::recalledQuestion(c.session), c.question) << c.label;
}

// Each recall prefers its own side and falls back to the other when that side has nothing real to
// offer.
TEST(CardRecall, recallsTheLatestRealMessageOfTheWantedSide) {
    // For example, a user's "fix it" followed by agent noise gives "fix it" for the reply too, and
    // a lone agent "Hello" serves as the prompt. Noise on both sides gives nothing.
    const struct {
        const char* label;
        std::vector<ChatMessage> messages;
        std::optional<std::string> reply;
        std::optional<std::string> prompt;
    } cases[] = {
        {"both sides", {said(true, "fix it"), said(false, "Fixed.")}, "Fixed.", "fix it"},
        {"agent side is noise", {said(true, "fix it"), said(false, noise)}, "fix it", "fix it"},
        {"only the agent spoke", {said(false, "Hello")}, "Hello", "Hello"},
        {"two prompts in a row", {said(true, "first"), said(true, "second")}, "second", "second"},
        {"only noise", {said(true, noise), said(false, noise)}, std::nullopt, std::nullopt},
        {"nothing", {}, std::nullopt, std::nullopt},
    };
    // Reduces a message to its text and keeps "no message" as an empty optional, so it can be
    // compared with the expected columns.
    const auto text = [](const std::optional<ChatMessage>& m) { return m ? std::optional(m->text) : std::nullopt; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(text(CardRecall::recalledReply(c.messages)), c.reply);
        EXPECT_EQ(text(CardRecall::recalledPrompt(c.messages)), c.prompt);
    }
}
