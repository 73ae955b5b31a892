/*
 * Checks how manual done marks and seal vetoes change a card's done decision. Both go through
 * manualDone(), and an accepted one takes the next serial, stamps the decision with the current
 * time and moves the card's last stir. A card that asks for something, an unknown id or a used-up
 * serial range leaves everything as it was. The tests photograph the affected fields with marks()
 * before a refused call and compare them afterwards.
 */
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Cards/ManualDone.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <limits>

namespace torvel {
namespace {

using testing::AppStateTestStore;

// The fields a done decision touches.
struct DoneMarks {
    bool manuallyDone, sealVetoed, exitSealed;
    std::optional<TimePoint> lastStirAt;
    std::optional<DoneActivityFrontier> frontier;
    // The defaulted comparison covers each field of the struct, so a field added here is compared
    // without further work once marks() fills it.
    bool operator==(const DoneMarks&) const = default;
};

DoneMarks marks(const SessionSnapshot& s) {
    // Filled by position, so the order must match the declaration. Swapping two of the three bools
    // would still compile.
    return {s.manuallyDone, s.sealVetoed, s.exitSealed, s.lastStirAt, s.doneActivityFrontier};
}

class AppStateManualDone : public ::testing::Test {
protected:
    // Looks the card up on each call, so a check sees the map as it stands then. An id without a
    // card throws.
    SessionSnapshot& card(const std::string& id = "a") { return store.sessions().at(id); }

