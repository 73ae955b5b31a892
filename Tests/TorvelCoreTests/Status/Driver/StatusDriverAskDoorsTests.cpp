/*
 * Checks how asks enter a StatusDriver through its doors for permissions, questions,
 * AskUserQuestion calls and carried asks. The first three doors take an event, a connection id
 * that becomes the prompt id, a function that answers at once and a callback that builds the
 * record to hold. An ask is either answered at once, with no record made, or queued with a prompt
 * opened on its card. The ask helpers wire a DoorCall into both functions, so a test can see which
 * way was taken and then inspect the queues, cards, replies and recorded calls. The carried door
 * takes only an event and an existing prompt, and queues nothing.
 */
#include "TorvelCoreTests/Status/Driver/RecordingStatusDriver.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::testing;

namespace {

using Arguments = std::vector<std::vector<std::string>>;

// One door call's two ways out: what `answerNow` received, and how often `makeRequest` ran.
struct DoorCall {
    std::vector<std::string> answeredNow;
    int requestsMade = 0;

    // The returned function points back at this object, so the DoorCall must stay in place for as
    // long as that function may be called.
    StatusDriver::AnswerNow answerNow() {
        return [this](const std::string& body) { answeredNow.push_back(body); };
    }
};

void askPermission(RecordingStatusDriver& driver, const HookEvent& event, const std::string& connection,
                   DoorCall& call) {
    // The record is built from the event the door passes in, not from the one given to the helper.
    // The two differ when a host adopts the ask onto another card.
    driver.permissionDoor(event, connection, call.answerNow(), [&](const HookEvent& asked, const std::string& id) {
        ++call.requestsMade;
        return driver.permissionRequest(asked, id);
    });
}

void askQuestion(RecordingStatusDriver& driver, const HookEvent& event, const std::string& connection,
                 DoorCall& call) {
    // The question payload comes from the door, which reads it out of the event. If the event
    // yields no question, this callback does not run.
    driver.questionDoor(event, connection, call.answerNow(),
                        [&](const HookEvent& asked, const std::string& id, const QuestionPayload& question) {
                            ++call.requestsMade;
                            return driver.hookQuestion(asked, id, question);
                        });
}

void askUserQuestion(RecordingStatusDriver& driver, const HookEvent& event, const std::string& connection,
                     DoorCall& call) {
    driver.askUserQuestionDoor(
        event, connection, call.answerNow(),
        [&](const HookEvent& asked, const std::string& id, const std::vector<AskUserQuestionItem>& items) {
            ++call.requestsMade;
            // Taking the front item needs a non-empty list; an ask that yields no items is
            // answered at once and does not get here. The first item is the payload shown, and the
            // state carries the whole list.
            return driver.hookQuestion(asked, id, items.front().payload, true, AskUserQuestionState{items});
        });
}

HookEvent bashPermission(const std::string& toolUseId, JSON extra = JSON::object()) {
    JSON fields = {{"tool_name", "Bash"}, {"tool_use_id", toolUseId}, {"tool_input", {{"command", "ls"}}}};
    // Extra fields are merged last, so they can add to the defaults above or replace them.
    fields.update(extra);
    return driverEvent("PermissionRequest", fields);
}

} // namespace

