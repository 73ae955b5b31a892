/*
 * Drives NotchPanelModel without loading a view: a test changes the store, a setting or the motion
 * preference and reads back the widths, glow, curtain and texts the model derives. Delayed steps
 * run on a fake clock the test advances by hand, so a step can be checked just before and just
 * after it is due. The model is made by the first model() call, and what the store holds by then
 * is what it finds on appearing. Session changes count once refreshDerivedState has run; status()
 * calls it, and tests that edit a session's title or tool call it themselves.
 */
#include "TorvelTests/Panel/Island/FakeHoverParts.h"
#include "Torvel/Store/Popovers/Popovers.h"
#include "Torvel/Store/Rotation/Rotation.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include "Support/EventLoop.h"
#include "Torvel/Approvals/QuestionCardModel.h"
#include "Torvel/Creatures/MascotAnimationGate.h"
#include "Torvel/Panel/Island/NotchPanelModel.h"
#include "Torvel/Settings/SettingsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::FakeHoverClock;
using testing::FakeHoverSurroundings;
using testing::FakeSurroundingsState;
using testing::RecordingHaptics;
using testing::islandInputs;

// The root view's model on a 1440-point screen without a notch, its delayed steps on a test clock.
class NotchPanelModelTest : public ::testing::Test {
protected:
    // Runs before the test body makes the model, so a setting that a test has not written reads as
    // its registered default.
    void SetUp() override { SettingsManager::registerDefaults(*fixture.environment.settings); }

    NotchPanelModel& model() {
        if (!made) {
            const NotchPanelViewParameters inputs = islandInputs(appState);
            NotchPanelModel::Parts parts;
            parts.gateClock = std::make_unique<FakeHoverClock>(now);
            // The raw pointer is taken before ownership moves into the parts. viewClock stays null
            // until model() has run once, so a test has to call model() before it advances the
            // clock.
            auto view = std::make_unique<FakeHoverClock>(now);
            viewClock = view.get();
            parts.viewClock = std::move(view);
            parts.surroundings = std::make_unique<FakeHoverSurroundings>(std::make_shared<FakeSurroundingsState>());
            parts.haptics = std::make_unique<RecordingHaptics>(
                std::make_shared<std::vector<std::pair<HapticPerformer::Pattern, bool>>>());
            parts.pillTextWidth = [](const std::string& text) { return 10.0 * static_cast<double>(text.size()); };
            parts.motion = &motion;
            parts.animationGate = &gate;
            made = std::make_unique<NotchPanelModel>(inputs, std::move(parts));
        }
        return *made;
    }

    // A card is added the first time an id is seen; later calls move that same session from one
    // activity to the next, which is how a test plays a needs-you that comes, goes and comes back.
    void status(const std::string& id, AgentActivity activity) {
        if (!store.sessionMap().contains(id)) fixture.addCard(id);
        store.sessions().at(id).status = activity;
        store.refreshDerivedState(fixture.now);
    }

    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    AppState& appState = fixture.appState();
    std::shared_ptr<TimePoint> now = std::make_shared<TimePoint>(fixture.now);
    FakeHoverClock* viewClock = nullptr;
    bool reduced = false;
    // The lambda reads the flag when the preference asks for its sources, so a test sets reduced
    // and then calls motion.refresh() for the model to hear of it.
    MotionPreference motion{[this] { return MotionPreferenceRule::Sources{reduced ? "1" : "0", {}, {}, {}}; }};
    MascotAnimationGate gate{MascotAnimationGate::Host{}};
    // Declared last and so destroyed first, while the motion preference, the animation gate and
    // the store it was given are still alive.
    std::unique_ptr<NotchPanelModel> made;
};

