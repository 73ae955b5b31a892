/*
 * Checks what becomes of a card when its session is removed, its process exits or the user clicks
 * it. RemovalFixture sets up one card, `s1`, and can hold asks for it; removeSession then deletes
 * the card or leaves it behind as a tombstone or archived row, which outcomeOf reads back from its
 * flags. Asks are settled before the card leaves, but a protected ask stops the removal and the
 * process-exit reset alike. The done-record log and the group close guard are shared state that
 * many tests inspect next to the card.
 */
#include "TorvelCoreTests/Status/Driver/RecordingStatusDriver.h"
#include "Support/WrittenDoneRecordLog.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::driverEvent;
using testing::RecordingStatusDriver;
using Arguments = std::vector<std::vector<std::string>>;

// A card whose last turn ended cleanly and that has nothing left to do.
void finished(SessionSnapshot& card) {
    // Several cases start from this state and then spoil one condition, such as `interrupted` or
    // the folder, to show that the card no longer qualifies as done.
    card.status = AgentActivity::idle;
    card.turnEndSeen = true;
    // Set so that a test can see a card that stays behind lose its process id.
    card.cliPid = 4242;
}

// Ties one driver to one done-record log. The driver keeps the address of the log, so a fixture
// must be used in place: the driver of a copy would still write to the original's log.
struct RemovalFixture {
    RecordingStatusDriver driver;
    testing::WrittenDoneRecordLog doneLog;

    RemovalFixture() { driver.log = &doneLog.log; }

    void add(const std::function<void(SessionSnapshot&)>& configure) { driver.addCard("s1", configure); }

    // An ask lives in two places: the held request in `permissions`, which receives the reply, and
    // the open prompt on the card, which makes it need input. Both carry the same prompt id. The
    // card has to be added first, or there is none to carry the prompt.
    void holdPermission(const std::string& promptId, JSON extra = JSON::object()) {
        JSON fields = {{"tool_name", "Bash"}};
        // Merged last, so `extra` can add a `_source` or replace the tool name.
        fields.update(extra);
        driver.permissions.push_back(driver.permissionRequest(driverEvent("PermissionRequest", fields), promptId));
        driver.promptInput(StatusInput::promptOpened(
                               OpenPrompt{promptId, PromptKind::permission, PromptOrigin::socket, driver.now}),
                           "s1");
    }
};

// What is left of `s1` after a removal. The two done outcomes differ in whether the group close
// guard holds a mint for the card.
enum class Outcome { removed, failureTombstone, stallTombstone, doneTombstone, mintedDoneTombstone, archivedRow };

// The order of the checks matters. An archived card counts as an archived row unless it has become
// a tombstone, so one with an unseen failure falls through to the failure branch. A tombstone with
// a limit stall counts as a stall when no unseen failure stands beside it.
Outcome outcomeOf(const RecordingStatusDriver& driver) {
    auto card = driver.cards.find("s1");
    if (card == driver.cards.end()) return Outcome::removed;
    if (card->second.archived && !card->second.isTombstone) return Outcome::archivedRow;
    if (card->second.isTombstone) {
        return card->second.limitStall && !card->second.holdsUnseenFailure() ? Outcome::stallTombstone
                                                                             : Outcome::failureTombstone;
    }
    if (card->second.exitSealed) {
        return driver.guard.mints.contains("s1") ? Outcome::mintedDoneTombstone : Outcome::doneTombstone;
    }
    return Outcome::removed;
}

// Gives text for an outcome, so a failed comparison prints words and not enum numbers.
const char* name(Outcome outcome) {
    switch (outcome) {
    case Outcome::removed: return "removed";
    case Outcome::failureTombstone: return "failure tombstone";
    case Outcome::stallTombstone: return "stall tombstone";
    case Outcome::doneTombstone: return "done tombstone";
    case Outcome::mintedDoneTombstone: return "minted done tombstone";
    case Outcome::archivedRow: return "archived row";
    }
    // Reached by a value outside the enumerators; without it, control could run off the end of a
    // function that must return a value.
    return "?";
}

