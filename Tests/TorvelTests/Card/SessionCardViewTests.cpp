/*
 * Draws session cards offscreen from a store and checks their layout, colours, texts and the
 * effect of clicks, menus and accessibility actions. A test adds or edits snapshots, publishes
 * them with setSessions or queues a permission request, then calls show, which makes a model and a
 * QML host for one card. It acts on the host or the model and reads back items, pixels or the
 * store. The conversation preview centre and the bar decoration clock are shared by the whole
 * process, so the tests that change them put them back.
 */
#include "Torvel/Card/Views/SessionCardMenuView.h"
#include "Torvel/Card/Views/SessionCardModel.h"
#include "Torvel/Chrome/BarDecoration/BarDecorationClock.h"
#include "Torvel/L10n/L10nPanelStrings.h"
#include "Torvel/L10n/TextLookup.h"
#include "Torvel/List/Conversation/ConversationPreviewCenter.h"
#include "Torvel/Store/Records/Records.h"
#include "Torvel/Done/CardEngagement.h"
#include "Torvel/Store/Popovers/Popovers.h"
#include "TorvelCore/Session/SessionNameStore.h"
#include "TorvelCore/Status/Progress/SubagentProgress.h"
#include "TorvelCore/Jump/JumpFailureSentence.h"
#include "TorvelCore/Theme/TorvelTheme.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <QAccessible>
#include <QQuickWindow>
#include <QAccessibleActionInterface>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::describe;
using testing::findItem;
using testing::near;
using testing::qColor;
using testing::textOf;
using testing::ViewHost;

// Cards in a store on a fixed clock, each drawn by its own offscreen view.
class SessionCardViews : public testing::ChromeViewTest {
protected:
    // Sends a Bash permission request through the store's own handler, with a connection name and
    // a slot made from the session id. The order of calls sets the queue: the first session held
    // becomes its head.
    void hold(const std::string& id, const std::string& command) {
        store.handlePermissionRequest(AppStateTestStore::event("PermissionRequest", {{"session_id", id},
                                                                                     {"tool_name", "Bash"},
                                                                                     {"tool_input", {{"command", command}}}}),
                                      "conn:" + id, fixture.slot(id));
    }

    // The host receives the model as a raw pointer, so the fixture keeps the model alive in models
    // while the test owns the host. Because new models go to the end, models.back() means the card
    // shown last; take a reference to a model before showing another card if it is needed later.
    std::unique_ptr<ViewHost> show(const std::string& id, SessionCardPresentation::Placement placement = {}) {
        models.push_back(std::make_unique<SessionCardModel>(appState, id, placement));
        return std::make_unique<ViewHost>(QStringLiteral("Card/SessionCard.qml"),
                                          QVariantMap{{"model", QVariant::fromValue(models.back().get())}}, QSize());
    }

    // A missing item is recorded as a failure and null is returned, since ASSERT can't be used in
    // a function that returns a value.
    static QQuickItem* required(const ViewHost& host, const char* name) {
        QQuickItem* found = host.item(name);
        EXPECT_TRUE(found) << name;
        return found;
    }

    // The pixel at a point of an item, in the grabbed image.
    static QColor pixel(const ViewHost& host, const QImage& image, const char* item, QPointF at) {
        // The point is given in the item's own space, mapped to the scene and rounded to the
        // nearest pixel.
        return image.pixelColor(required(host, item)->mapToScene(at).toPoint());
    }

    // The models refer to the fixture's AppState, so they are declared last and destroyed first.
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    AppState& appState = fixture.appState();
    std::vector<std::unique_ptr<SessionCardModel>> models;
};

TEST_F(SessionCardViews, drawsThePlainCardWithFaceBorderAndChips) {
    SessionSnapshot& card = fixture.addCard("plain");
    card.status = AgentActivity::working;
    card.model = "claude-sonnet-4-5";
    card.remoteHostName = "build-box";
    card.isYoloMode = true;
    card.userDisplayName = "Fix login";
    card.recentMessages = {ChatMessage(true, "add the tests")};
    // The snapshot was edited in place through its reference, so the map is handed back to the
    // store before the view is built.
    store.setSessions(store.sessionMap());
    const auto host = show("plain");

    QQuickItem* frame = required(*host, "cardFrame");
    QQuickItem* body = required(*host, "cardBody");
    // A plain card insets its frame by 6 and its body by 13 across and 8 down. The ask state and
    // the just-done plate put the frame at 0 and the body at 14, so these numbers tell the layouts
    // apart.
    EXPECT_DOUBLE_EQ(frame->x(), 6);
    EXPECT_DOUBLE_EQ(body->x(), 13);
    EXPECT_DOUBLE_EQ(body->y(), 8);
    EXPECT_DOUBLE_EQ(required(*host, "creatureColumn")->width(), 64);
    // The model chip shortens "claude-sonnet-4-5" to its family name, and the host gets an "@".
    // The clock chip reads "<1m" because the store's clock has not moved since the card was added.
    EXPECT_EQ(textOf(required(*host, "metaChip-terminalModel")), QStringLiteral("SONNET"));
    EXPECT_EQ(textOf(required(*host, "metaChip-remoteHost")), QStringLiteral("@build-box"));
    EXPECT_EQ(textOf(required(*host, "metaChip-yolo")), QStringLiteral("YOLO"));
    EXPECT_EQ(textOf(required(*host, "metaChip-clock")), QStringLiteral("<1m"));
    EXPECT_EQ(textOf(required(*host, "recalledMessage")), QStringLiteral("add the tests"));
    EXPECT_EQ(host->item("approvalRows"), nullptr) << "a card that asks nothing builds no approval rows";

    // Samples are taken at half height near the left edge, where x = 6 lies in the padding clear
    // of text and x = 0 lies on the border.
    const double middle = frame->height() / 2;
    models.back()->setHovered(true);
    host->settle();
    const QColor hovered = pixel(*host, host->grab(QStringLiteral("SessionCard-plain-hovered")), "cardFrame", {6, middle});
    // The highlight is laid over the face, so the expected colour is the composite of the two and
    // not the surface colour itself.
    EXPECT_TRUE(near(hovered, qColor(TorvelTheme::surface.composited(TorvelTheme::cardFace))))
        << "the hover highlight over the face: " << describe(hovered);

    // The hover has to end before the second grab, or the highlight would still tint the face that
    // is compared next.
    models.back()->setHovered(false);
    host->settle();
    const QImage image = host->grab(QStringLiteral("SessionCard-plain"));
    const QColor face = pixel(*host, image, "cardFrame", {6, middle});
    EXPECT_TRUE(near(face, qColor(TorvelTheme::cardFace))) << "the face inside the padding: " << describe(face);
    const QColor edge = pixel(*host, image, "cardFrame", {0, middle});
    EXPECT_TRUE(near(edge, qColor(TorvelTheme::cardEdge))) << "the border along the edge: " << describe(edge);
}

TEST_F(SessionCardViews, drawsTheAskStateWithoutAFaceAndOnlyTheHeadsButtonsLive) {
    fixture.addCard("first").userDisplayName = "Deploy";
    fixture.addCard("second").userDisplayName = "Cleanup";
    // The first request held is the head and reads 1/2, the second reads 2/2. Index 1 of the queue
    // below is therefore the request of "second".
    hold("first", "ls -la");
    hold("second", "ls\nrm -rf ~");
    // The flag is cleared before either view is made, so the card behind the head is built without
    // a visible button for a lasting rule.
    store.permissionQueue()[1].allowsPersistentApproval = false;
    const auto head = show("first");
    const auto behind = show("second");

    EXPECT_DOUBLE_EQ(required(*head, "cardFrame")->x(), 0);
    EXPECT_DOUBLE_EQ(required(*head, "cardBody")->x(), 14);
    EXPECT_DOUBLE_EQ(required(*head, "cardBody")->y(), 4);
    EXPECT_EQ(textOf(required(*head, "approvalQueueLabel")), QStringLiteral("Approval 1/2: Bash"));
    EXPECT_EQ(textOf(required(*head, "approvalSummaryText")), QStringLiteral("ls -la"));
    EXPECT_TRUE(required(*head, "approvalAlways")->isVisible());
    EXPECT_FALSE(required(*behind, "approvalAlways")->isVisible()) << "the request allows no lasting rule";
    // Allow and deny work at the head of the queue only. Behind it they are still drawn, but
    // disabled and dimmed to 0.55. The lasting-rule button is left out of this loop because the
    // second card hides it.
    for (const char* button : {"approvalAllowOnce", "approvalDeny"}) {
        EXPECT_TRUE(required(*head, button)->isEnabled()) << button;
        EXPECT_DOUBLE_EQ(required(*head, button)->opacity(), 1.0) << button;
        EXPECT_FALSE(required(*behind, button)->isEnabled()) << button;
        EXPECT_DOUBLE_EQ(required(*behind, button)->opacity(), 0.55) << button;
    }
    EXPECT_TRUE(required(*behind, "approvalDetails")->isEnabled()) << "details work behind the head too";
    EXPECT_EQ(textOf(required(*behind, "approvalQueueLabel")), QStringLiteral("Approval 2/2: Bash"));
    EXPECT_EQ(textOf(required(*behind, "approvalSummaryText")), QStringLiteral("ls\u2026"));

    QQuickItem* allow = required(*head, "approvalAllowOnce");
    const QImage image = head->grab(QStringLiteral("SessionCard-askState"));
    EXPECT_FALSE(near(pixel(*head, image, "cardFrame", {6, 10}), qColor(TorvelTheme::cardFace)))
        << "no face of its own in the ask state";
    // The sample sits 2 from the button's left edge at half height, to hit the fill and not the
    // title.
    EXPECT_TRUE(near(image.pixelColor(allow->mapToScene({2, allow->height() / 2}).toPoint()),
                     qColor(TorvelTheme::approveFill), 6))
        << "a live button's full fill";
    behind->grab(QStringLiteral("SessionCard-askState-behind"));
}