TEST(StatusDriverAskDoors, aPermissionForAnUnknownSessionMintsTheCardAndQueuesOneRecord) {
    RecordingStatusDriver driver;
    DoorCall first;
    askPermission(driver, bashPermission("tu-1"), "conn:1", first);

    // An ask that is queued must not be answered as well, since its reply now belongs to the held
    // record.
    EXPECT_TRUE(first.answeredNow.empty());
    EXPECT_EQ(first.requestsMade, 1);
    ASSERT_EQ(driver.permissions.size(), 1u);
    EXPECT_EQ(driver.permissions[0].promptId, "conn:1");
    ASSERT_EQ(driver.cards.count("s1"), 1u);
    const SessionSnapshot& card = driver.cards.at("s1");
    EXPECT_EQ(card.status, AgentActivity::needsInput);
    // The comparison includes the opening time. It can be exact because the driver's clock moves
    // only when a test moves it.
    EXPECT_EQ(card.openPrompts,
              (std::vector<OpenPrompt>{{"conn:1", PromptKind::permission, PromptOrigin::socket, driver.now}}));
    EXPECT_EQ(card.currentTool, "Bash");
    EXPECT_EQ(driver.callsNamed("driverFirstAskQueued"), (Arguments{{"permission", "s1", "PermissionRequest@s1"}}));
    // An empty reply log also shows that the slot was kept: a slot dropped unanswered would have
    // logged its fallback body.
    EXPECT_TRUE(driver.replies().empty());

    // A second ask waits behind the first without bringing up the approval card again.
    DoorCall second;
    askPermission(driver, bashPermission("tu-2"), "conn:2", second);
    EXPECT_EQ(driver.permissions.size(), 2u);
    EXPECT_EQ(driver.cards.at("s1").openPrompts.size(), 2u);
    // The log has not been cleared since the first ask, so a count of one means the second ask
    // added no call.
    EXPECT_EQ(driver.callsNamed("driverFirstAskQueued").size(), 1u);
}