// Withdrawing a card removes it even with an unseen failure, whereas an ending or a death turns
// that failure into a tombstone, ahead of archiving. The reason alone can decide: the same clean
// finish stays after sessionDied and goes after sessionEnded.
TEST(StatusDriverRemoval, decidesWhetherALeavingCardGoesOrStaysBehind) {
    const FailureInfo failure{"overloaded", std::nullopt, timePointFromSecondsSince1970(1'738'314'000)};
    struct Case {
        const char* label;
        StatusRemovalReason reason;
        std::function<void(SessionSnapshot&)> configure;
        Outcome outcome;
        // Maps a session id to the folder its git probe saw. Rows that leave it out run with no
        // probe known.
        std::map<std::string, std::string> gitProbes = {};
    };
    const std::vector<Case> cases{
        {"withdrawn with an unseen failure", StatusRemovalReason::cardWithdrawn,
         [&](SessionSnapshot& card) { card.failure = failure; }, Outcome::removed},
        {"ended with an unseen failure", StatusRemovalReason::sessionEnded,
         [&](SessionSnapshot& card) { card.failure = failure; }, Outcome::failureTombstone},
        {"ended with an acknowledged failure", StatusRemovalReason::sessionEnded,
         [&](SessionSnapshot& card) {
             card.failure = failure;
             // Once acknowledged, the failure no longer holds the card, so it goes.
             card.failureAcknowledged = true;
         },
         Outcome::removed},
        {"ended at a usage limit", StatusRemovalReason::sessionEnded,
         [](SessionSnapshot& card) {
             // No failure is set here: the limit stall alone is enough to keep the card.
             card.limitStall = LimitStall::make("rate_limit", "Limit reached", std::nullopt,
                                                timePointFromSecondsSince1970(1'738'314'000),
                                                LimitStall::Source::transcript);
         },
         Outcome::stallTombstone},
        {"archived card whose process died", StatusRemovalReason::sessionDied,
         [](SessionSnapshot& card) { card.archived = true; }, Outcome::archivedRow},
        {"archived card with an unseen failure", StatusRemovalReason::sessionDied,
         [&](SessionSnapshot& card) {
             card.archived = true;
             // The row above keeps an archived card as an archived row; the unseen failure makes
             // the difference and turns this one into a tombstone.
             card.failure = failure;
         },
         Outcome::failureTombstone},
        {"archive expiry of an archived card", StatusRemovalReason::archiveExpired,
         [](SessionSnapshot& card) { card.archived = true; }, Outcome::removed},
        {"clean finish without a folder", StatusRemovalReason::sessionDied, finished, Outcome::mintedDoneTombstone},
        {"clean finish ended by a sweep", StatusRemovalReason::sessionEnded, finished, Outcome::removed},
        {"clean finish whose folder the git probe saw", StatusRemovalReason::sessionDied,
         [](SessionSnapshot& card) {
             finished(card);
             // The card's folder equals the one probed for `s1`, so the finish is sealed and
             // minted just as it is without a folder.
             card.cwd = "/repo";
         },
         Outcome::mintedDoneTombstone, {{"s1", "/repo"}}},
        {"clean finish whose folder was never probed", StatusRemovalReason::sessionDied,
         [](SessionSnapshot& card) {
             finished(card);
             // The probe saw `/elsewhere` while the card lies in `/repo`, so it does not vouch for
             // this folder and the finish is not sealed.
             card.cwd = "/repo";
         },
         Outcome::removed, {{"s1", "/elsewhere"}}},
        {"clean finish of a remote host's card", StatusRemovalReason::sessionDied,
         [](SessionSnapshot& card) {
             finished(card);
             // No folder is set, and yet the finish is not sealed: the remote host id alone makes
             // the card go.
             card.remoteHostId = "h1";
         },
         Outcome::removed},
        {"a remote card its clean tree sealed before the exit", StatusRemovalReason::sessionDied,
         [](SessionSnapshot& card) {
             finished(card);
             card.remoteHostId = "h1";
             // These facts had sealed the card before the exit, so it stays in spite of its remote
             // host. A mint belongs to a seal made at the exit, so there is none here.
             card.gitFacts = SessionGitFacts{true, false, 0};
         },
         Outcome::doneTombstone},
        {"still working", StatusRemovalReason::sessionDied,
         [](SessionSnapshot& card) { card.status = AgentActivity::working; }, Outcome::removed},
        {"an interrupted last turn", StatusRemovalReason::sessionDied,
         [](SessionSnapshot& card) {
             finished(card);
             // Differs from the minted finish without a folder in this flag alone, so the
             // interruption is what rules out the seal.
             card.interrupted = true;
         },
         Outcome::removed},
        {"manually done before the exit", StatusRemovalReason::sessionDied,
         [](SessionSnapshot& card) { card.manuallyDone = true; }, Outcome::doneTombstone},
        {"manually done while still working", StatusRemovalReason::sessionDied,
         [](SessionSnapshot& card) {
             // Manual done outweighs running work: the card stays, and the checks after the
             // removal see that its working status and Bash tool are gone.
             card.manuallyDone = true;
             card.status = AgentActivity::working;
             card.currentTool = "Bash";
         },
         Outcome::doneTombstone},
        {"sealed by its git facts before the exit", StatusRemovalReason::sessionDied,
         [](SessionSnapshot& card) {
             finished(card);
             card.gitBranch = "main";
             // A local card sealed earlier ends like the remote one above: a done tombstone
             // without a mint.
             card.gitFacts = SessionGitFacts{true, true, 0};
         },
         Outcome::doneTombstone},
    };
    for (const Case& c : cases) {
        RemovalFixture fixture;
        fixture.add(c.configure);
        fixture.driver.gitProbeCwds = c.gitProbes;

        fixture.driver.removeSession("s1", c.reason);

        EXPECT_STREQ(name(outcomeOf(fixture.driver)), name(c.outcome)) << c.label;
        // The removal is announced once in each row, also when the card stays behind as a
        // tombstone or archived row.
        EXPECT_EQ(fixture.driver.callsNamed("driverSessionRemoved"), Arguments{{"s1"}}) << c.label;
        // Whatever stays has no process behind it any more. A leftover pid, tool or working status
        // would make it look like a running session.
        if (fixture.driver.cards.contains("s1")) {
            const SessionSnapshot& card = fixture.driver.cards.at("s1");
            EXPECT_FALSE(card.cliPid) << c.label;
            EXPECT_FALSE(card.currentTool) << c.label;
            EXPECT_NE(card.status, AgentActivity::working) << c.label;
        }
    }
}

TEST(StatusDriverRemoval, aCardHoldingAProtectedAskStaysUntouched) {
    RemovalFixture fixture;
    fixture.add(finished);
    // The codex source makes conn:1 protected, while conn:2 names no source. One protected ask
    // holds the whole card, so conn:2 stays open too and is not denied.
    fixture.holdPermission("conn:1", {{"_source", "codex"}});
    fixture.holdPermission("conn:2");
    fixture.driver.clearCalls();

    fixture.driver.removeSession("s1", StatusRemovalReason::sessionDied);

    EXPECT_TRUE(fixture.driver.cards.contains("s1"));
    EXPECT_EQ(fixture.driver.permissions.size(), 2u);
    // The end of the process is logged even though the card stays, while the guard's `endings`
    // remain empty, as the last check shows.
    EXPECT_EQ(fixture.doneLog.kinds(), std::vector<std::string>{"process_end"});
    // The removal stops after carrying foreign asks and logging: nothing is drained, and neither a
    // leaving nor a removal is announced.
    EXPECT_EQ(fixture.driver.callNamesIgnoring({}),
              (std::vector<std::string>{"driverCarryForeignAsks", "driverLog"}));
    EXPECT_EQ(fixture.driver.callsNamed("driverLog"),
              (Arguments{{"🛡️ removal kept a card holding a protected ask session=s1 reason=sessionDied",
                          "permissionDeny"}}));
    EXPECT_TRUE(fixture.driver.guard.endings.empty());
}

TEST(StatusDriverRemoval, settlesEveryAskOfTheCardBeforeItLeaves) {
    RemovalFixture fixture;
    fixture.add([&](SessionSnapshot& card) { card.reminderDueAt = addingSeconds(fixture.driver.now, 600); });
    fixture.holdPermission("conn:1");
    fixture.driver.questions.push_back(fixture.driver.hookQuestion(
        driverEvent("Notification", {{"question", "Go?"}}), "conn:2",
        QuestionPayload("Go?", std::nullopt, std::nullopt, std::nullopt, false)));
    fixture.driver.clearCalls();

    fixture.driver.removeSession("s1", StatusRemovalReason::sessionEnded);

    EXPECT_FALSE(fixture.driver.cards.contains("s1"));
    EXPECT_TRUE(fixture.driver.permissions.empty());
    EXPECT_TRUE(fixture.driver.questions.empty());
    // The two kinds of ask are settled differently: the permission is denied, the question gets a
    // reply without a decision.
    EXPECT_EQ(fixture.driver.replies().at("conn:1"), std::vector<std::string>{StatusReplies::deny()});
    EXPECT_EQ(fixture.driver.replies().at("conn:2"), std::vector<std::string>{StatusReplies::noDecision()});
    EXPECT_EQ(fixture.driver.callsNamed("abandonQuestion"), (Arguments{{"conn:2", "s1", "removeSession"}}));
    // Leaves out calls whose place is not tested here. What remains is the order that counts:
    // foreign asks are carried first, permissions are drained next, and the card leaves the
    // surface before its removal is announced.
    const std::vector<std::string> names = fixture.driver.callNamesIgnoring(
        {"driverLog", "answerPermission", "abandonQuestion", "driverPromptEnded", "driverRefresh", "executeEffect"});
    EXPECT_EQ(names, (std::vector<std::string>{"driverCarryForeignAsks", "driverPermissionsDrained",
                                               "driverSessionLeavingSurface", "driverSessionRemoved"}));
}

TEST(StatusDriverRemoval, aFreshSealIsMintedForTheGroupCloseGuardUnlessTheGuardRefuses) {
    RemovalFixture fixture;
    fixture.add([](SessionSnapshot& card) {
        finished(card);
        card.declaredDone = true;
        card.termBundleId = "com.example.term";
    });
    fixture.driver.removeSession("s1", StatusRemovalReason::sessionDied);
    EXPECT_EQ(outcomeOf(fixture.driver), Outcome::mintedDoneTombstone);
    // The mint takes over the card's declaredDone, and the log shows `declared_close_mint` after
    // `process_end`.
    EXPECT_TRUE(fixture.driver.guard.mints.at("s1").declared);
    EXPECT_EQ(fixture.doneLog.kinds(), (std::vector<std::string>{"process_end", "declared_close_mint"}));
    // Sealing at the exit stamps lastStirAt with the current time.
    EXPECT_EQ(fixture.driver.cards.at("s1").lastStirAt, fixture.driver.now);

    RemovalFixture refused;
    refused.add([](SessionSnapshot& card) {
        finished(card);
        card.termBundleId = "com.example.term";
    });
    // The guard learns directly, and at the same moment, that the host is gone. A finish of a card
    // with that bundle id is then refused, so the card is removed where it would otherwise have
    // been sealed.
    refused.driver.guard.noteHostGone(GroupCloseGuard::Host::app("com.example.term"), refused.driver.now);
    refused.driver.removeSession("s1", StatusRemovalReason::sessionDied);
    EXPECT_FALSE(refused.driver.cards.contains("s1"));
}

TEST(StatusDriverRemoval, processExitResetSettlesAWaitingCardAndLeavesAnIdleOneAlone) {
    RemovalFixture idle;
    idle.add([](SessionSnapshot& card) { card.declaredDone = true; });
    idle.driver.clearCalls();
    // With nothing to settle, the exit is logged and noted as an ending, but declaredDone stays
    // and no permissions are drained.
    idle.driver.resetForProcessExit("s1");
    EXPECT_EQ(idle.doneLog.kinds(), std::vector<std::string>{"process_end"});
    EXPECT_TRUE(idle.driver.guard.endings.contains("s1"));
    EXPECT_TRUE(idle.driver.cards.at("s1").declaredDone);
    EXPECT_TRUE(idle.driver.callsNamed("driverPermissionsDrained").empty());

    RemovalFixture waiting;
    waiting.add([](SessionSnapshot& card) {
        card.declaredDone = true;
        card.currentTool = "Bash";
    });
    // The held ask makes the card wait, so the reset has work to do: it denies the ask, clears
    // Bash and declaredDone, and makes the card idle.
    waiting.holdPermission("conn:1");
    waiting.driver.clearCalls();
    waiting.driver.resetForProcessExit("s1");
    const SessionSnapshot& card = waiting.driver.cards.at("s1");
    EXPECT_FALSE(card.declaredDone);
    EXPECT_EQ(card.status, AgentActivity::idle);
    EXPECT_FALSE(card.currentTool);
    EXPECT_TRUE(waiting.driver.permissions.empty());
    EXPECT_EQ(waiting.driver.callsNamed("driverLog").at(0).at(0),
              "⚠️ permission deny reason=drainPermissions(process-exited) session=s1 toolUseId=nil tool=Bash");
    // The refresh comes last, once both the ask and the card have been settled.
    EXPECT_EQ(waiting.driver.callNames().back(), "driverRefresh");
}

TEST(StatusDriverRemoval, processExitResetKeepsProtectedAsksAndUnseenFailures) {
    RemovalFixture guarded;
    guarded.add([](SessionSnapshot&) {});
    guarded.holdPermission("conn:1", {{"_source", "codex"}});
    // The protected ask stops the reset: it stays held, the card goes on needing input, and the
    // log gives the reason.
    guarded.driver.resetForProcessExit("s1");
    EXPECT_EQ(guarded.driver.permissions.size(), 1u);
    EXPECT_EQ(guarded.driver.cards.at("s1").status, AgentActivity::needsInput);
    EXPECT_EQ(guarded.driver.callsNamed("driverLog").back(),
              (std::vector<std::string>{"🛡️ process-exit reset kept a card holding a protected ask session=s1",
                                        "permissionDeny"}));

    RemovalFixture failed;
    failed.add([&](SessionSnapshot& card) {
        card.status = AgentActivity::working;
        card.failure = FailureInfo{"overloaded", std::nullopt, failed.driver.now};
    });
    // The unseen failure keeps the reset from settling the card, which therefore stays in working.
    failed.driver.resetForProcessExit("s1");
    EXPECT_EQ(failed.driver.cards.at("s1").status, AgentActivity::working);
}

TEST(StatusDriverRemoval, aClickAcknowledgesWhatTheCardShows) {
    RemovalFixture tombstone;
    tombstone.add([&](SessionSnapshot& card) {
        card.status = AgentActivity::working;
        card.failure = FailureInfo{"overloaded", std::nullopt, tombstone.driver.now};
    });
    tombstone.driver.convertToFailureTombstone("s1");
    // The card is already a tombstone, so acknowledging its failure leaves nothing to keep and the
    // card is removed.
    tombstone.driver.acknowledgeCardClick("s1");
    EXPECT_FALSE(tombstone.driver.cards.contains("s1"));

    RemovalFixture failedLive;
    failedLive.add([&](SessionSnapshot& card) {
        card.failure = FailureInfo{"overloaded", std::nullopt, failedLive.driver.now};
    });
    // The same failure on a card that is no tombstone is marked as seen, and the card stays.
    failedLive.driver.acknowledgeCardClick("s1");
    ASSERT_TRUE(failedLive.driver.cards.contains("s1"));
    EXPECT_FALSE(failedLive.driver.cards.at("s1").holdsUnseenFailure());

    RemovalFixture flaring;
    flaring.add([&](SessionSnapshot& card) { card.setStatus(AgentActivity::finishedFlare, flaring.driver.now); });
    // The click ends the flare, and the card falls back to idle.
    flaring.driver.acknowledgeCardClick("s1");
    EXPECT_EQ(flaring.driver.cards.at("s1").status, AgentActivity::idle);

    RemovalFixture idle;
    idle.add([](SessionSnapshot&) {});
    idle.driver.acknowledgeCardClick("s1");
    idle.driver.acknowledgeCardClick("unknown");
    // An idle card has nothing to acknowledge and an unknown id has no card, so neither click
    // records a call, not even a refresh.
    EXPECT_TRUE(idle.driver.calls.empty());
}

TEST(StatusDriverRemoval, tombstonesMoveTheirSubagentsIntoTheProgressLedger) {
    RemovalFixture fixture;
    fixture.add([&](SessionSnapshot& card) {
        card.cliPid = 7;
        card.cliStartTime = fixture.driver.now;
        card.subagents.insert_or_assign("sub", SubagentState("sub", "reviewer", fixture.driver.statusEngine().clock()));
        card.backgroundTasks.push_back(BackgroundTask("tu-bg", "npm run dev", fixture.driver.now, false, false, false));
    });
    fixture.driver.advance(3);

    // The stall conversion drops the process, the subagents and the background tasks, as the
    // failure conversion does, and keeps a trace of the subagents in subagentProgress.
    fixture.driver.convertToStallTombstone("s1");

    const SessionSnapshot& card = fixture.driver.cards.at("s1");
    EXPECT_TRUE(card.isTombstone);
    // isTombstone marks failures and stalls while exitSealed marks done cards. outcomeOf tests
    // isTombstone first and relies on this split.
    EXPECT_FALSE(card.exitSealed);
    EXPECT_FALSE(card.cliPid);
    EXPECT_FALSE(card.cliStartTime);
    EXPECT_TRUE(card.subagents.empty());
    EXPECT_TRUE(card.backgroundTasks.empty());
    EXPECT_TRUE(card.subagentProgress);
    // Stays unset here, unlike on a done card freshly sealed at its exit.
    EXPECT_FALSE(card.lastStirAt);
}

} // namespace
} // namespace torvel
