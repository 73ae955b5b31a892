/*
 * Drives the reminders of a store from setting through ringing to clearing, with times passed in
 * rather than waited for. A card carries a due time and, once rung, a fired time; the ring step
 * compares due times with the time it is given. A successful jump clears a rung reminder but keeps
 * a rollback record, so a late failure of the same attempt can put both times back. The last tests
 * cover the store's own heartbeat, a restart, and the follow-up sound for cards left waiting.
 */
#include "Torvel/Done/Reminders.h"
#include "Torvel/Jump/HostProbes.h"

#include "Support/EventLoop.h"
#include "Support/ProcessTimeZone.h"
#include "Support/TemporarySettings.h"
#include "Torvel/Store/StoreServices.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelTests/Store/AppStateTestStore.h"
#include "TorvelTests/Store/OwnedStore.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using Outcome = Reminders::SetOutcome;

// A store on a fixed clock (Friday 2025-01-31 09:05 UTC) in a UTC process.
class RemindersTest : public ::testing::Test {
protected:
    // The cowork sound has its own player hook, so it is sent to the fixture's sound list, where
    // both kinds can be compared in order.
    RemindersTest() {
        store.services().soundPlayer.playCoworkAsk = [this] { fixture.sounds.push_back("cowork-ask"); };
    }

    // Counts from the fixture's present time, so the same argument names a later moment after the
    // clock has been advanced.
    TimePoint in(double seconds) const { return addingSeconds(fixture.now, seconds); }
    const SessionSnapshot& card(const std::string& id) const { return store.sessionMap().at(id); }
    // The step runs exactly at the due time, which already counts as due. It also rings any other
    // card due by then. A failed assertion here leaves this helper but not the calling test.
    void ring(const std::string& id, TimePoint due) {
        ASSERT_EQ(reminders.setReminder(id, due), Outcome::set);
        reminders.runReminderStep(due);
        ASSERT_TRUE(card(id).reminderHasRung());
    }

    // Declared before the store so that the zone is in force when the store is built; the day
    // limit depends on local midnight.
    testing::ProcessTimeZone zone{"UTC"};
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    Reminders& reminders = store.reminders();
};

TEST_F(RemindersTest, setsADueTimeRoundedUpToTheSecond) {
    fixture.addCard("s1");
    // 3600.2 s is not a whole second and becomes 3601, so the reminder never rings before the time
    // asked for.
    EXPECT_EQ(reminders.setReminder("s1", in(3600.2)), Outcome::set);
    EXPECT_EQ(card("s1").reminderDueAt, in(3601));
    EXPECT_FALSE(card("s1").reminderHasRung());
    EXPECT_EQ(reminders.setReminder("s1", in(7200)), Outcome::set);
    EXPECT_EQ(card("s1").reminderDueAt, in(7200));
}

TEST_F(RemindersTest, refusesMissingCardsCardsThatHoldNoneAndDaysPastTheSixth) {
    fixture.addCard("s1");
    // A card with a remote host holds no reminder, so setting one is refused even for a valid
    // time.
    fixture.addCard("remote").remoteHostId = "box";
    // Midnight ending Thursday 2025-02-06, the sixth day after Friday.
    const double toTheLimit = 572'100;
    EXPECT_EQ(reminders.setReminder("nobody", in(60)), Outcome::refused);
    EXPECT_EQ(reminders.setReminder("remote", in(60)), Outcome::refused);
    EXPECT_FALSE(card("remote").reminderIsSet());

    // Friday has 14 h 55 min left, which is 53,700 s, and six whole days add 518,400 s, making
    // 572,100 s. That midnight itself is still accepted.
    EXPECT_EQ(reminders.setReminder("s1", in(toTheLimit)), Outcome::set);
    EXPECT_EQ(card("s1").reminderDueAt, in(toTheLimit));
    EXPECT_EQ(reminders.setReminder("s1", in(toTheLimit + 1)), Outcome::refused);
    // Rounding comes before the limit check: 572,100.5 becomes 572,101 and is refused, although
    // the time asked for is less than a second past the limit.
    EXPECT_EQ(reminders.setReminder("s1", in(toTheLimit + 0.5)), Outcome::refused) << "rounds up past the limit";
    EXPECT_EQ(card("s1").reminderDueAt, in(toTheLimit)) << "a refusal keeps the reminder the card had";
}

TEST_F(RemindersTest, aNewReminderOnARungCardStartsUnrung) {
    fixture.addCard("s1");
    ring("s1", in(60));
    // Replacing the due time must also drop the fired time, since a card that counts as rung is
    // not rung again.
    EXPECT_EQ(reminders.setReminder("s1", in(600)), Outcome::set);
    EXPECT_EQ(card("s1").reminderDueAt, in(600));
    EXPECT_FALSE(card("s1").reminderHasRung());
}