TEST_F(NotchPanelModelTest, theGlowFadesFirstAndTheIslandNarrows0point2sLaterUnlessANewNeedsYouRelightsIt) {
    status("s1", AgentActivity::needsInput);
    model();
    EXPECT_TRUE(model().glowLit()) << "appearing with a needs-you pill";
    const double lit = model().islandWidth();

    // Once nothing needs the user the pill's text is gone, yet the width must hold while the glow
    // fades, or the island would shrink under a glow still drawn at the old size.
    status("s1", AgentActivity::working);
    EXPECT_FALSE(model().glowLit());
    EXPECT_TRUE(model().pillWidthLit());
    EXPECT_DOUBLE_EQ(model().islandWidth(), lit) << "the farewell text keeps its room";
    viewClock->advance(0.19);
    EXPECT_TRUE(model().pillWidthLit());
    viewClock->advance(0.01);
    EXPECT_FALSE(model().pillWidthLit());
    EXPECT_TRUE(model().widthRelaxing());
    EXPECT_LT(model().islandWidth(), lit);

    status("s1", AgentActivity::needsInput);
    status("s1", AgentActivity::working);
    // The narrowing is due 0.2 s after the second working status. The new needs-you comes at 0.1 s
    // and the clock then runs on to 0.3 s, past the due time, so a step that was not cancelled
    // would have shown itself.
    viewClock->advance(0.1);
    status("s1", AgentActivity::needsInput);
    viewClock->advance(0.2);
    EXPECT_TRUE(model().pillWidthLit()) << "a new needs-you within 0.2 s cancels the narrowing";
    EXPECT_TRUE(model().glowLit());

    store.setSurface(IslandSurface::sessionList());
    EXPECT_FALSE(model().glowLit()) << "the glow is drawn only on the closed island";
}

TEST_F(NotchPanelModelTest, turningTheToolStatusOffRunsTheCurtainAndChangesTheLayoutWhileHidden) {
    status("s1", AgentActivity::working);
    const double withStatus = model().islandWidth();
    fixture.environment.settings->set(false, "showToolStatus");
    // The closed contents slide up by 32, the band's height, and fade within 200 ms. The layout
    // changes at 0.25 s, when they are out of sight, and by 0.35 s they are on their way back over
    // 250 ms.
    EXPECT_DOUBLE_EQ(model().curtainOffset(), -32);
    EXPECT_DOUBLE_EQ(model().curtainOpacity(), 0);
    EXPECT_EQ(model().curtainMilliseconds(), 200);
    viewClock->advance(0.24);
    EXPECT_TRUE(model().displayedToolStatus());
    viewClock->advance(0.01);
    EXPECT_FALSE(model().displayedToolStatus());
    // The tool status held 4 percent of the 1440-point screen, 57.6 points, and a plain spacer
    // takes its place in the middle.
    EXPECT_DOUBLE_EQ(model().islandWidth(), withStatus - 0.04 * 1440);
    EXPECT_DOUBLE_EQ(model().curtainOpacity(), 0) << "still hidden while the layout changes";
    viewClock->advance(0.1);
    EXPECT_DOUBLE_EQ(model().curtainOffset(), 0);
    EXPECT_DOUBLE_EQ(model().curtainOpacity(), 1);
    EXPECT_EQ(model().curtainMilliseconds(), 250);
    EXPECT_EQ(model().middlePiece(), QStringLiteral("spacer"));
}

TEST_F(NotchPanelModelTest, aFinishedToolLingers2sAndANewToolOrRotationDropsThePendingClear) {
    status("s1", AgentActivity::working);
    store.sessions().at("s1").currentTool = "Read";
    // The spaces around the path are trimmed and its folders dropped, so the narrow island shows
    // just the file's name.
    store.sessions().at("s1").toolDescription = "  /work/src/main.cpp ";
    store.refreshDerivedState(fixture.now);
    model();
    EXPECT_EQ(model().toolStatusTool(), QStringLiteral("Read"));
    EXPECT_EQ(model().toolStatusDescription(), QStringLiteral("main.cpp"));

    store.sessions().at("s1").currentTool.reset();
    store.refreshDerivedState(fixture.now);
    // 1.9 s and then 0.1 s bracket the two-second linger from both sides: the name is still there
    // at the first check and gone at the second.
    viewClock->advance(1.9);
    EXPECT_EQ(model().toolStatusTool(), QStringLiteral("Read"));
    EXPECT_FALSE(model().toolStatusThinking()) << "no thinking mark while a name lingers";
    viewClock->advance(0.1);
    EXPECT_TRUE(model().toolStatusTool().isEmpty());
    EXPECT_TRUE(model().toolStatusThinking());

    store.sessions().at("s1").currentTool = "Edit";
    store.refreshDerivedState(fixture.now);
    store.sessions().at("s1").currentTool.reset();
    store.refreshDerivedState(fixture.now);
    // Edit ends at 0 s, which sets its clear for 2 s. Bash starts at 1 s and the check falls at
    // 2.5 s, after that clear was due, so Bash would be missing if the clear had stayed pending.
    viewClock->advance(1);
    store.sessions().at("s1").currentTool = "Bash";
    store.refreshDerivedState(fixture.now);
    viewClock->advance(1.5);
    EXPECT_EQ(model().toolStatusTool(), QStringLiteral("Bash")) << "the earlier clear never removes a newer tool";
}