    // Counts log lines that hold the fragment, not occurrences: a line that repeats it counts
    // once.
    std::size_t logged(std::string_view fragment) const {
        std::size_t count = 0;
        for (const LogLine& line : fixture.environment.logSink->lines()) {
            if (line.message.find(fragment) != std::string::npos) ++count;
        }
        return count;
    }

    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
};

TEST_F(AppStateManualDone, theTickMarksAndUnmarksWithAFreshDecisionEachTime) {
    fixture.addCard("a").status = AgentActivity::idle;
    store.manualDone().toggleManualDone("a");
    ASSERT_TRUE(card().manuallyDone);
    ASSERT_TRUE(card().doneActivityFrontier);
    EXPECT_EQ(card().doneActivityFrontier->decision, 1u) << "no serial known yet: the first is 1";
    EXPECT_EQ(card().doneActivityFrontier->decisionAt, fixture.now);
    EXPECT_EQ(card().doneActivityFrontier->clockDomain, "local");
    EXPECT_EQ(card().lastStirAt, fixture.now);

    // Moving the clock makes the second decision's time differ from the first, so a time left over
    // from the first tick would fail the check below.
    fixture.advance(5);
    store.manualDone().toggleManualDone("a");
    EXPECT_FALSE(card().manuallyDone);
    EXPECT_EQ(card().doneActivityFrontier->decision, 2u);
    EXPECT_EQ(card().doneActivityFrontier->decisionAt, fixture.now);

    // Serials count across cards: the next one is above every card's.
    fixture.addCard("b").status = AgentActivity::idle;
    store.manualDone().toggleManualDone("b");
    EXPECT_EQ(card("b").doneActivityFrontier->decision, 3u);
    // An unknown id uses up no serial. After 1 and 2 on "a" and 3 on "b", the next is still 4.
    store.manualDone().toggleManualDone("missing");
    EXPECT_EQ(store.manualDone().nextDoneDecision(), 4u);
}

TEST_F(AppStateManualDone, aCardThatAsksOrRangChangesNeitherWay) {
    // Each case gives the card exactly one reason to refuse. The last two set the status to idle,
    // so only the reminder or the open prompt can be what holds the change back.
    const struct {
        const char* name;
        void (*make)(SessionSnapshot&, TimePoint);
    } cases[] = {
        {"needs input", [](SessionSnapshot& s, TimePoint) { s.status = AgentActivity::needsInput; }},
        {"reminder rang", [](SessionSnapshot& s, TimePoint at) {
             s.status = AgentActivity::idle;
             s.reminderDueAt = at;
             s.reminderFiredAt = at;
         }},
        {"open ask", [](SessionSnapshot& s, TimePoint at) {
             s.status = AgentActivity::idle;
             s.openPrompts.push_back(OpenPrompt{"p1", PromptKind::permission, PromptOrigin::socket, at});
         }},
    };
    for (const auto& c : cases) {
        SessionSnapshot& session = fixture.addCard(c.name);
        c.make(session, fixture.now);
        // The seal gives the veto something to lift. Without it, a veto wrongly accepted would
        // show in fewer of the compared fields.
        session.exitSealed = true;
        const DoneMarks before = marks(session);
        store.manualDone().toggleManualDone(c.name);
        store.manualDone().vetoEvidenceSeal(c.name);
        EXPECT_TRUE(marks(card(c.name)) == before) << c.name;
    }
    EXPECT_EQ(logged("evidence seal vetoed"), 0u) << "a refused veto is silent";
}

TEST_F(AppStateManualDone, aVetoLiftsTheSealAndRestartsTheTidyClock) {
    SessionSnapshot& sealed = fixture.addCard("a");
    sealed.status = AgentActivity::idle;
    sealed.exitSealed = true;
    // A stir 600 s in the past, then 30 s of advance: the check on lastStirAt passes only if the
    // veto itself moved it to the present.
    sealed.lastStirAt = addingSeconds(fixture.now, -600);
    fixture.advance(30);
    store.manualDone().vetoEvidenceSeal("a");
    EXPECT_TRUE(card().sealVetoed);
    EXPECT_FALSE(card().exitSealed);
    EXPECT_FALSE(card().manuallyDone) << "a veto is not a manual mark";
    EXPECT_EQ(card().lastStirAt, fixture.now);
    EXPECT_EQ(card().doneActivityFrontier->decision, 1u);
    EXPECT_EQ(logged("\u21A9\uFE0E evidence seal vetoed session=a"), 1u);

    fixture.advance(30);
    store.manualDone().vetoEvidenceSeal("a");
    EXPECT_EQ(card().lastStirAt, fixture.now) << "every veto moves the stir, even with no seal left";
    EXPECT_EQ(card().doneActivityFrontier->decision, 2u);
}

TEST_F(AppStateManualDone, aNewDecisionKeepsTheWorkSeenAndNothingHappensOnceSerialsAreSpent) {
    SessionSnapshot& session = fixture.addCard("a");
    session.status = AgentActivity::idle;
    session.remoteHostId = "host-1";
    // Serial 7 with one piece of work already seen. The toggle must raise the serial to 8 and
    // carry the seen entry over instead of starting an empty frontier.
    session.doneActivityFrontier = DoneActivityFrontier(7, {{"transcript:e1", 12}});
    // The map is set again after the edits in place. From here on the test fetches the card
    // through card() and no longer uses the reference taken earlier.
    store.setSessions(store.sessionMap());
    store.manualDone().toggleManualDone("a");
    EXPECT_EQ(card().doneActivityFrontier->decision, 8u);
    EXPECT_EQ(card().doneActivityFrontier->seen, (std::map<std::string, std::uint64_t>{{"transcript:e1", 12}}));
    EXPECT_FALSE(card().doneActivityFrontier->clockDomain) << "a remote card's clock is not ours";

    // No serial lies above the largest 64-bit value, so nextDoneDecision() comes back empty. Tick
    // and veto must then both do nothing, since wrapping round to 0 would rank a new decision
    // below old ones.
    card().doneActivityFrontier->decision = std::numeric_limits<std::uint64_t>::max();
    const DoneMarks before = marks(card());
    EXPECT_FALSE(store.manualDone().nextDoneDecision());
    store.manualDone().toggleManualDone("a");
    store.manualDone().vetoEvidenceSeal("a");
    EXPECT_TRUE(marks(card()) == before);
}

} // namespace
} // namespace torvel
