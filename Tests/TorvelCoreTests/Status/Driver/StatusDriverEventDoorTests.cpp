/*
 * Sends hook events through the driver's event door and checks the traces they leave: which cards
 * exist, which store calls were recorded and in what order, and which held asks and replies
 * remain. The tests share one pattern. A fresh recording driver is given cards, held asks or
 * rollout data, receives one or two events, and is then read back through its public state. An
 * event built without a session id of its own is addressed to "s1", so the cards arranged under
 * that id are the ones it meets. A few tests also call the door's helpers for adoption, folded
 * asks and originators directly, to settle edge cases that a whole event would blur.
 */
#include "TorvelCoreTests/Status/Driver/RecordingStatusDriver.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace torvel {
namespace {

using testing::driverEvent;
using testing::RecordingStatusDriver;
using Arguments = std::vector<std::vector<std::string>>;

// Lookups the door makes of the store; the notifications are what the tests follow.
const std::set<std::string> lookups{"hostAdoptedEvent",  "codexRolloutIsInternal", "codexRolloutOriginator",
                                    "isPromptEngaged",   "transcriptTailError",    "completedGitProbeCwd",
                                    "driverProcessIsAlive"};

// Looks through the recorded landings for one that names the card in its second argument. A
// landing is recorded as event, card and flag, such as "PostToolUse@nil", "default", "false", so
// that record answers true for "default". The checked access throws if a landing was recorded with
// fewer arguments.
bool landedOn(const RecordingStatusDriver& driver, const std::string& card) {
    for (const auto& arguments : driver.callsNamed("driverEventLanded")) {
        if (arguments.at(1) == card) return true;
    }
    return false;
}

// Builds a question that carries only its text, with the optional parts left empty, because the
// queue test tells its questions apart by prompt id.
QuestionPayload question(const std::string& text) {
    return QuestionPayload(text, std::nullopt, std::nullopt, std::nullopt, false);
}

// Every payload here must leave the number of cards as it was and cause no store call beyond the
// lookups. That holds for a known card as well as an unknown one, so the flag in each case
// matters: an agent worktree is dropped even though "s1" exists.
TEST(StatusDriverEventDoor, dropsEventsThatStandForNoCardWithoutATrace) {
    struct Case {
        const char* label;
        JSON payload;
        bool cardExists;
    };
    // The placeholder rows show that the source is compared without regard to case and that the
    // folder is trimmed, so " / " counts as the root. An empty transcript path is as good as none.
    // In the last row the agent id "sub" differs from the card's id, and the known card does not
    // save the event; the same payload with agent id "s1" is let through in a later test.
    const std::vector<Case> cases{
        {"agent worktree of a known card", {{"cwd", "/repo/.claude/worktrees/agent-1/src"}}, true},
        {"agent git worktree", {{"cwd", "/repo/.git/worktrees/agent-7"}}, false},
        {"Codex placeholder at the root", {{"_source", "codex"}, {"cwd", " / "}}, false},
        {"Codex placeholder without a folder", {{"_source", "Codex"}}, false},
        {"Codex placeholder with an empty transcript", {{"_source", "codex"}, {"cwd", "/"}, {"transcript_path", ""}},
         false},
        {"Codex without a transcript for an unknown card",
         {{"_source", "codex"}, {"cwd", "/repo"}, {"transcript_path", nullptr}},
         false},
        {"internal Codex thread",
         {{"_source", "codex"}, {"cwd", "/repo"}, {"transcript_path", "/rollouts/internal.jsonl"}},
         false},
        {"internal Codex thread of a subagent on a known card",
         {{"_source", "codex"}, {"cwd", "/repo"}, {"transcript_path", "/rollouts/internal.jsonl"}, {"agent_id", "sub"}},
         true},
    };
    for (const Case& c : cases) {
        RecordingStatusDriver driver;
        driver.internalRollouts = {"/rollouts/internal.jsonl"};
        if (c.cardExists) driver.addCard("s1");
        const std::map<std::string, SessionSnapshot> before = driver.cards;

        driver.eventDoor(driverEvent("PostToolUse", c.payload));

        EXPECT_EQ(driver.cards.size(), before.size()) << c.label;
        // The door may ask the store questions before it decides to drop an event, so those names
        // are filtered out. Any name left over means the dropped event had an effect.
        EXPECT_EQ(driver.callNamesIgnoring(lookups), std::vector<std::string>{}) << c.label;
    }
}

// CodeBuddy tells of its sign-in before it has a session: the bridge's stand-in id for that notice
// names no session, while the same id on any other event, or a notice of a process whose session
// has its card, still comes through as it did.
TEST(StatusDriverEventDoor, aSessionlessNoticeBeforeAnySessionOfItsProcessMakesNoCard) {
    const JSON signIn = {{"session_id", "codebuddy-ppid-4242"}, {"_source", "codebuddy"}, {"_ppid", 4242},
                         {"notification_type", "auth_success"}, {"message", "auth_success: anonymous_x"},
                         {"cwd", "/work/plainfolder"}};
    struct Case {
        const char* label;
        const char* event;
        JSON payload;
        std::optional<std::int32_t> processOfACard;
        bool minted;
    };
    // Only the process id changes here; the session id still ends in 4242. Its case gives the
    // existing card process 7 as well, so the notice is tied to that card by the payload's process
    // id and not by the number in the session id.
    JSON otherProcess = signIn;
    otherProcess["_ppid"] = 7;
    JSON ownSession = signIn;
    ownSession["session_id"] = "01a2d30a-fa5b";
    JSON lookalike = signIn;
    lookalike["session_id"] = "codebuddy-ppid-4242x";
    const std::vector<Case> cases{
        {"sign-in before the session", "Notification", signIn, std::nullopt, false},
        {"a card of another process only", "Notification", signIn, 9, false},
        {"after a session of its process", "Notification", otherProcess, 7, true},
        {"another event under the stand-in id", "UserPromptSubmit", signIn, std::nullopt, true},
        {"a notice of a session", "Notification", ownSession, std::nullopt, true},
        {"an id that only looks like the stand-in", "Notification", lookalike, std::nullopt, true},
    };
    for (const Case& c : cases) {
        RecordingStatusDriver driver;
        // The card's id differs from every id the events use, so an event that comes through has
        // to add a second card instead of landing on this one. The count then goes from 1 to 2, or
        // stays at 1 if the notice is dropped.
        if (c.processOfACard) driver.addCard("01a2d30a-fa5b-own", [&](SessionSnapshot& card) { card.cliPid = c.processOfACard; });
        const std::size_t before = driver.cards.size();
        driver.eventDoor(driverEvent(c.event, c.payload));
        EXPECT_EQ(driver.cards.size(), before + (c.minted ? 1 : 0)) << c.label;
    }
}

// The counterpart of the dropping test: small changes to the same payloads must bring the event to
// card "s1", minting the card when it is not there yet.
TEST(StatusDriverEventDoor, letsCodexEventsWithATranscriptOrARealFolderThrough) {
    struct Case {
        const char* label;
        JSON payload;
        bool cardExists;
    };
    // A missing transcript key and a null one are different things: without the key an unknown
    // card is minted, while a null value needs a known card when the source is spelled "codex".
    // The last row shows that this null rule looks at the exact spelling, since "Codex" gets
    // through, although the placeholder rule ignores case. An internal rollout passes when its
    // agent id is the card's own id.
    const std::vector<Case> cases{
        {"root folder with a transcript", {{"_source", "codex"}, {"cwd", "/"}, {"transcript_path", "/r.jsonl"}},
         false},
        {"real folder without a transcript key", {{"_source", "codex"}, {"cwd", "/repo"}}, false},
        {"null transcript for a known card", {{"_source", "codex"}, {"cwd", "/repo"}, {"transcript_path", nullptr}},
         true},
        {"internal rollout of the card's own agent",
         {{"_source", "codex"}, {"cwd", "/repo"}, {"transcript_path", "/rollouts/internal.jsonl"}, {"agent_id", "s1"}},
         true},
        {"null transcript of an agent whose source only normalises to Codex",
         {{"_source", "Codex"}, {"cwd", "/repo"}, {"transcript_path", nullptr}},
         false},
    };
    for (const Case& c : cases) {
        RecordingStatusDriver driver;
        driver.internalRollouts = {"/rollouts/internal.jsonl"};
        if (c.cardExists) driver.addCard("s1");

        driver.eventDoor(driverEvent("PostToolUse", c.payload));

        EXPECT_TRUE(driver.cards.contains("s1")) << c.label;
        EXPECT_TRUE(landedOn(driver, "s1")) << c.label;
    }
}

// Two events with a null session id must share the card "default", while their records keep the
// missing id as "nil". The flag of the landing is true for the event that brings the card into
// being and false for the one after it.
TEST(StatusDriverEventDoor, mintsOnTheFirstEventAndCallsTheStoreInItsFixedOrder) {
    RecordingStatusDriver driver;
    driver.eventDoor(driverEvent("UserPromptSubmit", {{"session_id", nullptr}, {"prompt", "fix the build"}}));
    driver.eventDoor(driverEvent("PostToolUse", {{"session_id", nullptr}, {"tool_name", "Bash"}}));

    ASSERT_TRUE(driver.cards.contains("default"));
    EXPECT_EQ(driver.callsNamed("driverEventLanded"),
              (Arguments{{"UserPromptSubmit@nil", "default", "true"}, {"PostToolUse@nil", "default", "false"}}));

    std::vector<std::string> names = driver.callNamesIgnoring(lookups);
    // Effects are taken out of the list because the number a fold asks for is not part of this
    // order. The next test pins down where they run.
    names.erase(std::remove(names.begin(), names.end(), "executeEffect"), names.end());
    const std::vector<std::string> humanPrompt{"driverWithdrawStandaloneCodexSubagentCard",
                                               "driverHumanPromptArrived",
                                               "repairProviderIdentityIfContradicted",
                                               "driverEventReduced",
                                               "driverEventWillRunEffects",
                                               "driverEventLanded",
                                               "driverEventDone"};
    // Stops the test before the iterator arithmetic below, which would run past the end of the
    // list if fewer than seven calls had been recorded. Only the first seven are compared, as the
    // second event's calls follow them.
    ASSERT_GE(names.size(), humanPrompt.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + static_cast<long>(humanPrompt.size())),
              humanPrompt);
    EXPECT_EQ(driver.callsNamed("driverEventReduced").front(),
              (std::vector<std::string>{"UserPromptSubmit@nil", "default", "UserPromptSubmit", "nil"}));
    EXPECT_EQ(driver.callsNamed("driverEventDone").back(),
              (std::vector<std::string>{"PostToolUse@nil", "default", "PostToolUse"}));
}