TEST_F(RemindersTest, clearingRemovesBothTimesAndIgnoresCardsWithoutOne) {
    fixture.addCard("s1");
    fixture.addCard("plain");
    ring("s1", in(60));
    reminders.clearReminder("s1");
    EXPECT_FALSE(card("s1").reminderIsSet());
    EXPECT_FALSE(card("s1").reminderHasRung());
    // Clearing is harmless both for a card without a reminder and for an id that has no card.
    reminders.clearReminder("plain");
    reminders.clearReminder("nobody");
    EXPECT_FALSE(card("plain").reminderIsSet());
}

TEST_F(RemindersTest, oneStepRingsEveryDueCardWithOneSoundAndOpensTheListForTheEarliest) {
    // b is added first and falls due first, while a has the smaller id. Opening for b therefore
    // proves that the due time decides before the id does.
    fixture.addCard("b");
    fixture.addCard("a");
    fixture.addCard("later");
    reminders.setReminder("b", in(60));
    reminders.setReminder("a", in(120));
    reminders.setReminder("later", in(600));

    reminders.runReminderStep(in(59));
    EXPECT_TRUE(fixture.sounds.empty()) << "nothing is due yet";

    // Both reminders are overdue here, by 120 s and by 60 s. Each gets the time of the step as its
    // fired time, not its own due time, and the two share one sound.
    reminders.runReminderStep(in(180));
    EXPECT_EQ(card("a").reminderFiredAt, in(180));
    EXPECT_EQ(card("b").reminderFiredAt, in(180));
    EXPECT_FALSE(card("later").reminderHasRung());
    EXPECT_EQ(fixture.sounds, std::vector<std::string>{"PermissionRequest"});
    EXPECT_EQ(store.surface(), IslandSurface::sessionList());
    EXPECT_EQ(store.activeSessionId(), "b") << "b was due earlier";
    EXPECT_TRUE(store.firedReminderStands());

    reminders.runReminderStep(in(200));
    EXPECT_EQ(fixture.sounds.size(), 1U) << "a reminder rings once";
}

TEST_F(RemindersTest, equalDueTimesOpenForTheSmallerIdAndACoworkCardRingsWithItsAskSound) {
    SessionSnapshot& cowork = fixture.addCard("a-cowork");
    cowork.source = "cowork";
    cowork.coworkAuditDriven = true;
    fixture.addCard("b");
    reminders.setReminder("a-cowork", in(60));
    reminders.setReminder("b", in(60));
    // With both due at 60 the tie falls to the smaller id. The single sound belongs to the card
    // that is opened, so the cowork sound is heard and not the usual one.
    reminders.runReminderStep(in(60));
    EXPECT_EQ(fixture.sounds, std::vector<std::string>{"cowork-ask"});
    EXPECT_EQ(store.activeSessionId(), "a-cowork");
}

TEST_F(RemindersTest, aRingingReminderBringsAnArchivedCardBack) {
    SessionSnapshot& archived = fixture.addCard("s1");
    archived.archived = true;
    archived.archivedAt = fixture.now;
    reminders.setReminder("s1", in(60));
    // Archiving does not stop a reminder from falling due, and the ring takes the card out of the
    // archive so that it can be seen.
    reminders.runReminderStep(in(60));
    EXPECT_TRUE(card("s1").reminderHasRung());
    EXPECT_FALSE(card("s1").archived);
}

TEST_F(RemindersTest, theRingNeitherCoversAnAskNorTheSessionsOwnTerminal) {
    fixture.addCard("asking");
    fixture.addCard("s1");
    // An open question must stay in front. The ring below still marks the card and plays its
    // sound, but leaves both the surface and the active session alone.
    store.setSurface(IslandSurface::questionCard("asking"));
    store.setActiveSessionId("asking");
    reminders.setReminder("s1", in(60));
    reminders.runReminderStep(in(60));
    EXPECT_TRUE(card("s1").reminderHasRung());
    EXPECT_EQ(fixture.sounds, std::vector<std::string>{"PermissionRequest"});
    EXPECT_EQ(store.surface(), IslandSurface::questionCard("asking"));
    EXPECT_EQ(store.activeSessionId(), "asking");

    store.setSurface(IslandSurface::collapsed());
    fixture.addCard("own-terminal").termApp = "kitty";
    // The probe answers that this session's terminal is already in front. The ring then makes the
    // card active but keeps the island collapsed.
    store.hostProbes().terminalFrontmostProbe = [](const SessionSnapshot& session) { return session.termApp == "kitty"; };
    reminders.setReminder("own-terminal", in(120));
    reminders.runReminderStep(in(120));
    EXPECT_TRUE(card("own-terminal").reminderHasRung());
    EXPECT_EQ(store.activeSessionId(), "own-terminal");
    EXPECT_EQ(store.surface(), IslandSurface::collapsed());
}