TEST_F(SessionCardViews, detailsOpensTheToolsInputAndSaysOnlyWhatItHides) {
    fixture.addCard("short").userDisplayName = "Tests";
    fixture.addCard("long").userDisplayName = "Script";
    hold("short", "npm test -- upload");
    hold("long", "a\nb\nc\nd\ne\nf\ng\nh");
    const auto one = show("short");
    const auto eight = show("long");

    // Before the first opening the item that counts hidden lines does not exist at all, so the
    // check is for null and not for an invisible item.
    for (const ViewHost* host : {one.get(), eight.get()}) {
        EXPECT_FALSE(required(*host, "approvalToolDetail")->isVisible()) << "closed when the card is made";
        EXPECT_EQ(required(*host, "approvalDetails")->property("title").toString(), QStringLiteral("Details"));
        EXPECT_EQ(host->item("toolDetailMoreLines"), nullptr) << "nothing counts lines of a detail not shown";
    }

    // Both cards are opened in the same way, so what differs afterwards comes from the length of
    // their commands.
    for (auto* host : {one.get(), eight.get()}) {
        host->click(required(*host, "approvalDetails"));
        host->settle();
    }
    QQuickItem* detail = required(*one, "approvalToolDetail");
    EXPECT_TRUE(detail->isVisible());
    // A height above 16 shows that the content adds to the padding; an empty detail would stand no
    // taller than that.
    EXPECT_GT(detail->height(), 16) << "the detail view stands inside its padding";
    EXPECT_EQ(required(*one, "approvalDetails")->property("title").toString(), QStringLiteral("Collapse"));
    EXPECT_EQ(textOf(required(*one, "toolDetailText")), QStringLiteral("npm test -- upload"));
    EXPECT_TRUE(required(*one, "toolDetailMark")->isVisible());
    // Once the detail is open the counting item exists, but for a one-line command it stays
    // hidden.
    EXPECT_FALSE(required(*one, "toolDetailMoreLines")->isVisible()) << "the whole command is shown";

    // Of the eight lines a to h the detail shows a to f, which leaves g and h for the "+2 more
    // lines".
    EXPECT_EQ(textOf(required(*eight, "toolDetailText")), QStringLiteral("a\nb\nc\nd\ne\nf"));
    EXPECT_EQ(textOf(required(*eight, "toolDetailMoreLines")), QStringLiteral("+2 more lines"))
        << "only the lines past the detail's six are hidden";
    eight->grab(QStringLiteral("SessionCard-approvalDetails"));

    // The same button closes the detail again, so it works as a toggle.
    eight->click(required(*eight, "approvalDetails"));
    eight->settle();
    EXPECT_FALSE(required(*eight, "approvalToolDetail")->isVisible());
}

TEST_F(SessionCardViews, aLongTitlesAgeStopsShortOfTheDoneTick) {
    SessionSnapshot& card = fixture.addCard("long");
    card.status = AgentActivity::idle;
    // The title has to be too long for the row, because only then does it press the age label
    // towards the tick.
    card.userDisplayName = "Migrate every settings reader onto the one observed store and delete the old paths";
    card.recentMessages = {ChatMessage(false, "Done.")};
    store.setSessions(store.sessionMap());
    const auto host = show("long");
    host->grab(QStringLiteral("SessionCard-longTitle"));

    QQuickItem* clock = required(*host, "metaChip-clock");
    QQuickItem* tick = required(*host, "railTickSeat");
    ASSERT_TRUE(clock->isVisible() && tick->isVisible());
    // The label and the tick are compared in scene coordinates, as their own x values count from
    // their parents. Touching is allowed, overlapping is not.
    const double clockRight = clock->mapToScene(QPointF(clock->width(), 0)).x();
    const double tickLeft = tick->mapToScene(QPointF(0, 0)).x();
    EXPECT_LE(clockRight, tickLeft) << "the age label ends at " << clockRight << ", the tick starts at " << tickLeft;
}

TEST_F(SessionCardViews, drawsTheJustDonePlateWithItsOwnPaddings) {
    SessionSnapshot& card = fixture.addCard("done");
    card.status = AgentActivity::finishedFlare;
    card.userDisplayName = "Release notes";
    card.recentMessages = {ChatMessage(true, "write them"), ChatMessage(false, "Done: notes are in NOTES.md")};
    store.setSessions(store.sessionMap());
    // isJustDone says what happened to the session and onJustDonePlate where the card is drawn;
    // this test sets both.
    const auto host = show("done", {.isJustDone = true, .onJustDonePlate = true});

    EXPECT_DOUBLE_EQ(required(*host, "cardFrame")->x(), 0);
    EXPECT_DOUBLE_EQ(required(*host, "cardBody")->x(), 14);
    // The body starts 6 down on the plate, against 4 in the ask state and 8 on a plain card. The
    // card's own face is hidden.
    EXPECT_DOUBLE_EQ(required(*host, "cardBody")->y(), 6);
    EXPECT_FALSE(required(*host, "cardFace")->isVisible());
    // Of the two messages the last one, the agent's answer, is recalled and not the user's
    // request.
    EXPECT_EQ(textOf(required(*host, "recalledMessage")), QStringLiteral("Done: notes are in NOTES.md"));
    const QImage image = host->grab(QStringLiteral("SessionCard-justDonePlate"));
    EXPECT_FALSE(near(pixel(*host, image, "cardFrame", {6, 10}), qColor(TorvelTheme::cardFace)));
}

TEST_F(SessionCardViews, aPinnedCardsBorderTakesTheNeedsYouOrAlertColour) {
    SessionSnapshot& card = fixture.addCard("pinned");
    card.status = AgentActivity::idle;
    store.setSessions(store.sessionMap());
    // A model alone is enough here, since the border colour, the rows and the action names are its
    // properties.
    SessionCardModel model(appState, "pinned", {.isPinned = true});
    EXPECT_EQ(model.property("borderColor").value<QColor>(), qColor(TorvelTheme::needsYou.withAlpha(0.55)));
    // The failure is added after the model was made, so this also checks that an existing model
    // follows the next setSessions. The border turns from the needs-you colour to the alert colour
    // at the same opacity of 0.55.
    store.sessions().at("pinned").failure = FailureInfo{"Build failed", std::nullopt, fixture.now};
    store.setSessions(store.sessionMap());
    EXPECT_EQ(model.property("borderColor").value<QColor>(), qColor(TorvelTheme::alert.withAlpha(0.55)));
    EXPECT_EQ(model.property("rows").toStringList(), (QStringList{"identity", "failureNotice"}));
    const QStringList actions = model.property("accessibilityActions").toStringList();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0], QStringLiteral("Go to terminal"));
    EXPECT_EQ(actions[1], QStringLiteral("Remind me in 30 minutes"));
    // This name ends in a clock time, so only its beginning is compared.
    EXPECT_TRUE(actions[2].startsWith(QStringLiteral("Remind me tomorrow at "))) << actions[2].toStdString();
}

