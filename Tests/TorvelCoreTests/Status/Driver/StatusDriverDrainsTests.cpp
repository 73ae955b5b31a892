/*
 * Checks how the driver lets go of held asks: draining permissions and questions, requeueing
 * questions, resolving prompts, handling a lost connection, releasing asks the agent dropped, and
 * ticking the status clock. DrainFixture keeps the two sides of an ask together, the request in
 * the driver's queue and the prompt open on its card, linked by the prompt id. A typical test
 * holds some asks, clears the recorded calls, runs one operation and then compares the remaining
 * queue, the open prompts, the replies and the order of the calls. Protected asks and those on
 * native Codex channels follow separate rules, which several tests set side by side.
 */
#include "TorvelCoreTests/Status/Driver/RecordingStatusDriver.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace torvel {
namespace {

using testing::driverEvent;
using testing::RecordingStatusDriver;
using Arguments = std::vector<std::vector<std::string>>;

// A driver holding the given cards.
struct DrainFixture {
    RecordingStatusDriver driver;

    explicit DrainFixture(const std::vector<std::string>& cards = {"s1"}) {
        for (const std::string& card : cards) driver.addCard(card);
    }

    // Opens the prompt on the card without queueing a request. Used alone, it makes a prompt that
    // no held ask stands behind.
    void open(const std::string& card, const std::string& promptId, PromptKind kind) {
        driver.promptInput(StatusInput::promptOpened(OpenPrompt{promptId, kind, PromptOrigin::socket, driver.now}),
                           card);
    }

    // A held permission of `card` (no card when `card` is empty), its prompt open on the card.
    void holdPermission(const std::string& card, const std::string& promptId, JSON extra = JSON::object()) {
        // Deriving the tool use id from the prompt id lets a log line be traced to its ask: prompt
        // p1 logs toolUseId=tu-p1.
        JSON fields = {{"tool_name", "Bash"}, {"tool_use_id", "tu-" + promptId}};
        // An empty card writes an explicit null and does not leave the key out. The two are not
        // the same: the CLI question in the question drain test has no session_id key and is still
        // treated as s1's.
        fields["session_id"] = card.empty() ? JSON() : JSON(card);
        // Merged last, so a caller can override the defaults, for example set tool_name to null.
        fields.update(extra);
        driver.permissions.push_back(driver.permissionRequest(driverEvent("PermissionRequest", fields), promptId));
        // An ask for an unknown card, or for none, is queued but opens no prompt, since there is
        // no card to carry it.
        if (driver.cards.contains(card)) open(card, promptId, PromptKind::permission);
    }

    // Works like holdPermission for the questions queue. isFromPermission changes the answer when
    // the question is abandoned: deny if true, no decision if false.
    void holdQuestion(const std::string& card, const std::string& promptId, JSON extra = JSON::object(),
                      bool isFromPermission = false) {
        JSON fields = {{"question", "Go on?"}};
        fields["session_id"] = card.empty() ? JSON() : JSON(card);
        fields.update(extra);
        driver.questions.push_back(driver.hookQuestion(driverEvent("Notification", fields), promptId,
                                                       QuestionPayload("Go on?", std::nullopt, std::nullopt,
                                                                       std::nullopt, false),
                                                       isFromPermission));
        if (driver.cards.contains(card)) open(card, promptId, PromptKind::question);
    }

