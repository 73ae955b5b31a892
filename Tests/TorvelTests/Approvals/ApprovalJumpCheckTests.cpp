/*
 * Drives the check that follows a click on an approval card: did the jump bring the session into
 * view? A click calls the presenter, and a successful outcome normally starts a check that waits,
 * probes the session's visibility and either collapses the island, waits again, or ends with a
 * sound and a shake. The tests replace the presenter, sound, probe and pause with lambdas, so each
 * pause becomes a queued function that a test runs when it chooses. A probe's answer comes back
 * through the event loop, so a step is finished only once the loop has run.
 */
#include "Torvel/Approvals/ApprovalCardModel.h"
#include "Torvel/Store/Asks/PendingAsks.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelTests/Store/AppStateTestStore.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::runEventLoopUntil;
using Visibility = ApprovalJumpCheck::Visibility;

// A card on one held request whose clicks jump through a fake presenter; the check's pauses wait
// for the test and its probe answers from a script.
class ApprovalJumpCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set again for every test, because one of them switches it off in the shared default
        // settings.
        SettingsStore::defaults()->set(true, "autoCollapseAfterSessionJump");
        fixture.addCard("s").cwd = "/w";
        store.handlePermissionRequest(AppStateTestStore::event("PermissionRequest", {{"session_id", "s"}, {"tool_name", "Bash"}}),
                                      "p", fixture.slot("s"));
        if (store.surface().kind() != IslandSurface::Kind::approvalCard) store.pendingAsks().showNextPending();
        ASSERT_EQ(store.surface(), IslandSurface::approvalCard("s"));
        model = std::make_unique<ApprovalCardModel>(appState);
        // Reads `outcome` at the time of the click, so a test can change the member between two
        // clicks and get another result without replacing the presenter.
        model->jumpPresenter.jump = [this](const SessionSnapshot&, const std::string&, AppState&) { return outcome; };
        model->playSound = [this](const std::string& name) { sounds.push_back(name); };
        model->jumpCheck.setProbe([this](const SessionSnapshot&) {
            // Answers are taken from the script in call order; past its end the answer is
            // notVisible. An empty script therefore means a session that never shows up. The
            // counter is atomic, so counting stays well defined even if the probe is called on
            // another thread.
            const int call = probes++;
            return call < static_cast<int>(script.size()) ? script[static_cast<std::size_t>(call)] : Visibility::notVisible;
        });
        model->jumpCheck.setPause([this](double seconds, std::function<void()> work) {
            // Keeps the length for comparison and the work for later; no real time passes here.
            waits.push_back(seconds);
            pending.push_back(std::move(work));
        });
        QObject::connect(model.get(), &ApprovalCardModel::shakeRequested, [this] { ++shakes; });
    }

    // Runs the next pause's work and waits for its probe's answer to come back: the answer either
    // asks for the next pause or ends the check.
    void runNextPause() {
        ASSERT_FALSE(pending.empty());
        std::function<void()> work = std::move(pending.front());
        pending.pop_front();
        // Counted after the pop and before the work runs, so a newly queued pause can be
        // recognised. With one pause queued, `left` is 0, and a follow-up raises the size to 1.
        const std::size_t left = pending.size();
        work();
        ASSERT_TRUE(runEventLoopUntil([&] { return pending.size() > left || !model->jumpCheck.isRunning(); }, 10))
            << "the probe's answer never came back";
    }

    // Runs the pause of a check a later click replaced or the card's leaving cancelled, which must
    // act no more; a while passes to show that nothing follows.
    void runDroppedPause() {
        ASSERT_FALSE(pending.empty());
        // Moved out and popped before it is called, because running it may add to the same queue.
        std::function<void()> work = std::move(pending.front());
        pending.pop_front();
        work();
        testing::runEventLoopFor(0.2);
    }

    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    AppState& appState = fixture.appState();
    // Declared after the fixture, so it is destroyed before the store it was built on.
    std::unique_ptr<ApprovalCardModel> model;
    JumpOutcome outcome = JumpOutcome::succeeded("tmux");
    std::vector<Visibility> script;
    std::atomic<int> probes{0};
    std::vector<double> waits;
    std::deque<std::function<void()>> pending;
    std::vector<std::string> sounds;
    int shakes = 0;
};