TEST_F(SessionCardViews, showsAQuestionItCannotAnswerWithItsHintsAcrossTheLane) {
    SessionSnapshot& card = fixture.addCard("asks");
    card.status = AgentActivity::needsInput;
    // The question kind of the open prompt and the two question texts are set together, and each
    // part then has its own row in the order checked below.
    card.openPrompts.push_back(OpenPrompt{"q1", PromptKind::question, PromptOrigin::socket, fixture.now});
    card.cursorPendingQuestion = "Proceed with the migration?";
    card.codexQuestionHeader = "Which database?";
    store.setSessions(store.sessionMap());
    const auto host = show("asks");

    EXPECT_EQ(models.back()->property("rows").toStringList(),
              (QStringList{"identity", "cursorQuestion", "recalledQuestion", "codexQuestionHint"}));
    EXPECT_EQ(textOf(required(*host, "cursorQuestionText")), QStringLiteral("Proceed with the migration?"));
    EXPECT_EQ(textOf(required(*host, "recalledQuestion")), QStringLiteral("Which database?"));
    EXPECT_EQ(textOf(required(*host, "codexQuestionHint")), QStringLiteral("Answer in Codex"));
    // The question is 92 wider than the content column, which is how far it reaches into the lane
    // beside it.
    EXPECT_NEAR(required(*host, "recalledQuestion")->width(), required(*host, "contentColumn")->width() + 92, 0.5)
        << "no control of the card answers it, so the question reaches into the lane";
    host->grab(QStringLiteral("SessionCard-question"));
}

TEST_F(SessionCardViews, aQuietCardsLongMessageEndsShortOfItsControlRun) {
    SessionSnapshot& card = fixture.addCard("long");
    card.status = AgentActivity::idle;
    // The run of 200 letters has no place to break, so the message is sure to fill its width and
    // would run under the controls if that width were not cut.
    card.recentMessages = {ChatMessage(false, "The table read its dates in local time. " + std::string(200, 'w'))};
    store.setSessions(store.sessionMap());
    const auto host = show("long");

    QQuickItem* message = required(*host, "recalledMessage");
    QQuickItem* run = required(*host, "controlRun");
    ASSERT_TRUE(run->isVisible());
    // Both frames are mapped to the scene because the two items need not share a parent. The
    // message's whole item is compared, not just its painted letters.
    const QRectF text = message->mapRectToScene(QRectF(0, 0, message->width(), message->height()));
    const QRectF controls = run->mapRectToScene(QRectF(0, 0, run->width(), run->height()));
    EXPECT_LE(text.right(), controls.left()) << "the message is cut before the reminder clock, not under it";
}

TEST_F(SessionCardViews, standsACoworkTaskAtDuskAndMarksAParkedAsk) {
    SessionSnapshot& task = fixture.addCard("cowork:task");
    // The source and the audit flag together make this the dusk case, with a creature column of 96
    // where a plain card has 64.
    task.source = "cowork";
    task.coworkAuditDriven = true;
    task.status = AgentActivity::working;
    SessionSnapshot& parked = fixture.addCard("parked");
    parked.status = AgentActivity::needsInput;
    parked.parked = true;
    store.setSessions(store.sessionMap());

    const auto dusk = show("cowork:task");
    EXPECT_DOUBLE_EQ(required(*dusk, "creatureColumn")->width(), 96);
    EXPECT_DOUBLE_EQ(required(*dusk, "creatureStage")->width(), 96);
    EXPECT_TRUE(required(*dusk, "duskScene")->isVisible());
    // No model was set for the task, so a placeholder of 62 by 19 stands where the model chip
    // would be, and the model chip itself is not built.
    QQuickItem* placeholder = required(*dusk, "metaChip-coworkModelPlaceholder");
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_DOUBLE_EQ(placeholder->width(), 62);
    EXPECT_DOUBLE_EQ(placeholder->height(), 19);
    EXPECT_EQ(dusk->item("metaChip-terminalModel"), nullptr);
    dusk->grab(QStringLiteral("SessionCard-cowork"));

    // The parked card is an ordinary one, so it hides the dusk scene, which shows that the scene
    // belongs to the task and not to the view.
    const auto mark = show("parked");
    EXPECT_FALSE(required(*mark, "duskScene")->isVisible());
    EXPECT_TRUE(required(*mark, "metaChip-priorityMark")->isVisible()) << "parked, and its state word is not drawn";
}

// The identity row's disclosure opens the card's conversation and closes it again; its click is
// the disclosure's alone, not a tap on the card that would jump.
TEST_F(SessionCardViews, theDisclosureOpensTheConversationWithoutJumping) {
    // The setting is turned on before the card is published and shown, and the disclosure is then
    // expected to be visible.
    settings.defaults->set(true, "conversationWellEnabled");
    SessionSnapshot& card = fixture.addCard("talk");
    card.status = AgentActivity::working;
    card.recentMessages = {ChatMessage(true, "explain the build")};
    store.setSessions(store.sessionMap());
    const auto host = show("talk");
    QQuickItem* disclosure = required(*host, "conversationDisclosure");
    ASSERT_TRUE(disclosure->isVisible());
    EXPECT_FALSE(models.back()->conversationOpen());

    host->click(disclosure);
    host->settle();
    EXPECT_TRUE(models.back()->conversationOpen());
    EXPECT_TRUE(store.records().recentJumpOutcomes().empty()) << "the disclosure's click is not a tap on the card";
    // The second click lands on the same item and has to undo the first, which also leaves the
    // shared preview centre closed for later tests.
    host->click(disclosure);
    host->settle();
    EXPECT_FALSE(models.back()->conversationOpen());
}

TEST_F(SessionCardViews, reportsEachEntryIntoTheDwellZoneWithOneLeave) {
    SessionSnapshot& card = fixture.addCard("talk");
    card.status = AgentActivity::working;
    card.recentMessages = {ChatMessage(true, "explain the build")};
    store.setSessions(store.sessionMap());
    SessionCardModel model(appState, "talk", {});
    // Each pair holds the signal's two values, entered and eligible, in the order they arrive. The
    // list therefore shows missing, doubled and misplaced reports alike.
    std::vector<std::pair<bool, bool>> reports;
    QObject::connect(&model, &SessionCardModel::dwellHover,
                     [&](bool entered, bool eligible) { reports.emplace_back(entered, eligible); });
    // The control run covers x from 200 to 282 inside a row that ends at 300. The points at 100
    // and 120 are on the row alone, while 270 is over the controls.
    const QRectF row(0, 0, 300, 20);
    const QRectF run(200, 0, 82, 20);

    model.pointerMoved(100, 10, row, run);
    EXPECT_TRUE(reports.empty()) << "the hover setting is off";
    fixture.environment.settings->set(true, "conversationWellHover");
    fixture.environment.settings->set(true, "conversationWellEnabled");
    // The settings changed under an existing model, so the sessions are published again before the
    // pointer moves.
    store.setSessions(store.sessionMap());

    // The move to 100 enters the zone and 120 stays in it without a report. The controls at 270
    // count as a leave, and the return to 100 enters again. The first end of the hover leaves and
    // the second adds nothing, which makes four reports from six calls after the hover starts.
    model.setHovered(true);
    model.pointerMoved(100, 10, row, run);
    model.pointerMoved(120, 12, row, run);
    model.pointerMoved(270, 10, row, run);
    model.pointerMoved(100, 10, row, run);
    model.setHovered(false);
    model.setHovered(false);
    EXPECT_EQ(reports, (std::vector<std::pair<bool, bool>>{{true, true}, {false, true}, {true, true}, {false, true}}));
    EXPECT_FALSE(model.dwellZoneHovered());
}

TEST_F(SessionCardViews, theOpenWellAndItsLaneKeepThePointerInTheDwellZone) {
    SessionSnapshot& card = fixture.addCard("talk");
    card.status = AgentActivity::working;
    card.recentMessages = {ChatMessage(true, "explain the build")};
    fixture.environment.settings->set(true, "conversationWellHover");
    fixture.environment.settings->set(true, "conversationWellEnabled");
    store.setSessions(store.sessionMap());
    SessionCardModel model(appState, "talk", {});
    const QRectF row(0, 0, 300, 20);
    const QRectF run(200, 0, 82, 20);
    // The lane ends at y = 60 and the well covers 80 to 120, so y = 70 falls in the gap between
    // them.
    const QRectF lane(0, 0, 300, 60);
    const QRectF well(76, 80, 224, 40);
    // With the well closed, neither the lane at y = 40 nor the well's place counts. With it open,
    // the zone runs from the row through the gap and past the drawn well's end at 120: a point at
    // 200 is still inside and one at 240 is not.
    const struct {
        double x, y;
        bool open, inside;
        const char* where;
    } cases[] = {
        {100, 40, false, false, "the lane while the well is closed"},
        {100, 100, false, false, "the well's place while it is closed"},
        {100, 40, true, true, "the lane while the well is open"},
        {100, 70, true, true, "the gap between the lane and the open well"},
        {100, 200, true, true, "inside the well's least reach"},
        {100, 240, true, false, "below the well's least reach"},
    };
    for (const auto& c : cases) {
        // The centre only offers a toggle here, so it is called just when the present state
        // differs from the one the case wants.
        if (model.conversationOpen() != c.open) ConversationPreviewCenter::shared().toggle(std::string("talk"));
        ASSERT_EQ(model.conversationOpen(), c.open) << c.where;
        // Each case first puts the pointer on the row, inside the zone, so the next move tests
        // staying or leaving and does not depend on the case before.
        model.pointerMoved(100, 10, row, run, lane, well);
        model.pointerMoved(c.x, c.y, row, run, lane, well);
        EXPECT_EQ(model.dwellZoneHovered(), c.inside) << c.where;
    }
    // The preview centre outlives this test, so a well left open would still be open for the next
    // one that uses the id "talk".
    if (model.conversationOpen()) ConversationPreviewCenter::shared().toggle(std::string("talk"));
}