    // This and the two helpers below keep the stored order, so comparing their results checks the
    // order of the asks as well as which ones are left.
    std::vector<std::string> permissionIds() const {
        std::vector<std::string> ids;
        for (const PermissionRequest& permission : driver.permissions) ids.push_back(permission.promptId);
        return ids;
    }
    std::vector<std::string> questionIds() const {
        std::vector<std::string> ids;
        for (const QuestionRequest& question : driver.questions) ids.push_back(question.promptId);
        return ids;
    }
    std::vector<std::string> openPromptIds(const std::string& card) const {
        std::vector<std::string> ids;
        for (const OpenPrompt& prompt : driver.cards.at(card).openPrompts) ids.push_back(prompt.id);
        return ids;
    }
};

// Merged into a hook ask, this source makes it protected: a drain leaves it in place unless its
// last argument is true.
const JSON codexTerminal = {{"_source", "codex"}};

TEST(StatusDriverDrains, permissionDrainDeniesMatchingAsksInQueueOrderThenResolvesTheirPrompts) {
    DrainFixture fixture({"s1", "s2"});
    fixture.holdPermission("s1", "p1");
    fixture.holdPermission("s2", "other");
    // Null tool fields must not stop the denial; the log line prints them as nil.
    fixture.holdPermission("s1", "p2", {{"tool_name", nullptr}, {"tool_use_id", nullptr}});
    fixture.holdPermission("s1", "spared");
    fixture.driver.clearCalls();

    // Without a prompt id all ordinary asks of s1 are meant, except the ids in the spared set. The
    // final false leaves protected asks alone, though none is held here.
    fixture.driver.drainPermissions("s1", std::nullopt, "test", {"spared"}, false);

    EXPECT_EQ(fixture.permissionIds(), (std::vector<std::string>{"other", "spared"}));
    EXPECT_EQ(fixture.driver.replies().at("p1"), std::vector<std::string>{StatusReplies::deny()});
    EXPECT_EQ(fixture.driver.replies().at("p2"), std::vector<std::string>{StatusReplies::deny()});
    EXPECT_FALSE(fixture.driver.replies().contains("spared"));
    EXPECT_EQ(fixture.openPromptIds("s1"), std::vector<std::string>{"spared"});

    // The drain is announced first, then each ask is logged and answered, and the prompts end
    // after the last answer. Ending p1's prompt before p2 is answered would break this sequence.
    EXPECT_EQ(fixture.driver.callNamesIgnoring({"driverRefresh"}),
              (std::vector<std::string>{"driverPermissionsDrained", "driverLog", "answerPermission", "driverLog",
                                        "answerPermission", "driverPromptEnded", "driverPromptEnded"}));
    EXPECT_EQ(fixture.driver.callsNamed("driverLog"),
              (Arguments{{"⚠️ permission deny reason=drainPermissions(test) session=s1 toolUseId=tu-p1 tool=Bash",
                          "appState"},
                         {"⚠️ permission deny reason=drainPermissions(test) session=s1 toolUseId=nil tool=nil",
                          "appState"}}));
    EXPECT_EQ(fixture.driver.callsNamed("driverPromptEnded"), (Arguments{{"p1"}, {"p2"}}));
}

TEST(StatusDriverDrains, permissionDrainSelectsBySessionPromptIdAndProtection) {
    struct Case {
        // All cases start from the queue plain, codex, orphan, and left names what stays in it.
        // Leave to answer protected asks widens the selection but does not replace the match on
        // the prompt id.
        const char* label;
        std::optional<std::string> promptId;
        bool answeringProtected;
        std::vector<std::string> left;
    };
    const std::vector<Case> cases{
        {"every ordinary ask", std::nullopt, false, {"codex", "orphan"}},
        {"protected ones too", std::nullopt, true, {"orphan"}},
        {"one prompt id", "plain", false, {"codex", "orphan"}},
        {"a protected prompt id without leave", "codex", false, {"plain", "codex", "orphan"}},
        {"a prompt id nobody holds", "nobody", true, {"plain", "codex", "orphan"}},
    };
    for (const Case& c : cases) {
        DrainFixture fixture;
        fixture.holdPermission("s1", "plain");
        fixture.holdPermission("s1", "codex", codexTerminal);
        // Without a session id an ask belongs to no card a drain could name.
        fixture.holdPermission("", "orphan");
        fixture.driver.clearCalls();

        fixture.driver.drainPermissions("s1", c.promptId, "test", {}, c.answeringProtected);

        EXPECT_EQ(fixture.permissionIds(), c.left) << c.label;
        // The drain is announced even when it matches nothing, as with the id nobody holds.
        EXPECT_EQ(fixture.driver.callsNamed("driverPermissionsDrained"), Arguments{{"s1"}}) << c.label;
    }
    // A card that is really called "default" does not attract the orphan either. The drain
    // compares the session id as it stands, unlike protectedAskPromptIds, which files such an ask
    // under the default card.
    DrainFixture defaults({"default"});
    defaults.holdPermission("", "orphan");
    defaults.driver.drainPermissions("default", std::nullopt, "test", {}, true);
    EXPECT_EQ(defaults.permissionIds(), std::vector<std::string>{"orphan"});
}

TEST(StatusDriverDrains, questionDrainAbandonsThroughEachChannelAndResolvesThePrompts) {
    DrainFixture fixture;
    fixture.holdQuestion("s1", "plain");
    fixture.holdQuestion("s1", "fromPermission", JSON::object(), true);
    fixture.holdQuestion("s1", "codexHook", codexTerminal);
    // Built by hand because holdQuestion makes hook questions. Its prompt therefore has to be
    // opened separately on the next statement.
    fixture.driver.questions.push_back(fixture.driver.codexCLIQuestion(
        driverEvent("Notification", {{"_source", "codex"}}), "cli",
        QuestionPayload("Pick", std::nullopt, std::nullopt, std::nullopt, false)));
    fixture.open("s1", "cli", PromptKind::question);
    fixture.driver.clearCalls();

    fixture.driver.drainQuestions("s1", std::nullopt, "why", QuestionDrainDisposition::resolve, {}, false);

    // A question on a Codex channel is no terminal hook the app must leave alone.
    EXPECT_EQ(fixture.questionIds(), std::vector<std::string>{"codexHook"});
    // The arguments are prompt id, card and reason, in queue order. The CLI question goes although
    // its source is codex, because protection covers hook asks and not native channels.
    EXPECT_EQ(fixture.driver.callsNamed("abandonQuestion"),
              (Arguments{{"plain", "s1", "why"}, {"fromPermission", "s1", "why"}, {"cli", "s1", "why"}}));
    EXPECT_EQ(fixture.driver.replies().at("plain"), std::vector<std::string>{StatusReplies::noDecision()});
    EXPECT_EQ(fixture.driver.replies().at("fromPermission"), std::vector<std::string>{StatusReplies::deny()});
    EXPECT_EQ(fixture.openPromptIds("s1"), std::vector<std::string>{"codexHook"});
    EXPECT_EQ(fixture.driver.callsNamed("driverPromptEnded"), (Arguments{{"plain"}, {"fromPermission"}, {"cli"}}));

    // The same drain with leave to answer protected asks takes the one that was left.
    fixture.driver.drainQuestions("s1", std::nullopt, "why", QuestionDrainDisposition::resolve, {}, true);
    EXPECT_TRUE(fixture.driver.questions.empty());
}

// The queue a, x, b, y, spared becomes x, y, spared, a, b: a and b move to the back in their old
// order, and the spared question keeps its place among those of the other card.
TEST(StatusDriverDrains, questionRequeueMovesTheCardsQuestionsBehindTheOthersInTheirOrder) {
    DrainFixture fixture({"s1", "s2"});
    fixture.holdQuestion("s1", "a");
    fixture.holdQuestion("s2", "x");
    fixture.holdQuestion("s1", "b", codexTerminal);
    fixture.holdQuestion("s2", "y");
    fixture.holdQuestion("s1", "spared");
    fixture.driver.clearCalls();

    // Requeueing answers nobody, so the protected b moves along even though the last argument is
    // false, and the reason goes unused.
    fixture.driver.drainQuestions("s1", std::nullopt, "unused", QuestionDrainDisposition::requeue, {"spared"}, false);

    EXPECT_EQ(fixture.questionIds(), (std::vector<std::string>{"x", "y", "spared", "a", "b"}));
    EXPECT_TRUE(fixture.driver.calls.empty());
    EXPECT_TRUE(fixture.driver.replies().empty());
    // a, b and spared are all still open on the card: a requeue changes the turn of a question,
    // not its prompt.
    EXPECT_EQ(fixture.openPromptIds("s1").size(), 3u);
}

TEST(StatusDriverDrains, protectedAndNativeAsksCountAnAskWithoutSessionAsTheDefaultCards) {
    DrainFixture fixture({"s1", "default"});
    fixture.holdPermission("s1", "plain");
    fixture.holdPermission("s1", "codexPermission", codexTerminal);
    fixture.holdPermission("", "orphanCodex", codexTerminal);
    // This flag protects a hook ask just as the codex source does.
    fixture.holdQuestion("s1", "codexQuestion", {{"_codex_terminal_ask", true}});
    // Carries the codex source too, but comes over the CLI channel, so it counts as native and not
    // as protected.
    fixture.driver.questions.push_back(fixture.driver.codexCLIQuestion(
        driverEvent("Notification", {{"session_id", "s1"}, {"_source", "codex"}}), "cli",
        QuestionPayload("Pick", std::nullopt, std::nullopt, std::nullopt, false)));
    // The null session id puts this question under the default card in the last check.
    fixture.driver.questions.push_back(fixture.driver.codexAppServerQuestion(
        driverEvent("Notification", {{"session_id", nullptr}}), "app",
        QuestionPayload("Pick", std::nullopt, std::nullopt, std::nullopt, false)));

    EXPECT_EQ(fixture.driver.protectedAskPromptIds("s1"), (std::set<std::string>{"codexPermission", "codexQuestion"}));
    EXPECT_EQ(fixture.driver.protectedAskPromptIds("default"), std::set<std::string>{"orphanCodex"});
    EXPECT_TRUE(fixture.driver.holdsProtectedAsks("default"));
    // No card s2 exists in this fixture; asking about it gives false.
    EXPECT_FALSE(fixture.driver.holdsProtectedAsks("s2"));
    EXPECT_EQ(fixture.driver.nativeChannelQuestionPromptIds("s1"), std::set<std::string>{"cli"});
    EXPECT_EQ(fixture.driver.nativeChannelQuestionPromptIds("default"), std::set<std::string>{"app"});
}

TEST(StatusDriverDrains, resolvesTheCardsOpenPromptsOfOneKindExceptTheSpared) {
    DrainFixture fixture;
    fixture.open("s1", "q1", PromptKind::question);
    fixture.open("s1", "p1", PromptKind::permission);
    fixture.open("s1", "q2", PromptKind::question);
    fixture.open("s1", "q3", PromptKind::question);
    fixture.driver.clearCalls();

    // q1 and q3 go, q2 is spared by its id and p1 by its kind.
    fixture.driver.resolveOpenPrompts(PromptKind::question, "s1", {"q2"});
    // An unknown card is passed over without a call, so the two ended prompts below belong to the
    // first request.
    fixture.driver.resolveOpenPrompts(PromptKind::question, "unknown", {});

    EXPECT_EQ(fixture.openPromptIds("s1"), (std::vector<std::string>{"p1", "q2"}));
    EXPECT_EQ(fixture.driver.callsNamed("driverPromptEnded"), (Arguments{{"q1"}, {"q3"}}));
}

TEST(StatusDriverDrains, namesANewAskByConnectionThenToolUseThenLegacyId) {
    struct Case {
        std::optional<std::string> connection;
        JSON fields;
        PromptKind kind;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"conn:7", {{"tool_use_id", "tu"}}, PromptKind::permission, "conn:7"},
        {"", {{"tool_use_id", "tu"}}, PromptKind::permission, "tu"},
        {std::nullopt, {{"tool_use_id", "tu"}}, PromptKind::question, "tu"},
        {"", JSON::object(), PromptKind::question, "legacy:question:card"},
        {std::nullopt, {{"tool_use_id", ""}}, PromptKind::permission, "legacy:permission:card"},
    };
    for (const Case& c : cases) {
        // The first non-empty name wins: connection, then tool use id, then an id made of the kind
        // and the card. An empty string counts as absent, so "" with no tool use id gives
        // legacy:question:card. Two unnamed asks of one kind on one card would therefore share an
        // id.
        EXPECT_EQ(StatusDriver::promptId(c.connection, driverEvent("PermissionRequest", c.fields), c.kind, "card"),
                  c.expected);
    }
}

