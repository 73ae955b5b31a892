/*
 * Checks how the store merges several cards that stand for one Claude process. Each fold call
 * returns the key of the surviving card, or nothing when the cards stay as they were. The fixture
 * ties its cards to this test process, so pid and start time belong to a process that is really
 * alive. The tests cover what the survivor takes over, the conditions that block a fold, and how a
 * tie between equal cards is settled.
 */
#include "Torvel/Claude/ClaudeAgentListCards.h"
#include "Torvel/Claude/ClaudeChildTasks.h"
#include "Torvel/Claude/ClaudeTwinFold.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include "Torvel/Process/ProcessQueries.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Log/RecordingLogSink.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace torvel;
using torvel::testing::AppStateTestStore;

namespace {

// The twins of this test process: a hook card and a list-only card of the session "s-1".
class AppStateClaudeTwinFoldTest : public ::testing::Test {
public:
    // The start time must be known before a card is built, because identity() and one of the cases
    // dereference it without a check.
    void SetUp() override {
        store.claudeAgentListCards().claudeSourceIsEnabled = [] { return true; };
        ASSERT_TRUE(start);
    }

    SessionSnapshot& hookCard(const std::string& key = "s-1") {
        SessionSnapshot& card = fixture.addCard(key);
        card.source = "claude";
        card.cliPid = self;
        card.cliStartTime = start;
        card.claudeStore = "/p";
        card.claudeAgentListIdentity = identity();
        return card;
    }
    // This card has no cliPid or cliStartTime of its own; only its list identity links it to the
    // process.
    SessionSnapshot& listCard(const std::string& key = "token") {
        SessionSnapshot& card = fixture.addCard(key);
        card.source = "claude";
        card.claudeAgentListOnly = true;
        card.claudeAgentListIdentity = identity();
        return card;
    }
    // The listed start is one second after the process's own, so the two times are never equal in
    // these tests.
    ClaudeAgentList::Identity identity(const std::string& profile = "/p") const {
        return {profile, "s-1", std::nullopt, self, addingSeconds(*start, 1)};
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& [key, card] : store.sessionMap()) out.push_back(key);
        return out;
    }

    // Members are initialised in this order: start reads self, and store refers into fixture.
    const std::int32_t self = static_cast<std::int32_t>(::getpid());
    const std::optional<TimePoint> start = getProcessStartTime(self);
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
};

} // namespace

TEST_F(AppStateClaudeTwinFoldTest, theHookCardOfTheProfileTakesInItsListTwinAndWhatOnlyTheTwinKnew) {
    SessionSnapshot& hook = hookCard();
    // Both cards have a model, which makes a conflict; the path and the title below are set on the
    // twin alone and fill gaps in the survivor.
    hook.model = "opus";
    SessionSnapshot& twin = listCard();
    twin.model = "sonnet";
    twin.transcriptPath = "/p/projects/w/s-1.jsonl";
    twin.sessionTitle = "Fix the bug";
    twin.lastActivity = addingSeconds(fixture.now, 60);   // the newer card still loses to rank 3
    auto sink = std::make_shared<RecordingLogSink>();
    const auto previous = Log::installSink(sink);
    // An EXPECT lets the test go on after a failure, so the previous log sink is put back either
    // way.
    EXPECT_EQ(store.claudeTwinFold().foldClaudeTwinCards("s-1", "/p", self), std::optional<std::string>("s-1"));
    Log::installSink(previous);
    EXPECT_EQ(keys(), std::vector<std::string>{"s-1"});
    const SessionSnapshot& kept = store.sessionMap().at("s-1");
    EXPECT_EQ(kept.model, "opus") << "the survivor keeps its own";
    EXPECT_EQ(kept.transcriptPath, "/p/projects/w/s-1.jsonl");
    EXPECT_EQ(kept.sessionTitle, "Fix the bug");
    const auto& lines = sink->lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const LogLine& line) {
        return line.message == "Folded 1 twin card(s) of one Claude process into one";
    }));
}

// Each case starts from the default pair and changes one thing that must stop the fold. For the
// reused pid, the hook card's start moves to 5 seconds before the real one, which is 6 seconds
// before the listed one.
TEST_F(AppStateClaudeTwinFoldTest, anythingTheTwinWouldLoseOrAnotherProcessKeepsBothCards) {
    const struct {
        const char* name;
        std::function<void(AppStateClaudeTwinFoldTest&)> arrange;
        std::optional<std::int32_t> rowPid;
    } cases[] = {
        {"one card only", [](auto& t) { t.store.removeSession("token", StatusRemovalReason::cardWithdrawn); }, {}},
        {"a reused pid", [](auto& t) { t.store.sessions().at("s-1").cliStartTime = addingSeconds(*t.start, -5); }, {}},
        {"an open ask on the twin",
         [](auto& t) { t.store.sessions().at("token").openPrompts.push_back(OpenPrompt{"p", PromptKind::question}); },
         {}},
        {"a draft on the twin",
         [](auto& t) {
             // The draft id is bound to the twin's question first, then the text is saved under
             // that id.
             t.store.promptDrafts().bind("d", {"token", "question", "q"});
             t.store.promptDrafts().save(PromptDraft{"half", {}, 0}, "d");
         },
         {}},
        {"a usage stall on the twin",
         [](auto& t) {
             t.store.sessions().at("token").limitStall = LimitStall::make("rate_limit", "limit hit", std::nullopt,
                                                                          t.fixture.now, LimitStall::Source::transcript);
         },
         {}},
        {"an unarchived twin of an archived survivor", [](auto& t) { t.store.sessions().at("s-1").archived = true; }, {}},
        {"the twin is a folded job's parent",
         [](auto& t) { t.store.claudeChildTasks().folds.claudeFoldedChildren["job"] = {"/p", "token", true}; }, {}},
        {"the list row is another live process", [](auto&) {}, static_cast<std::int32_t>(::getppid())},
        {"the identity is another live profile's",
         [](auto& t) { t.store.sessions().at("token").claudeAgentListIdentity = t.identity("/q"); }, {}},
    };
    for (const auto& c : cases) {
        // Emptying the sessions does not replace the two resets below: a draft or a folded child
        // left by an earlier case could block the fold and let a later case pass for the wrong
        // reason.
        store.setSessions({});
        store.promptDrafts().discardAll("token");
        store.claudeChildTasks().folds.claudeFoldedChildren.clear();
        hookCard();
        listCard();
        c.arrange(*this);
        // Taken after the arrange step, since the first case removes a card and leaves one key.
        const std::vector<std::string> before = keys();
        EXPECT_EQ(store.claudeTwinFold().foldClaudeTwinCards("s-1", "/p", c.rowPid), std::nullopt) << c.name;
        EXPECT_EQ(keys(), before) << c.name;
    }
}

TEST_F(AppStateClaudeTwinFoldTest, twinsOfEqualRankKeepTheLaterActiveThenTheGreaterKey) {
    // Here "a" wins on activity 5 seconds later, although "b" is the greater key.
    listCard("a").lastActivity = addingSeconds(fixture.now, 5);
    listCard("b");
    EXPECT_EQ(store.claudeTwinFold().foldClaudeTwinCards("s-1", "/p", std::nullopt), std::optional<std::string>("a"));
    // Without this reset the surviving "a" would carry its later activity into the second round,
    // where the key alone must decide.
    store.setSessions({});
    listCard("a");
    listCard("b");
    EXPECT_EQ(store.claudeTwinFold().foldClaudeTwinCards("s-1", "/p", std::nullopt), std::optional<std::string>("b"));
}