TEST_F(SessionCardViews, showsItsOwnJumpFailureUntilDismissed) {
    fixture.addCard("jumped").status = AgentActivity::idle;
    fixture.addCard("other").status = AgentActivity::idle;
    store.setSessions(store.sessionMap());
    // The failure is recorded for one id before either view exists, so the banner has to come from
    // the stored record and not from a click.
    store.records().recordJumpOutcome(JumpOutcome::failed(JumpFailure::noForegroundClient()), "jumped", false);
    const auto host = show("jumped");
    const auto other = show("other");

    ASSERT_TRUE(required(*host, "jumpFailureBanner")->isVisible());
    // The expected sentence is built by the same function and strings as in the product, so the
    // test fixes which failure is shown and leaves its wording free.
    EXPECT_EQ(textOf(required(*host, "jumpFailureSentence")),
              QString::fromStdString(sentence(JumpFailure::noForegroundClient(), L10nPanelStrings())));
    EXPECT_FALSE(required(*other, "jumpFailureBanner")->isVisible()) << "another session's failure is not shown";
    host->grab(QStringLiteral("SessionCard-jumpFailure"));
    host->click(required(*host, "jumpFailureDismiss"));
    EXPECT_FALSE(required(*host, "jumpFailureBanner")->isVisible());
    // Dismissing removes the record from the store; hiding the banner alone would not pass.
    EXPECT_TRUE(store.records().jumpFailures().empty());
}

TEST_F(SessionCardViews, namesItsAccessibilityActionsAndRunsThem) {
    SessionSnapshot& card = fixture.addCard("spoken");
    card.status = AgentActivity::idle;
    card.userDisplayName = "Fix login";
    store.setSessions(store.sessionMap());
    const auto host = show("spoken");
    std::vector<std::string> jumped;
    // The presenter's jump is replaced so that the action only notes the id and no terminal is
    // sought. The lambda writes to a local list, which has to outlive the calls below.
    models.back()->jumpPresenter.jump = [&](const SessionSnapshot&, const std::string& id, AppState&) {
        jumped.push_back(id);
        return JumpOutcome::notApplicable();
    };

    // The checks go through Qt's accessibility interface, so they cover what a screen reader is
    // given and not just the model's own list.
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(required(*host, "cardAccessibility"));
    ASSERT_TRUE(element);
    EXPECT_EQ(element->role(), QAccessible::Button);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Fix login"));
    QAccessibleActionInterface* actions = element->actionInterface();
    ASSERT_TRUE(actions);
    const QStringList names = actions->actionNames();
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names.mid(0, 2), (QStringList{"Go to terminal", "Remind me in 30 minutes"}));
    EXPECT_TRUE(names[2].startsWith(QStringLiteral("Remind me tomorrow at ")));
    actions->doAction(QStringLiteral("Go to terminal"));
    // This name is not among the three actions offered, so the call has to do nothing. The single
    // entry in jumped shows that it was not taken for the jump.
    actions->doAction(QStringLiteral("Archive session"));
    EXPECT_EQ(jumped, std::vector<std::string>{"spoken"});
    actions->doAction(QStringLiteral("Remind me in 30 minutes"));
    // The half hour counts from the store's clock, which has stood still: 30 × 60 = 1800 seconds.
    EXPECT_EQ(store.sessionMap().at("spoken").reminderDueAt, addingSeconds(fixture.now, 1800));
}

TEST_F(SessionCardViews, seatsTheBadgeTickAndConversationParts) {
    // Three cards cover three states: one marked done with a local terminal, one working on a
    // remote host, and one working with a tool running.
    SessionSnapshot& done = fixture.addCard("done");
    done.status = AgentActivity::idle;
    done.manuallyDone = true;
    done.termApp = "kitty";
    done.recentMessages = {ChatMessage(true, "ship it"), ChatMessage(false, "Shipped **v2**")};
    SessionSnapshot& busy = fixture.addCard("busy");
    busy.status = AgentActivity::working;
    busy.remoteHostId = "host-1";
    busy.remoteHostName = "build-box";
    SessionSnapshot& tool = fixture.addCard("tool");
    tool.status = AgentActivity::working;
    tool.currentTool = "Bash";
    store.setSessions(store.sessionMap());

    // The mark alone sits in the snapshot; the sealed placement says that the card stands in the
    // list's sealed zone. The tick is expected with both.
    const auto host = show("done", {.isSealed = true});
    EXPECT_EQ(textOf(findItem(required(*host, "metaChip-terminalBadge"), QStringLiteral("terminalBadgeName"))),
              QStringLiteral("Kitty"));
    EXPECT_TRUE(required(*host, "metaChip-terminalBadge")->isVisible());
    QQuickItem* tick = required(*host, "doneTick");
    EXPECT_TRUE(tick->isVisible()) << "a session marked done in the sealed zone shows its tick";
    EXPECT_EQ(tick->property("phase").toString(), QStringLiteral("done"));
    EXPECT_EQ(required(*host, "recalledMessage")->property("aiLineLimit").toInt(), 1);
    const QImage image = host->grab(QStringLiteral("SessionCard-wiredParts"));
    // Counts the pixels of a 15 by 15 square at the tick that differ from the card's face.
    // Comparing against the face needs no knowledge of the tick's shape or colour.
    int inked = 0;
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) {
            if (!near(image.pixelColor(tick->mapToScene(QPointF(x, y)).toPoint()), qColor(TorvelTheme::cardFace), 8)) ++inked;
        }
    }
    EXPECT_GT(inked, 10) << "the tick draws on the face";

    const auto remote = show("busy");
    QQuickItem* capsule = findItem(required(*remote, "metaChip-terminalBadge"), QStringLiteral("terminalBadgeRemote"));
    ASSERT_TRUE(capsule);
    EXPECT_TRUE(capsule->isVisible());
    EXPECT_EQ(capsule->property("text").toString(), QStringLiteral("build-box"));
    // The last model made is the one for "busy", since show has just added it.
    EXPECT_EQ(models.back()->property("doneCircle").toString(), QStringLiteral("ring"))
        << "an open ring until a done is known";
    // Both cards are working. Without a current tool the thinking line is shown, and with one the
    // activity line takes its place.
    EXPECT_TRUE(required(*remote, "thinkingLine")->isVisible());
    EXPECT_FALSE(required(*remote, "activityLine")->isVisible());
    remote->grab(QStringLiteral("SessionCard-thinking"));

    const auto running = show("tool");
    EXPECT_FALSE(required(*running, "thinkingLine")->isVisible());
    EXPECT_TRUE(required(*running, "activityLine")->isVisible()) << "a running tool is named, not typed";
}

// The pixels over the item that `lit` shows brighter than `unlit`, in the item's own space.
std::vector<QPoint> brightened(const QImage& lit, const QImage& unlit, QQuickItem* item) {
    // The area is clipped to the first image so that no pixel outside it is read. The second image
    // has to be of the same size.
    const QRect area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect() & lit.rect();
    const QPoint origin = item->mapToScene(QPointF(0, 0)).toPoint();
    std::vector<QPoint> points;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // A pixel counts once its lightness rises by 5 or more, which leaves out tiny
            // differences between the two drawings. The stored point is relative to the item's
            // origin, so the caller can compare it with the item's width.
            if (lit.pixelColor(x, y).lightness() >= unlit.pixelColor(x, y).lightness() + 5) points.push_back(QPoint(x, y) - origin);
        }
    }
    return points;
}

