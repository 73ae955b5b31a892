/*
 * Checks the approval card from two sides: what ApprovalCardModel reports and what ApprovalBar.qml
 * draws from it. A test queues permission requests in a store, builds a model on the app state
 * and, where drawing matters, hands a pointer to that model to a view. Items, text and pixels are
 * then read from the view by item name, so a renamed item in the QML breaks the lookups here.
 * Several tests go on to change the store or a setting while the card is open and settle again, to
 * see whether the card follows.
 */
#include "Torvel/Approvals/ApprovalCardModel.h"
#include "Torvel/Store/Records/Records.h"
#include "Torvel/Done/SoundManager.h"
#include "Support/RecordingSoundOutput.h"
#include "Torvel/HotKeys/ShortcutAction.h"
#include "Torvel/Store/Asks/PendingAsks.h"
#include "Torvel/Store/Asks/QuestionBarNames.h"
#include "TorvelCore/Theme/TorvelTheme.h"
#include "TorvelTests/Approvals/CardViewDriver.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <QAccessible>

#include <gtest/gtest.h>

#include <algorithm>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::ViewHost;

// Holds one store for the tests that need a single card, plus two static helpers. `ask` takes the
// store fixture as an argument so that a test can also use it on a store of its own.
class ApprovalCardViews : public testing::ChromeViewTest {
protected:
    // `count` Bash requests of sessions s0, s1, ...; the island shows the first.
    static void ask(AppStateTestStore& fixture, int count,
                    const JSON& toolInput = {{"command", "ls -la"}, {"description", "List files"}}) {
        StoreCore& store = *fixture.store;
        // Request n belongs to session "s<n>" and has the id "p<n>". A count of 3 therefore gives
        // s0, s1 and s2 one prompt each, not one session three prompts.
        for (int index = 0; index < count; ++index) {
            const std::string id = "s" + std::to_string(index);
            fixture.addCard(id).cwd = "/work/project-" + id;
            store.handlePermissionRequest(
                AppStateTestStore::event("PermissionRequest",
                                         {{"session_id", id}, {"tool_name", "Bash"}, {"tool_input", toolInput}}),
                "p" + std::to_string(index), fixture.slot(id));
        }
        // The requests alone may leave another surface up, so the next pending ask is brought
        // forward here. When a card is already showing, the call is skipped and that card stays.
        if (store.surface().kind() != IslandSurface::Kind::approvalCard) store.pendingAsks().showNextPending();
    }

    // The key captions of the card, left to right on screen.
    static std::vector<std::string> keysByX(ViewHost& view) {
        testing::settleCard(view);
        // A key the card does not offer has no item, so it is simply missing from the list. This
        // is how the expected lists tell a card with Always from one without.
        std::vector<QQuickItem*> keys;
        for (const char* name : {"approvalKey_deny", "approvalKey_dismiss", "approvalKey_allowOnce", "approvalKey_always"}) {
            for (QQuickItem* key : view.items(name)) keys.push_back(key);
        }
        // Item order says nothing about the layout, so the keys are sorted by their scene x. Scene
        // coordinates make items with different parents comparable.
        std::sort(keys.begin(), keys.end(), [&](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene(QPointF()).x() < b->mapToScene(QPointF()).x();
        });
        std::vector<std::string> labels;
        for (QQuickItem* key : keys) {
            // A key with a non-empty hint gets a suffix, so "Deny" with a shortcut reads "Deny
            // [hint]". One string comparison then covers order, label and hint together.
            std::string label = key->property("label").toString().toStdString();
            if (!key->property("hint").toString().isEmpty()) label += " [hint]";
            labels.push_back(label);
        }
        return labels;
    }

    // Must stay the first member: the two references below are initialised from it, and members
    // are initialised in the order they are declared.
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    AppState& appState = fixture.appState();
};