TEST_F(NotchPanelModelTest, aNewSurfaceStartsTheBriefCardAtFullHeightAndReportsAreRoundedToPixels) {
    status("s1", AgentActivity::needsInput);
    model().reportBriefHeight(120.2, 2);
    EXPECT_DOUBLE_EQ(model().briefNaturalHeight(), 120.5);
    model().reportBriefHeight(std::numeric_limits<double>::quiet_NaN(), 2);
    EXPECT_DOUBLE_EQ(model().briefNaturalHeight(), 120.5);
    // A height measured for the last surface says nothing about the next card. Starting from the
    // largest double lets the new card have all the room the layout can give until its own report
    // arrives.
    store.setSurface(IslandSurface::approvalCard("s1"));
    EXPECT_DOUBLE_EQ(model().briefNaturalHeight(), std::numeric_limits<double>::max());
    EXPECT_GT(model().briefViewport(), 0);
    EXPECT_DOUBLE_EQ(model().briefFooter(), 0) << "no usage yet, so no footer";
}

TEST_F(NotchPanelModelTest, theQuestionCardsFocusEngagesItsPromptAndLeavingClearsOnlyThatPrompt) {
    model().questionFocusChanged(QStringLiteral("q1"), true);
    EXPECT_EQ(store.engagedPromptId(), std::optional<std::string>("q1"));
    // When focus passes from one field to another, the leave report may come after the enter
    // report. Comparing the ids keeps such a late report from clearing the prompt that has just
    // been engaged.
    model().questionFocusChanged(QStringLiteral("q2"), false);
    EXPECT_EQ(store.engagedPromptId(), std::optional<std::string>("q1")) << "another prompt's field left";
    model().questionFocusChanged(QStringLiteral("q1"), false);
    EXPECT_EQ(store.engagedPromptId(), std::nullopt);
}

TEST_F(NotchPanelModelTest, clearingTheQuestionCardsTextRemovesItsDraftAndAnUnboundPromptSavesNothing) {
    // A draft is filed under the session, kind and tool of its key, so the prompt id has to be
    // bound to a key before text can be saved for it.
    store.promptDrafts().bind("q1", PromptDraftKey{"s1", "question", "tool:1"});
    model().questionDraftChanged(QStringLiteral("q1"), QStringLiteral("half an answer"), {}, 0);
    ASSERT_TRUE(store.promptDrafts().draft("q1"));
    EXPECT_EQ(store.promptDrafts().draft("q1")->text, "half an answer");
    model().questionDraftChanged(QStringLiteral("q1"), QString(), {}, 1);
    EXPECT_EQ(store.promptDrafts().draft("q1"), std::nullopt);

    // Both text and an answer are given here, so it is the missing binding alone that keeps the
    // draft from being saved.
    model().questionDraftChanged(QStringLiteral("unbound"), QStringLiteral("typed"), {{"0", "yes"}}, 0);
    EXPECT_EQ(store.promptDrafts().draft("unbound"), std::nullopt);
}

