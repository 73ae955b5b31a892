/*
 * Checks when the island folds after a jump made from a question card, and when it must stay as it
 * is. JumpScene passes its own checks and pauses to AskJumpCollapse::afterJump: a pause moves a
 * virtual clock and queues the next check on the Qt event loop, so results can be read only after
 * settle() has turned that loop. A fold is noticed through the store's surfaceChanged signal and
 * stamped with the virtual time. The last test leaves both out and runs with the store's own probe
 * and real pauses.
 */
#include "TorvelTests/Store/AppStateTestStore.h"
#include "Torvel/Store/Records/Records.h"
#include "Torvel/Jump/AskJumpCollapse.h"
#include "Support/EventLoop.h"
#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Store/AppState.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace torvel {
namespace {

using testing::AppStateTestStore;

// A store showing the question "q1" of session "s1", and jumps whose pauses pass on a virtual clock
// (each pause adds its length and lets the check run on the next turn of the event loop).
class JumpScene {
public:
    // The scene starts in a state where a fold is allowed: the question is queued, its card is
    // shown and the setting is on. A test that wants no fold has to change one of these or the
    // jump itself.
    JumpScene() {
        fixture.addCard("s1");
        store.questionQueue().push_back(question("q1"));
        store.setSurface(IslandSurface::questionCard("s1"));
        fixture.environment.settings->set(true, "autoCollapseAfterSessionJump");
        QObject::connect(&store, &AppState::surfaceChanged, [this] {
            if (store.surface() == IslandSurface::collapsed()) collapsedAt = virtualNow.load();
        });
    }

    QuestionRequest question(const std::string& promptId) {
        return QuestionRequest{AppStateTestStore::event("Notification"),
                               QuestionPayload("Go on?", std::nullopt, std::nullopt, std::nullopt, false),
                               QuestionResolution::hook(fixture.slot(promptId)),
                               promptId,
                               false,
                               std::nullopt};
    }

    // The destination counts as visible once the virtual clock reaches visibleAfter. Each call is
    // counted, whether it succeeds or not, so tests can tell a failed check from one that never
    // ran.
    AskJumpCollapse::Checks checks() {
        return {[this](const SessionSnapshot&) {
                    ++checksRun;
                    return virtualNow.load() >= visibleAfter;
                },
                nullptr};
    }

    // The clock moves and onPause runs before the work is queued, so the check that follows sees
    // the new time and any change made by onPause. Queuing also keeps the check from running
    // inside the call that asked for the pause.
    AskJumpCollapse::Pause pause() {
        return [this](double seconds, std::function<void()> work) {
            pausesTaken.push_back(seconds);
            virtualNow = virtualNow.load() + seconds;
            if (onPause) onPause(virtualNow.load());
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
        };
    }

    // The prompt id stays "q1" whatever question the card shows later, which is how a replaced
    // question can be told apart.
    void jump(const JumpOutcome& outcome) {
        AskJumpCollapse::afterJump(outcome, store.sessionMap().at("s1"), "q1", JumpStore::of(store), checks(),
                                   pause());
    }

    // Turns the event loop until the island folds or every check of the jump has run.
    void settle(std::size_t checkCount) {
        // With a count of 0 this condition holds from the start, and the short extra turn below is
        // what lets a queued fold run. That turn also gives a surplus check the chance to show up
        // in the count.
        torvel::testing::runEventLoopUntil(
            [&] { return collapsedAt.has_value() || checksRun.load() >= static_cast<int>(checkCount); }, 3);
        torvel::testing::runEventLoopFor(0.05);
    }