TEST(StatusDriverDrains, peerDisconnectWithdrawsTheHeldAskOfItsConnection) {
    DrainFixture fixture;
    fixture.holdPermission("s1", "conn:1");
    fixture.holdQuestion("s1", "conn:2");
    // Set so that the test can tell when the driver clears it: not while a prompt still waits, but
    // once the last one has gone.
    fixture.driver.cards.at("s1").currentTool = "Bash";
    fixture.driver.clearCalls();

    fixture.driver.handlePeerDisconnect("s1", std::string("conn:1"));

    EXPECT_EQ(fixture.permissionIds(), std::vector<std::string>{});
    EXPECT_EQ(fixture.questionIds(), std::vector<std::string>{"conn:2"});
    EXPECT_EQ(fixture.driver.replies().at("conn:1"), std::vector<std::string>{StatusReplies::deny()});
    EXPECT_EQ(fixture.openPromptIds("s1"), std::vector<std::string>{"conn:2"});
    // The card still waits on its question, so its tool stays.
    EXPECT_EQ(fixture.driver.cards.at("s1").status, AgentActivity::needsInput);
    EXPECT_EQ(fixture.driver.cards.at("s1").currentTool, "Bash");
    const std::vector<std::string> names = fixture.driver.callNames();
    ASSERT_GE(names.size(), 2u);
    // The next pending ask and the refresh close the sequence, once the withdrawn ask has left the
    // queue.
    EXPECT_EQ((std::vector<std::string>(names.end() - 2, names.end())),
              (std::vector<std::string>{"driverShowNextPending", "driverRefresh"}));
    EXPECT_EQ(fixture.driver.callsNamed("driverLog").at(0).at(0),
              "⚠️ permission deny reason=drainPermissions(peer-disconnect) session=s1 toolUseId=tu-conn:1 tool=Bash");

    fixture.driver.handlePeerDisconnect("s1", std::string("conn:2"));
    EXPECT_TRUE(fixture.driver.questions.empty());
    EXPECT_EQ(fixture.driver.replies().at("conn:2"), std::vector<std::string>{StatusReplies::noDecision()});
    EXPECT_NE(fixture.driver.cards.at("s1").status, AgentActivity::needsInput);
    // With no prompt left the card leaves needsInput, and the tool shown for the wait goes with
    // it.
    EXPECT_FALSE(fixture.driver.cards.at("s1").currentTool);
}