// Effects have to wait until the store has been told that they are about to run, and must be
// finished before the event is reported as landed. Handlers of the landing can therefore count on
// the effects having been carried out.
TEST(StatusDriverEventDoor, runsTheFoldsEffectsAfterTheFoldAndBeforeTheLanding) {
    RecordingStatusDriver driver;
    driver.runsIntake = false;
    driver.addCard("s1", [](SessionSnapshot& card) { card.status = AgentActivity::working; });

    driver.eventDoor(driverEvent("Stop", {{"cwd", "/repo"}}));

    const std::vector<std::string> names = driver.callNames();
    // Gives the index of the first call with that name, or the length of the list if there is
    // none. A missing announcement thus yields a number above every effect's index and fails the
    // first comparison in the loop.
    const auto position = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    // Without this check the loop below would pass without comparing anything when no effect was
    // recorded.
    ASSERT_FALSE(driver.callsNamed("executeEffect").empty()) << "a finished turn asks for effects";
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (names[index] != "executeEffect") continue;
        EXPECT_GT(static_cast<long>(index), position("driverEventWillRunEffects"));
        EXPECT_LT(static_cast<long>(index), position("driverEventLanded"));
    }
    EXPECT_EQ(names.back(), "driverEventDone");
}

// An event can belong to a card with another id in three ways. In each, the door hands a
// readdressed copy to the intake once, and only that copy lands: "PostToolUse@thread-1" never
// does, but "PostToolUse@real" does, on the card "real".
TEST(StatusDriverEventDoor, handsAdoptedEventsBackToTheIntakeUnderTheirNewAddress) {
    struct Case {
        const char* label;
        std::string sessionId;
        std::function<void(RecordingStatusDriver&)> arrange;
        std::string adopter;
    };
    const std::vector<Case> cases{
        {"a card that carries the provider session id", "thread-1",
         [](RecordingStatusDriver& driver) {
             driver.addCard("real", [](SessionSnapshot& card) { card.providerSessionId = "thread-1"; });
         },
         "real"},
        {"the desktop app's card of the thread", "thread-2",
         [](RecordingStatusDriver& driver) { driver.addCard("codexapp:thread-2"); }, "codexapp:thread-2"},
        {"a host integration", "host-child",
         [](RecordingStatusDriver& driver) {
             driver.addCard("host");
             driver.adopt = [](const HookEvent& event) -> std::optional<HookEvent> {
                 // The hook answers only for the child's id. The copy it returns is addressed to
                 // "host", so asking the hook about that copy gives no further adoption.
                 if (event.sessionId != "host-child") return std::nullopt;
                 return StatusDriverRouting::readdressed(event, "host");
             };
         },
         "host"},
    };
    for (const Case& c : cases) {
        RecordingStatusDriver driver;
        c.arrange(driver);

        driver.eventDoor(driverEvent(
            "PostToolUse", {{"session_id", c.sessionId}, {"_source", "codex"}, {"cwd", "/repo"}, {"transcript_path", "/t"}}));

        // The original id must not get a card of its own, or one thread would show up twice.
        EXPECT_FALSE(driver.cards.contains(c.sessionId)) << c.label;
        EXPECT_EQ(driver.callsNamed("handleEvent"), Arguments{{"PostToolUse@" + c.adopter}}) << c.label;
        EXPECT_EQ(driver.callsNamed("driverEventLanded"), (Arguments{{"PostToolUse@" + c.adopter, c.adopter, "false"}}))
            << c.label;
    }
}

