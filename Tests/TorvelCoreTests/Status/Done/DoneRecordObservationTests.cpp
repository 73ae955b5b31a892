/*
 * Feeds DoneRecordLog::observe a series of session maps at chosen times and checks which rows each
 * look adds. The log remembers the previous look at a session, so a row mostly stands for a change
 * since then: a quiet threshold passed, the git rule starting to hold, an interaction or a return
 * to activity. Script keeps one log alive across steps and returns just the new rows, shortened by
 * describe. The order of steps therefore matters within a test, and tests that need a clean memory
 * create a new Script.
 */
#include "Support/WrittenDoneRecordLog.h"

#include <gtest/gtest.h>

using namespace torvel;
using torvel::testing::WrittenDoneRecordLog;

namespace {

const TimePoint born = timePointFromSecondsSince1970(1'700'000'000);
// Rest begins an hour after birth, and the times below count from here, so the minutes passed to a
// step are also the length of the rest unless a test moves enteredBucketAt.
const TimePoint turnEnd = addingSeconds(born, 3'600);

TimePoint minutesAfterTurnEnd(double minutes) {
    return addingSeconds(turnEnd, minutes * 60);
}

// A session that ended its turn cleanly at `turnEnd` and has rested since.
SessionSnapshot resting() {
    SessionSnapshot s(born, TorvelClock([] { return born; }));
    s.source = "claude";
    s.status = AgentActivity::idle;
    s.turnEndSeen = true;
    s.enteredBucketAt = turnEnd;
    return s;
}

// One call's rows as "kind" with the quiet threshold or the activity origin when present, and a
// "*" for a first observation.
std::vector<std::string> describe(const std::vector<JSON>& rows) {
    std::vector<std::string> out;
    for (const JSON& row : rows) {
        // A first look that passes the 5 minute threshold reads "shadow_quiet 5 *", and a later
        // one without the star. Keys that are absent add nothing, so other kinds stay a bare word.
        std::string text = row.at("kind").get<std::string>();
        if (row.contains("quietMinutes")) text += " " + std::to_string(row.at("quietMinutes").get<int>());
        if (row.contains("activityOrigin")) text += " " + row.at("activityOrigin").get<std::string>();
        if (row.at("firstObservation").get<bool>()) text += " *";
        out.push_back(text);
    }
    return out;
}

// Runs the log over a script of session maps and gives the rows each step wrote.
class Script {
public:
    std::vector<std::string> step(const DoneRecordLog::Sessions& sessions, TimePoint at) {
        // The row count is taken anew at each step, so rows a test writes directly through record
        // between steps are not reported as part of the next one.
        const std::size_t before = file.rows().size();
        file.log.observe(sessions, at);
        const std::vector<JSON> all = file.rows();
        return describe(std::vector<JSON>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()));
    }
    WrittenDoneRecordLog file;
};

using Rows = std::vector<std::string>;

} // namespace

// A late look catches up: 45 minutes gives 5, 15 and 30 at once. Minute 50 passes nothing new, and
// exactly 60 already counts, so thresholds are inclusive.
TEST(DoneRecordObservation, aQuietSessionWritesEachThresholdOncePerQuietPeriod) {
    Script script;
    SessionSnapshot card = resting();
    EXPECT_EQ(script.step({{"s1", card}}, minutesAfterTurnEnd(45)),
              (Rows{"shadow_quiet 5 *", "shadow_quiet 15 *", "shadow_quiet 30 *"}));
    EXPECT_EQ(script.step({{"s1", card}}, minutesAfterTurnEnd(50)), Rows{});
    EXPECT_EQ(script.step({{"s1", card}}, minutesAfterTurnEnd(60)), Rows{"shadow_quiet 60"});

    // Running again empties the quiet set, so the next rest starts from 5 again.
    card.status = AgentActivity::working;
    EXPECT_EQ(script.step({{"s1", card}}, minutesAfterTurnEnd(61)), Rows{"activity_resumed unknown"});
    card.status = AgentActivity::idle;
    // The new rest starts at minute 62, so a look at 70 sees 8 minutes and reports 5 alone,
    // although 5 was already written for the earlier rest.
    card.enteredBucketAt = minutesAfterTurnEnd(62);
    EXPECT_EQ(script.step({{"s1", card}}, minutesAfterTurnEnd(70)), Rows{"shadow_quiet 5"});
}

TEST(DoneRecordObservation, anInteractionAfterATurnEndIsAnInteractionAndAResumption) {
    Script script;
    SessionSnapshot card = resting();
    // Recording the process end also stores an observation, so the next look has something to
    // compare with. At two minutes of rest it finds no change and no threshold.
    script.file.log.record(DoneRecordLog::Kind::processEnd, "s1", card, minutesAfterTurnEnd(1));
    EXPECT_EQ(script.step({{"s1", card}}, minutesAfterTurnEnd(2)), Rows{});

    // One look sees both a newer interaction time and the loss of the clean rest. The interaction
    // row comes first and also names the origin of the resumption, which would otherwise be
    // "unknown".
    card.lastRealInteractionAt = minutesAfterTurnEnd(3);
    card.turnEndSeen = false;
    card.status = AgentActivity::needsInput;
    EXPECT_EQ(script.step({{"s1", card}}, minutesAfterTurnEnd(3)),
              (Rows{"user_interaction", "activity_resumed user_interaction"}));
    // The stir forgot the process end of this birth: it is written again.
    script.file.log.record(DoneRecordLog::Kind::processEnd, "s1", card, minutesAfterTurnEnd(4));
    EXPECT_EQ(script.file.kinds().back(), "process_end");
    // The four rows are the first process end, the interaction, the resumption and the second
    // process end. Without the stir the last would have been dropped as a repeat.
    EXPECT_EQ(script.file.kinds().size(), 4u);
}

TEST(DoneRecordObservation, runningAgainWithoutAnInteractionResumesFromAnUnknownOrigin) {
    Script script;
    SessionSnapshot card = resting();
    // With no turn end the card is idle but not at a clean rest. Going to working still counts as
    // a resumption, and staying there adds nothing, so the row marks the transition and not the
    // state.
    card.turnEndSeen = false;
    EXPECT_EQ(script.step({{"s1", card}}, minutesAfterTurnEnd(1)), Rows{});
    card.status = AgentActivity::working;
    EXPECT_EQ(script.step({{"s1", card}}, minutesAfterTurnEnd(2)), Rows{"activity_resumed unknown"});
    EXPECT_EQ(script.step({{"s1", card}}, minutesAfterTurnEnd(3)), Rows{});
}

TEST(DoneRecordObservation, aRebornSessionIsSeenAfreshWithoutInteractionOrResumption) {
    Script script;
    SessionSnapshot card = resting();
    card.gitFacts = SessionGitFacts{true, false, 0};
    EXPECT_EQ(script.step({{"s1", card}}, minutesAfterTurnEnd(20)), (Rows{"shadow_git *", "shadow_quiet 5 *",
                                                                          "shadow_quiet 15 *"}));
    // A different start time under the same id discards what was remembered. The interaction time
    // is then a starting value and not a change, and the star returns. Quiet still runs from
    // enteredBucketAt, so 21 minutes gives 5 and 15 again.
    card.startTime = addingSeconds(born, 10);
    card.lastRealInteractionAt = minutesAfterTurnEnd(20);
    card.turnEndSeen = true;
    EXPECT_EQ(script.step({{"s1", card}}, minutesAfterTurnEnd(21)), (Rows{"shadow_git *", "shadow_quiet 5 *",
                                                                          "shadow_quiet 15 *"}));
}

TEST(DoneRecordObservation, theGitRuleIsWrittenWhenItStartsToHoldAndAgainAfterAnInteraction) {
    Script script;
    SessionSnapshot card = resting();
    card.enteredBucketAt = minutesAfterTurnEnd(0);
    card.gitFacts = SessionGitFacts{true, true, 0};
    EXPECT_EQ(script.step({{"s1", card}}, minutesAfterTurnEnd(1)), Rows{"shadow_git *"});
    EXPECT_EQ(script.step({{"s1", card}}, minutesAfterTurnEnd(2)), Rows{});
    // The git facts have not changed, but an interaction makes the rule reportable again. The card
    // stays at rest, so no resumption row appears, and all looks here fall before 5 minutes, so no
    // quiet rows mix in.
    card.lastRealInteractionAt = minutesAfterTurnEnd(2);
    EXPECT_EQ(script.step({{"s1", card}}, minutesAfterTurnEnd(3)), (Rows{"user_interaction", "shadow_git"}));
    // The rule has to stop holding before it can start again. Both looks use minute 4, which shows
    // that the change of facts triggers the row and not the passing of time.
    card.gitFacts = SessionGitFacts{false, true, 0};
    EXPECT_EQ(script.step({{"s1", card}}, minutesAfterTurnEnd(4)), Rows{});
    card.gitFacts = SessionGitFacts{true, true, 0};
    EXPECT_EQ(script.step({{"s1", card}}, minutesAfterTurnEnd(4)), Rows{"shadow_git"});
}

// Six minutes would pass one quiet threshold and the git facts meet the git rule. Archived and
// vetoed cards lose both rows, while monitors and unknown children silence just the quiet one.
TEST(DoneRecordObservation, theShadowRulesLeaveOutCardsTheyCannotJudge) {
    const auto withMonitorTask = [](SessionSnapshot& s) {
        s.backgroundTasks = {BackgroundTask("t", "watch", born, false, false, true)};
    };
    const auto withUnknownChildren = [](SessionSnapshot& s) {
        SubagentProgress ledger(ProgressScope::conversation, "b");
        ledger.seedRetained({ProgressEntry{ProgressChildKey{"claude", "c", "c-birth"}, "w", ProgressOutcome::unknown,
                                           {}, false, {}, {}}});
        s.subagentProgress = ledger;
    };
    const struct {
        const char* name;
        std::function<void(SessionSnapshot&)> change;
        Rows rows;
    } cases[] = {
        {"archived", [](SessionSnapshot& s) { s.archived = true; }, Rows{}},
        {"seal vetoed", [](SessionSnapshot& s) { s.sealVetoed = true; }, Rows{}},
        {"monitor task", withMonitorTask, Rows{"shadow_git *"}},
        {"monitor task id", [](SessionSnapshot& s) { s.monitorTaskIds = {"m"}; }, Rows{"shadow_git *"}},
        {"unknown children", withUnknownChildren, Rows{"shadow_git *"}},
        {"done by hand, git alone would not seal",
         [](SessionSnapshot& s) {
             s.manuallyDone = true;
             s.gitFacts = SessionGitFacts{false, false, 0};
         },
         Rows{"shadow_quiet 5 *"}},
    };
    for (const auto& c : cases) {
        Script script;
        SessionSnapshot card = resting();
        // Set before the case's own change so that a case can replace the facts, as the last one
        // does to leave the quiet rule on its own.
        card.gitFacts = SessionGitFacts{true, false, 0};
        c.change(card);
        EXPECT_EQ(script.step({{"s1", card}}, minutesAfterTurnEnd(6)), c.rows) << c.name;
    }
}

TEST(DoneRecordObservation, anEmptyMapForgetsEverySession) {
    Script script;
    const SessionSnapshot card = resting();
    EXPECT_EQ(script.step({{"s1", card}}, minutesAfterTurnEnd(6)), Rows{"shadow_quiet 5 *"});
    // A session missing from the map is dropped from memory even though its birth is unchanged.
    // When it returns, the 5 minute row is written again as a first observation.
    EXPECT_EQ(script.step({}, minutesAfterTurnEnd(7)), Rows{});
    EXPECT_EQ(script.step({{"s1", card}}, minutesAfterTurnEnd(8)), Rows{"shadow_quiet 5 *"});
}