TEST(StatusDriverDrains, peerDisconnectFindsAnAskFiledUnderAnotherCard) {
    DrainFixture fixture({"s1", "parent"});
    fixture.holdPermission("parent", "conn:5");
    fixture.holdPermission("s1", "mine");
    fixture.driver.clearCalls();

    // The disconnect names s1, but conn:5 is held for the parent. The prompt id finds the ask, and
    // the drain then runs for the card that holds it, so s1's own permission stays.
    fixture.driver.handlePeerDisconnect("s1", std::string("conn:5"));

    EXPECT_EQ(fixture.permissionIds(), std::vector<std::string>{"mine"});
    EXPECT_TRUE(fixture.driver.cards.at("parent").openPrompts.empty());
    EXPECT_EQ(fixture.driver.callsNamed("driverPermissionsDrained"), Arguments{{"parent"}});
}

TEST(StatusDriverDrains, peerDisconnectWithoutPromptIdWithdrawsEveryAskOfTheCardProtectedOrNot) {
    DrainFixture fixture;
    fixture.holdPermission("s1", "conn:1", codexTerminal);
    fixture.holdQuestion("s1", "conn:2", codexTerminal);
    fixture.driver.clearCalls();

    // Without a prompt id the whole card is meant, and protection does not count: both asks carry
    // the codex source and both go.
    fixture.driver.handlePeerDisconnect("s1", std::nullopt);

    EXPECT_TRUE(fixture.driver.permissions.empty());
    EXPECT_TRUE(fixture.driver.questions.empty());
    EXPECT_TRUE(fixture.driver.cards.at("s1").openPrompts.empty());
}