// Adoption is refused for three separate reasons: the source is not Codex although the provider id
// matches, the id already has its own card, or no card claims the thread. The id lookup is wider
// than adoption: it accepts a card's own id or its provider session id and gives nothing when
// neither fits.
TEST(StatusDriverEventDoor, codexAdoptionLeavesKnownCardsAndOtherAgentsAlone) {
    RecordingStatusDriver driver;
    driver.addCard("real", [](SessionSnapshot& card) { card.providerSessionId = "thread-1"; });
    EXPECT_FALSE(driver.codexAdoptedEvent(driverEvent("Stop", {{"session_id", "thread-1"}, {"_source", "claude"}})));
    EXPECT_FALSE(driver.codexAdoptedEvent(driverEvent("Stop", {{"session_id", "real"}, {"_source", "codex"}})));
    EXPECT_FALSE(driver.codexAdoptedEvent(driverEvent("Stop", {{"session_id", "thread-9"}, {"_source", "codex"}})));
    EXPECT_EQ(driver.findSessionId("real"), "real");
    EXPECT_EQ(driver.findSessionId("thread-1"), "real");
    EXPECT_FALSE(driver.findSessionId("thread-9"));
}

// One prompt event has three independent results: the store is told that a human wrote, the seal
// veto is cleared, and the manual done mark is lifted. Only a typed prompt of the main agent does
// all three.
TEST(StatusDriverEventDoor, onlyATypedPromptCountsAsHumanAndOnlyTheMainAgentsLiftsTheDoneMark) {
    struct Case {
        const char* label;
        JSON payload;
        bool arrives;
        bool vetoCleared;
        bool doneLifted;
    };
    // Text is judged after trimming, so whitespace alone is blank and a task notification is still
    // recognised behind a newline. A subagent's prompt is reported as human yet changes neither
    // mark, and the mere presence of an agent id is enough for that, even an empty one. A folded
    // child's prompt does the reverse for the veto: it clears it without being reported.
    const std::vector<Case> cases{
        {"a typed prompt", {{"prompt", "  fix it \n"}}, true, true, true},
        {"blank", {{"prompt", " \n\t"}}, false, false, false},
        {"a task notification", {{"prompt", "\n <task-notification>done</task-notification>"}}, false, false, false},
        {"not text", {{"prompt", 5}}, false, false, false},
        {"a subagent's prompt", {{"prompt", "fix it"}, {"agent_id", "sub-1"}}, true, false, false},
        {"an empty agent id still counts as one", {{"prompt", "fix it"}, {"agent_id", ""}}, true, false, false},
        {"a folded child's prompt", {{"prompt", "fix it"}, {"_folded_child", true}}, false, true, false},
    };
    for (const Case& c : cases) {
        RecordingStatusDriver driver;
        // Both marks start out set, because clearing one that was never set could not be seen.
        driver.addCard("s1", [](SessionSnapshot& card) {
            card.manuallyDone = true;
            card.sealVetoed = true;
        });

        driver.eventDoor(driverEvent("UserPromptSubmit", c.payload));

        EXPECT_EQ(driver.callsNamed("driverHumanPromptArrived").size(), c.arrives ? 1u : 0u) << c.label;
        EXPECT_EQ(driver.cards.at("s1").sealVetoed, !c.vetoCleared) << c.label;
        EXPECT_EQ(driver.cards.at("s1").manuallyDone, !c.doneLifted) << c.label;
    }
}