TEST_F(RemindersTest, aLateFailureOfTheClearingJumpRestoresTheRungReminder) {
    fixture.addCard("s1");
    ring("s1", in(60));
    // Both times are copied out now because the successful jump below removes them from the card.
    const TimePoint due = *card("s1").reminderDueAt;
    const TimePoint fired = *card("s1").reminderFiredAt;

    // Attempt 7 clears the reminder and records the two old times, the time of clearing and its
    // own number. The number decides which failure may undo the clearing.
    reminders.noteJumpOutcomeForReminder(JumpOutcome::succeeded("herdr"), "s1", 7, in(100));
    EXPECT_FALSE(card("s1").reminderIsSet());
    EXPECT_EQ(reminders.reminderRollbacks().at("s1"), (ReminderRollback{due, fired, in(100), 7}));

    reminders.noteJumpOutcomeForReminder(JumpOutcome::failed(JumpFailure::noForegroundClient()), "s1", 6, in(103));
    EXPECT_FALSE(card("s1").reminderIsSet()) << "another attempt's failure";
    // The attempt matches the record, so both times return, and the record is used up so that it
    // cannot be applied twice.
    reminders.noteJumpOutcomeForReminder(JumpOutcome::failed(JumpFailure::noForegroundClient()), "s1", 7, in(105));
    EXPECT_EQ(card("s1").reminderDueAt, due);
    EXPECT_EQ(card("s1").reminderFiredAt, fired);
    EXPECT_TRUE(reminders.reminderRollbacks().empty());
}

