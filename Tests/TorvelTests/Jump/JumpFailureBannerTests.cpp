/*
 * Checks the jump failure banner: its text sizes, its wrapping and its dismissal. The failure is
 * recorded in a test store and the model is built over that same store for one card. Two tests
 * then load the QML view with the model and read its named items, while the last asks the model
 * alone.
 */
#include "Torvel/Jump/JumpFailureBannerModel.h"

#include "Support/QuickViewHost.h"
#include "Torvel/Store/Records/Records.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <QFont>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::QuickViewHost;

QFont fontOf(QQuickItem* item) { return item->property("font").value<QFont>(); }

} // namespace

TEST(JumpFailureBanner, sizesItsTextOneBelowTheCardsButNeverUnderTen) {
    // The floor shows at base 9, which gives 10 and not 8, so the small text can be larger than
    // its base.
    for (const auto& [base, small] : std::vector<std::pair<double, double>>{{11, 10}, {14, 13}, {9, 10}})
        EXPECT_EQ(JumpFailureBannerModel::smallSize(base), small) << base;

    AppStateTestStore fixture;
    fixture.addCard("s1");
    fixture.store->records().recordJumpOutcome(JumpOutcome::failed(JumpFailure::noForegroundClient()), "s1", false);
    for (const auto& [base, small] : std::vector<std::pair<int, int>>{{11, 10}, {14, 13}}) {
        // Declared before the view, which holds a pointer to it, so that the view is destroyed
        // first.
        JumpFailureBannerModel model(&fixture.appState(), "s1", base);
        QuickViewHost view(QStringLiteral("Torvel.Jump"), QStringLiteral("JumpFailureBanner.qml"),
                           {{"model", QVariant::fromValue(&model)}}, QColor(Qt::black), QSize(320, 120));
        // fontOf dereferences the item, so a missing one has to stop the test here.
        ASSERT_TRUE(view.item("jumpFailureSentence"));
        // Only the sentence is reduced; the glyph keeps the base size.
        EXPECT_EQ(fontOf(view.item("jumpFailureGlyph")).pixelSize(), base);
        EXPECT_EQ(fontOf(view.item("jumpFailureSentence")).pixelSize(), small);
        EXPECT_EQ(view.item("jumpFailureSentence")->property("text").toString().toStdString(),
                  "No window is attached to this session. It is running detached or over a remote connection, "
                  "so there is nothing to bring forward.");
        view.grab(QStringLiteral("jump-failure-banner-%1").arg(base));
    }
}

TEST(JumpFailureBanner, aLongSentenceWrapsAndTheBannerGrows) {
    AppStateTestStore fixture;
    fixture.addCard("s1");
    fixture.store->records().recordJumpOutcome(JumpOutcome::failed(JumpFailure::noForegroundClient()), "s1", false);
    JumpFailureBannerModel model(&fixture.appState(), "s1", 11);
    QuickViewHost view(QStringLiteral("Torvel.Jump"), QStringLiteral("JumpFailureBanner.qml"),
                       {{"model", QVariant::fromValue(&model)}}, QColor(Qt::black), QSize(240, 200));
    QQuickItem* sentence = view.item("jumpFailureSentence");
    ASSERT_TRUE(sentence);
    // A line is taken as 1.5 times the font size. Base 11 gives 10 pixel text and 15 per line, so
    // the banner must be higher than 45.
    const double oneLine = fontOf(sentence).pixelSize() * 1.5;
    EXPECT_GT(sentence->property("lineCount").toInt(), 2);
    EXPECT_FALSE(sentence->property("truncated").toBool());
    ASSERT_TRUE(view.root());
    EXPECT_GT(view.root()->height(), 3 * oneLine);
    view.grab(QStringLiteral("jump-failure-banner-wrapped"));
}

TEST(JumpFailureBanner, dismissingRemovesTheFailureUntilTheNextJump) {
    AppStateTestStore fixture;
    fixture.addCard("s1");
    // Built before there is a failure, so the changes in shown() below come from the store and not
    // from construction.
    JumpFailureBannerModel model(&fixture.appState(), "s1", 12);
    EXPECT_FALSE(model.shown());
    fixture.store->records().recordJumpOutcome(JumpOutcome::failed(JumpFailure::noForegroundClient()), "s1", false);
    EXPECT_TRUE(model.shown());
    model.dismiss();
    EXPECT_FALSE(model.shown());
    // Dismissal leaves two marks: the failure is gone, and the session id is kept among the
    // dismissed ones.
    EXPECT_FALSE(fixture.store->records().jumpFailures().contains("s1"));
    EXPECT_TRUE(fixture.store->records().dismissedJumpFailureSessionIDs().contains("s1"));
}

} // namespace torvel