TEST_F(NotchPanelModelTest, reducedMotionDropsEveryMovementAndSwitchesGlowAndWidthTogether) {
    status("s1", AgentActivity::working);
    EXPECT_GT(model().widthMilliseconds(), 0);
    // With motion the surface fades over the same time as the width moves, so both end together;
    // reduced motion parts the two durations below.
    EXPECT_EQ(model().surfaceFadeMilliseconds(), model().widthMilliseconds());

    reduced = true;
    motion.refresh();
    EXPECT_TRUE(model().reduceMotion());
    EXPECT_EQ(model().widthMilliseconds(), 0);
    EXPECT_EQ(model().surfaceFadeMilliseconds(), 180) << "what fades, crossfades";

    status("s1", AgentActivity::needsInput);
    EXPECT_TRUE(model().glowLit());
    status("s1", AgentActivity::working);
    EXPECT_FALSE(model().glowLit());
    EXPECT_FALSE(model().pillWidthLit()) << "no 0.2 s delay before the island narrows";

    // The curtain fades without sliding and changes the layout at 0.2 s.
    fixture.environment.settings->set(false, "showToolStatus");
    EXPECT_DOUBLE_EQ(model().curtainOffset(), 0);
    EXPECT_DOUBLE_EQ(model().curtainOpacity(), 0);
    EXPECT_EQ(model().curtainMilliseconds(), 180);
    // One step does both things under reduced motion: at 0.2 s the layout changes and the contents
    // are shown again, where the moving curtain needs 0.25 s and then 0.35 s.
    viewClock->advance(0.2);
    EXPECT_FALSE(model().displayedToolStatus());
    EXPECT_DOUBLE_EQ(model().curtainOffset(), 0);
    EXPECT_DOUBLE_EQ(model().curtainOpacity(), 1);
}

TEST_F(NotchPanelModelTest, theToolStatusNamesAWorkingSessionAsItsCardDoes) {
    struct Case {
        AgentActivity status;
        std::optional<std::string> title;
        std::optional<std::string> cwd;
        QString name;
    };
    // The title comes first, then the last folder of the working directory, so /work/skerrow gives
    // skerrow. An idle session yields no name even with a title, because the status text speaks of
    // work in progress.
    const std::vector<Case> cases{
        {AgentActivity::working, "Fix the parser", std::nullopt, QStringLiteral("Fix the parser")},
        {AgentActivity::needsInput, "Fix the parser", std::nullopt, QStringLiteral("Fix the parser")},
        {AgentActivity::workingBackground, std::nullopt, "/work/skerrow", QStringLiteral("skerrow")},
        // Only the stand-in title is left: nothing to name the session by.
        {AgentActivity::working, std::nullopt, std::nullopt, QString()},
        {AgentActivity::idle, "Fix the parser", std::nullopt, QString()},
    };
    for (const Case& c : cases) {
        status("s1", c.status);
        store.sessions().at("s1").sessionTitle = c.title;
        store.sessions().at("s1").cwd = c.cwd;
        store.refreshDerivedState(fixture.now);
        EXPECT_EQ(model().toolStatusSessionName(), c.name) << c.title.value_or("") << c.cwd.value_or("");
    }
    // The last case left the session idle and without a name, yet its key is still there: the key
    // follows the displayed session, not the text.
    EXPECT_EQ(model().toolStatusSessionKey(), QStringLiteral("center-project-s1"));
}

// The wings are out of sight under the open panel and while a rule hides the panel: a turn of the
// rotation there would change hidden items, and each change of one still draws a frame.
TEST_F(NotchPanelModelTest, outOfSightTheWingsKeepTheirSessionUntilTheyShowAgain) {
    status("s1", AgentActivity::working);
    status("s2", AgentActivity::working);
    store.sessions().at("s1").sessionTitle = "Fix the parser";
    store.sessions().at("s2").sessionTitle = "Write the docs";
    store.refreshDerivedState(fixture.now);
    store.rotation().startRotationIfNeeded();
    // Each row holds one way out of sight and its way back, so the same checks run for the open
    // surface and for the gate's hidden panel.
    struct Case {
        const char* name;
        std::function<void()> hide;
        std::function<void()> show;
    };
    const std::vector<Case> cases{
        {"under the open panel", [&] { store.setSurface(IslandSurface::sessionList()); },
         [&] { store.setSurface(IslandSurface::collapsed()); }},
        {"while the panel is hidden", [&] { gate.setPanelVisible(false); }, [&] { gate.setPanelVisible(true); }},
    };
    const auto keyOf = [](const std::string& id) { return QStringLiteral("center-project-") + QString::fromStdString(id); };
    for (const Case& c : cases) {
        const QString shownName = model().toolStatusSessionName();
        const QString shownKey = model().toolStatusSessionKey();
        const QVariant shownCreature = model().wingCreature().value(QStringLiteral("sessionKey"));
        ASSERT_FALSE(shownName.isEmpty()) << c.name;

        c.hide();
        store.rotation().rotateToNextSession();
        // Guards the checks below: if the rotation had not moved on, an unchanged name would prove
        // nothing about the model holding it.
        ASSERT_NE(keyOf(store.rotation().rotatingSessionId().value_or("")), shownKey) << c.name << ": the rotation turned";
        EXPECT_EQ(model().toolStatusSessionName(), shownName) << c.name;
        EXPECT_EQ(model().toolStatusSessionKey(), shownKey) << c.name;
        EXPECT_EQ(model().wingCreature().value(QStringLiteral("sessionKey")), shownCreature) << c.name;

        c.show();
        EXPECT_NE(model().toolStatusSessionName(), shownName) << c.name << ": in sight again, they show the turn";
        EXPECT_EQ(model().toolStatusSessionKey(), keyOf(*store.rotation().rotatingSessionId())) << c.name;
    }

    store.setSurface(IslandSurface::sessionList());
    // The session is removed while the list is open, when the wings would otherwise keep it.
    // Holding on to it would leave them naming a session the store no longer has.
    const std::string held = *store.rotation().rotatingSessionId();
    store.sessions().erase(held);
    store.refreshDerivedState(fixture.now);
    EXPECT_NE(model().toolStatusSessionKey(), keyOf(held)) << "a card that went is not held";
}