TEST_F(SessionCardViews, aWorkingCardSweepsItsThinkingLineByTheSharedClock) {
    fixture.addCard("busy").status = AgentActivity::working;
    store.setSessions(store.sessionMap());
    BarDecorationClock& clock = BarDecorationClock::shared();
    // The clock serves the whole process. Its inputs are saved here and put back at the end, and
    // holders are counted against the number found now, as others may already hold it.
    const BarDecorationTimeline::Inputs shared = clock.inputs();
    const std::size_t holdersBefore = clock.holderCount();
    BarDecorationTimeline::Inputs still = shared;
    still.reduceMotionOverride = true;
    clock.setInputs(still);

    auto host = show("busy");
    QQuickItem* line = required(*host, "thinkingLine");
    QQuickItem* label = findItem(line, QStringLiteral("typingLabel"));
    ASSERT_TRUE(line->isVisible() && label);
    EXPECT_EQ(clock.holderCount(), holdersBefore + 1) << "the shown indicator holds the clock";
    // The distance from the label's centre to the band's centre. A negative value means that the
    // band stands to the left of the middle.
    const auto bandShift = [&] {
        return line->property("bandX").toDouble() + line->property("bandWidth").toDouble() / 2 - label->width() / 2;
    };
    EXPECT_NEAR(bandShift(), -60, 0.01) << "the still pose waits left of the letters";
    const QImage unlit = host->grab(QStringLiteral("SessionCard-thinking-still"));

    // Halfway through a sweep (1.25 s into its 2.5 s) the band's centre stands 10 pt right of the label's.
    BarDecorationTimeline::Inputs midway = shared;
    // 1'000'000 is a whole multiple of 2.5, so this time lies exactly 1.25 seconds into a sweep.
    // The frozen time makes the band's place exact and the comparison with the still image
    // repeatable.
    midway.frozenTime = 1'000'001.25;
    clock.setInputs(midway);
    host->settle();
    EXPECT_NEAR(bandShift(), 10, 0.01);
    const std::vector<QPoint> lit = brightened(host->grab(QStringLiteral("SessionCard-thinking-sweep")), unlit, label);
    // The average below divides by the number of lit points, and a handful of stray pixels would
    // make it meaningless, so too few end the test here.
    ASSERT_GT(lit.size(), 40u) << "the band lights the letters it crosses";
    double meanX = 0;
    for (const QPoint& point : lit) meanX += point.x();
    meanX /= static_cast<double>(lit.size());
    EXPECT_GT(meanX, label->width() / 2) << "right of the label's middle, where the band stands";

    // Visibility decides who holds the clock: hiding the root gives the hold back at once, with no
    // settle in between.
    host->root()->setVisible(false);
    EXPECT_EQ(clock.holderCount(), holdersBefore) << "a hidden card lets the clock rest";
    // Other decorations may keep the clock going; a hidden band no longer follows it, as every move
    // would draw a frame nobody sees.
    const double hiddenShift = bandShift();
    // While the card is hidden the clock is set to another moment, 0.5 seconds into a sweep. The
    // band must keep its old place and take the new one only when shown again.
    midway.frozenTime = 1'000'000.5;
    clock.setInputs(midway);
    EXPECT_DOUBLE_EQ(bandShift(), hiddenShift);
    host->root()->setVisible(true);
    EXPECT_EQ(clock.holderCount(), holdersBefore + 1);
    EXPECT_GT(bandShift(), -59) << "shown again, it follows the clock: a fifth into a sweep";
    // Destroying the view has to release its hold too, or the clock would go on counting a card
    // that no longer exists.
    host.reset();
    EXPECT_EQ(clock.holderCount(), holdersBefore);
    clock.setInputs(shared);
}

TEST_F(SessionCardViews, aTapWithNoWayToJumpShowsWhyOnItsCard) {
    fixture.addCard("tapped").status = AgentActivity::idle;
    store.setSessions(store.sessionMap());
    const auto host = show("tapped");
    ASSERT_FALSE(required(*host, "jumpFailureBanner")->isVisible());

    // The click falls on the creature, a part of the card without an action of its own, so it
    // counts as a tap on the card. This session was given no terminal, and the jump fails with the
    // reason shown below.
    host->click(required(*host, "creatureColumn"));
    ASSERT_TRUE(required(*host, "jumpFailureBanner")->isVisible());
    EXPECT_EQ(textOf(required(*host, "jumpFailureSentence")),
              QString::fromStdString(sentence(JumpFailure::noForegroundClient(), L10nPanelStrings())));
    EXPECT_EQ(store.records().jumpFailures().count("tapped"), 1u);
    host->grab(QStringLiteral("SessionCard-jumpStandIn"));
}

TEST_F(SessionCardViews, aRightClickOpensTheCardsMenuAndEngagesTheCardWhileItIsOpen) {
    fixture.addCard("asks").status = AgentActivity::needsInput;
    store.setSessions(store.sessionMap());
    const auto host = show("asks");
    auto* menuView = qobject_cast<SessionCardMenuView*>(required(*host, "cardMenuView"));
    ASSERT_TRUE(menuView);
    std::vector<std::string> titles;
    std::vector<std::set<std::string>> engaged;
    // The presenter stands in for the real menu. It notes the titles and then plays the opening
    // and closing itself by calling onTracking with true and false, reading the engaged cards
    // after each.
    menuView->setPresenter([&](std::vector<MenuItem> items, QPoint, int, std::function<void(bool)> onTracking) {
        for (const MenuItem& item : items) titles.push_back(item.title);
        onTracking(true);
        engaged.push_back(store.cardEngagement().engagedCardIds());
        onTracking(false);
        engaged.push_back(store.cardEngagement().engagedCardIds());
    });

    host->click(required(*host, "creatureColumn"), Qt::NoModifier, Qt::RightButton);
    host->settle();
    const TextLookup string = sharedTextLookup();
    EXPECT_EQ(titles, (std::vector<std::string>{string("rename_session_menu"), string("dismiss_needs_you_menu"),
                                                 string("park_session_menu"), string("menu_pin"), "Remind me", "",
                                                 string("creature_menu")}));
    // The card is engaged while the menu is open and released on closing, so the two recorded sets
    // are the card's id and then nothing.
    EXPECT_EQ(engaged, (std::vector<std::set<std::string>>{{"asks"}, {}}));
    EXPECT_TRUE(store.records().jumpFailures().empty()) << "the menu's click is not a tap";

    // With the menus switched off the presenter must not be called again, so the titles stay at
    // the seven from the first click.
    models.back()->setPlacement({.menusActive = false});
    host->click(required(*host, "creatureColumn"), Qt::NoModifier, Qt::RightButton);
    host->settle();
    EXPECT_EQ(titles.size(), 7u) << "no menu while the card's menus are off";

    auto gone = show("asks");
    std::function<void(bool)> lateClose;
    qobject_cast<SessionCardMenuView*>(required(*gone, "cardMenuView"))
        ->setPresenter([&](std::vector<MenuItem>, QPoint, int, std::function<void(bool)> onTracking) {
            onTracking(true);
            lateClose = onTracking;
        });
    gone->click(required(*gone, "creatureColumn"), Qt::NoModifier, Qt::RightButton);
    gone->settle();
    EXPECT_EQ(store.cardEngagement().engagedCardIds(), std::set<std::string>{"asks"});
    // The view goes before its model because it holds a pointer to it. The model removed is the
    // right one, since this card was shown last.
    gone.reset();
    models.pop_back();
    EXPECT_TRUE(store.cardEngagement().engagedCardIds().empty()) << "a card gone with its menu open holds nothing engaged";
    ASSERT_TRUE(lateClose);
    // A menu may report its closing after the card was destroyed. That late call has to be
    // harmless and must not change the engaged set.
    lateClose(false);
    EXPECT_TRUE(store.cardEngagement().engagedCardIds().empty());
}

TEST_F(SessionCardViews, playsTheDoneMomentOnEachNewTokenWhileItIsLive) {
    fixture.addCard("done").status = AgentActivity::finishedFlare;
    store.setSessions(store.sessionMap());
    // The token a model starts with is taken as already played. Only a later change of token
    // starts the moment, so a card that is newly drawn does not light up.
    const auto host = show("done", {.isJustDone = true, .doneMomentToken = 1});
    SessionCardModel& model = *models.back();
    EXPECT_FALSE(model.doneMomentRunning()) << "the first token plays nothing";
    EXPECT_EQ(model.doneGlow(), 0);
    const QImage rest = host->grab(QStringLiteral("SessionCard-doneMoment-rest"));

    model.setPlacement({.isJustDone = true, .doneMomentToken = 2});
    // The animation reads the store's clock, and advanceDoneMoment makes it take a step. Moving
    // the clock by 0.3 seconds puts it in the middle of the moment without waiting.
    fixture.advance(0.3);
    model.advanceDoneMoment();
    host->settle();
    EXPECT_TRUE(model.doneMomentRunning());
    EXPECT_GT(model.doneGlow(), 0);
    EXPECT_GT(model.doneEdgeGlow(), 0);
    EXPECT_GT(model.doneFootGlow(), 0);
    const QImage lit = host->grab(QStringLiteral("SessionCard-doneMoment-lit"));
    // Compares the two grabs pixel by pixel and counts the differences. Nothing but the moment
    // changed in between, so more than 50 changed pixels mean that its lights were drawn.
    int changed = 0;
    for (int x = 0; x < rest.width(); ++x) {
        for (int y = 0; y < rest.height(); ++y) changed += rest.pixel(x, y) != lit.pixel(x, y) ? 1 : 0;
    }
    EXPECT_GT(changed, 50) << "the lights draw over the card";

    // At 0.3 + 2 = 2.3 seconds after the start the moment is over.
    fixture.advance(2);
    model.advanceDoneMoment();
    EXPECT_FALSE(model.doneMomentRunning()) << "the moment ends";

    // Each case brings a new token, so the token is not what holds the moment back. Without
    // isJustDone nothing lights, and a preview glows at its fixed point of 0.3 without running.
    const struct {
        const char* label;
        SessionCardPresentation::Placement placement;
        bool lit;
        bool running;
    } cases[] = {
        {"not just done", {.doneMomentToken = 3}, false, false},
        {"a preview draws frozen", {.doneMomentToken = 4, .previewDoneMoment = 0.3}, true, false},
    };
    for (const auto& c : cases) {
        model.setPlacement(c.placement);
        EXPECT_EQ(model.doneGlow() > 0, c.lit) << c.label;
        EXPECT_EQ(model.doneMomentRunning(), c.running) << c.label;
    }
    // The token is new and the card is just done, which would otherwise start the moment, but the
    // status now asks for input and this wins.
    store.sessions().at("done").status = AgentActivity::needsInput;
    store.setSessions(store.sessionMap());
    model.setPlacement({.isJustDone = true, .doneMomentToken = 5});
    fixture.advance(0.3);
    model.advanceDoneMoment();
    EXPECT_EQ(model.doneGlow(), 0) << "an ask stops the moment";
    EXPECT_FALSE(model.doneMomentRunning());
}