TEST_F(ApprovalJumpCheckTest, aJumpThatShowsUpCollapsesTheIsland) {
    // The first pause, 0.12, ends in notVisible and leads to a second of 0.32, whose probe says
    // visible. The island stays open in between and collapses only on the second answer.
    script = {Visibility::notVisible, Visibility::visible};
    model->cardClicked();
    runNextPause();
    EXPECT_EQ(store.surface(), IslandSurface::approvalCard("s"));
    runNextPause();
    EXPECT_EQ(store.surface(), IslandSurface::collapsed());
    EXPECT_EQ(waits, (std::vector<double>{0.12, 0.32}));
    EXPECT_TRUE(sounds.empty());
}

TEST_F(ApprovalJumpCheckTest, aJumpThatNeverShowsSoundsAndShakesButAnUnknownVisibilityStaysQuiet) {
    model->cardClicked();
    // The script is empty, so three probes in a row answer notVisible. The third ends the check
    // with the error sound and one shake, and no fourth pause is queued.
    for (int step = 0; step < 3; ++step) runNextPause();
    EXPECT_EQ(sounds, std::vector<std::string>{"8bit_error"});
    EXPECT_EQ(shakes, 1);
    EXPECT_TRUE(pending.empty());

    sounds.clear();
    script = {Visibility::unavailable, Visibility::unavailable, Visibility::unavailable, Visibility::unavailable};
    // The counter stands at 3 after the first half; setting it to 0 makes the next answer come
    // from the start of the new script.
    probes = 0;
    model->cardClicked();
    // One unavailable answer is enough to end the check, so the other entries go unused. Neither a
    // hit nor a miss is assumed: no collapse and no sound.
    runNextPause();
    EXPECT_TRUE(pending.empty()) << "nothing more is checked";
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(store.surface(), IslandSurface::approvalCard("s"));
}

TEST_F(ApprovalJumpCheckTest, onlyTheLastClicksCheckActsAndASurfaceThatMovedOnIsLeftAlone) {
    // Both answers would collapse the island, so a check that still acted after being replaced or
    // cancelled would show up in the surface.
    script = {Visibility::visible, Visibility::visible};
    model->cardClicked();
    model->cardClicked();
    runDroppedPause();  // the first click's pause: its check was replaced
    EXPECT_EQ(probes, 0);
    EXPECT_EQ(store.surface(), IslandSurface::approvalCard("s"));

    // The card leaves with the surface, and its check with it.
    store.setSurface(IslandSurface::questionCard("s"));
    EXPECT_FALSE(model->jumpCheck.isRunning()) << "the cancelled check has ended";
    // This is the second click's pause, still queued although its check has been cancelled.
    // Running it must not collapse the question card.
    runDroppedPause();
    EXPECT_EQ(store.surface(), IslandSurface::questionCard("s")) << "the island is left where it moved";
}

TEST_F(ApprovalJumpCheckTest, noCheckRunsWhenItIsOffOrNotApplicableAndHerdrLandsAtOnce) {
    SettingsStore::defaults()->set(false, "autoCollapseAfterSessionJump");
    model->cardClicked();
    EXPECT_TRUE(pending.empty());
    SettingsStore::defaults()->set(true, "autoCollapseAfterSessionJump");
    outcome = JumpOutcome::notApplicable();
    model->cardClicked();
    EXPECT_TRUE(pending.empty());
    // This outcome collapses the island within the click itself: no pause is run and no probe is
    // asked.
    outcome = JumpOutcome::succeeded("herdr");
    model->cardClicked();
    EXPECT_EQ(store.surface(), IslandSurface::collapsed());
}

TEST_F(ApprovalJumpCheckTest, aCardWithoutItsSessionSoundsAndShakesInsteadOfJumping) {
    bool jumped = false;
    model->jumpPresenter.jump = [&](const SessionSnapshot&, const std::string&, AppState&) {
        jumped = true;
        return outcome;
    };
    StoreCore::Sessions none;
    // The sessions are emptied but the request stays, so the card can still be clicked. The
    // presenter must not be reached, as there is no session to give it.
    store.setSessions(none);
    model->cardClicked();
    EXPECT_FALSE(jumped);
    EXPECT_EQ(sounds, std::vector<std::string>{"8bit_error"});
    EXPECT_EQ(shakes, 1);
}

} // namespace
} // namespace torvel