    AppStateTestStore fixture;
    // Refers into fixture, which must therefore be declared, and so constructed, before it.
    AppState& store = fixture.appState();
    std::atomic<double> virtualNow{0};
    // Infinity means that no check succeeds until a test sets a time.
    double visibleAfter = std::numeric_limits<double>::infinity();
    std::atomic<int> checksRun{0};
    std::vector<double> pausesTaken;
    std::function<void(double now)> onPause;
    std::optional<double> collapsedAt;
};

TEST(AskJumpCollapse, waitsLongerForTheDesktopAppThanForATerminal) {
    // These are pauses between checks, not times since the jump. Added up, the checks fall at
    // 0.12, 0.44 and 1.08 s, and for the desktop app also at 2.08 and 4.08 s.
    const std::vector<double> base{0.12, 0.32, 0.64};
    const std::vector<double> desktop{0.12, 0.32, 0.64, 1.0, 2.0};
    EXPECT_EQ(AskJumpCollapse::checkPauses("ghostty"), base);
    EXPECT_EQ(AskJumpCollapse::checkPauses("herdr"), base);
    EXPECT_EQ(AskJumpCollapse::checkPauses("claude-app"), desktop);
    EXPECT_EQ(AskJumpCollapse::checkPauses("claude-chat-link"), desktop);
}

TEST(AskJumpCollapse, startsNothingUnlessASuccessfulLocalJumpHasTheSettingOn) {
    struct Case {
        std::string name;
        JumpOutcome outcome;
        bool settingOn;
        bool remote;
    };
    const std::vector<Case> cases{
        {"setting off", JumpOutcome::succeeded("herdr"), false, false},
        {"failed jump", JumpOutcome::failed(JumpFailure::noForegroundClient()), true, false},
        {"jump that does not apply", JumpOutcome::notApplicable(), true, false},
        {"remote session", JumpOutcome::succeeded("herdr"), true, true},
    };
    for (const Case& each : cases) {
        JumpScene scene;
        // A check would succeed at once, so if one were started by mistake the island would fold
        // and the case would fail.
        scene.visibleAfter = 0;
        scene.fixture.environment.settings->set(each.settingOn, "autoCollapseAfterSessionJump");
        if (each.remote) scene.store.sessions().at("s1").remoteHostId = "build-box";
        scene.jump(each.outcome);
        torvel::testing::runEventLoopFor(0.1);
        EXPECT_TRUE(scene.pausesTaken.empty()) << each.name;
        EXPECT_EQ(scene.checksRun.load(), 0) << each.name;
        EXPECT_EQ(scene.store.surface(), IslandSurface::questionCard("s1")) << each.name;
    }
}

TEST(AskJumpCollapse, aHerdrJumpCollapsesOnTheNextTurnWithoutChecking) {
    JumpScene scene;
    scene.jump(JumpOutcome::succeeded("herdr"));
    EXPECT_EQ(scene.store.surface(), IslandSurface::questionCard("s1")) << "the collapse is a task of its own";
    scene.settle(0);
    // A fold at virtual time 0 shows that no pause was taken first.
    EXPECT_EQ(scene.collapsedAt, 0.0);
    EXPECT_EQ(scene.checksRun.load(), 0);
    ASSERT_FALSE(scene.store.records().recentHoverGates().empty());
    EXPECT_EQ(scene.store.records().recentHoverGates().back().decision, "ask-jump-collapsed");
}

TEST(AskJumpCollapse, collapsesAtTheFirstCheckThatSeesTheDestination) {
    struct Case {
        std::string name;
        std::string via;
        double visibleAfter;
        std::optional<double> collapsedAt;
        int checks;
    };
    // With visibility from 0.5 s, the checks at 0.12 and 0.44 s fail and the third folds the
    // island at 1.08 s. With 3 s, a terminal's last check at 1.08 s comes too early, while the
    // desktop app's fifth at 4.08 s succeeds.
    const std::vector<Case> cases{
        {"at once", "ghostty", 0, 0.12, 1},
        {"after half a second", "ghostty", 0.5, 1.08, 3},
        {"terminal never catches a 3 s window", "ghostty", 3, std::nullopt, 3},
        {"desktop app after 3 s", "claude-app", 3, 4.08, 5},
        {"desktop app never", "claude-chat-link", std::numeric_limits<double>::infinity(), std::nullopt, 5},
    };
    for (const Case& each : cases) {
        JumpScene scene;
        scene.visibleAfter = each.visibleAfter;
        scene.jump(JumpOutcome::succeeded(each.via));
        scene.settle(static_cast<std::size_t>(each.checks));
        ASSERT_EQ(scene.collapsedAt.has_value(), each.collapsedAt.has_value()) << each.name;
        if (each.collapsedAt) {
            // The virtual time is a sum of doubles, so it is compared with a small tolerance.
            EXPECT_NEAR(*scene.collapsedAt, *each.collapsedAt, 1e-9) << each.name;
        }
        EXPECT_EQ(scene.checksRun.load(), each.checks) << each.name;
    }
}

TEST(AskJumpCollapse, leavesTheIslandToALaterJumpOrADifferentQuestion) {
    {
        JumpScene scene;
        scene.visibleAfter = 0.5;
        // The clock first passes 1 at the third pause, which moves it to 1.08. The new jump thus
        // begins just before the one check that sees the destination, and that check must not fold
        // the island.
        scene.onPause = [&scene](double now) {
            if (now > 1) scene.store.records().beginJump();  // another jump before the check that succeeds
        };
        scene.jump(JumpOutcome::succeeded("ghostty"));
        scene.settle(3);
        EXPECT_EQ(scene.checksRun.load(), 3);
        EXPECT_FALSE(scene.collapsedAt) << "a later jump owns the island";
    }
    {
        JumpScene scene;
        scene.visibleAfter = 0.5;
        scene.onPause = [&scene](double now) {
            // Matching on "q1" makes the swap happen once. It takes place before the third check,
            // which sees the destination but finds "q2" in front.
            if (now > 1 && scene.store.questions().front().promptId == "q1") {
                scene.store.questionQueue().clear();
                scene.store.questionQueue().push_back(scene.question("q2"));
            }
        };
        scene.jump(JumpOutcome::succeeded("ghostty"));
        scene.settle(3);
        EXPECT_EQ(scene.checksRun.load(), 3);
        EXPECT_FALSE(scene.collapsedAt) << "the card shows another question now";
        EXPECT_EQ(scene.store.surface(), IslandSurface::questionCard("s1"));
    }
}

TEST(AskJumpCollapse, theStandardChecksUseTheStoresTabProbeOnRealPauses) {
    JumpScene scene;
    std::atomic<int> probed{0};
    // The probe has to be in place before the jump. It answers true at the first check, so exactly
    // one call is expected and no later check may follow the fold.
    scene.store.hostProbes().sessionTabVisibleProbe = [&probed](const SessionSnapshot&) {
        ++probed;
        return true;
    };
    AskJumpCollapse::afterJump(JumpOutcome::succeeded("ghostty"), scene.store.sessionMap().at("s1"), "q1",
                               JumpStore::of(scene.store));
    EXPECT_TRUE(torvel::testing::runEventLoopUntil(
        [&] { return scene.store.surface() == IslandSurface::collapsed(); }, 2));
    EXPECT_EQ(probed.load(), 1);
}

} // namespace
} // namespace torvel