TEST_F(SessionCardViews, theDoneTickMarksThroughTheStoreAndOnlyAFreshMarkPlays) {
    fixture.addCard("rest").status = AgentActivity::idle;
    store.setSessions(store.sessionMap());
    const auto host = show("rest");
    SessionCardModel& model = *models.back();
    QQuickItem* button = required(*host, "doneTickButton");
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(model.property("doneTickLabel").toString(), QStringLiteral("mark as done"));
    EXPECT_DOUBLE_EQ(button->width(), 22);
    EXPECT_DOUBLE_EQ(button->height(), 20);

    // The card's hover and the pointer in the tick's seat are separate inputs. The phase goes to
    // cardHover with the first and on to pointer with the second.
    models.back()->setHovered(true);
    EXPECT_EQ(required(*host, "doneTick")->property("phase").toString(), QStringLiteral("cardHover"));
    model.setTickPointerInSeat(true);
    host->settle();
    EXPECT_EQ(required(*host, "doneTick")->property("phase").toString(), QStringLiteral("pointer"));
    EXPECT_TRUE(required(*host, "doneTickKey")->isVisible()) << "the key cap under the pointer";

    host->click(required(*host, "doneTickArea"));
    // The click writes the mark to the store, and the burst count goes from 0 to 1 because the
    // mark is new.
    EXPECT_TRUE(store.sessionMap().at("rest").manuallyDone);
    EXPECT_EQ(model.manualDoneBurst(), 1) << "a fresh mark plays the draw-in, the pop and the burst";
    EXPECT_EQ(required(*host, "tickBurst")->property("trigger").toInt(), 1);
    EXPECT_TRUE(store.records().jumpFailures().empty()) << "the tick's click is not the card's tap";

    // The list seals the marked card; the tick then takes the mark back without a burst.
    model.setPlacement({.isSealed = true});
    host->settle();
    EXPECT_EQ(model.property("doneCircle").toString(), QStringLiteral("tick"));
    EXPECT_EQ(model.property("doneTickLabel").toString(), QString::fromStdString(sharedTextLookup()("tick_marked")));
    host->grab(QStringLiteral("SessionCard-manualTick"));
    // Clicking a marked tick takes the mark off again. The count stays at 1, so the removal plays
    // no burst.
    host->click(required(*host, "doneTickArea"));
    EXPECT_FALSE(store.sessionMap().at("rest").manuallyDone);
    EXPECT_EQ(model.manualDoneBurst(), 1);
}

TEST_F(SessionCardViews, theTickOfASealVetoesItAndAnEndedCardKeepsAnEmptySeat) {
    fixture.addCard("sealed").status = AgentActivity::idle;
    SessionSnapshot& ended = fixture.addCard("ended");
    ended.status = AgentActivity::idle;
    // This card counts as sealed because its session ended, unlike the first one, which is sealed
    // by its placement alone.
    ended.exitSealed = true;
    fixture.addCard("asks").status = AgentActivity::needsInput;
    store.setSessions(store.sessionMap());

    const auto host = show("sealed", {.isSealed = true});
    // Sealed without a manual mark gives the circle "seal", where a marked card in the same zone
    // gives "tick". The click therefore has something else to undo.
    EXPECT_EQ(models.back()->property("doneCircle").toString(), QStringLiteral("seal"));
    host->click(required(*host, "doneTickArea"));
    // The click on a seal records a veto on the session. Nothing was marked by hand, so
    // manuallyDone stays false and no burst plays.
    EXPECT_TRUE(store.sessionMap().at("sealed").sealVetoed);
    EXPECT_FALSE(store.sessionMap().at("sealed").manuallyDone) << "a veto, not a manual mark";
    EXPECT_EQ(models.back()->manualDoneBurst(), 0);

    const auto gone = show("ended", {.isSealed = true});
    // The button goes but its seat keeps the width of 22, so the things beside it do not shift.
    EXPECT_FALSE(required(*gone, "doneTickButton")->isVisible());
    EXPECT_DOUBLE_EQ(required(*gone, "railTickSeat")->width(), 22) << "the seat keeps its place";
    const auto asking = show("asks");
    EXPECT_FALSE(required(*asking, "doneTickButton")->isVisible()) << "an asking card drops its tick";
}

TEST_F(SessionCardViews, theMenusRenameOpensThePopoverAndTheNameShowsOnTheCard) {
    SessionSnapshot& session = fixture.addCard("named");
    session.status = AgentActivity::idle;
    session.source = "codex";
    // No name is given, so the title comes from the last part of the working directory, "skerrow".
    // The source and this path also form the key under which a new name is stored.
    session.cwd = "/work/skerrow";
    store.setSessions(store.sessionMap());
    const auto host = show("named");
    SessionCardModel& model = *models.back();
    std::vector<MenuItem> menu;
    qobject_cast<SessionCardMenuView*>(required(*host, "cardMenuView"))
        ->setPresenter([&](std::vector<MenuItem> items, QPoint, int, std::function<void(bool)>) { menu = std::move(items); });
    host->click(required(*host, "creatureColumn"), Qt::NoModifier, Qt::RightButton);
    host->settle();
    ASSERT_FALSE(menu.empty());
    ASSERT_EQ(menu.front().title, sharedTextLookup()("rename_session_menu"));
    menu.front().run();
    host->settle();

    ASSERT_TRUE(model.renamePopoverShown());
    // The open popover is recorded with the session's id, so the store knows which card it belongs
    // to.
    EXPECT_EQ(store.popovers().panelPopoversOpen(), std::set<PanelPopover>{PanelPopover::rename("named")});
    auto* window = host->root()->findChild<QQuickWindow*>(QStringLiteral("renamePopoverWindow"));
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    // The popover lives in its own window and is reached through that window's content item, not
    // through the card's host.
    QQuickItem* popover = findItem(window->contentItem(), QStringLiteral("renamePopover"));
    ASSERT_TRUE(popover);
    EXPECT_EQ(popover->property("draft").toString(), QStringLiteral("skerrow")) << "seeded with the shown title";
    QQuickItem* input = findItem(window->contentItem(), QStringLiteral("popoverWellInput"));
    ASSERT_TRUE(input);
    EXPECT_EQ(input->property("selectedText").toString(), QStringLiteral("skerrow")) << "typing replaces the title";
    // Under the card's middle, whole on the screen, and opaque: a translucent window over the
    // panel is never drawn without a compositor.
    const QQuickItem* cardItem = host->root();
    // The middle of the card's lower edge in screen coordinates, which is where the window's top
    // has to be centred. The check on x allows 1 for the halves lost in integer division.
    const QPoint underCard = cardItem->mapToGlobal(QPointF(cardItem->width() / 2, cardItem->height())).toPoint();
    EXPECT_GT(window->width(), 100);
    EXPECT_NEAR(window->x() + window->width() / 2, underCard.x(), 1);
    EXPECT_EQ(window->y(), underCard.y());
    EXPECT_TRUE(window->screen()->geometry().contains(window->geometry()));
    EXPECT_EQ(window->color().alpha(), 255);

    // Calls the QML function by name through Qt's meta-object. The spaces around the name are
    // there to show that it is trimmed before it is stored.
    QMetaObject::invokeMethod(popover, "commit", Q_ARG(QString, QStringLiteral("  Release train ")));
    host->settle();
    EXPECT_FALSE(model.renamePopoverShown());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(store.popovers().panelPopoversOpen().empty());
    EXPECT_EQ(store.sessionMap().at("named").userDisplayName, "Release train");
    EXPECT_EQ(model.identityLine()->property("title").toString(), QStringLiteral("Release train"));
    // The name is kept in the settings too, under source and directory joined by "|", here
    // "codex|/work/skerrow". It is thus not tied to the session's id.
    EXPECT_EQ(SessionNameStore::all(*fixture.environment.settings).at("codex|/work/skerrow").name, "Release train");
    host->grab(QStringLiteral("SessionCard-renamed"));

    model.beginRename();
    host->settle();
    // The popover is looked up again after the second opening, so the test does not rely on the
    // first item still being there.
    popover = findItem(window->contentItem(), QStringLiteral("renamePopover"));
    ASSERT_TRUE(popover);
    EXPECT_EQ(popover->property("draft").toString(), QStringLiteral("Release train"));
    QMetaObject::invokeMethod(popover, "cancel");
    host->settle();
    EXPECT_FALSE(model.renamePopoverShown());
    EXPECT_EQ(store.sessionMap().at("named").userDisplayName, "Release train") << "a cancel keeps the name";
}

