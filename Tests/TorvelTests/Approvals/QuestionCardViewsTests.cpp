/*
 * Runs the question card from store to screen. A question enters the store through a hook event,
 * straight through its queue or as a preview, show() puts the session's card on the surface,
 * QuestionCardModel reads it from AppState, and QuestionBar.qml draws it in a ViewHost. The tests
 * click items found by name or set text on the model, then read back labels, pixels and the
 * replies recorded for the session. settleCard() has to run before positions or colours are read,
 * so that the layout has caught up with the model.
 */
#include "Torvel/Approvals/QuestionCardModel.h"
#include "TorvelCore/Theme/TorvelTheme.h"
#include "TorvelTests/Approvals/CardViewDriver.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include "Support/EventLoop.h"
#include "Torvel/Store/Asks/QuestionBarNames.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::ViewHost;

// Builds one entry of an AskUserQuestion list. Without labels the "options" field is left out
// altogether, which makes the question one that is answered by typing.
JSON askItem(const std::string& question, std::vector<std::string> labels, bool multiSelect = false) {
    JSON options = JSON::array();
    for (const std::string& label : labels) options.push_back({{"label", label}});
    JSON item{{"question", question}, {"multiSelect", multiSelect}};
    if (!labels.empty()) item["options"] = options;
    return item;
}

// Colours read back from a view are kept in 8 bits a channel, alpha included.
bool sameColour(const QColor& actual, const QColor& expected) {
    return testing::near(actual, expected, 1) && std::abs(actual.alpha() - expected.alpha()) <= 1;
}

// Shares one store between the test, the model and the view. Questions come in as a list through
// askUserQuestion() or singly through notificationQuestion(); both add the session's card first,
// because the event needs its slot, and finish by showing it.
class QuestionCardViews : public testing::ChromeViewTest {
protected:
    // The folder's last part equals the session id, so the header's place reads "s" for session
    // "s". The slot is where the reply to this request will be recorded.
    void askUserQuestion(const std::string& sessionId, JSON items, const std::string& promptId = "q") {
        fixture.addCard(sessionId).cwd = "/work/" + sessionId;
        store.handleAskUserQuestion(AppStateTestStore::event("PermissionRequest",
                                                             {{"session_id", sessionId},
                                                              {"tool_name", "AskUserQuestion"},
                                                              {"tool_input", {{"questions", std::move(items)}}}}),
                                    promptId, fixture.slot(sessionId));
        show(sessionId);
    }

    // Takes the fields by value, since the session id is added to them before the event is built.
    void notificationQuestion(const std::string& sessionId, JSON fields) {
        fixture.addCard(sessionId).cwd = "/work/" + sessionId;
        fields["session_id"] = sessionId;
        store.handleQuestion(AppStateTestStore::event("Notification", std::move(fields)), "n", fixture.slot(sessionId));
        show(sessionId);
    }

    // Sets the surface only when it differs, so a card that is already up is not set a second
    // time.
    void show(const std::string& sessionId) {
        if (store.surface() != IslandSurface::questionCard(sessionId)) store.setSurface(IslandSurface::questionCard(sessionId));
    }

    // Returns the labels of the keys as a reader sees them, from left to right. The roles are only
    // used to find the keys; a role that the card does not show adds nothing.
    static std::vector<std::string> keysByX(ViewHost& view) {
        testing::settleCard(view);
        std::vector<QQuickItem*> keys;
        // A key whose role is not in this list would go unnoticed by the tests, so a new role has
        // to be added here.
        for (const char* role : {"back", "returnToCodex", "deny", "dismiss", "confirm", "submitOther", "submitTyped"}) {
            for (QQuickItem* key : view.items(("questionKey_" + std::string(role)).c_str())) keys.push_back(key);
        }
        // Compares scene positions because x() is relative to the parent, and the keys need not
        // share one.
        std::sort(keys.begin(), keys.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene(QPointF()).x() < b->mapToScene(QPointF()).x();
        });
        std::vector<std::string> labels;
        for (QQuickItem* key : keys) labels.push_back(key->property("label").toString().toStdString());
        return labels;
    }

    // Keeps the order in which the view hands out the rows; nothing is sorted here, unlike in
    // keysByX().
    static std::vector<std::string> rowLabels(ViewHost& view, const char* name) {
        testing::settleCard(view);
        std::vector<std::string> labels;
        for (QQuickItem* row : view.items(name)) labels.push_back(row->property("label").toString().toStdString());
        return labels;
    }

    // Must stay the first member: store and appState are references taken from it while the object
    // is built.
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    AppState& appState = fixture.appState();
};