// The queue starts as "mine" for s1, then "theirs" for s2. After PostToolUse on the waiting card
// s1 it must read "theirs", "mine", and the store is asked once to show the next pending ask. The
// other three events leave both the order and the display alone.
TEST(StatusDriverEventDoor, aWaitingCardsQuestionsGoToTheBackUnlessTheEventKeepsTheirOrder) {
    struct Case {
        const char* name;
        bool requeued;
    };
    const std::vector<Case> cases{{"PostToolUse", true}, {"Notification", false}, {"PreCompact", false},
                                  {"SessionEnd", false}};
    for (const Case& c : cases) {
        RecordingStatusDriver driver;
        driver.runsIntake = false;  // a session end would remove the card and settle its asks
        driver.addCard("s1", [](SessionSnapshot& card) { card.status = AgentActivity::needsInput; });
        driver.questions.push_back(
            driver.hookQuestion(driverEvent("Notification", {{"question", "a"}}), "mine", question("a")));
        driver.questions.push_back(driver.hookQuestion(
            driverEvent("Notification", {{"session_id", "s2"}, {"question", "b"}}), "theirs", question("b")));

        driver.eventDoor(driverEvent(c.name));

        ASSERT_EQ(driver.questions.size(), 2u) << c.name;
        EXPECT_EQ(driver.questions.front().promptId, c.requeued ? "theirs" : "mine") << c.name;
        EXPECT_EQ(driver.callsNamed("driverShowNextPending").size(), c.requeued ? 1u : 0u) << c.name;
        // Moving a question to the back must not answer it; the asker is still waiting for its
        // reply.
        EXPECT_TRUE(driver.replies().empty()) << c.name;
    }
}