TEST(StatusDriverAskDoors, answersAsksOfClosedSubagentsAtOnceButQueuesHiddenSubsessionAsks) {
    struct Case {
        std::string name;
        bool question;
        JSON extra;
        std::optional<std::string> answeredNow;  // none: queued
    };
    // The card lists only "a1" as closed. A permission from "a1" is denied and a question from it
    // gets no decision, but the hidden sub-session flag lets the same agent's ask through to the
    // queue. "a2" is not listed, so its ask is queued as usual.
    const std::vector<Case> cases = {
        {"permission of a closed subagent", false, {{"agent_id", "a1"}}, StatusReplies::deny()},
        {"question of a closed subagent", true, {{"agent_id", "a1"}}, StatusReplies::noDecision()},
        {"hidden sub-session ask of that subagent", false, {{"agent_id", "a1"}, {"_hidden_subsession_ask", true}},
         std::nullopt},
        {"permission of another subagent", false, {{"agent_id", "a2"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingStatusDriver driver;
        driver.addCard("s1", [](SessionSnapshot& card) { card.closedSubagentIds = {"a1"}; });
        DoorCall call;
        if (c.question) {
            JSON fields = {{"question", "Continue?"}};
            fields.update(c.extra);
            askQuestion(driver, driverEvent("Notification", fields), "conn:1", call);
        } else {
            askPermission(driver, bashPermission("tu-1", c.extra), "conn:1", call);
        }
        if (c.answeredNow) {
            EXPECT_EQ(call.answeredNow, std::vector<std::string>{*c.answeredNow});
            EXPECT_EQ(call.requestsMade, 0);
            // An ask answered at once leaves nothing behind, neither a record nor an open prompt
            // that would keep the card waiting.
            EXPECT_TRUE(driver.permissions.empty() && driver.questions.empty());
            EXPECT_TRUE(driver.cards.at("s1").openPrompts.empty());
        } else {
            EXPECT_TRUE(call.answeredNow.empty());
            // Both rows that expect queueing are permissions, so the permission queue is the only
            // one to look at.
            EXPECT_EQ(driver.permissions.size(), 1u);
        }
    }
}

TEST(StatusDriverAskDoors, answersAsksWithNothingToAskAtOnce) {
    // A Notification without question text gives no question to show.
    RecordingStatusDriver driver;
    DoorCall question;
    // The event has a "message" but no "question", and the message is not taken as a question to
    // ask.
    askQuestion(driver, driverEvent("Notification", {{"message", "hi"}}), "conn:1", question);
    EXPECT_EQ(question.answeredNow, std::vector<std::string>{StatusReplies::noDecision()});
    EXPECT_EQ(question.requestsMade, 0);
    EXPECT_TRUE(driver.questions.empty());

    // An AskUserQuestion whose input yields no item is allowed with its input and empty answers,
    // and starts a turn on a card that waits on nothing.
    DoorCall ask;
    // The input holds a question whose text is empty, which counts as no item at all.
    const HookEvent empty =
        driverEvent("PermissionRequest", {{"tool_name", "AskUserQuestion"}, {"tool_input", {{"question", ""}}}});
    askUserQuestion(driver, empty, "conn:2", ask);
    ASSERT_EQ(ask.answeredNow.size(), 1u);
    std::optional<JSON> body = JSONReading::parse(ask.answeredNow[0]);
    ASSERT_TRUE(body);
    // A reference is enough here because it points into the parsed body, which lives until the end
    // of the test.
    const JSON& decision = (*body)["hookSpecificOutput"]["decision"];
    EXPECT_EQ(decision["behavior"], "allow");
    EXPECT_EQ(decision["updatedInput"]["answers"], JSON::object());
    // The original input is sent back with the answers added to it, so the empty question text is
    // still there.
    EXPECT_EQ(decision["updatedInput"]["question"], "");
    EXPECT_EQ(ask.requestsMade, 0);
    EXPECT_TRUE(driver.questions.empty());
    EXPECT_EQ(driver.cards.at("s1").status, AgentActivity::working);
}

TEST(StatusDriverAskDoors, aNewAskSupersedesTheCardsAsksOfTheOtherKindUnlessSpared) {
    struct Case {
        std::string name;
        JSON permissionExtra;
        bool engaged;
        bool questionSuperseded;
    };
    // Each row holds question "conn:q" and then asks permission "conn:p" on the same card. Only
    // the plain row withdraws the question; an engaged prompt spares it, and so does an ask from a
    // folded child.
    const std::vector<Case> cases = {
        {"plain permission", JSON::object(), false, true},
        {"the user is typing an answer", JSON::object(), true, false},
        {"a folded child asks", {{"_folded_child", true}, {"_folded_child_session", "child-1"}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingStatusDriver driver;
        DoorCall question;
        askQuestion(driver, driverEvent("Notification", {{"question", "Which branch?"}}), "conn:q", question);
        ASSERT_EQ(driver.questions.size(), 1u);
        // The engagement has to be set before the permission arrives, because that is when the
        // driver decides whether to withdraw the question.
        if (c.engaged) driver.engagedPrompts.insert("conn:q");

        DoorCall permission;
        askPermission(driver, bashPermission("tu-1", c.permissionExtra), "conn:p", permission);
        ASSERT_EQ(driver.permissions.size(), 1u);
        std::vector<std::string> openIds;
        for (const OpenPrompt& prompt : driver.cards.at("s1").openPrompts) openIds.push_back(prompt.id);
        if (c.questionSuperseded) {
            EXPECT_TRUE(driver.questions.empty());
            // The withdrawn question is not left hanging: its channel receives the no-decision
            // body when the record goes.
            EXPECT_EQ(driver.replies().at("conn:q"), std::vector<std::string>{StatusReplies::noDecision()});
            EXPECT_EQ(openIds, std::vector<std::string>{"conn:p"});
        } else {
            EXPECT_EQ(driver.questions.size(), 1u);
            EXPECT_EQ(driver.replies().count("conn:q"), 0u);
            // A spared question keeps its place ahead of the permission, as the card lists prompts
            // in order of arrival.
            EXPECT_EQ(openIds, (std::vector<std::string>{"conn:q", "conn:p"}));
        }
    }

    // An AskUserQuestion supersedes both kinds.
    RecordingStatusDriver driver;
    DoorCall permission;
    DoorCall question;
    DoorCall ask;
    askPermission(driver, bashPermission("tu-1"), "conn:p", permission);
    askQuestion(driver, driverEvent("Notification", {{"question", "Which branch?"}}), "conn:q", question);
    // The question has already withdrawn the permission, which ends in a deny where a withdrawn
    // question ends in no decision. So each kind is superseded by a different ask in this
    // sequence.
    EXPECT_EQ(driver.replies().at("conn:p"), std::vector<std::string>{StatusReplies::deny()});
    askUserQuestion(driver,
                    driverEvent("PermissionRequest", {{"tool_name", "AskUserQuestion"},
                                                      {"tool_input", {{"questions", {{{"question", "Tabs?"}}}}}}}),
                    "conn:a", ask);
    EXPECT_EQ(driver.replies().at("conn:q"), std::vector<std::string>{StatusReplies::noDecision()});
    EXPECT_TRUE(driver.permissions.empty());
    ASSERT_EQ(driver.questions.size(), 1u);
    EXPECT_EQ(driver.questions[0].promptId, "conn:a");
    // Withdrawn asks must leave the card as well as the queue, so only the prompt of "conn:a"
    // remains.
    EXPECT_EQ(driver.cards.at("s1").openPrompts.size(), 1u);
}

TEST(StatusDriverAskDoors, bindsTheDraftKeyAndClearsTheDismissalOfAQueuedQuestion) {
    RecordingStatusDriver driver;
    DoorCall ask;
    const HookEvent event = driverEvent(
        "PermissionRequest",
        {{"tool_name", "AskUserQuestion"},
         {"tool_input", {{"questions", {{{"question", "Tabs?"}}, {{"question", "Width?"}}}}}}});
    askUserQuestion(driver, event, "conn:a", ask);

    // The draft is bound to the texts of both questions, logged as "Tabs?|Width?", and not just to
    // the first one shown.
    EXPECT_EQ(driver.callsNamed("bindDraftKey"),
              (Arguments{{"conn:a", "s1", "question", "PermissionRequest@s1", "Tabs?|Width?", "false", "nil"}}));
    // The "false" clears a dismissal that may be stored under this prompt id, so the newly queued
    // question can be shown.
    EXPECT_EQ(driver.callsNamed("driverQuestionDismissed"), (Arguments{{"false", "conn:a"}}));
    EXPECT_EQ(driver.callsNamed("driverFirstAskQueued"), (Arguments{{"question", "s1", "PermissionRequest@s1"}}));
    ASSERT_EQ(driver.questions.size(), 1u);
    ASSERT_TRUE(driver.questions[0].askUserQuestionState);
    EXPECT_EQ(driver.questions[0].askUserQuestionState->items.size(), 2u);
}

TEST(StatusDriverAskDoors, aHostAdoptedAskLandsOnTheAdoptingCard) {
    RecordingStatusDriver driver;
    driver.addCard("parent");
    // Only events of "s1" are adopted. The replacement carries the session "parent", for which
    // this function returns nothing, so adoption cannot repeat.
    driver.adopt = [](const HookEvent& event) -> std::optional<HookEvent> {
        if (event.sessionId != "s1") return std::nullopt;
        return driverEvent(event.eventName, {{"session_id", "parent"}, {"tool_name", "Bash"}, {"tool_use_id", "tu-1"}});
    };
    DoorCall call;
    askPermission(driver, bashPermission("tu-1"), "conn:1", call);

    // Adoption has to happen before a card is minted, or an empty card for "s1" would be left
    // behind.
    EXPECT_EQ(driver.cards.count("s1"), 0u);
    ASSERT_EQ(driver.permissions.size(), 1u);
    EXPECT_EQ(driver.permissions[0].event.sessionId, "parent");
    // The session changes with adoption, but the prompt id is still the connection that waits for
    // the reply.
    EXPECT_EQ(driver.permissions[0].promptId, "conn:1");
    EXPECT_EQ(driver.cards.at("parent").openPrompts.size(), 1u);
}

TEST(StatusDriverAskDoors, aCarriedAskKeepsItsPromptOnItsOwnCard) {
    RecordingStatusDriver driver;
    const OpenPrompt prompt{"conn:7", PromptKind::permission, PromptOrigin::socket, driver.now};
    // The clock moves 30 seconds after the prompt was made. The equality check below therefore
    // fails if the door stamps the prompt with the current time instead of keeping its original
    // one.
    driver.advance(30);
    driver.carriedAskDoor(driverEvent("PermissionRequest", {{"session_id", "child"}}), prompt);

    ASSERT_EQ(driver.cards.count("child"), 1u);
    EXPECT_EQ(driver.cards.at("child").openPrompts, std::vector<OpenPrompt>{prompt});
    // Only the prompt moves to the card. No record is queued, as the door was given no way to
    // answer.
    EXPECT_TRUE(driver.permissions.empty());
    EXPECT_EQ(driver.callsNamed("driverMonitorSession"), (Arguments{{"child"}}));
}
