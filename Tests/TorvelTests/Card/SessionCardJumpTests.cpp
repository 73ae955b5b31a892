/*
 * Follows a click on a session card through its jump and the check that comes after it. The
 * fixture replaces the presenter, the sound, the visibility probe and the pause timer, so
 * handleSessionClick only queues work and runPauses carries it out step by step. A visible answer
 * folds the session list, while a check that ends without one plays a sound and shakes the card.
 */
#include "Torvel/Card/Views/SessionCardModel.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelTests/Store/AppStateTestStore.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using Visibility = ApprovalJumpCheck::Visibility;

// A list card whose taps jump through a fake presenter; the check's pauses wait for the test and
// its probe answers from a script.
class SessionCardJump : public ::testing::Test {
protected:
    void SetUp() override {
        // Set for each test, because one of them switches it off in the shared defaults.
        SettingsStore::defaults()->set(true, "autoCollapseAfterSessionJump");
        fixture.addCard("s").cwd = "/w";
        store.setSurface(IslandSurface::sessionList());
        model = std::make_unique<SessionCardModel>(appState, "s", SessionCardPresentation::Placement{});
        model->jumpPresenter.jump = [this](const SessionSnapshot&, const std::string&, AppState&) {
            ++jumps;
            return outcome;
        };
        model->playSound = [this](const std::string& name) { sounds.push_back(name); };
        model->jumpValidationTask.setProbe([this](const SessionSnapshot&) {
            // Calls past the end of the script answer notVisible. With two scripted answers, calls
            // 0 and 1 read them and call 2 falls through.
            const int call = probes++;
            return call < static_cast<int>(script.size()) ? script[static_cast<std::size_t>(call)] : Visibility::notVisible;
        });
        // The requested delay is ignored and the work is kept, so the check cannot move on until
        // runPauses takes it.
        model->jumpValidationTask.setPause([this](double, std::function<void()> work) { pending.push_back(std::move(work)); });
    }

    // Runs every pause the check asks for, each waiting for its probe's answer, which either asks
    // for the next pause or ends the check.
    void runPauses() {
        while (!pending.empty()) {
            // Moved out and popped before it runs, since the work can lead to another pause being
            // pushed onto the same queue.
            std::function<void()> work = std::move(pending.front());
            pending.pop_front();
            // Counted after the pop, so any growth means a new pause was asked for. With one pause
            // queued, left is 0 and a follow-up makes the size 1.
            const std::size_t left = pending.size();
            work();
            ASSERT_TRUE(testing::runEventLoopUntil(
                [&] { return pending.size() > left || !model->jumpValidationTask.isRunning(); }, 10))
                << "the probe's answer never came back";
        }
    }

    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    AppState& appState = fixture.appState();
    std::unique_ptr<SessionCardModel> model;
    JumpOutcome outcome = JumpOutcome::succeeded("tmux");
    std::vector<Visibility> script;
    std::atomic<int> probes{0};
    std::deque<std::function<void()>> pending;
    std::vector<std::string> sounds;
    int jumps = 0;
};

TEST_F(SessionCardJump, aLandedJumpFoldsThePanelAndAMissedOneSoundsAndShakes) {
    script = {Visibility::notVisible, Visibility::visible};
    model->handleSessionClick();
    EXPECT_EQ(jumps, 1);
    runPauses();
    EXPECT_EQ(store.surface(), IslandSurface::collapsed()) << "the terminal came to the front";
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(model->shakeCount(), 0);

    store.setSurface(IslandSurface::sessionList());
    // An empty script makes every probe answer notVisible, so this check ends without a sighting.
    script = {};
    probes = 0;
    model->handleSessionClick();
    runPauses();
    EXPECT_EQ(store.surface(), IslandSurface::sessionList());
    EXPECT_EQ(sounds, std::vector<std::string>{"8bit_error"});
    EXPECT_EQ(model->shakeCount(), 1);
}

TEST_F(SessionCardJump, aConfirmedJumpLeavesAnAskCardAndNothingIsWatchedWithoutTheSetting) {
    script = {Visibility::visible};
    model->handleSessionClick();
    // The surface changes after the click but before the probe answers, as when an ask opens
    // during the check. A visible answer must then leave the panel as it is.
    store.setSurface(IslandSurface::approvalCard("s"));
    runPauses();
    EXPECT_EQ(store.surface(), IslandSurface::approvalCard("s")) << "the ask still waits for its answer";

    SettingsStore::defaults()->set(false, "autoCollapseAfterSessionJump");
    store.setSurface(IslandSurface::sessionList());
    model->handleSessionClick();
    EXPECT_TRUE(pending.empty()) << "no watch: the tap only jumps";
    // One jump from each of the two clicks: the setting turns off the check, not the jump.
    EXPECT_EQ(jumps, 2);
    EXPECT_EQ(model->shakeCount(), 0);
}

TEST_F(SessionCardJump, aCardTheNativeListCannotJumpFromDoesNotJump) {
    // Known only from Claude Code's own list, with no terminal, herdr pane or desktop host to reach.
    store.sessions().at("s").claudeAgentListOnly = true;
    model->handleSessionClick();
    EXPECT_EQ(jumps, 0);
    EXPECT_TRUE(pending.empty());
}

} // namespace
} // namespace torvel