TEST(StatusDriverDrains, peerDisconnectForAnAskNoLongerHeldChangesNothing) {
    DrainFixture fixture({"s1", "s2"});
    // An open prompt with no queued request, so the disconnect finds nothing to withdraw and must
    // leave the prompt as it is.
    fixture.open("s1", "conn:1", PromptKind::permission);
    fixture.holdPermission("s2", "conn:9");
    fixture.driver.clearCalls();

    fixture.driver.handlePeerDisconnect("s1", std::string("conn:1"));
    // With no id given, the lookup still stays within s1 and does not reach the permission held
    // for s2.
    fixture.driver.handlePeerDisconnect("s1", std::nullopt);

    EXPECT_TRUE(fixture.driver.calls.empty());
    EXPECT_EQ(fixture.openPromptIds("s1"), std::vector<std::string>{"conn:1"});
    EXPECT_EQ(fixture.permissionIds(), std::vector<std::string>{"conn:9"});
}

TEST(StatusDriverDrains, droppedAsksAreLetGoWithoutAnAnswerAndOnlyThoseTheAgentDropped) {
    DrainFixture fixture({"s1", "s2"});
    fixture.holdPermission("s1", "dropped", codexTerminal);
    fixture.holdQuestion("s1", "droppedQuestion");
    fixture.holdPermission("s1", "later");
    // Its id is in the released list, but it belongs to s2, so the card must match as well as the
    // id.
    fixture.holdPermission("s2", "dropped-elsewhere");
    fixture.driver.questions.push_back(fixture.driver.codexCLIQuestion(
        driverEvent("Notification", {{"_source", "codex"}}), "cli",
        QuestionPayload("Pick", std::nullopt, std::nullopt, std::nullopt, false)));
    fixture.open("s1", "cli", PromptKind::question);
    fixture.driver.cards.at("s1").currentTool = "Bash";
    fixture.driver.clearCalls();

    fixture.driver.releaseDroppedAsks("s1", {"dropped", "droppedQuestion", "cli", "dropped-elsewhere"}, "why");

    // Protected or not, a hook ask the agent dropped goes; another card's, a later one and a
    // question on a Codex channel, which ends its own asks, stay.
    EXPECT_EQ(fixture.permissionIds(), (std::vector<std::string>{"later", "dropped-elsewhere"}));
    EXPECT_EQ(fixture.questionIds(), std::vector<std::string>{"cli"});
    // A dropped ask gets the notHeld body, which is neither a denial nor a no-decision reply. That
    // is how these replies differ from those of a drain.
    const std::string withdrawn(StatusReplies::notHeld);
    EXPECT_EQ(fixture.driver.replies().at("dropped"), std::vector<std::string>{withdrawn});
    EXPECT_EQ(fixture.driver.replies().at("droppedQuestion"), std::vector<std::string>{withdrawn});
    // Questions released this way do not pass through abandonQuestion, as they do in a resolving
    // drain.
    EXPECT_TRUE(fixture.driver.callsNamed("abandonQuestion").empty());
    EXPECT_EQ(fixture.openPromptIds("s1"), (std::vector<std::string>{"later", "cli"}));
    EXPECT_EQ(fixture.driver.callsNamed("driverLog").at(0).at(0),
              "↩︎ ask withdrawn reason=why session=s1 prompt=dropped tool=Bash");
    // It still asks, so its tool stays.
    EXPECT_EQ(fixture.driver.cards.at("s1").currentTool, "Bash");
    const std::vector<std::string> names = fixture.driver.callNames();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ((std::vector<std::string>(names.end() - 2, names.end())),
              (std::vector<std::string>{"driverShowNextPending", "driverRefresh"}));

    // Nothing dropped that is held: nothing happens.
    fixture.driver.clearCalls();
    fixture.driver.releaseDroppedAsks("s1", {"gone"}, "why");
    EXPECT_TRUE(fixture.driver.calls.empty());

    // The permission goes now that it is named, while the CLI question stays however often its id
    // is listed.
    fixture.driver.releaseDroppedAsks("s1", {"later", "cli"}, "why");
    EXPECT_EQ(fixture.openPromptIds("s1"), std::vector<std::string>{"cli"});
}