TEST(StatusDriverEventDoor, aParentsSessionStartKeepsItsFoldedChildsHeldAsk) {
    RecordingStatusDriver driver;
    driver.addCard("s1");
    // A held ask lives in two places, as an open prompt on the card and as a request in the
    // permission queue, tied together by the id "conn:3". Both have to be set up, and both must
    // survive the parent's restart.
    driver.promptInput(StatusInput::promptOpened(OpenPrompt{"conn:3", PromptKind::permission, PromptOrigin::socket,
                                                            driver.now}),
                       "s1");
    driver.permissions.push_back(driver.permissionRequest(
        driverEvent("PermissionRequest",
                    {{"_folded_child", true}, {"_folded_child_session", "child-1"}, {"tool_name", "Bash"}}),
        "conn:3"));

    driver.eventDoor(driverEvent("SessionStart", {{"source", "resume"}}));

    ASSERT_EQ(driver.cards.at("s1").openPrompts.size(), 1u);
    EXPECT_EQ(driver.cards.at("s1").openPrompts.front().id, "conn:3");
    EXPECT_EQ(driver.permissions.size(), 1u);
    EXPECT_TRUE(driver.replies().empty());
}

// Both kinds of session start meet the same card, which holds an ask of its own, "conn:1", and one
// of a folded child, "conn:3". Compaction keeps both open. A resume closes the card's own prompt
// but spares the child's, so the card still needs input either way.
TEST(StatusDriverEventDoor, aCompactionsSessionStartKeepsTheCardsAsksAndIsNoReturn) {
    for (const bool compaction : {true, false}) {
        SCOPED_TRACE(compaction ? "compact" : "resume");
        RecordingStatusDriver driver;
        driver.addCard("s1");
        for (const char* id : {"conn:1", "conn:3"}) {
            driver.promptInput(StatusInput::promptOpened(OpenPrompt{id, PromptKind::permission, PromptOrigin::socket, driver.now}),
                               "s1");
        }
        driver.permissions.push_back(driver.permissionRequest(driverEvent("PermissionRequest", {{"tool_name", "Read"}}), "conn:1"));
        driver.permissions.push_back(driver.permissionRequest(
            driverEvent("PermissionRequest",
                        {{"_folded_child", true}, {"_folded_child_session", "child-1"}, {"tool_name", "Bash"}}),
            "conn:3"));
        // Records an ending for s1 first, so that the last check can tell whether the start
        // counted as a return: a resume removes the entry, a compaction leaves it in place.
        driver.noteSessionEnding("s1");
        driver.advance(11);

        driver.eventDoor(driverEvent("SessionStart", {{"source", compaction ? "compact" : "resume"}}));

        std::vector<std::string> open;
        for (const OpenPrompt& prompt : driver.cards.at("s1").openPrompts) open.push_back(prompt.id);
        EXPECT_EQ(open, compaction ? (std::vector<std::string>{"conn:1", "conn:3"}) : (std::vector<std::string>{"conn:3"}));
        EXPECT_EQ(driver.cards.at("s1").status, AgentActivity::needsInput);
        // The two starts differ only in the card's list of open prompts and in the recorded
        // ending. The queued requests stay and nobody is answered in either case.
        EXPECT_EQ(driver.permissions.size(), 2u);
        EXPECT_TRUE(driver.replies().empty());
        EXPECT_EQ(driver.groupCloseGuard().endings.count("s1"), compaction ? 1u : 0u)
            << "only a session that starts again has come back from its ending";
    }
}

