/*
 * Exercises how held permissions and questions are released without an answer in the app: by a
 * tool completion, a human prompt or a repeated request. An ask lives in two places, the driver's
 * queue and the open prompts of its card, and the helpers fill both, so the tests can check that a
 * release clears both and replies to the waiting connection. Matching by tool-use id or replacing
 * a duplicate replies with a deny; matching by call or question replies with no decision. A
 * separate cache keeps pre-tool records by tool-use id, to fill in permissions that lack a tool
 * name.
 */
#include "TorvelCoreTests/Status/Driver/RecordingStatusDriver.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace torvel;
using namespace torvel::testing;

namespace {

using Arguments = std::vector<std::vector<std::string>>;

// Puts an ask in place directly, without the door, so no duplicate merge runs during set-up. The
// prompt is opened on the card before the request joins the queue, under the same id; with only
// one of the two, the checks on the other would mean nothing. An event without a session goes to
// the card "default", and the card is added only when absent so that several asks can share it.
void hold(RecordingStatusDriver& driver, const HookEvent& event, const std::string& promptId) {
    const std::string card = event.sessionId.value_or("default");
    if (!driver.cards.count(card)) driver.addCard(card);
    driver.promptInput(StatusInput::promptOpened({promptId, PromptKind::permission, PromptOrigin::socket, driver.now}),
                       card);
    driver.permissions.push_back(driver.permissionRequest(event, promptId));
}

// Works as hold does, but for the question queue. The payload is the same for each question, so a
// test that needs to tell two apart has to do it by the event's tool input.
void holdQuestion(RecordingStatusDriver& driver, const HookEvent& event, const std::string& promptId) {
    const std::string card = event.sessionId.value_or("default");
    if (!driver.cards.count(card)) driver.addCard(card);
    driver.promptInput(StatusInput::promptOpened({promptId, PromptKind::question, PromptOrigin::socket, driver.now}),
                       card);
    driver.questions.push_back(driver.hookQuestion(
        event, promptId, QuestionPayload("Pick", std::nullopt, std::nullopt, std::nullopt, false), true));
}

// Fills in Bash when the fields have no tool_name key. A test that needs an event without a tool
// name must call driverEvent instead.
HookEvent toolEvent(const std::string& name, JSON fields) {
    if (!fields.contains("tool_name")) fields["tool_name"] = "Bash";
    return driverEvent(name, fields);
}

std::vector<std::string> promptIds(const std::vector<PermissionRequest>& queue) {
    std::vector<std::string> ids;
    for (const PermissionRequest& permission : queue) ids.push_back(permission.promptId);
    return ids;
}

// Reads the card's own list, which is kept apart from the queue that promptIds reads. The card
// must exist, since at() throws for an unknown one.
std::vector<std::string> openIds(const RecordingStatusDriver& driver, const std::string& card) {
    std::vector<std::string> ids;
    for (const OpenPrompt& prompt : driver.cards.at(card).openPrompts) ids.push_back(prompt.id);
    return ids;
}

} // namespace

// A completion for tu-1 means that call is already over, so its ask has nothing left to decide and
// is answered with a deny, while tu-2 keeps waiting. Calls are cleared after set-up so that the
// one driverPermissionHeadLeft counted comes from the release: conn:1 stood at the head of the
// queue.
TEST(StatusDriverToolUseCache, aPostToolUseForAHeldToolUseReleasesItWithDeny) {
    RecordingStatusDriver driver;
    hold(driver, toolEvent("PermissionRequest", {{"tool_use_id", "tu-1"}}), "conn:1");
    hold(driver, toolEvent("PermissionRequest", {{"tool_use_id", "tu-2"}}), "conn:2");
    driver.clearCalls();

    driver.handleEvent(toolEvent("PostToolUse", {{"tool_use_id", "tu-1"}}));

    EXPECT_EQ(driver.replies().at("conn:1"), std::vector<std::string>{StatusReplies::deny()});
    EXPECT_EQ(promptIds(driver.permissions), std::vector<std::string>{"conn:2"});
    EXPECT_EQ(openIds(driver, "s1"), std::vector<std::string>{"conn:2"});
    EXPECT_EQ(driver.callsNamed("driverPermissionHeadLeft").size(), 1u);
    // The first two literals join into one string, so the logged call has two arguments: the
    // message and its category.
    EXPECT_EQ(driver.callsNamed("driverLog").at(0),
              (std::vector<std::string>{"⚠️ permission deny reason=resolveToolUseIfCompleted session=s1 "
                                        "toolUseId=tu-1 tool=Bash triggerEvent=PostToolUse",
                                        "permissionDeny"}));
}