TEST_F(QuestionCardViews, optionsAreNumberedRowsAndAClickAnswersTheLegacyQuestion) {
    notificationQuestion("s", {{"question", "Which branch?"}, {"options", {"main", "dev"}}});
    QuestionCardModel model(appState);
    ViewHost view(QStringLiteral("Approvals/QuestionBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(420, 220));
    testing::settleCard(view);
    const QImage image = view.grab(QStringLiteral("question-card-options"));
    EXPECT_EQ(testing::textOf(view.item("questionText")), QStringLiteral("Which branch?"));
    EXPECT_EQ(rowLabels(view, "questionOptionRow"), (std::vector<std::string>{"main", "dev"}));
    std::vector<QString> numbers;
    for (QQuickItem* number : view.items("questionOptionNumber")) numbers.push_back(testing::textOf(number));
    EXPECT_EQ(numbers, (std::vector<QString>{"1.", "2."}));
    // A question with options has no Submit key, because a click on a row is the answer.
    EXPECT_EQ(keysByX(view), (std::vector<std::string>{"Deny", "Dismiss"}));
    EXPECT_FALSE(view.item("questionStatus")->isVisible()) << "a hook question has no status line";

    // An option row at rest: the surface fill just inside its edge.
    QQuickItem* row = view.items("questionOptionRow")[1];
    // Four pixels in from the right edge at half height is clear of the border and of the label,
    // so the pixel shows the plain fill.
    const QPoint inside = row->mapToScene(QPointF(row->width() - 4, row->height() / 2)).toPoint();
    // The expected colour is the surface laid over the panel's bottom colour, with 6 steps of
    // slack per channel.
    EXPECT_TRUE(testing::near(image.pixelColor(inside), testing::over(TorvelTheme::surface, TorvelTheme::panelBottom), 6))
        << testing::describe(image.pixelColor(inside));

    // Index 1 is the second row, "dev".
    testing::clickCard(view, "questionOptionRow", 1);
    EXPECT_EQ(fixture.replies().at("s").size(), 1u) << "the answer went to the agent";
}

TEST_F(QuestionCardViews, theLabelsStartOnOneLineAndTheHeaderTagSitsOnTheQuestionsLine) {
    JSON item = askItem("Which database should the migration target?", {"Postgres", "SQLite", "MySQL"});
    item["header"] = "Database";
    // Asks for the Other row, which brings the labels checked below to four.
    item["allowsOther"] = true;
    askUserQuestion("s", JSON::array({item}));
    QuestionCardModel model(appState);
    ViewHost view(QStringLiteral("Approvals/QuestionBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(460, 260));
    testing::settleCard(view);
    view.grab(QStringLiteral("question-card-alignment"));

    const std::vector<QQuickItem*> labels = view.items("questionOptionLabel");
    ASSERT_GE(labels.size(), 4u) << "three options and Other";
    const double first = labels.front()->mapToScene(QPointF()).x();
    for (QQuickItem* label : labels) {
        // Compared in scene coordinates, since the labels sit in different rows. A number or
        // marker whose width pushed its own label along would show up here.
        EXPECT_DOUBLE_EQ(label->mapToScene(QPointF()).x(), first) << testing::textOf(label).toStdString();
    }

    QQuickItem* tag = view.item("questionHeaderTag");
    QQuickItem* question = view.item("questionText");
    ASSERT_TRUE(tag && question);
    // The tag and the question differ in height, so their middles are compared and not their tops.
    // This works because the question fits on one line at this width; a wrapped one would have its
    // middle further down.
    const double tagMiddle = tag->mapToScene(QPointF(0, tag->height() / 2)).y();
    const double questionMiddle = question->mapToScene(QPointF(0, question->height() / 2)).y();
    EXPECT_NEAR(tagMiddle, questionMiddle, 0.5) << "the tag centred on the one-line question";
}

TEST_F(QuestionCardViews, theHeaderNamesTheRememberedPaneInPlaceOfTheFolder) {
    notificationQuestion("s", {{"question", "Which branch?"}, {"options", {"main", "dev"}}});
    QuestionCardModel model(appState);
    ViewHost view(QStringLiteral("Approvals/QuestionBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(420, 220));
    testing::settleCard(view);
    // The place is the last part of "/work/s", the folder given by notificationQuestion().
    EXPECT_EQ(testing::textOf(view.item("questionPlace")), QStringLiteral("s"));
    EXPECT_TRUE(model.placeIsFolder());

    // Set while the card is already on screen, so the new name has to reach the model and the view
    // without the question being shown again. The names are keyed by session id.
    store.questionBarNames().setSessionPaneNames({{"s", "api-server"}});
    testing::settleCard(view);
    view.grab(QStringLiteral("question-card-pane-name"));
    EXPECT_EQ(testing::textOf(view.item("questionPlace")), QStringLiteral("api-server"));
    EXPECT_FALSE(model.placeIsFolder()) << "only the pane name shows, without the folder symbol";
}

TEST_F(QuestionCardViews, multiSelectChecksRowsAndConfirmSendsThemInOptionOrderWithOther) {
    askUserQuestion("s", JSON::array({askItem("Colours?", {"Red", "Green", "Blue"}, true)}));
    QuestionCardModel model(appState);
    ViewHost view(QStringLiteral("Approvals/QuestionBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(420, 300));
    // Other is listed although askItem() sets no allowsOther field. It comes after the options,
    // which makes it row 3 below.
    EXPECT_EQ(rowLabels(view, "questionCheckRow"), (std::vector<std::string>{"Red", "Green", "Blue", "Other"}));
    EXPECT_EQ(keysByX(view), (std::vector<std::string>{"Deny", "Dismiss", "Confirm"}));
    // Blue is clicked before Red, so a reply in click order would read "Blue, Red" and fail the
    // check at the end.
    testing::clickCard(view, "questionCheckRow", 2);
    testing::clickCard(view, "questionCheckRow", 0);
    testing::clickCard(view, "questionCheckRow", 3);
    ASSERT_TRUE(view.item("questionOtherBox")->isVisible());
    // Goes in through the model, not through key presses; the box only has to be open for the text
    // to count.
    model.setOtherText(QStringLiteral("teal"));
    testing::settleCard(view);
    const QImage image = view.grab(QStringLiteral("question-card-multi-select"));
    QQuickItem* checked = view.items("questionCheckRow")[0];
    const QPoint inside = checked->mapToScene(QPointF(checked->width() - 4, checked->height() / 2)).toPoint();
    // A checked row is filled with the needsYou colour at 12 percent over the panel's bottom
    // colour, in place of the resting surface.
    EXPECT_TRUE(testing::near(image.pixelColor(inside),
                              testing::over(TorvelTheme::needsYou.withAlpha(0.12), TorvelTheme::panelBottom), 6))
        << testing::describe(image.pixelColor(inside));

    testing::clickCard(view, "questionKey_confirm");
    ASSERT_EQ(fixture.replies().at("s").size(), 1u);
    // The reply is recorded as text, so it is parsed first. The answers sit under updatedInput,
    // keyed by the question's text, with the checked labels joined into one string.
    const JSON reply = JSON::parse(fixture.replies().at("s")[0]);
    EXPECT_EQ(reply["hookSpecificOutput"]["decision"]["updatedInput"]["answers"]["Colours?"], "Red, Blue, teal");
}

TEST_F(QuestionCardViews, freeTextTakesTheTypedAnswerAndAHalfTypedOneSurvivesARedrawAsADraft) {
    notificationQuestion("s", {{"question", "Commit message?"}});
    QuestionCardModel model(appState);
    ViewHost view(QStringLiteral("Approvals/QuestionBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(420, 200));
    testing::settleCard(view);
    EXPECT_EQ(testing::textOf(view.item("questionAnswerPlaceholder")), QStringLiteral("Type your answer…"));
    // Without options there is no row to click, so a Submit key joins the other two.
    EXPECT_EQ(keysByX(view), (std::vector<std::string>{"Deny", "Dismiss", "Submit"}));
    model.setTextInput(QStringLiteral("Fix the"));
    testing::settleCard(view);
    view.grab(QStringLiteral("question-card-free-text"));
    // Copied before the second question arrives, so the check after the redraw compares against
    // the prompt as it was.
    const std::string promptId = *model.promptId();

    // Another ask redraws the card; the same prompt keeps what was typed, and the store kept it.
    fixture.addCard("t");
    // Session "t" gets its own question, which waits while "s" is brought back to the front.
    store.handleQuestion(AppStateTestStore::event("Notification", {{"session_id", "t"}, {"question", "Other?"}}), "n2",
                         fixture.slot("t"));
    show("s");
    testing::settleCard(view);
    EXPECT_EQ(model.promptId(), promptId);
    EXPECT_EQ(model.textInput(), QStringLiteral("Fix the"));
    // Checked apart from the model's text: the half-typed answer is also held by the store under
    // the prompt's id, so it does not depend on this model.
    ASSERT_TRUE(store.promptDrafts().draft(promptId));
    EXPECT_EQ(store.promptDrafts().draft(promptId)->text, "Fix the");

    model.setTextInput(QStringLiteral("Fix the bug"));
    testing::clickCard(view, "questionKey_submitTyped");
    ASSERT_EQ(fixture.replies().at("s").size(), 1u);
    // The next prompt starts fresh.
    show("t");
    testing::settleCard(view);
    EXPECT_EQ(testing::textOf(view.item("questionText")), QStringLiteral("Other?"));
    // The text belonged to the prompt of "s" and must not show up in the answer field of "t".
    EXPECT_EQ(model.textInput(), QString());
}

TEST_F(QuestionCardViews, threeQuestionsShowTheirPositionAndBackAndSendAllAnswersAfterTheLast) {
    askUserQuestion("s", JSON::array({askItem("First?", {"A", "B"}), askItem("Second?", {"C", "D"}),
                                      askItem("Third?", {})}));
    QuestionCardModel model(appState);
    ViewHost view(QStringLiteral("Approvals/QuestionBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(420, 260));
    // The first item shows its position but no Back key, since there is nothing before it.
    EXPECT_EQ(testing::textOf(view.item("questionPositionTag")), QStringLiteral("1/3"));
    EXPECT_EQ(keysByX(view), (std::vector<std::string>{"Deny", "Dismiss"}));
    testing::clickCard(view, "questionOptionRow", 0);
    EXPECT_EQ(testing::textOf(view.item("questionPositionTag")), QStringLiteral("2/3"));
    view.grab(QStringLiteral("question-card-three-questions"));
    EXPECT_EQ(keysByX(view), (std::vector<std::string>{"Back", "Deny", "Dismiss"}));
    // Answers the second question with "D" and moves to the third. Back then returns to the
    // second, where row 0 replaces "D" with "C".
    testing::clickCard(view, "questionOptionRow", 1);
    testing::clickCard(view, "questionKey_back");
    EXPECT_EQ(testing::textOf(view.item("questionText")), QStringLiteral("Second?"));
    testing::clickCard(view, "questionOptionRow", 0);
    // The third question has no options, so Submit appears beside Back.
    EXPECT_EQ(keysByX(view), (std::vector<std::string>{"Back", "Deny", "Dismiss", "Submit"}));
    // Two of the three questions are answered by now, and still nothing may have gone out for "s".
    EXPECT_TRUE(fixture.replies().empty() || !fixture.replies().contains("s"));
    model.setTextInput(QStringLiteral("typed"));
    testing::clickCard(view, "questionKey_submitTyped");
    ASSERT_EQ(fixture.replies().at("s").size(), 1u);
    // One reply carries all the answers; "C" and not "D" shows that the later choice replaced the
    // first one.
    const JSON answers = JSON::parse(fixture.replies().at("s")[0])["hookSpecificOutput"]["decision"]["updatedInput"]["answers"];
    EXPECT_EQ(answers, JSON::parse(R"({"First?":"A","Second?":"C","Third?":"typed"})"));
}

TEST_F(QuestionCardViews, aCodexCommandLineQuestionIsAnsweredInCodexWithItsRowsDisabled) {
    fixture.addCard("c").source = "codex";
    AskUserQuestionItem item{QuestionPayload("Proceed?", std::vector<std::string>{"Yes", "No"}, std::nullopt, std::nullopt, false),
                             "proceed", false, true};
    // Pushed straight into the queue, with codexCLI() in place of a hook slot: there is no agent
    // connection for the card to answer through.
    store.questionQueue().push_back(QuestionRequest{AppStateTestStore::event("PermissionRequest", {{"session_id", "c"}}),
                                                    item.payload, QuestionResolution::codexCLI(), "cli-1", false,
                                                    AskUserQuestionState{{item}}});
    // Comes after the push, so that the card finds its question when it is shown.
    show("c");
    QuestionCardModel model(appState);
    ViewHost view(QStringLiteral("Approvals/QuestionBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(420, 240));
    testing::settleCard(view);
    view.grab(QStringLiteral("question-card-codex-cli"));
    EXPECT_FALSE(model.mayAnswer());
    // Disabling an item in Qt Quick disables its children too, so switching off the area covers
    // the rows inside it.
    EXPECT_FALSE(view.item("questionAnswerArea")->isEnabled());
    EXPECT_TRUE(view.item("questionStatus")->isVisible());
    EXPECT_EQ(testing::textOf(view.item("questionStatusText")), QStringLiteral("Answer in Codex"));
    // Return to Codex takes the place of Deny, while Dismiss stays.
    EXPECT_EQ(keysByX(view), (std::vector<std::string>{"Return to Codex", "Dismiss"}));
    // The status line keeps the height of its tallest text whatever it shows.
    EXPECT_GE(view.item("questionStatus")->height(), view.item("questionStatusText")->height());
    testing::clickCard(view, "questionOptionRow", 0);
    // The question is still queued after the click; answering it would have taken it out.
    EXPECT_EQ(store.questions().size(), 1u) << "a disabled row sends nothing";
}

TEST_F(QuestionCardViews, aSecretIsTypedIntoAPasswordFieldAndNeverKeptAsADraft) {
    fixture.addCard("e");
    // The last payload argument marks the question as secret. Having no options makes it a typed
    // one, and Other is switched off.
    AskUserQuestionItem item{QuestionPayload("API token?", std::nullopt, std::nullopt, std::nullopt, true), "token",
                             false, false};
    const HookEvent event = AppStateTestStore::event("Elicitation", {{"session_id", "e"}});
    // Resolved through the hook slot, so unlike the Codex question this card can be answered and
    // its field takes text.
    store.questionQueue().push_back(QuestionRequest{event, item.payload, QuestionResolution::hook(fixture.slot("e")),
                                                    "secret-1", false, AskUserQuestionState{{item}}});
    // Even a key bound by mistake receives nothing.
    store.promptDrafts().bind("secret-1", PromptDraftKey{"e", "question", "q:secret"});
    show("e");
    QuestionCardModel model(appState);
    ViewHost view(QStringLiteral("Approvals/QuestionBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(420, 200));
    testing::settleCard(view);
    QQuickItem* field = view.item("questionAnswerField");
    ASSERT_TRUE(field);
    // The property reads back as the enum's number, in which Normal is 0, NoEcho 1 and Password 2.
    EXPECT_EQ(field->property("echoMode").toInt(), 2) << "TextInput.Password";
    model.setTextInput(QStringLiteral("hunter2"));
    testing::settleCard(view);
    // displayText is what the field draws, so it has to differ from the text that was set.
    EXPECT_NE(field->property("displayText").toString(), QStringLiteral("hunter2"));
    // The prompt id was bound above, so an empty result means that no draft was written, not that
    // the id was unknown.
    EXPECT_FALSE(store.promptDrafts().draft("secret-1"));
}

TEST_F(QuestionCardViews, theStoresPreviewQuestionStandsInForASessionWithoutOneAndAnswersNobody) {
    fixture.addCard("s").cwd = "/work/s";
    // Belongs to the store and not to a session; the card uses it because "s" has no question of
    // its own.
    store.setPreviewQuestionPayload(
        QuestionPayload("Which colour?", std::vector<std::string>{"Red", "Blue"}, std::nullopt, std::nullopt, false));
    show("s");
    QuestionCardModel model(appState);
    int jumps = 0;
    JumpPresenter presenter;
    // Counts the jumps in place of making any, so the test can tell that none was asked for.
    presenter.jump = [&](const SessionSnapshot&, const std::string&, AppState&) {
        ++jumps;
        return JumpOutcome::notApplicable();
    };
    model.setJumpPresenter(presenter);
    ViewHost view(QStringLiteral("Approvals/QuestionBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(420, 220));
    testing::settleCard(view);
    view.grab(QStringLiteral("question-card-preview"));
    ASSERT_TRUE(model.present());
    EXPECT_TRUE(model.isPreview());
    // The preview has no prompt of its own, so its id is made from the session: "preview:" and
    // then "s".
    EXPECT_EQ(model.promptIdForViews(), QStringLiteral("preview:s"));
    EXPECT_EQ(testing::textOf(view.item("questionText")), QStringLiteral("Which colour?"));
    EXPECT_EQ(rowLabels(view, "questionOptionRow"), (std::vector<std::string>{"Red", "Blue"}));
    EXPECT_EQ(keysByX(view), (std::vector<std::string>{"Deny", "Dismiss"}));
    // The rows are enabled, so the clicks below do reach the model; that no reply follows is due
    // to the preview and not to a disabled card.
    EXPECT_TRUE(model.mayAnswer());
    EXPECT_EQ(model.jumpLabel(), QString()) << "the preview offers no jump";
    EXPECT_EQ(model.queueTag(), QString());

    testing::clickCard(view, "questionOptionRow", 0);
    testing::clickCard(view, "questionKey_deny");
    testing::clickCard(view, "questionKey_dismiss");
    // Called on the model directly, because the empty jump label means there is no key to click.
    model.jumpToSession();
    EXPECT_TRUE(fixture.replies().empty());
    EXPECT_EQ(jumps, 0);
    // Deny and Dismiss were both clicked, and the surface still names this card.
    EXPECT_EQ(store.surface(), IslandSurface::questionCard("s")) << "nothing was dismissed";

    // A real question of the session takes the card back from the preview.
    store.handleQuestion(AppStateTestStore::event("Notification", {{"session_id", "s"}, {"question", "Really?"}}), "n",
                         fixture.slot("s"));
    // The surface may already name "s", in which case this does nothing and the model has to
    // notice the new question by itself.
    show("s");
    testing::settleCard(view);
    EXPECT_FALSE(model.isPreview());
    EXPECT_EQ(testing::textOf(view.item("questionText")), QStringLiteral("Really?"));
}

TEST_F(QuestionCardViews, anOptionRowLightsUnderThePointerWithTheMicroEaseOut) {
    notificationQuestion("s", {{"question", "Which branch?"}, {"options", {"main", "dev"}}});
    QuestionCardModel model(appState);
    ViewHost view(QStringLiteral("Approvals/QuestionBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(420, 220));
    testing::settleCard(view);
    QQuickItem* row = view.items("questionOptionRow")[1];
    const QColor rest = testing::qColor(TorvelTheme::surface);
    EXPECT_TRUE(sameColour(row->property("color").value<QColor>(), rest));
    // At rest the marker holds a space and not an empty string, so its place is taken before the
    // pointer arrives.
    EXPECT_EQ(testing::textOf(view.items("questionOptionMarker")[1]), QStringLiteral(" "));

    const QPointF over = row->mapToScene(QPointF(row->width() - 6, row->height() / 2));
    // Sent straight to the window, so the test needs no real pointer. Both the local and the
    // global position are given, as a real move would carry them.
    QMouseEvent move(QEvent::MouseMove, over, view.view->mapToGlobal(over.toPoint()), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view.view.get(), &move);
    EXPECT_TRUE(row->property("hovering").toBool());
    EXPECT_EQ(testing::textOf(view.items("questionOptionMarker")[1]), QStringLiteral("\u25B8"));
    // No event loop has run since the event was sent, so the animation cannot have moved on:
    // hovering and the marker change at once, the fill does not.
    EXPECT_TRUE(sameColour(row->property("color").value<QColor>(), rest)) << "the light comes in with an animation, not at once";

    // The border is a grouped property of the row, so its colour is reached through an object of
    // its own.
    QObject* border = row->property("border").value<QObject*>();
    ASSERT_NE(border, nullptr);
    // True once the fill and the border have both arrived, so one finishing early is not enough.
    const auto lit = [&] {
        return sameColour(row->property("color").value<QColor>(), testing::qColor(TorvelTheme::surfaceHover)) &&
               sameColour(border->property("color").value<QColor>(), testing::qColor(TorvelTheme::needsYou.withAlpha(0.4)));
    };
    // Animations only advance while events are handled, so the loop runs until the colours are
    // there and no fixed wait is needed.
    EXPECT_TRUE(torvel::testing::runEventLoopUntil(lit)) << "the light comes in on the fill and the border";
    // Grabbed after the wait, or the pixel below could be caught halfway between the two colours.
    const QImage image = view.grab(QStringLiteral("question-card-option-hover"));
    const QPoint inside = row->mapToScene(QPointF(row->width() - 4, row->height() / 2)).toPoint();
    EXPECT_TRUE(testing::near(image.pixelColor(inside), testing::over(TorvelTheme::surfaceHover, TorvelTheme::panelBottom), 6))
        << testing::describe(image.pixelColor(inside));
}

} // namespace
} // namespace torvel