TEST(StatusDriverEventDoor, foldedAsksOfOtherAskersAreSparedFromTheEventsAsker) {
    RecordingStatusDriver driver;
    // Takes the fields by value, so the tool name can be added to them without touching the
    // caller's object.
    const auto hold = [&](const std::string& id, JSON fields) {
        fields["tool_name"] = "Bash";
        driver.permissions.push_back(driver.permissionRequest(driverEvent("PermissionRequest", fields), id));
    };
    // One ask comes from the parent itself and two from folded children, the first named by its
    // child session and the second only by its agent id. The last ask repeats child "a" under
    // another session, to show that the session is compared too.
    hold("parent", JSON::object());
    hold("child-a", {{"_folded_child", true}, {"_folded_child_session", "a"}});
    hold("child-b", {{"_folded_child", true}, {"agent_id", "b"}});
    hold("elsewhere", {{"session_id", "s2"}, {"_folded_child", true}, {"_folded_child_session", "a"}});

    // The result holds the asks of this session whose asker is not the one behind the event. For
    // the parent's Stop those are both children. For a Stop from child "a" its own ask drops out
    // and the parent's comes in, while "elsewhere" is absent both times because it belongs to s2.
    EXPECT_EQ(driver.foldedAskPromptIds("s1", driverEvent("Stop")), (std::set<std::string>{"child-a", "child-b"}));
    EXPECT_EQ(driver.foldedAskPromptIds(
                  "s1", driverEvent("Stop", {{"_folded_child", true}, {"_folded_child_session", "a"}})),
              (std::set<std::string>{"parent", "child-b"}));
    EXPECT_EQ(driver.foldedAsker("child-b"), "b");
    // An ask that is not folded and an id that is not held give the same empty answer, so callers
    // cannot tell them apart by this result.
    EXPECT_FALSE(driver.foldedAsker("parent"));
    EXPECT_FALSE(driver.foldedAsker("nobody"));

    // With no folded ask in play, the parent's own request is not listed for the parent's own
    // event.
    RecordingStatusDriver unfolded;
    unfolded.permissions.push_back(unfolded.permissionRequest(driverEvent("PermissionRequest"), "parent"));
    EXPECT_TRUE(unfolded.foldedAskPromptIds("s1", driverEvent("Stop")).empty());
}

