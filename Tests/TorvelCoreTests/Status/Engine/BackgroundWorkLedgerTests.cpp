/*
 * Follows the background tasks the status engine lists on a session card, from launch to removal.
 * Tests send hook events or direct engine inputs and read the outcome from the snapshot. An entry
 * opens when a call asks for the background or a result or Stop list reveals a task; it goes when
 * its launch yields no id, a notification or ledger input ends it, or a Stop list leaves it out.
 * The card and the clock carry on from event to event within a test, so the order of calls and of
 * advance decides the expected start times.
 */
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"
#include "TorvelCore/Status/Engine/StatusInput.h"
#include "TorvelCoreTests/Status/Engine/StatusEngineFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// Has to equal the time the fixture's clock starts at: entries opened before the first advance are
// expected to have started at t0.
const TimePoint t0 = timePointFromSecondsSince1970(1'738'314'300);

// GoogleTest builds a new fixture for every test, so no entry passes from one test to the next.
// Loops inside a test share one card and have to reset what they compare.
class BackgroundWorkLedger : public ::testing::Test, public torvel::testing::StatusEngineFixture {
protected:
    // A reference to the fixture's card and not a copy, so assigning a whole SessionSnapshot to it
    // replaces the card itself.
    SessionSnapshot& snapshot = card;

    // Announces a Bash call before it runs. Whether this opens an entry depends on
    // run_in_background in the input.
    void launch(const std::string& toolUseId, JSON input) {
        hook("PreToolUse", {{"tool_name", "Bash"}, {"tool_use_id", toolUseId}, {"tool_input", std::move(input)}});
    }

    // Sends a call's outcome without its tool input, so a new entry could take no description from
    // it. Tests that need one call hook directly.
    void result(const std::string& toolUseId, JSON response, const std::string& name = "PostToolUse",
                const std::string& tool = "Bash") {
        hook(name, {{"tool_name", tool}, {"tool_use_id", toolUseId}, {"tool_response", std::move(response)}});
    }

    // A task notification arrives as the prompt of UserPromptSubmit, the same way as text typed by
    // the user, so the engine can tell them apart only by what the prompt says.
    void notify(const std::string& prompt) { hook("UserPromptSubmit", {{"prompt", prompt}}); }
};

// Builds an expected entry. The three flags are, in order: id read from prose, survivedRestatement
// and isMonitor; as all are bool, swapped ones would still compile. The default description is the
// one the engine uses when a call gives neither a description nor a command.
BackgroundTask task(std::string toolUseId, std::optional<std::string> backgroundId, TimePoint startedAt,
                    bool prose = false, bool restated = false, bool monitor = false,
                    std::string description = "background task") {
    return BackgroundTask(std::move(toolUseId), std::move(backgroundId), std::move(description), startedAt, prose,
                          restated, monitor);
}

} // namespace

// Stands in a suite of its own because GoogleTest does not let TEST and TEST_F share a suite name,
// and this static function needs no card.
TEST(BackgroundWorkLedgerEnvelope, envelopeValueReadsTheFirstClosedTag) {
    struct Case {
        std::string text;
        std::optional<std::string> value;
    };
    // The value is trimmed, and a blank one counts as none. In the second case b1 is taken from
    // between its line breaks and b2 is never reached. A tag needs its closing partner after it,
    // and its name must match in case.
    const std::vector<Case> cases{
        {"<task-id> b1 </task-id>", "b1"},
        {"x<task-id>\nb1\n</task-id><task-id>b2</task-id>", "b1"},
        {"<task-id>   </task-id>", std::nullopt},
        {"<task-id>b1", std::nullopt},
        {"</task-id>b1<task-id>", std::nullopt},
        {"<TASK-ID>b1</TASK-ID>", std::nullopt},
        {"<task-id></task-id>", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StatusEngine::envelopeValue(c.text, "task-id"), c.value);
    }
}