TEST_F(ApprovalCardViews, drawsTheQueueTagAndTheKeysInOrderWithAlwaysOnlyWhenOffered) {
    struct Case {
        const char* artefact;
        int queued;
        bool always;
        QString tag;
        std::vector<std::string> keys;
    };
    // The tag depends on the queue length and the Always key on the flag, so the four cases cross
    // the two: one or three requests, with and without Always. A single request has no tag; three
    // give "1/3", the first of three.
    const std::vector<Case> cases{
        {"approval-card-one-always", 1, true, "", {"Deny [hint]", "Dismiss", "Allow once [hint]", "Always"}},
        {"approval-card-three-always", 3, true, "1/3", {"Deny [hint]", "Dismiss", "Allow once [hint]", "Always"}},
        {"approval-card-one", 1, false, "", {"Deny [hint]", "Dismiss", "Allow once [hint]"}},
        {"approval-card-three", 3, false, "1/3", {"Deny [hint]", "Dismiss", "Allow once [hint]"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.artefact);
        // Each case gets its own store, so the requests of one case do not add to the queue of the
        // next. The local `store` hides the fixture's member of the same name.
        AppStateTestStore local;
        StoreCore& store = *local.store;
        ask(local, testCase.queued);
        // The flag is set on each queued request before the model exists, so the model's first
        // reading already has it and no refresh is needed.
        for (PermissionRequest& request : store.permissionQueue()) request.allowsPersistentApproval = testCase.always;
        // Declared before the view because the view holds a pointer to it: locals are destroyed in
        // reverse order, so the view goes first.
        ApprovalCardModel model(local.appState());
        ViewHost view(QStringLiteral("Approvals/ApprovalBar.qml"), {{"model", QVariant::fromValue(&model)}},
                      QSize(440, 200));
        testing::settleCard(view);
        const QImage image = view.grab(QString::fromLatin1(testCase.artefact));

        EXPECT_EQ(testing::textOf(view.item("approvalHeader")), QStringLiteral("NEEDS YOU"));
        // The tag item exists in either case and is only hidden for a single request, so
        // visibility is checked here rather than whether the item is there.
        EXPECT_EQ(view.item("approvalQueueTag")->isVisible(), !testCase.tag.isEmpty());
        if (!testCase.tag.isEmpty()) {
            EXPECT_EQ(testing::textOf(view.item("approvalQueueTag")), testCase.tag);
        }
        // The default input has both a description and a command. The description becomes the
        // headline and the command the detail text, which leaves one detail line.
        EXPECT_EQ(testing::textOf(view.item("approvalHeadline")), QStringLiteral("List files"));
        EXPECT_EQ(testing::textOf(view.item("toolDetailText")), QStringLiteral("ls -la"));
        EXPECT_EQ(view.items("toolDetailLine").size(), 1u) << "the headline already shows the description";
        EXPECT_EQ(keysByX(view), testCase.keys);
        EXPECT_FALSE(view.item("approvalPersistenceNote")->isVisible());

        // The plate's fill inside its left edge, and the lamp: warm white near its middle, the
        // needs-you colour at its ends.
        QQuickItem* plate = view.item("approvalPlate");
        // Samples 6 units in from the left edge at half height. The point is mapped to the scene
        // because the image is of the whole view, not of the plate. The expected colour is the
        // plate's fill laid over the panel's bottom colour.
        const QPointF inside = plate->mapToScene(QPointF(6, plate->height() / 2));
        EXPECT_TRUE(testing::near(image.pixelColor(inside.toPoint()),
                                  testing::over(TorvelTheme::plateFill, TorvelTheme::panelBottom), 6))
            << testing::describe(image.pixelColor(inside.toPoint()));
        QQuickItem* lamp = view.item("approvalLamp");
        const QColor lampCentre = image.pixelColor(lamp->mapToScene(QPointF(13, 4)).toPoint());
        EXPECT_TRUE(testing::near(lampCentre, testing::qColor(TorvelTheme::footLight), 24)) << testing::describe(lampCentre);
        const QColor lampEnd = image.pixelColor(lamp->mapToScene(QPointF(3, 4.5)).toPoint());
        EXPECT_TRUE(testing::near(lampEnd, testing::qColor(TorvelTheme::needsYou), 12)) << testing::describe(lampEnd);
    }
}

// Differs from the first test in both switches: there Deny carried a hint and Always did not, here
// it is the other way round. Allow once is left untouched and keeps its hint, which shows that the
// switches act separately.
TEST_F(ApprovalCardViews, hintsFollowEachActionsSwitchAndAFailedAlwaysShowsItsNote) {
    ask(fixture, 1);
    ShortcutActions::setEnabled(ShortcutAction::deny, false);
    ShortcutActions::setEnabled(ShortcutAction::approveAlways, true);
    // The failure is marked on the queued request itself, so no write has to go wrong. The
    // permission to offer Always is left as it was, so the key stays beside the note.
    store.permissionQueue()[0].persistenceFailed = true;
    ApprovalCardModel model(appState);
    ViewHost view(QStringLiteral("Approvals/ApprovalBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(240, 220));
    testing::settleCard(view);
    view.grab(QStringLiteral("approval-card-persistence-failed"));
    EXPECT_EQ(keysByX(view), (std::vector<std::string>{"Deny", "Dismiss", "Allow once [hint]", "Always [hint]"}));
    QQuickItem* note = view.item("approvalPersistenceNote");
    ASSERT_TRUE(note->isVisible());
    EXPECT_EQ(testing::textOf(note), QStringLiteral("Couldn't save the permission. You can allow once."));
    EXPECT_GT(note->property("lineCount").toInt(), 1) << "the note wraps in a narrow card instead of truncating";
}

TEST_F(ApprovalCardViews, keyHintsNameTheKeysAsLinuxDoesAndFitTheCard) {
    ask(fixture, 1);
    // Always shows no hint unless its shortcut is switched on, and the last case below needs its
    // text.
    ShortcutActions::setEnabled(ShortcutAction::approveAlways, true);
    ApprovalCardModel model(appState);
    // About as wide as the card is in the narrowest open panel.
    ViewHost view(QStringLiteral("Approvals/ApprovalBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(560, 200));
    testing::settleCard(view);
    view.grab(QStringLiteral("approval-card-key-hints"));
    struct Case {
        const char* key;
        QString hint;
    };
    const std::vector<Case> cases{
        {"approvalKey_deny", "Ctrl+Alt+N"},
        {"approvalKey_dismiss", ""},
        {"approvalKey_allowOnce", "Ctrl+Alt+Y"},
        {"approvalKey_always", "Shift+Super+A"},
    };
    for (const Case& c : cases) {
        QQuickItem* key = view.item(c.key);
        QQuickItem* hint = nullptr;
        // The hint items share one name across the keys, so the right one is found by asking which
        // of them lies inside this key.
        for (QQuickItem* candidate : view.items("keyCapHint")) {
            if (key->isAncestorOf(candidate)) hint = candidate;
        }
        ASSERT_NE(hint, nullptr) << c.key;
        // An empty expected hint means the item is present but hidden with empty text, as for
        // Dismiss. The item itself is required for each of the four keys.
        EXPECT_EQ(hint->isVisible(), !c.hint.isEmpty()) << c.key;
        EXPECT_EQ(testing::textOf(hint), c.hint) << c.key;
        // A row too wide for the card could push its first key past the left edge, which would
        // give a negative x.
        EXPECT_GE(key->mapToScene(QPointF()).x(), 0) << c.key << " starts inside the card";
    }
}

// Reads the model alone, without a view, so a failure here lies in how the request is interpreted
// and not in the QML.
TEST_F(ApprovalCardViews, theModelShowsTheSubjectAndWellOfEachKindOfRequest) {
    struct Case {
        const char* name;
        // Two different cases: std::nullopt leaves tool_input out of the event, while an empty
        // object sends it with nothing in it.
        std::optional<JSON> toolInput;
        std::string tool;
        QString headline;
        bool well;
        int lines;
    };
    // An absent input gives no well, while an empty one gives a well with no lines. For Read,
    // "/w/a/b.txt" is cut to the headline "b.txt", and the path with its range makes two detail
    // lines. An empty Bash description gives an empty headline; the command does not take its
    // place.
    const std::vector<Case> cases{
        {"no input", std::nullopt, "Bash", "", false, 0},
        {"empty input", JSON::object(), "Task", "", true, 0},
        {"Bash without a description", JSON{{"command", "make"}, {"description", ""}}, "Bash", "", true, 1},
        {"Read with a range", JSON{{"file_path", "/w/a/b.txt"}, {"offset", 10}, {"limit", 50}}, "Read", "b.txt", true, 2},
        {"MCP tool", JSON{{"server_name", "github"}, {"title", "Bug"}}, "mcp__github__create_issue", "", true, 2},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        AppStateTestStore local;
        JSON fields{{"session_id", "s"}, {"tool_name", testCase.tool}};
        if (testCase.toolInput) fields["tool_input"] = *testCase.toolInput;
        local.addCard("s");
        local.store->handlePermissionRequest(AppStateTestStore::event("PermissionRequest", fields), "p", local.slot("s"));
        if (local.store->surface().kind() != IslandSurface::Kind::approvalCard) local.store->pendingAsks().showNextPending();
        ApprovalCardModel model(local.appState());
        ASSERT_TRUE(model.present());
        EXPECT_EQ(model.headline(), testCase.headline);
        EXPECT_EQ(model.hasWell(), testCase.well);
        EXPECT_EQ(model.detailLines().size(), testCase.lines);
        EXPECT_EQ(model.tool(), QString::fromStdString(testCase.tool));
    }
}

TEST_F(ApprovalCardViews, aLongCommandShowsSixLinesAndTheHiddenLineCount) {
    // Eight lines of command and no description. The first six, a to f, are shown, and 8 - 6 = 2
    // gives the "+2 more lines" below.
    ask(fixture, 1, JSON{{"command", "a\nb\nc\nd\ne\nf\ng\nh"}});
    ApprovalCardModel model(appState);
    ViewHost view(QStringLiteral("Approvals/ApprovalBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(440, 260));
    EXPECT_EQ(testing::textOf(view.item("toolDetailText")), QStringLiteral("a\nb\nc\nd\ne\nf"));
    QQuickItem* more = view.item("toolDetailMoreLines");
    ASSERT_TRUE(more && more->isVisible());
    EXPECT_EQ(testing::textOf(more), QStringLiteral("+2 more lines"));
}

TEST_F(ApprovalCardViews, aFailedJumpShowsItsSentenceUntilTheUserDismissesIt) {
    ask(fixture, 1);
    ApprovalCardModel model(appState);
    ViewHost view(QStringLiteral("Approvals/ApprovalBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(440, 240));
    EXPECT_FALSE(view.item("jumpFailureBanner")->isVisible());
    // Recorded after the view is up and for the session whose card is showing, so the banner has
    // to appear on an open card.
    store.records().recordJumpOutcome(JumpOutcome::failed(JumpFailure::paneNotFound("%3")), "s0", false);
    testing::settleCard(view);
    ASSERT_TRUE(view.item("jumpFailureBanner")->isVisible());
    EXPECT_FALSE(model.jumpFailureBanner()->sentence().isEmpty());
    testing::clickCard(view, "jumpFailureDismiss");
    EXPECT_FALSE(view.item("jumpFailureBanner")->isVisible());
    // Dismissing also removes the record for the session from the store, so the banner is not
    // merely hidden in this view.
    EXPECT_FALSE(store.records().jumpFailures().contains("s0"));
}

TEST_F(ApprovalCardViews, theElapsedTimeReadsInMinutesAndIsSpokenWithItsState) {
    ask(fixture, 1);
    // Moves the fixture's time on by 12 * 60 + 20 = 740 seconds before the model is built. The 20
    // seconds left over are dropped, so the card reads "12m".
    fixture.advance(12 * 60 + 20);
    ApprovalCardModel model(appState);
    ViewHost view(QStringLiteral("Approvals/ApprovalBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(440, 200));
    testing::settleCard(view);
    view.grab(QStringLiteral("approval-card-elapsed"));
    QQuickItem* elapsed = view.item("approvalElapsed");
    ASSERT_TRUE(elapsed && elapsed->isVisible());
    EXPECT_EQ(testing::textOf(elapsed), QStringLiteral("12m"));
    // The accessible name is separate from the drawn text: the card shows just "12m", while a
    // screen reader gets the word "waiting" with it.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(elapsed);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("waiting 12m"));

    // A request that is not among the session's open prompts has no time.
    store.sessions().at("s0").openPrompts.clear();
    // The prompts were cleared in place on the session, not through a store call, so the model is
    // told to read again.
    model.refresh();
    testing::settleCard(view);
    EXPECT_FALSE(view.item("approvalElapsed")->isVisible());
    EXPECT_EQ(model.elapsedSpoken(), QString());
}

TEST_F(ApprovalCardViews, theCreatureGutterKeepsItsNicheAndFootLightAndOnlyForAKnownSession) {
    ask(fixture, 1);
    ApprovalCardModel model(appState);
    ViewHost view(QStringLiteral("Approvals/ApprovalBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(440, 200));
    testing::settleCard(view);
    const QImage image = view.grab(QStringLiteral("approval-card-gutter"));
    QQuickItem* gutter = view.item("approvalCreatureGutter");
    ASSERT_TRUE(gutter && gutter->isVisible());
    EXPECT_EQ(gutter->width(), 64);
    EXPECT_EQ(gutter->height(), 50);
    QQuickItem* headline = view.item("approvalHeadlineRow");
    // The content must start at least 64 + 12 = 76 units right of the gutter's left edge: the
    // gutter's width plus the gap. The half unit allows for rounding in the layout.
    EXPECT_GE(headline->mapToScene(QPointF()).x(), gutter->mapToScene(QPointF(64 + 12, 0)).x() - 0.5)
        << "the content column starts beside the gutter";
    // The niche's warm well above the foot light.
    const QColor niche = image.pixelColor(gutter->mapToScene(QPointF(28, 12)).toPoint());
    EXPECT_TRUE(testing::near(niche, testing::over(TorvelTheme::wellWarm, TorvelTheme::plateFill), 8)) << testing::describe(niche);
    const QColor foot = image.pixelColor(gutter->mapToScene(QPointF(28, 41)).toPoint());
    // The foot light is compared with the niche rather than with a fixed colour: sampled lower in
    // the same column, it must be more than 20 lightness steps brighter.
    EXPECT_GT(foot.lightness(), niche.lightness() + 20) << testing::describe(foot);

    // No card for the asking session: no creature column.
    store.setSessions({});
    // Only the session is gone; the request was not answered. The gutter therefore depends on the
    // session being known, not on the card being present.
    testing::settleCard(view);
    EXPECT_FALSE(view.item("approvalCreatureGutter")->isVisible());
}

TEST_F(ApprovalCardViews, theNicheFollowsItsSettingWhileTheSameRequestStays) {
    ask(fixture, 1);
    ApprovalCardModel model(appState);
    ViewHost view(QStringLiteral("Approvals/ApprovalBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(440, 200));
    testing::settleCard(view);
    QQuickItem* niche = view.item("approvalNiche");
    QQuickItem* gutter = view.item("approvalCreatureGutter");
    ASSERT_TRUE(niche->isVisible());
    // The point is taken once and used for both pictures, so the lit and the bare colour come from
    // the same spot.
    const QPointF inNiche = gutter->mapToScene(QPointF(28, 12));
    const QColor lit = view.grab(QStringLiteral("approval-card-niche-on")).pixelColor(inNiche.toPoint());

    fixture.environment.settings->set(false, "stageNiche");
    testing::settleCard(view);
    EXPECT_FALSE(niche->isVisible()) << "no new prompt is needed for the niche to go";
    EXPECT_TRUE(gutter->isVisible()) << "the creature keeps its column";
    EXPECT_EQ(gutter->width(), 64);
    const QColor bare = view.grab(QStringLiteral("approval-card-niche-off")).pixelColor(inNiche.toPoint());
    // With the niche gone, the plate's plain fill shows at that spot. The check after this one
    // makes sure the two pictures really differ there, so a niche that was never drawn cannot
    // pass.
    EXPECT_TRUE(testing::near(bare, testing::over(TorvelTheme::plateFill, TorvelTheme::panelBottom), 8)) << testing::describe(bare);
    EXPECT_FALSE(testing::near(bare, lit, 2));

    fixture.environment.settings->removeObject("stageNiche");
    testing::settleCard(view);
    EXPECT_TRUE(niche->isVisible()) << "the unset setting reads as on";
}

TEST_F(ApprovalCardViews, theCaptionNamesTheRememberedPaneAndElseTheCardTitle) {
    ask(fixture, 1);
    ApprovalCardModel model(appState);
    ViewHost view(QStringLiteral("Approvals/ApprovalBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(440, 200));
    testing::settleCard(view);
    // The folder is the last part of the session's working directory: "/work/project-s0" gives
    // "project-s0".
    EXPECT_EQ(model.captionTitle(), QStringLiteral("project-s0")) << "without a name the folder still captions the card";

    store.questionBarNames().setSessionPaneNames({{"s0", "api-server"}});
    testing::settleCard(view);
    view.grab(QStringLiteral("approval-card-pane-name"));
    EXPECT_EQ(model.captionTitle(), QStringLiteral("api-server"));
    // The upper case belongs to the drawn caption. The model keeps the name as it was set, so the
    // two are compared with different strings.
    EXPECT_EQ(testing::textOf(view.item("approvalCaption")), QStringLiteral("API-SERVER"));
}

TEST_F(ApprovalCardViews, aMissedJumpSoundsThroughTheSoundManagerNotTheQuietHoursPath) {
    ask(fixture, 1);
    testing::RecordingSoundOutput heard;
    SoundManager& sounds = SoundManager::shared();
    SoundOutput& before = sounds.replaceOutput(heard);
    // With its session gone the card has nowhere to jump, so a click counts as a miss. The request
    // is still held, which is why the model stays present.
    store.setSessions({});
    ApprovalCardModel model(appState);
    ASSERT_TRUE(model.present());
    // A copy taken before the click, so that the comparison below shows whether the click added an
    // event sound.
    const std::vector<std::string> eventSounds = fixture.sounds;
    model.cardClicked();
    sounds.replaceOutput(before);
    EXPECT_EQ(heard.sources(), std::vector<std::string>{"8bit_error"});
    EXPECT_EQ(fixture.sounds, eventSounds) << "the event sounds honour quiet hours; the error sound does not wait for them";
    EXPECT_EQ(model.shakeCount(), 1);
}

} // namespace
} // namespace torvel