// The ask goes only when session and tool-use id both match and nothing protects it. Codex
// terminal asks are protected by a mark on the held event, trae-family asks by a source found on
// either the held event or the completion. A PermissionDenied overrides the trae protection, as
// the last case shows.
TEST(StatusDriverToolUseCache, aCompletionReleasesOnlyTheSameSessionsUnprotectedAsk) {
    struct Case {
        std::string name;
        std::string completion;
        JSON heldExtra;
        JSON completionExtra;
        bool released;
    };
    const std::vector<Case> cases = {
        {"failure completes it too", "PostToolUseFailure", JSON::object(), JSON::object(), true},
        {"another session's tool use", "PostToolUse", JSON::object(), {{"session_id", "s2"}}, false},
        {"a Codex terminal ask", "PostToolUse", {{"_codex_terminal_ask", true}}, JSON::object(), false},
        {"trae keeps its ask", "PostToolUse", JSON::object(), {{"_source", "trae"}}, false},
        {"traecli, source only on the held ask", "PostToolUse", {{"_source", "traecli"}}, JSON::object(), false},
        {"trae, but the permission was denied", "PermissionDenied", {{"_source", "traecn"}}, JSON::object(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingStatusDriver driver;
        JSON held = {{"tool_use_id", "tu-1"}};
        held.update(c.heldExtra);
        hold(driver, toolEvent("PermissionRequest", held), "conn:1");
        // Planted under the same id in each case, to show that the cache is cleaned even where the
        // ask itself stays held, including when the completion comes from session s2.
        driver.pendingToolUses()["tu-1"] = PreToolUseRecord{"s1", "Bash", std::nullopt, driver.now};
        JSON completion = {{"tool_use_id", "tu-1"}};
        completion.update(c.completionExtra);

        driver.resolveToolUseIfCompleted(toolEvent(c.completion, completion));

        EXPECT_EQ(driver.permissions.empty(), c.released);
        EXPECT_EQ(driver.replies().count("conn:1"), c.released ? 1u : 0u);
        // The cached record goes with any completion of its tool use.
        EXPECT_TRUE(driver.pendingToolUses().empty());
    }
}

// Only a PreToolUse with a non-empty tool-use id is cached, so of the three events just tu-1
// remains. Its null session id is stored as "default", the same fallback the cards use; without it
// the later lookup for that card would find no matching session.
TEST(StatusDriverToolUseCache, cachesPreToolUsesForPermissionsThatLackTheirToolName) {
    RecordingStatusDriver driver;
    driver.cachePreToolUseIfApplicable(toolEvent(
        "PreToolUse", {{"session_id", nullptr}, {"tool_use_id", "tu-1"}, {"tool_input", {{"command", "make"}}}}));
    driver.cachePreToolUseIfApplicable(toolEvent("PreToolUse", {{"tool_use_id", ""}}));
    driver.cachePreToolUseIfApplicable(toolEvent("PostToolUse", {{"tool_use_id", "tu-3"}}));
    ASSERT_EQ(driver.pendingToolUses().size(), 1u);
    const PreToolUseRecord record = driver.pendingToolUses().at("tu-1");
    EXPECT_EQ(record.sessionId, "default");
    EXPECT_EQ(record.toolName, "Bash");
    EXPECT_EQ(record.receivedAt, driver.now);

    // A permission of the same tool use without a tool name borrows it; the card's own stays.
    driver.addCard("default");
    // Built with driverEvent because toolEvent would add Bash itself and leave nothing to borrow.
    driver.enrichPermissionRequestFromCache("default", driverEvent("PermissionRequest", {{"tool_use_id", "tu-1"}}));
    EXPECT_EQ(driver.cards.at("default").currentTool, "Bash");
    EXPECT_EQ(driver.cards.at("default").toolDescription, record.toolDescription);
    driver.cards.at("default").currentTool = "Edit";
    driver.enrichPermissionRequestFromCache("default", driverEvent("PermissionRequest", {{"tool_use_id", "tu-1"}}));
    EXPECT_EQ(driver.cards.at("default").currentTool, "Edit");

    // Another session does not borrow it, and nothing is consumed.
    driver.addCard("s2");
    driver.enrichPermissionRequestFromCache("s2", driverEvent("PermissionRequest", {{"tool_use_id", "tu-1"}}));
    EXPECT_EQ(driver.cards.at("s2").currentTool, std::nullopt);
    EXPECT_EQ(driver.pendingToolUses().size(), 1u);
}

// The limit is 900 seconds and only a greater age is pruned: 901 goes and exactly 900 stays. The
// second call passes its own time, start plus 901, at which "edge" is 1801 seconds old and "new"
// is 901, so both go.
TEST(StatusDriverToolUseCache, prunesRecordsOlderThanFifteenMinutes) {
    RecordingStatusDriver driver;
    const TimePoint start = driver.now;
    driver.pendingToolUses() = {
        {"old", PreToolUseRecord{"s1", std::nullopt, std::nullopt, addingSeconds(start, -901)}},
        {"edge", PreToolUseRecord{"s1", std::nullopt, std::nullopt, addingSeconds(start, -900)}},
        {"new", PreToolUseRecord{"s1", std::nullopt, std::nullopt, start}},
    };
    driver.prunePendingToolUses();
    EXPECT_EQ(driver.pendingToolUses().count("old"), 0u);
    EXPECT_EQ(driver.pendingToolUses().count("edge"), 1u);

    driver.prunePendingToolUses(addingSeconds(start, 901));
    EXPECT_EQ(driver.pendingToolUses().size(), 0u);
}

// These completions carry no tool-use id, so the tool input is the only link to a held question.
// Where it does not settle the matter among several, releasing one by guess could drop a question
// the user has yet to answer.
TEST(StatusDriverToolUseCache, anAskUserQuestionCompletionReleasesTheQuestionItShows) {
    const JSON tabs = {{"questions", {{{"question", "Tabs?"}}}}};
    const JSON width = {{"questions", {{{"question", "Width?"}}}}};
    // The question arrives as a PermissionRequest for the AskUserQuestion tool; extra fields are
    // merged last and override the defaults.
    auto ask = [](const JSON& input, JSON extra = JSON::object()) {
        JSON fields = {{"tool_name", "AskUserQuestion"}, {"tool_input", input}};
        fields.update(extra);
        return driverEvent("PermissionRequest", fields);
    };
    auto completion = [](const JSON& input) {
        return driverEvent("PostToolUse", {{"tool_name", "AskUserQuestion"}, {"tool_input", input}});
    };

    // The one whose input matches goes; nothing else.
    RecordingStatusDriver matched;
    holdQuestion(matched, ask(tabs), "conn:1");
    holdQuestion(matched, ask(width), "conn:2");
    matched.resolveAnsweredQuestionsOnToolCompletion(completion(width));
    EXPECT_EQ(matched.replies().at("conn:2"), std::vector<std::string>{StatusReplies::noDecision()});
    ASSERT_EQ(matched.questions.size(), 1u);
    EXPECT_EQ(matched.questions[0].promptId, "conn:1");
    EXPECT_EQ(openIds(matched, "s1"), std::vector<std::string>{"conn:1"});

    // Several candidates and no match: every one stays, and the refusal is logged.
    RecordingStatusDriver ambiguous;
    holdQuestion(ambiguous, ask(tabs), "conn:1");
    holdQuestion(ambiguous, ask(width), "conn:2");
    ambiguous.resolveAnsweredQuestionsOnToolCompletion(completion(JSON::object()));
    EXPECT_EQ(ambiguous.questions.size(), 2u);
    EXPECT_TRUE(ambiguous.replies().empty());
    // The whole list is compared, so exactly one line may be logged, and its candidate count is
    // the number of open questions considered.
    EXPECT_EQ(ambiguous.callsNamed("driverLog"),
              (Arguments{{"⚠️ question footprint refused session=s1 candidates=2 — no input match among several open asks",
                          "permissionDeny"}}));

    // A single candidate goes even when its input differs; another agent's question is none.
    RecordingStatusDriver single;
    holdQuestion(single, ask(tabs), "conn:1");
    // The agent id takes this question out of the candidates for a completion that names no agent,
    // which leaves conn:1 as the only one.
    holdQuestion(single, ask(width, {{"agent_id", "a1"}}), "conn:2");
    single.resolveAnsweredQuestionsOnToolCompletion(completion(JSON::object()));
    ASSERT_EQ(single.questions.size(), 1u);
    EXPECT_EQ(single.questions[0].promptId, "conn:2");
}

// Fallback for asks that carry no tool-use id: tool input and agent must agree with the
// completion. An ask that has an id is left to the matching by id, even if its input is the same.
// The pi ask stays held because this path replies with no decision, and its gate runs on that.
TEST(StatusDriverToolUseCache, aCompletionMatchesAHeldPermissionWithoutToolUseIdByItsCall) {
    const JSON input = {{"command", "ls"}, {"all", true}};
    struct Case {
        std::string name;
        JSON held;
        bool released;
    };
    const std::vector<Case> cases = {
        {"same call", {{"tool_input", input}}, true},
        {"other input", {{"tool_input", {{"command", "pwd"}}}}, false},
        {"held with a tool-use id", {{"tool_input", input}, {"tool_use_id", "tu-9"}}, false},
        {"other agent", {{"tool_input", input}, {"agent_id", "a1"}}, false},
        {"gate runs on no decision", {{"tool_input", input}, {"_source", "pi"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingStatusDriver driver;
        hold(driver, toolEvent("PermissionRequest", c.held), "conn:1");
        driver.resolveAnsweredPermissionsOnToolCompletion(toolEvent("PostToolUse", {{"tool_input", input}}));
        EXPECT_EQ(driver.permissions.empty(), c.released);
        if (c.released) {
            EXPECT_EQ(driver.replies().at("conn:1"), std::vector<std::string>{StatusReplies::noDecision()});
            EXPECT_TRUE(driver.cards.at("s1").openPrompts.empty());
            EXPECT_EQ(driver.callsNamed("driverPermissionHeadLeft").size(), 1u);
        }
    }
}

// Typing a new prompt shows that the user has moved on, so a permission without a tool-use id is
// let go, as no completion could name it. Asks with an id, from pi or from a folded child stay. A
// task notification is not typed by a person and releases nothing, even with white space before
// its tag. A sub-agent's prompt still releases the orphan permission but leaves the main agent's
// question open.
TEST(StatusDriverToolUseCache, aHumanPromptReleasesTheAsksNoToolUseCanSettle) {
    struct Case {
        std::string name;
        JSON prompt;
        std::vector<std::string> permissionsLeft;
        bool questionLeft;
    };
    const std::vector<Case> cases = {
        {"typed prompt", {{"prompt", "go on"}}, {"conn:id", "conn:pi", "conn:child"}, false},
        {"task notification", {{"prompt", " \n<task-notification>done</task-notification>"}},
         {"conn:orphan", "conn:id", "conn:pi", "conn:child"}, true},
        {"a sub-agent's prompt", {{"prompt", "go on"}, {"agent_id", "a1"}}, {"conn:id", "conn:pi", "conn:child"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingStatusDriver driver;
        hold(driver, toolEvent("PermissionRequest", JSON::object()), "conn:orphan");
        hold(driver, toolEvent("PermissionRequest", {{"tool_use_id", "tu-1"}}), "conn:id");
        hold(driver, toolEvent("PermissionRequest", {{"_source", "pi"}}), "conn:pi");
        hold(driver, toolEvent("PermissionRequest", {{"_folded_child", true}}), "conn:child");
        holdQuestion(driver, driverEvent("Notification", {{"question", "Go?"}}), "conn:q");
        // Drops the calls recorded during set-up, so the count of driverPermissionHeadLeft below
        // covers the two resolve calls only.
        driver.clearCalls();

        const HookEvent prompt = driverEvent("UserPromptSubmit", c.prompt);
        driver.resolveOrphanPermissionsOnHumanPrompt(prompt);
        driver.resolveAbandonedQuestionsOnHumanPrompt(prompt);

        EXPECT_EQ(promptIds(driver.permissions), c.permissionsLeft);
        EXPECT_EQ(driver.questions.size(), c.questionLeft ? 1u : 0u);
        // Four permissions were held, so three left means the orphan went. It was queued first,
        // which is why its release also moves the head.
        const bool orphanReleased = c.permissionsLeft.size() == 3;
        EXPECT_EQ(driver.replies().count("conn:orphan"), orphanReleased ? 1u : 0u);
        EXPECT_EQ(driver.callsNamed("driverPermissionHeadLeft").size(), orphanReleased ? 1u : 0u);
        if (!c.questionLeft) {
            EXPECT_EQ(driver.replies().at("conn:q"), std::vector<std::string>{StatusReplies::noDecision()});
        }
    }
}

// A repeat counts as the same call only if tool-use id and input both agree; tu-1 with "rm" in
// place of "ls" is not merged. The newer request takes the older one's position, ahead of conn:2,
// instead of joining the end, and the older one is answered with a deny.
TEST(StatusDriverToolUseCache, aRepeatedRequestForTheSameCallTakesTheHeldOnesPlace) {
    struct Case {
        std::string name;
        std::string secondPromptId;
        JSON secondInput;
        bool merged;
    };
    const std::vector<Case> cases = {
        {"same call, new connection", "conn:3", {{"command", "ls"}}, true},
        {"same call, same prompt id", "conn:1", {{"command", "ls"}}, true},
        {"another input", "conn:3", {{"command", "rm"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingStatusDriver driver;
        hold(driver, toolEvent("PermissionRequest", {{"tool_use_id", "tu-1"}, {"tool_input", {{"command", "ls"}}}}),
             "conn:1");
        hold(driver, toolEvent("PermissionRequest", {{"tool_use_id", "tu-2"}}), "conn:2");
        // Opened before the merge, so in the case with a shared id the card is told of conn:1
        // twice and must still list it once. Resolving it there would leave the new request queued
        // without an open prompt.
        driver.promptInput(
            StatusInput::promptOpened({c.secondPromptId, PromptKind::permission, PromptOrigin::socket, driver.now}),
            "s1");
        const PermissionRequest second = driver.permissionRequest(
            toolEvent("PermissionRequest", {{"tool_use_id", "tu-1"}, {"tool_input", c.secondInput}}),
            c.secondPromptId);

        const bool merged = driver.mergeDuplicatePermissionRequest(second);

        EXPECT_EQ(merged, c.merged);
        if (c.merged) {
            EXPECT_EQ(driver.replies().at("conn:1"), std::vector<std::string>{StatusReplies::deny()});
            EXPECT_EQ(promptIds(driver.permissions), (std::vector<std::string>{c.secondPromptId, "conn:2"}));
            EXPECT_EQ(driver.permissions[0].event.toolInput, c.secondInput);
            // The older prompt is resolved only when the newer one does not carry its id.
            std::vector<std::string> open = openIds(driver, "s1");
            EXPECT_EQ(std::count(open.begin(), open.end(), "conn:1"), c.secondPromptId == "conn:1" ? 1 : 0);
        } else {
            // A refused merge changes nothing and does not queue the second request either; that
            // is left to the caller.
            EXPECT_TRUE(driver.replies().empty());
            EXPECT_EQ(promptIds(driver.permissions), (std::vector<std::string>{"conn:1", "conn:2"}));
        }
    }
}

// Goes through permissionDoor instead of the hold helper, with the same event on two connections.
// The callback would collect replies given at once, and it must stay empty because both asks are
// held; the deny to conn:1 is sent later, when conn:2 replaces it.
TEST(StatusDriverToolUseCache, theDoorQueuesNothingForAMergedDuplicate) {
    RecordingStatusDriver driver;
    std::vector<std::string> answeredNow;
    auto request = [&](const HookEvent& event, const std::string& id) { return driver.permissionRequest(event, id); };
    const HookEvent ask = toolEvent("PermissionRequest", {{"tool_use_id", "tu-1"}});
    driver.permissionDoor(ask, "conn:1", [&](const std::string& body) { answeredNow.push_back(body); }, request);
    driver.permissionDoor(ask, "conn:2", [&](const std::string& body) { answeredNow.push_back(body); }, request);

    EXPECT_TRUE(answeredNow.empty());
    EXPECT_EQ(promptIds(driver.permissions), std::vector<std::string>{"conn:2"});
    EXPECT_EQ(driver.replies().at("conn:1"), std::vector<std::string>{StatusReplies::deny()});
    EXPECT_EQ(openIds(driver, "s1"), std::vector<std::string>{"conn:2"});
    // The replacement is no new first ask, so the second pass through the door must not announce
    // one again.
    EXPECT_EQ(driver.callsNamed("driverFirstAskQueued").size(), 1u);
}