TEST_F(SessionCardViews, showsTheAccountTagTheWellAndTheProgressStripWhenTheyHaveContent) {
    fixture.environment.settings->set(true, "conversationWellEnabled");
    // The expected tag is the part of the account's address before the "@", in lower case.
    const SessionAccountObservation account{"acc-1", "/home/me/.claude", fixture.now, "Ada@Example.com"};
    const auto stall = LimitStall::make("rate_limit", "Usage limit reached", std::nullopt, fixture.now,
                                        LimitStall::Source::transcript);
    ASSERT_TRUE(stall);
    // The two cards share the same account and messages. They differ by the stall on one and the
    // progress on the other, so a difference in where the tag stands comes from these.
    for (const char* id : {"stalled", "talking"}) {
        SessionSnapshot& session = fixture.addCard(id);
        session.status = AgentActivity::idle;
        session.accountFirst = session.accountLatest = account;
        session.claudeStore = account.store;
        session.recentMessages = {ChatMessage(true, "ship it"), ChatMessage(false, "Shipped.")};
    }
    store.sessions().at("stalled").limitStall = stall;
    store.sessions().at("talking").subagentProgress = SubagentProgress::fromJSON(
        {{"scope", "conversation"},
         {"batch", "b"},
         {"entries", JSON::array({{{"key", {{"provider", "claude"}, {"child", "c1"}, {"birth", "b"}}},
                                   {"work", "w"},
                                   {"outcome", "running"},
                                   {"lastByDomain", JSON::object()},
                                   {"reaperProvisional", false}}})},
         {"batchFrontier", JSON::object()}});
    // The parser's result can be empty. Checking it here keeps a rejected JSON from looking like a
    // strip that was not drawn.
    ASSERT_TRUE(store.sessionMap().at("talking").subagentProgress);
    store.setSessions(store.sessionMap());

    // The stalled card has its tag under the creature, without the "ACCOUNT" line above it. The
    // other card has it beside the conversation well, with that line.
    const auto stalled = show("stalled");
    QQuickItem* under = required(*stalled, "accountTagUnderCreature");
    EXPECT_TRUE(under->isVisible());
    EXPECT_EQ(textOf(findItem(under, QStringLiteral("accountTagLocal"))), QStringLiteral("ada"));
    EXPECT_FALSE(findItem(under, QStringLiteral("accountTagEyebrow"))->isVisible()) << "no eyebrow under the creature";
    EXPECT_EQ(under->property("spoken").toString(), QStringLiteral("Account: ada"));
    EXPECT_FALSE(required(*stalled, "accountTagBesideWell")->isVisible()) << "a stalled card never tags its well";
    stalled->grab(QStringLiteral("SessionCard-accountUnderCreature"));

    SessionCardPresentation::Placement inCard;
    inCard.subagentPlacement = SubagentPlacement::inCard;
    const auto talking = show("talking", inCard);
    SessionCardModel& model = *models.back();
    EXPECT_FALSE(required(*talking, "accountTagUnderCreature")->isVisible());
    QQuickItem* progress = required(*talking, "subagentProgressSeat");
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(findItem(progress, QStringLiteral("progressStrip"))) << "the in-card strip";
    QQuickItem* seat = required(*talking, "conversationWellSeat");
    EXPECT_TRUE(seat->isVisible());
    QQuickItem* beside = required(*talking, "accountTagBesideWell");
    // The tag is checked by its opacity because it already takes part in the layout while the well
    // is closed.
    EXPECT_DOUBLE_EQ(beside->opacity(), 0) << "laid out, faded out while the well is closed";
    const double closedHeight = required(*talking, "cardFrame")->height();

    // Opened through the shared centre and not by a click, so the test toggles it a second time at
    // the end to leave it closed.
    ConversationPreviewCenter::shared().toggle(std::string("talking"));
    talking->settle();
    EXPECT_TRUE(model.conversationOpen());
    EXPECT_GT(required(*talking, "cardFrame")->height(), closedHeight) << "the open well unrolls under the card";
    EXPECT_TRUE(findItem(seat, QStringLiteral("wellBody")));
    EXPECT_EQ(textOf(findItem(beside, QStringLiteral("accountTagEyebrow"))), QStringLiteral("ACCOUNT"));
    talking->grab(QStringLiteral("SessionCard-wellOpen"));
    ConversationPreviewCenter::shared().toggle(std::string("talking"));
    talking->settle();
    EXPECT_FALSE(model.conversationOpen());
}

TEST_F(SessionCardViews, theClaudeModelChipCarriesTheSunburstInItsOwnInk) {
    // The two sessions differ in source and model only, so the difference between their chips
    // follows from these.
    for (const auto& [id, source, model] : {std::tuple{"sonnet", "claude", "claude-sonnet-4-5"},
                                            std::tuple{"gemini", "gemini", "gemini-2.5-pro"}}) {
        SessionSnapshot& session = fixture.addCard(id);
        session.source = source;
        session.model = model;
        session.status = AgentActivity::working;
    }
    store.setSessions(store.sessionMap());

    const auto claude = show("sonnet");
    QQuickItem* chip = required(*claude, "metaChip-terminalModel");
    QQuickItem* tag = findItem(chip, QStringLiteral("sessionTag"));
    QQuickItem* mark = findItem(chip, QStringLiteral("sessionTagImage"));
    ASSERT_TRUE(tag && mark);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_FALSE(findItem(chip, QStringLiteral("sessionTagBrand"))->isVisible()) << "the mark, not a brand icon";
    // The colour is read from the chip itself, so the test checks that the mark is drawn in the
    // chip's ink and does not fix which colour that is.
    const QColor tint = tag->property("tint").value<QColor>();
    const QImage image = claude->grab(QStringLiteral("SessionCard-sunburstChip"));
    // The mark's inked pixels are the chip's own colour over the card face.
    int inked = 0;
    // Scans the mark's frame in scene coordinates. The mark is small and its edges blend into the
    // face, so a few pixels in the full tint are enough.
    const QRectF area = mark->mapRectToScene(QRectF(0, 0, mark->width(), mark->height()));
    for (int y = int(area.top()); y < int(area.bottom()); ++y) {
        for (int x = int(area.left()); x < int(area.right()); ++x) inked += near(image.pixelColor(x, y), tint, 12) ? 1 : 0;
    }
    EXPECT_GT(inked, 3) << "the sunburst drawn in " << describe(tint);

    const auto gemini = show("gemini");
    QQuickItem* other = required(*gemini, "metaChip-terminalModel");
    EXPECT_FALSE(findItem(other, QStringLiteral("sessionTagImage"))->isVisible());
    EXPECT_TRUE(findItem(other, QStringLiteral("sessionTagBrand"))->isVisible()) << "another agent shows its icon";
}