// A store whose effects for one card remove another, as a removal effect may.
class RemovingStatusDriver : public RecordingStatusDriver {
public:
    void executeEffect(const SideEffect& effect, const std::string& sessionId) override {
        // The base call comes first so that the effect is recorded before the other card
        // disappears. Erasing b again on a later effect of a does no harm.
        RecordingStatusDriver::executeEffect(effect, sessionId);
        if (sessionId == "a") cards.erase("b");
    }
};

// An effect may change the card map in the middle of a tick, so the driver must look a card up
// again before it stores or runs anything for it.
TEST(StatusDriverDrains, tickStoresChangedCardsRunsEffectsAndSkipsCardsRemovedMeanwhile) {
    RemovingStatusDriver driver;
    driver.runsIntake = false;
    // Silent long enough for the stall backstop: the tick asks for a transcript sniff.
    driver.addCard("a", [](SessionSnapshot& card) { card.status = AgentActivity::working; });
    driver.addCard("b", [](SessionSnapshot& card) { card.status = AgentActivity::working; });
    driver.addCard("c", [](SessionSnapshot& card) { card.status = AgentActivity::idle; });
    // One past the limit taken from the constants, so the test keeps its meaning if the limit
    // changes.
    driver.advance(StatusConstants::standard().backstopBare + 1);

    driver.advanceStatusClock();

    EXPECT_EQ(driver.cards.at("a").sideState, StatusSideState::sniffPending);
    EXPECT_FALSE(driver.cards.contains("b"));
    // One effect in all: b was silent as long as a but has been erased by a's effect, and storing
    // its new state would bring the removed card back. The idle c asks for nothing.
    EXPECT_EQ(driver.callsNamed("executeEffect"), (Arguments{{"sniffTranscriptTail(a)", "a"}}));
}

} // namespace
} // namespace torvel