TEST(Reminders, aLateFailureRestoresOnlyWhileTheClearingJumpStillOwnsTheRecord) {
    // This test does not use the fixture, so it has to set the zone itself.
    const testing::ProcessTimeZone zone("UTC");
    const JumpOutcome succeeded = JumpOutcome::succeeded("herdr");
    // The jump of attempt 1 clears the reminder 100 s after the start; `between` runs before the
    // failure arrives.
    using Between = std::function<void(Reminders&, StoreCore&, TimePoint start)>;
    auto at = [](TimePoint start, double seconds) { return addingSeconds(start, seconds); };
    // The failure arrives at 135 s, 35 s after the clearing, and still restores when nothing
    // intervened: the age of a record is judged by the ring step, not by the failure. A step at
    // 129 s finds it 29 s old and keeps it, and one at 130 s drops it. A second successful jump
    // puts its own number on the record, so afterwards the failure of attempt 2 restores and that
    // of attempt 1 does not.
    const struct {
        const char* what;
        Between between;
        std::uint64_t failingAttempt;
        bool restored;
    } cases[] = {
        {"nothing between", [](Reminders&, StoreCore&, TimePoint) {}, 1, true},
        {"a ring step 29 s on keeps the record", [&](Reminders& r, StoreCore&, TimePoint t) { r.runReminderStep(at(t, 129)); },
         1, true},
        {"a ring step 30 s on prunes it", [&](Reminders& r, StoreCore&, TimePoint t) { r.runReminderStep(at(t, 130)); }, 1,
         false},
        {"the user typed a prompt",
         [](Reminders& r, StoreCore&, TimePoint) {
             // A prompt from the user shows that the session was reached, so the record is dropped
             // and the old reminder stays cleared.
             r.noteTypedPrompt(AppStateTestStore::event("UserPromptSubmit", {{"prompt", "next"}}), "s1");
         },
         1, false},
        {"a background task's envelope is not typed",
         [](Reminders& r, StoreCore&, TimePoint) {
             // This prompt begins with a task notification tag and so does not count as typed; the
             // record survives it.
             r.noteTypedPrompt(AppStateTestStore::event("UserPromptSubmit", {{"prompt", "<task-notification>x"}}), "s1");
         },
         1, true},
        {"a later jump took the record over",
         [&](Reminders& r, StoreCore&, TimePoint t) { r.noteJumpOutcomeForReminder(succeeded, "s1", 2, at(t, 110)); }, 1,
         false},
        {"the later jump's own failure",
         [&](Reminders& r, StoreCore&, TimePoint t) { r.noteJumpOutcomeForReminder(succeeded, "s1", 2, at(t, 110)); }, 2,
         true},
        {"a new reminder was set", [&](Reminders& r, StoreCore&, TimePoint t) { r.setReminder("s1", at(t, 900)); }, 1,
         false},
        {"the card went",
         [](Reminders&, StoreCore& s, TimePoint) { s.removeSession("s1", StatusRemovalReason::cardWithdrawn); }, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh store for each case keeps records and removed cards from leaking into the next
        // one.
        AppStateTestStore fixture;
        StoreCore& store = *fixture.store;
        Reminders& reminders = store.reminders();
        const TimePoint start = fixture.now;
        fixture.addCard("s1");
        ASSERT_EQ(reminders.setReminder("s1", at(start, 60)), Outcome::set);
        reminders.runReminderStep(at(start, 60));
        reminders.noteJumpOutcomeForReminder(succeeded, "s1", 1, at(start, 100));
        ASSERT_FALSE(store.sessionMap().at("s1").reminderIsSet());

        c.between(reminders, store, start);
        reminders.noteJumpOutcomeForReminder(JumpOutcome::failed(JumpFailure::noForegroundClient()), "s1",
                                             c.failingAttempt, at(start, 135));
        // Looked up with find because one case removes the card, and at would throw there.
        const auto card = store.sessionMap().find("s1");
        // The due time is compared as well, so that a new reminder set in between is not mistaken
        // for the restored one.
        const bool rungAgain = card != store.sessionMap().end() && card->second.reminderHasRung() &&
                               card->second.reminderDueAt == at(start, 60);
        EXPECT_EQ(rungAgain, c.restored);
    }
}

TEST_F(RemindersTest, aJumpLeavesAReminderThatHasNotRung) {
    fixture.addCard("s1");
    reminders.setReminder("s1", in(600));
    // The jump comes at 10 s and the reminder is due at 600 s. Nothing is cleared before the ring,
    // so no rollback record is made either.
    reminders.noteJumpOutcomeForReminder(JumpOutcome::succeeded("herdr"), "s1", 1, in(10));
    EXPECT_EQ(card("s1").reminderDueAt, in(600));
    EXPECT_TRUE(reminders.reminderRollbacks().empty());
}

TEST_F(RemindersTest, aFoldedChildHandsItsReminderToTheParent) {
    const TimePoint nine = in(3600);
    const TimePoint ten = in(7200);
    const TimePoint noon = in(14400);
    fixture.addCard("parent");
    fixture.addCard("child");
    ring("parent", ten);
    // This step runs for an earlier time than the one before it, which works because a step knows
    // only the time it is given.
    ring("child", nine);
    // Both have rung, so the earlier due time wins: the child's 3600 s replaces the parent's 7200
    // s, and the fired time moves with it.
    reminders.transferReminder("child", "parent");
    EXPECT_EQ(card("parent").reminderDueAt, nine);
    EXPECT_EQ(card("parent").reminderFiredAt, nine);

    // A rung parent keeps its own over a child that has not rung.
    reminders.setReminder("child", noon);
    // The child's reminder is due at 14,400 s and has not rung, so it must not displace one that
    // already asks for attention.
    reminders.transferReminder("child", "parent");
    EXPECT_EQ(card("parent").reminderDueAt, nine);

    // Equal set times: the parent keeps its own (nothing to tell apart but the fired time).
    reminders.setReminder("parent", noon);
    reminders.transferReminder("child", "parent");
    EXPECT_EQ(card("parent").reminderDueAt, noon);
    EXPECT_FALSE(card("parent").reminderHasRung());

    // A rung child brings an archived parent back.
    fixture.addCard("archived").archived = true;
    // A card without a reminder takes the one it is handed, still unrung.
    reminders.transferReminder("parent", "archived");
    EXPECT_EQ(card("archived").reminderDueAt, noon);
    ring("child", noon);
    reminders.transferReminder("child", "archived");
    EXPECT_TRUE(card("archived").reminderHasRung());
    EXPECT_FALSE(card("archived").archived);
}

TEST_F(RemindersTest, theCleanupHeartbeatRingsAndTheReminderSurvivesARestart) {
    // The liveness sweeps are replaced with empty ones, since the session made here has no real
    // process for them to find.
    store.services().liveness.sweepWatchedProcesses = [](const StoreCore::Sessions&) {};
    store.services().liveness.sweepUnwatchedProcesses = [](const StoreCore::Sessions&) {};
    store.services().liveness.sweepIdleSessions = [](const StoreCore::Sessions&) {};
    store.startSessionDiscovery();
    store.handleEvent(AppStateTestStore::event("UserPromptSubmit", {{"prompt", "go"}, {"cwd", "/srv/app"}}));
    ASSERT_EQ(reminders.setReminder("s1", in(1)), Outcome::set);
    // The test clock passes the due time at once, while the heartbeat runs on the real event loop.
    // The loop must therefore turn before the ring can be seen.
    fixture.advance(2);
    EXPECT_TRUE(testing::runEventLoopUntil([&] { return card("s1").reminderHasRung(); }, 4));
    // Saved after the ring, so that the fired time is on disk for the second store to read.
    store.saveNow();
    store.stopSessionDiscovery();

    // The second store shares the fixture's clock, so its times can be compared directly with
    // those of the first.
    const testing::OwnedStore restartedStore = testing::makeStore([this] { return fixture.now; });
    StoreCore& restarted = *restartedStore;
    restarted.services().liveness.sweepWatchedProcesses = [](const StoreCore::Sessions&) {};
    restarted.services().liveness.sweepUnwatchedProcesses = [](const StoreCore::Sessions&) {};
    restarted.services().liveness.sweepIdleSessions = [](const StoreCore::Sessions&) {};
    restarted.startSessionDiscovery();
    ASSERT_TRUE(restarted.sessionMap().contains("s1"));
    // Set for 1 s after the start and read after the clock moved 2 s, the due time now lies 1 s in
    // the past.
    EXPECT_EQ(restarted.sessionMap().at("s1").reminderDueAt, in(-1));
    EXPECT_EQ(restarted.sessionMap().at("s1").reminderFiredAt, card("s1").reminderFiredAt);
    EXPECT_TRUE(restarted.firedReminderStands());
    restarted.stopSessionDiscovery();
}

TEST_F(RemindersTest, aCardLeftWaitingIsFollowedUpOnceWhileTheIslandIsClosed) {
    testing::TemporarySettings settings;
    fixture.addCard("waiting");
    fixture.addCard("cowork").source = "cowork";
    store.refreshDerivedState(fixture.now);
    EXPECT_TRUE(reminders.followUpTaskIds().empty()) << "off by default";

    SettingsStore::defaults()->set(std::int64_t{5}, "reminderDelayMinutes");
    store.sessions().at("waiting").status = AgentActivity::needsInput;
    store.sessions().at("cowork").status = AgentActivity::needsInput;
    // The refresh notices that the cards have begun to wait and arms one follow-up for each; the
    // status alone arms nothing.
    store.refreshDerivedState(fixture.now);
    EXPECT_EQ(reminders.followUpTaskIds(), (std::set<std::string>{"cowork", "waiting"}));

    // Called directly in place of waiting out the five minutes.
    reminders.deliverFollowUp("waiting");
    reminders.deliverFollowUp("cowork");
    EXPECT_EQ(fixture.sounds, (std::vector<std::string>{"PermissionRequest", "cowork-ask"}));
    // Both cards are still waiting, and the refresh must not arm a second follow-up for the same
    // wait.
    store.refreshDerivedState(fixture.now);
    EXPECT_TRUE(reminders.followUpTaskIds().empty()) << "one nudge per episode";

    // Answered and asking again, but the panel is open when the timer runs out.
    store.sessions().at("waiting").status = AgentActivity::idle;
    // This refresh lets the store see the wait end. Without it the two status changes would look
    // like one unbroken wait and nothing would be armed.
    store.refreshDerivedState(fixture.now);
    store.sessions().at("waiting").status = AgentActivity::needsInput;
    store.refreshDerivedState(fixture.now);
    EXPECT_EQ(reminders.followUpTaskIds(), std::set<std::string>{"waiting"});
    store.setSurface(IslandSurface::sessionList());
    // With the list open the follow-up makes no sound but is still used up, so closing the list
    // later brings no late nudge for this wait.
    reminders.deliverFollowUp("waiting");
    EXPECT_EQ(fixture.sounds.size(), 2U);
    EXPECT_TRUE(reminders.followUpTaskIds().empty()) << "not armed again for the episode";

    SettingsStore::defaults()->set(std::int64_t{0}, "reminderDelayMinutes");
    // The wait is ended and begun again, which would arm a follow-up if the delay were not zero.
    store.sessions().at("waiting").status = AgentActivity::idle;
    store.refreshDerivedState(fixture.now);
    store.sessions().at("waiting").status = AgentActivity::needsInput;
    store.refreshDerivedState(fixture.now);
    EXPECT_TRUE(reminders.followUpTaskIds().empty()) << "switched off";
}

} // namespace
} // namespace torvel