TEST_F(BackgroundWorkLedger, explicitLaunchOpensOneEntryWhenTheInputAsksForBackground) {
    struct Case {
        std::string name;
        JSON input;
        std::optional<std::string> description;  // nothing: no entry
    };
    // The description is trimmed and used first, then the trimmed command, then a fixed text. The
    // flag counts when it is true, the text "true" in any case, or a number other than zero; "yes"
    // does not count.
    const std::vector<Case> cases{
        {"boolean true", {{"run_in_background", true}, {"description", " Run tests "}, {"command", "make"}},
         "Run tests"},
        {"text in capitals", {{"run_in_background", "TRUE"}, {"description", "  "}, {"command", " make test "}},
         "make test"},
        {"non-zero number", {{"run_in_background", 2}}, "background task"},
        {"zero", {{"run_in_background", 0}, {"description", "d"}}, std::nullopt},
        {"other text", {{"run_in_background", "yes"}, {"description", "d"}}, std::nullopt},
        {"false", {{"run_in_background", false}}, std::nullopt},
        {"absent", {{"description", "d"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases all use toolu_1, and a call announced twice keeps its first entry, so a
        // leftover would hide the entry under test.
        snapshot.backgroundTasks.clear();
        launch("toolu_1", c.input);
        if (!c.description) {
            EXPECT_TRUE(snapshot.backgroundTasks.empty());
            continue;
        }
        // There is no background id yet, since that comes with the call's result. The clock stands
        // still during the loop, so now is the time of the launch.
        EXPECT_EQ(snapshot.backgroundTasks, std::vector<BackgroundTask>{task("toolu_1", std::nullopt, now, false,
                                                                             false, false, *c.description)});
    }

    // The same call announced twice keeps its first entry.
    snapshot.backgroundTasks.clear();
    launch("toolu_2", {{"run_in_background", true}, {"description", "first"}});
    advance(5);
    launch("toolu_2", {{"run_in_background", true}, {"description", "second"}});
    ASSERT_EQ(snapshot.backgroundTasks.size(), 1u);
    EXPECT_EQ(snapshot.backgroundTasks.front().description, "first");
    // The start time stays with the first announcement although the second came five seconds
    // later, so a repeated event does not make a task look younger.
    EXPECT_EQ(snapshot.backgroundTasks.front().startedAt, t0);
}

TEST_F(BackgroundWorkLedger, launchResultAttachesTheIdOrDropsTheEntry) {
    struct Case {
        std::string name;
        std::string event;
        JSON response;
        std::optional<std::string> backgroundId;  // nothing: the entry is gone
    };
    // The id may come from its own field or from a sentence in the output. Without either, the
    // open entry has nothing to be followed by and is dropped, whether the call succeeded or
    // failed.
    const std::vector<Case> cases{
        {"structured id", "PostToolUse", {{"backgroundTaskId", "b7"}}, "b7"},
        {"prose id", "PostToolUse", "Command running in background with ID: b8", "b8"},
        {"no id", "PostToolUse", {{"stdout", "done"}}, std::nullopt},
        {"failed call", "PostToolUseFailure", {{"error", "boom"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        snapshot.backgroundTasks.clear();
        // Each case needs its own launch, since the ledger was just cleared and a result with an
        // id would otherwise open an entry by itself, with other values.
        launch("toolu_1", {{"run_in_background", true}, {"description", "serve"}});
        result("toolu_1", c.response, c.event);
        if (!c.backgroundId) {
            EXPECT_TRUE(snapshot.backgroundTasks.empty());
            // The same event already moved the card to working, so nothing flares.
            EXPECT_EQ(snapshot.status, AgentActivity::working);
            continue;
        }
        // An entry opened at launch keeps its own flags whatever the id came from.
        EXPECT_EQ(snapshot.backgroundTasks,
                  std::vector<BackgroundTask>{task("toolu_1", c.backgroundId, now, false, false, false, "serve")});
    }

    // A later result of the same call replaces the id; one without an id keeps it.
    result("toolu_1", {{"backgroundTaskId", "b9"}});
    // The entry has an id by now, so a result without one leaves it alone. In the "no id" case
    // above the entry was still waiting for its id and was dropped.
    result("toolu_1", {{"stdout", "still going"}});
    ASSERT_EQ(snapshot.backgroundTasks.size(), 1u);
    EXPECT_EQ(snapshot.backgroundTasks.front().backgroundTaskId, "b9");
}

// No PreToolUse comes first here, so the entries are made from the results alone and start when
// those arrive.
TEST_F(BackgroundWorkLedger, launchResultWithoutAnOpenEntryMintsOrRewritesOne) {
    // A call that moved to the background while it ran: the id comes from its prose.
    hook("PostToolUse", {{"tool_name", "Bash"},
                         {"tool_use_id", "toolu_1"},
                         {"tool_input", {{"command", "npm run dev"}}},
                         {"tool_response", {{"stdout", "Command was moved to the background (ID: b1)"}}}});
    // Moves the clock so that the two entries get different start times, t0 and t0 plus ten
    // seconds, which the rewrites further down must keep.
    advance(10);
    // Without a usable tool-use id the entry is named by the background id.
    hook("PostToolUse", {{"tool_name", "Read"}, {"tool_use_id", "  "}, {"tool_response", {{"backgroundTaskId", "b2"}}}});
    // The prose flag is set for b1, whose id was read from a sentence, and not for b2, whose id
    // came in its own field.
    EXPECT_EQ(snapshot.backgroundTasks,
              (std::vector<BackgroundTask>{task("toolu_1", "b1", t0, true, false, false, "npm run dev"),
                                           task("b2", "b2", now, false, false, false, "background task")}));

    // A result naming a known id under another call rewrites that entry in place.
    snapshot.backgroundTasks.front().survivedRestatement = true;
    // This flag and the one above are set by hand so that the rewrite has values other than the
    // defaults to preserve.
    snapshot.backgroundTasks.front().isMonitor = true;
    advance(10);
    hook("PostToolUse", {{"tool_name", "Bash"},
                         {"tool_use_id", "toolu_9"},
                         {"tool_input", {{"description", "other"}}},
                         {"tool_response", {{"backgroundTaskId", "b1"}}}});
    advance(10);
    // This result names no call at all, so b2 goes on being known by its background id.
    hook("PostToolUse", {{"tool_name", "Read"}, {"tool_response", {{"backgroundTaskId", "b2"}}}});
    // For b1 just the tool-use id changes, from toolu_1 to toolu_9. Its description stays "npm run
    // dev" and not "other", its flags stay set, and it still starts at t0 although the rewrite
    // came twenty seconds later. In the same way b2 keeps t0 plus ten seconds.
    EXPECT_EQ(snapshot.backgroundTasks,
              (std::vector<BackgroundTask>{task("toolu_9", "b1", t0, true, true, true, "npm run dev"),
                                           task("b2", "b2", addingSeconds(t0, 10), false, false, false,
                                                "background task")}));
}

TEST_F(BackgroundWorkLedger, taskNotificationRemovesItsEntryUnlessAMonitorFired) {
    // The third entry has no background id, so a notification can reach it through its tool-use id
    // alone.
    snapshot.backgroundTasks = {task("toolu_1", "b1", t0), task("toolu_2", "b2", t0), task("toolu_3", std::nullopt, t0)};

    notify("<task-notification><task-id>b1</task-id><summary>Done</summary></task-notification>");
    // Blanks before the envelope do no harm. The blank task-id counts as missing, so the tool-use
    // id names the entry.
    notify("  <task-notification><tool-use-id>toolu_3</tool-use-id><task-id>   </task-id></task-notification>");
    notify("<task-notification><task-id>b2");  // no closing tag: nothing is named
    notify("please look at <task-notification><task-id>b2</task-id>");  // typed by the user
    // b2 is still here after two prompts that mention it, since neither was a well-formed
    // notification at the start of the prompt.
    EXPECT_EQ(snapshot.backgroundTasks, std::vector<BackgroundTask>{task("toolu_2", "b2", t0)});
    EXPECT_TRUE(snapshot.monitorTaskIds.empty());

    // A monitor's wake-up keeps its entry and marks it as a monitor.
    notify("<task-notification><task-id>b2</task-id><summary>Monitor event: \"file changed\"</summary>"
           "</task-notification>");
    // The envelope is complete and names b2, so with an ordinary summary it would have removed the
    // entry; the summary beginning with "Monitor event:" makes the difference.
    EXPECT_EQ(snapshot.backgroundTasks, std::vector<BackgroundTask>{task("toolu_2", "b2", t0, false, false, true)});
    // The id is recorded on the card as well as flagged on the entry, and the tests expect the two
    // to change together.
    EXPECT_EQ(snapshot.monitorTaskIds, std::set<std::string>{"b2"});
}

TEST_F(BackgroundWorkLedger, monitorToolTeachesItsWatchId) {
    struct Case {
        std::string name;
        std::string tool;
        JSON response;
        std::optional<std::string> id;
    };
    // The structured id is trimmed and wins over the prose: w1 is learned although the text names
    // w2. Case does not matter for the tool name or the sentence, and a tab will do as the space
    // before the id. From a tool other than Monitor, taskId teaches nothing.
    const std::vector<Case> cases{
        {"structured id", "Monitor", {{"taskId", " w1 "}, {"text", "Monitor started (task w2)"}}, "w1"},
        {"blank structured id falls back to prose", "MONITOR", {{"taskId", " "}, {"text", "monitor STARTED (task\tw2)"}},
         "w2"},
        {"prose needs a space before the id", "monitor", "Monitor started (taskw3)", std::nullopt},
        {"another tool", "Bash", {{"taskId", "w4"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        snapshot.monitorTaskIds.clear();
        // The entry belongs to another call than the result below, so it can be marked only
        // through the watch id. Where no id is expected it is w0, which no response mentions.
        snapshot.backgroundTasks = {task("toolu_m", c.id.value_or("w0"), t0)};
        result("toolu_x", c.response, "PostToolUse", c.tool);
        EXPECT_EQ(snapshot.monitorTaskIds, c.id ? std::set<std::string>{*c.id} : std::set<std::string>{});
        EXPECT_EQ(snapshot.backgroundTasks.front().isMonitor, c.id.has_value());
    }
}

TEST_F(BackgroundWorkLedger, restatementKeepsWhatTheAgentListsAndGivesProseEntriesOneGrace) {
    snapshot.backgroundTasks = {
        task("toolu_1", "b1", t0),                      // launched, not listed: goes
        task("toolu_2", "b2", t0, true),                // prose-minted, not listed: one grace
        task("toolu_3", std::nullopt, t0),              // no background id: always stays
        task("toolu_4", "b4", t0),                      // listed as running
        task("toolu_5", "b5", t0),                      // listed but finished
        task("toolu_6", "b6", t0),                      // listed without a status
    };
    // Lets tasks first learned from the list start later than t0, so they can be told from entries
    // that were already there.
    advance(30);
    // A missing status, or one that is no text, counts as running, so b6 stays and b7 is added. A
    // status text must be exactly "running": b5 is finished and goes, and b8 with its capital R is
    // not added. Elements without a usable id are skipped, and the second b9 does not replace the
    // first.
    hook("Stop", {{"background_tasks",
                   JSON::array({{{"id", "b4"}, {"status", "running"}},
                                {{"id", "b5"}, {"status", "completed"}},
                                {{"id", "b6"}},
                                {{"id", "b7"}, {"status", 3}, {"type", "Monitor"}, {"command", " tail -f log "}},
                                {{"id", "b8"}, {"status", "Running"}},
                                {{"id", "b9"}, {"description", " Dev server "}, {"command", "npm run dev"}},
                                {{"id", ""}},
                                "not an object",
                                {{"id", "b9"}, {"description", "again"}}})}});
    // Entries that were kept come first, in their old order and marked as having survived a
    // restatement; new ones follow in the order of the list with that mark unset. A new entry uses
    // its background id as tool-use id too.
    EXPECT_EQ(snapshot.backgroundTasks,
              (std::vector<BackgroundTask>{task("toolu_2", "b2", t0, true, true),
                                           task("toolu_3", std::nullopt, t0, false, true),
                                           task("toolu_4", "b4", t0, false, true),
                                           task("toolu_6", "b6", t0, false, true),
                                           task("b7", "b7", now, false, false, true, "tail -f log"),
                                           task("b9", "b9", now, false, false, false, "Dev server")}));
    EXPECT_EQ(snapshot.monitorTaskIds, std::set<std::string>{"b7"});

    // The next restatement that still does not list it ends the prose entry's grace.
    hook("Stop", {{"background_tasks", JSON::array()}});
    // b2 used up its grace when the first list marked it, so being prose-minted no longer saves
    // it. The others with an id go because the empty list does not name them.
    EXPECT_EQ(snapshot.backgroundTasks, std::vector<BackgroundTask>{task("toolu_3", std::nullopt, t0, false, true)});

    // Without a list the ledger is left alone.
    for (const JSON& listed : {JSON(nullptr), JSON("b3"), JSON::object()}) {
        hook("Stop", {{"background_tasks", listed}});
        EXPECT_EQ(snapshot.backgroundTasks.size(), 1u);
    }
    hook("Stop");
    EXPECT_EQ(snapshot.backgroundTasks.size(), 1u);
}

TEST_F(BackgroundWorkLedger, restatedMonitorDoesNotKeepTheCardRunning) {
    // Starts a turn for the Stop below to end.
    hook("UserPromptSubmit", {{"prompt", "watch the logs"}});
    hook("Stop", {{"background_tasks", JSON::array({{{"id", "w1"}, {"type", "MONITOR"}}})}});
    ASSERT_EQ(snapshot.backgroundTasks.size(), 1u);
    EXPECT_TRUE(snapshot.backgroundTasks.front().isMonitor);
    // The monitor is in the ledger but does not count as running work. The check leaves open which
    // status the card takes instead.
    EXPECT_NE(snapshot.status, AgentActivity::workingBackground);

    // Replaces the whole card, so nothing of the monitor, such as its recorded id, can affect the
    // second half.
    snapshot = SessionSnapshot{t0, clock};
    hook("UserPromptSubmit", {{"prompt", "run the server"}});
    hook("Stop", {{"background_tasks", JSON::array({{{"id", "b1"}, {"type", "shell"}}})}});
    // The steps are the same as before, and an ordinary type in place of the monitor keeps the
    // card in the background.
    EXPECT_EQ(snapshot.status, AgentActivity::workingBackground);
}

TEST_F(BackgroundWorkLedger, removingTheLastYoungTaskSettlesABackgroundCard) {
    struct Case {
        // The fields up to witness set up the card; those after it are what the engine should make
        // of it.
        std::string name;
        bool stamped = false;
        bool interrupted = false;
        bool serverWait = false;
        bool unseenFailure = false;
        std::optional<std::string> witness;
        AgentActivity status = AgentActivity::finishedFlare;
        bool suppressed = false;
        std::optional<FlareEvidence> evidence;
    };
    // The evidence is "reported" when the turn's end was stamped and neither an interrupt nor a
    // server wait clouds it, otherwise "inferred". The flare is suppressed when stamp and
    // interrupt come together; an interrupt without the stamp does not do it. An unseen failure
    // leads to needsInput, without evidence. A witness that reads working or blocked holds the
    // card where it is, while idle changes nothing against the first case.
    const std::vector<Case> cases{
        {"clean stamped end", true, false, false, false, std::nullopt, AgentActivity::finishedFlare, false,
         FlareEvidence::reported},
        {"interrupted end", true, true, false, false, std::nullopt, AgentActivity::finishedFlare, true,
         FlareEvidence::inferred},
        {"interrupt without a stamp", false, true, false, false, std::nullopt, AgentActivity::finishedFlare, false,
         FlareEvidence::inferred},
        {"server wait", true, false, true, false, std::nullopt, AgentActivity::finishedFlare, false,
         FlareEvidence::inferred},
        {"unseen failure asks instead", true, false, false, true, std::nullopt, AgentActivity::needsInput, false,
         std::nullopt},
        {"witness reads working", true, false, false, false, "working", AgentActivity::workingBackground, false,
         std::nullopt},
        {"witness reads blocked", true, false, false, false, "blocked", AgentActivity::workingBackground, false,
         std::nullopt},
        {"witness reads idle", true, false, false, false, "idle", AgentActivity::finishedFlare, false,
         FlareEvidence::reported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        snapshot = SessionSnapshot{t0, clock};
        snapshot.status = AgentActivity::workingBackground;
        // The monitor stays behind on purpose: it must not keep the card from settling once the
        // one real task is gone. Both start now, so age plays no part.
        snapshot.backgroundTasks = {task("toolu_1", "b1", now), task("toolu_m", "m1", now, false, false, true)};
        snapshot.turnEndStamped = c.stamped;
        snapshot.interrupted = c.interrupted;
        if (c.serverWait) {
            snapshot.serverWait = ServerWait::make("server_error", "overloaded", now, ServerWait::Source::transcript);
        }
        if (c.unseenFailure) snapshot.failure = FailureInfo{"boom", std::nullopt, now};
        snapshot.witnessStatus = c.witness;

        engine.apply(StatusInput::ledgerTaskCompleted("toolu_1"), snapshot);
        // What remains is the monitor.
        EXPECT_EQ(snapshot.backgroundTasks.size(), 1u);
        EXPECT_EQ(snapshot.status, c.status);
        EXPECT_EQ(snapshot.flareSuppressed, c.suppressed);
        EXPECT_EQ(snapshot.flareEvidence, c.evidence);
    }
}

TEST_F(BackgroundWorkLedger, removalLeavesOtherCardsAndYoungWorkRunning) {
    // Another young task keeps the card in the background.
    snapshot.status = AgentActivity::workingBackground;
    snapshot.backgroundTasks = {task("toolu_1", "b1", t0), task("toolu_2", "b2", t0)};
    // This input names the task by its background id, while ledgerTaskCompleted is given the
    // tool-use id.
    engine.apply(StatusInput::ledgerTaskDead("b1"), snapshot);
    EXPECT_EQ(snapshot.backgroundTasks, std::vector<BackgroundTask>{task("toolu_2", "b2", t0)});
    EXPECT_EQ(snapshot.status, AgentActivity::workingBackground);

    // An id that names nothing settles nothing, even when only old work is left.
    snapshot.backgroundTasks = {task("toolu_2", "b2", t0)};
    // An hour makes b2 too old to hold the card in the background. If the engine looked at the
    // ledger again for an unknown id, the card would settle here, so the unchanged status shows
    // that nothing was triggered.
    advance(3600);
    engine.apply(StatusInput::ledgerTaskCompleted("toolu_9"), snapshot);
    EXPECT_EQ(snapshot.status, AgentActivity::workingBackground);

    // A card that is working changes its ledger only.
    snapshot.status = AgentActivity::working;
    // This empties the ledger, which would settle a card in the background. A working card has a
    // turn still going, so its status must not be touched.
    engine.apply(StatusInput::ledgerTaskCompleted("toolu_2"), snapshot);
    EXPECT_TRUE(snapshot.backgroundTasks.empty());
    EXPECT_EQ(snapshot.status, AgentActivity::working);
}