TEST_F(NotchPanelModelTest, aJumpFromTheQuestionCardFoldsTheIslandOnlyWhenAskedAndNeverForARemoteSession) {
    status("s1", AgentActivity::needsInput);
    store.questionQueue().push_back(QuestionRequest{AppStateTestStore::event("Notification"),
                                                    QuestionPayload("Go on?", std::nullopt, std::nullopt,
                                                                    std::nullopt, false),
                                                    QuestionResolution::hook(fixture.slot("q1")), "q1", false,
                                                    std::nullopt});
    auto* card = qobject_cast<QuestionCardModel*>(model().questionCard());
    ASSERT_TRUE(card);
    int jumps = 0;
    // Counts the jumps and reports success at once, so the outcome depends on the setting and the
    // session and not on a terminal being there.
    card->setJumpPresenter(JumpPresenter{[&](const SessionSnapshot&, const std::string&, AppState&) {
        ++jumps;
        return JumpOutcome::succeeded("herdr");
    }});
    // A jump that folds the island is waited for; one that leaves the card is given a while to show it.
    const auto jumpAndSettle = [&](bool folds) {
        // The card's surface is set anew before each jump, since the jump before may have folded
        // the island.
        store.setSurface(IslandSurface::questionCard("s1"));
        card->jumpToSession();
        if (folds) {
            torvel::testing::runEventLoopUntil([&] { return store.surface() == IslandSurface::collapsed(); }, 10);
        } else {
            torvel::testing::runEventLoopFor(0.05);
        }
        return store.surface();
    };

    EXPECT_EQ(jumpAndSettle(false), IslandSurface::questionCard("s1")) << "\"autoCollapseAfterSessionJump\" is off";
    fixture.environment.settings->set(true, "autoCollapseAfterSessionJump");
    store.sessions().at("s1").remoteHostId = "box";
    EXPECT_EQ(jumpAndSettle(false), IslandSurface::questionCard("s1")) << "a remote session";
    store.sessions().at("s1").remoteHostId.reset();
    EXPECT_EQ(jumpAndSettle(true), IslandSurface::collapsed());
    // All three jumps reached the presenter, so the two times the card stayed were decisions after
    // a successful jump, not jumps that failed to run.
    EXPECT_EQ(jumps, 3);
}

TEST_F(NotchPanelModelTest, theTipsPopoverIsReportedOpenAndClosedAndWordsItsState) {
    model().tipsPopoverChanged(true);
    EXPECT_TRUE(store.popovers().panelPopoversOpen().contains(PanelPopover::tips()));
    // The words follow the argument and not the store, so the view passes in the state of the
    // control it is describing.
    EXPECT_EQ(model().foldStateValue(true), QStringLiteral("expanded"));
    model().tipsPopoverChanged(false);
    EXPECT_TRUE(store.popovers().panelPopoversOpen().empty());
    EXPECT_EQ(model().foldStateValue(false), QStringLiteral("collapsed"));
    EXPECT_EQ(model().tipsLabel(), QStringLiteral("Tips"));
}

} // namespace
} // namespace torvel