// A session start leaves its new card idle, and the store is then asked to choose the active card
// again. A Stop is exempt, which is checked on a second driver so that the first one's recorded
// calls cannot interfere.
TEST(StatusDriverEventDoor, repointsTheActiveCardWhenAnEventOtherThanStopLeavesItIdle) {
    RecordingStatusDriver driver;
    driver.eventDoor(driverEvent("SessionStart"));
    ASSERT_EQ(driver.cards.at("s1").status, AgentActivity::idle);
    EXPECT_EQ(driver.callsNamed("driverRepointActiveSession"), Arguments{{"s1"}});

    RecordingStatusDriver stopped;
    stopped.addCard("s1");
    stopped.eventDoor(driverEvent("Stop"));
    EXPECT_TRUE(stopped.callsNamed("driverRepointActiveSession").empty());
}

// The originator is looked up by transcript path and trimmed before it is stored. One that is
// blank after trimming is treated like a missing one, so the card never carries an empty name.
TEST(StatusDriverEventDoor, recordsACodexCardsTrimmedOriginatorOnceAtMint) {
    struct Case {
        std::optional<std::string> originator;
        std::optional<std::string> recorded;
    };
    const std::vector<Case> cases{{" codex_cli_rs\n", "codex_cli_rs"}, {" \n", std::nullopt}, {std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        RecordingStatusDriver driver;
        if (c.originator) driver.rolloutOriginators["/r.jsonl"] = *c.originator;
        driver.eventDoor(driverEvent("SessionStart", {{"_source", "codex"}, {"cwd", "/repo"}, {"transcript_path", "/r.jsonl"}}));
        ASSERT_TRUE(driver.cards.contains("s1"));
        EXPECT_EQ(driver.cards.at("s1").codexOriginator, c.recorded) << c.originator.value_or("nil");
    }

    RecordingStatusDriver driver;
    driver.rolloutOriginators["/r.jsonl"] = "first";
    driver.eventDoor(driverEvent("SessionStart", {{"_source", "codex"}, {"cwd", "/repo"}, {"transcript_path", "/r.jsonl"}}));
    driver.rolloutOriginators["/r.jsonl"] = "second";
    // Calls the helper directly with a later event, after the rollout has come to report another
    // name. The value stored first must win, which makes a repeated call harmless.
    driver.noteCodexOriginatorAtMint(driverEvent("Stop", {{"_source", "codex"}, {"transcript_path", "/r.jsonl"}}), "s1");
    EXPECT_EQ(driver.cards.at("s1").codexOriginator, "first");
}

// The completed tool and the held request carry the same tool use id, "tu-1". A tool that has
// already run needs no decision any more, so the request leaves the queue, its connection gets
// exactly one deny, and the prompt on the card is closed.
TEST(StatusDriverEventDoor, aCompletedToolReleasesItsHeldPermissionWithDeny) {
    RecordingStatusDriver driver;
    driver.addCard("s1");
    driver.promptInput(StatusInput::promptOpened(OpenPrompt{"conn:1", PromptKind::permission, PromptOrigin::socket,
                                                            driver.now}),
                       "s1");
    driver.permissions.push_back(driver.permissionRequest(
        driverEvent("PermissionRequest", {{"tool_name", "Bash"}, {"tool_use_id", "tu-1"}}), "conn:1"));

    driver.eventDoor(driverEvent("PostToolUse", {{"tool_name", "Bash"}, {"tool_use_id", "tu-1"}}));

    EXPECT_TRUE(driver.permissions.empty());
    EXPECT_EQ(driver.replies().at("conn:1"), std::vector<std::string>{StatusReplies::deny()});
    EXPECT_TRUE(driver.cards.at("s1").openPrompts.empty());
}

} // namespace
} // namespace torvel