TEST_F(SessionCardViews, aPreviewPinsTheHoverTheOpenWellAndItsMomentWithoutPointerOrCentre) {
    fixture.environment.settings->set(true, "conversationWellEnabled");
    SessionSnapshot& session = fixture.addCard("preview");
    session.status = AgentActivity::idle;
    session.recentMessages = {ChatMessage(true, "ship it"), ChatMessage(false, "Shipped.")};
    store.setSessions(store.sessionMap());

    SessionCardPresentation::Placement placement;
    placement.previewHover = true;
    placement.previewConversation = true;
    const auto host = show("preview", placement);
    host->set("reduceMotion", true);
    SessionCardModel& model = *models.back();
    // The hover is switched off by hand, so the highlight below can only come from previewHover.
    model.setHovered(false);
    QQuickItem* highlight = required(*host, "cardHoverHighlight");
    QQuickItem* recalled = required(*host, "recalledMessage");
    EXPECT_TRUE(highlight->isVisible()) << "drawn hovered with no pointer over it";
    EXPECT_EQ(model.doneTickPhase(), QStringLiteral("cardHover"));
    // The well is open through the placement alone. The shared centre was not touched, so there is
    // nothing to put back at the end.
    EXPECT_TRUE(model.conversationOpen()) << "open though the preview centre opened nothing";
    QQuickItem* well = findItem(required(*host, "conversationWellSeat"), QStringLiteral("conversationWell"));
    ASSERT_TRUE(well);
    EXPECT_TRUE(well->property("isOpen").toBool());
    EXPECT_TRUE(well->property("staticSheet").toBool());
    EXPECT_DOUBLE_EQ(recalled->opacity(), 0) << "the open well stands in for the recalled message";
    host->grab(QStringLiteral("SessionCard-previewSheet"));

    // Of these four values the first is the reveal, read back as 0.5, and the last the ink of the
    // recalled message, read back as 0.4. A fixed moment overrides the opacity of 0 that the open
    // well gave the message.
    placement.previewMoment = WellMotion{0.5, 0.25, 0.75, 0.4};
    model.setPlacement(placement);
    host->settle();
    EXPECT_DOUBLE_EQ(recalled->opacity(), 0.4) << "the moment's recall ink";
    EXPECT_DOUBLE_EQ(well->property("moment").toMap().value(QStringLiteral("reveal")).toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(well->property("shownReveal").toDouble(), 0.5);

    // An empty placement has to clear each preview value set before: the hover, the open well and
    // the moment. The moment goes back to null, so the well no longer draws a fixed stage.
    model.setPlacement({});
    model.setHovered(false);  // the offscreen pointer may rest over the grown card
    host->settle();
    EXPECT_FALSE(model.conversationOpen());
    EXPECT_FALSE(well->property("isOpen").toBool());
    EXPECT_TRUE(well->property("moment").isNull());
    EXPECT_FALSE(highlight->isVisible());
    EXPECT_EQ(model.doneTickPhase(), QStringLiteral("rest"));
    EXPECT_DOUBLE_EQ(recalled->opacity(), 1);
}

TEST_F(SessionCardViews, aPreviewTickInTheCornerCentresTheColumnBesideTheRail) {
    SessionSnapshot& session = fixture.addCard("tick");
    session.status = AgentActivity::idle;
    store.setSessions(store.sessionMap());
    SessionCardPresentation::Placement placement;
    const auto host = show("tick", placement);
    SessionCardModel& model = *models.back();
    QQuickItem* lane = required(*host, "contentLane");
    QQuickItem* column = required(*host, "contentColumn");
    // The lane has to be taller than the column. With equal heights the centred place would also
    // be 0, and the test could not tell the two seats apart.
    ASSERT_GT(lane->height(), column->height()) << "the rail is taller than a one-line card";
    EXPECT_DOUBLE_EQ(column->y(), 0);

    placement.previewTickSeat = TickSeatPreview::corner;
    model.setPlacement(placement);
    host->settle();
    // Centred means that half of the spare height lies above the column. The corner seat alone
    // asks for this; the identity row seat below puts the column back at 0.
    EXPECT_DOUBLE_EQ(column->y(), (lane->height() - column->height()) / 2);
    placement.previewTickSeat = TickSeatPreview::identityRow;
    model.setPlacement(placement);
    host->settle();
    EXPECT_DOUBLE_EQ(column->y(), 0);
}

TEST_F(SessionCardViews, aPreviewSeatsTheControlTrioInTheIdentityRowBesideTheMetaRun) {
    SessionSnapshot& session = fixture.addCard("trio");
    session.status = AgentActivity::idle;
    session.model = "claude-sonnet-4-5";
    session.cwd = "/home/me/project";
    store.setSessions(store.sessionMap());
    SessionCardPresentation::Placement placement;
    const auto host = show("trio", placement);
    SessionCardModel& model = *models.back();
    QQuickItem* run = required(*host, "controlRun");
    QQuickItem* meta = required(*host, "metaRun");
    // The trio and the chips can have different parents, so their frames are compared in the
    // scene.
    const auto scene = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    EXPECT_EQ(run->parentItem(), required(*host, "contentLane")) << "the live card keeps the trio in the rail";

    // The gap between the trio and the chips is 10 in both seats. For trailing it is measured from
    // the chips' right edge to the trio, for beforeMeta from the trio's right edge to the chips,
    // so a trio on the wrong side fails.
    const struct {
        TrioSeatPreview seat;
        bool afterMeta;
    } cases[] = {{TrioSeatPreview::trailing, true}, {TrioSeatPreview::beforeMeta, false}};
    for (const auto& c : cases) {
        placement.previewTrioSeat = c.seat;
        model.setPlacement(placement);
        host->grab(QStringLiteral("SessionCard-trio-") + (c.afterMeta ? "trailing" : "beforeMeta"));
        const QRectF trio = scene(run);
        const QRectF chips = scene(meta);
        EXPECT_NEAR(c.afterMeta ? trio.left() - chips.right() : chips.left() - trio.right(), 10, 0.5) << c.afterMeta;
        EXPECT_NEAR(trio.center().y(), chips.center().y(), 1) << c.afterMeta;
        EXPECT_TRUE(required(*host, "railFolderDoorSeat")->isVisible()) << "the rail keeps its door at rest";
    }

    // Asking, a trio in the row leaves the rail's top seat out: no folder door, no place kept for it.
    store.sessions().at("trio").status = AgentActivity::needsInput;
    store.setSessions(store.sessionMap());
    host->settle();
    EXPECT_FALSE(required(*host, "railFolderDoorSeat")->isVisible());
    EXPECT_FALSE(required(*host, "askRailPlaceholder")->isVisible());
    // At the foot the trio goes back into the lane. The same asking card then shows the folder
    // door and the placeholder again, so it was the trio's seat that removed them and not the ask
    // alone.
    placement.previewTrioSeat = TrioSeatPreview::foot;
    model.setPlacement(placement);
    host->settle();
    EXPECT_EQ(run->parentItem(), required(*host, "contentLane"));
    EXPECT_TRUE(required(*host, "railFolderDoorSeat")->isVisible());
    EXPECT_TRUE(required(*host, "askRailPlaceholder")->isVisible());
}

TEST_F(SessionCardViews, theProgressGridStandsUnderTheCreatureWithItsWordsInTheColumn) {
    SessionSnapshot& session = fixture.addCard("busy");
    session.status = AgentActivity::working;
    // One running child is enough for progress to show. The parsed result is checked below, so a
    // rejected JSON fails there and not later as a missing grid.
    session.subagentProgress = SubagentProgress::fromJSON(
        {{"scope", "conversation"},
         {"batch", "b"},
         {"entries", JSON::array({{{"key", {{"provider", "claude"}, {"child", "c1"}, {"birth", "b"}}},
                                   {"work", "w"},
                                   {"outcome", "running"},
                                   {"lastByDomain", JSON::object()},
                                   {"reaperProvisional", false}}})},
         {"batchFrontier", JSON::object()}});
    ASSERT_TRUE(session.subagentProgress);
    store.setSessions(store.sessionMap());

    const auto host = show("busy");
    QQuickItem* under = required(*host, "subagentProgressUnderCreature");
    QQuickItem* stage = required(*host, "creatureStage");
    EXPECT_TRUE(under->isVisible());
    EXPECT_TRUE(findItem(under, QStringLiteral("progressGrid"))) << "the grid under the stage";
    // The grid starts 4 below the stage, and the creature column has to grow with it so that the
    // grid does not hang out of the card.
    EXPECT_NEAR(under->y(), stage->y() + stage->height() + 4, 0.5);
    EXPECT_GE(required(*host, "creatureColumn")->height(), under->y() + under->height());
    QQuickItem* seat = required(*host, "subagentProgressSeat");
    // With the grid under the creature, the seat in the content column carries the line of words
    // and no strip.
    EXPECT_EQ(findItem(seat, QStringLiteral("progressStrip")), nullptr) << "no strip beside the grid";
    QQuickItem* words = findItem(seat, QStringLiteral("progressWordLine"));
    ASSERT_TRUE(words);
    EXPECT_FALSE(textOf(words).isEmpty());
    host->grab(QStringLiteral("SessionCard-progressUnderCreature"));

    SessionCardPresentation::Placement inCard;
    inCard.subagentPlacement = SubagentPlacement::inCard;
    // Changing the placement on the live model swaps the two forms: the grid under the creature is
    // hidden and the strip appears in the column's seat.
    models.back()->setPlacement(inCard);
    host->settle();
    EXPECT_FALSE(under->isVisible());
    EXPECT_TRUE(findItem(seat, QStringLiteral("progressStrip")));
}

} // namespace
} // namespace torvel
