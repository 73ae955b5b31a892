/*
 * Checks that the view rations layout requests, forgets withdrawn ones, and lets the first click
 * on an inactive window reach its content. An admitted request emits updateConstraints in the next
 * turn of the event loop, while a refused one is parked and replayed later. Budgets count per
 * turn, so the tests run processEvents() to open a fresh turn before they count.
 */
#include "Torvel/List/FirstMouseHostingView.h"

#include "Support/EventLoop.h"
#include "Torvel/Panel/Window/KeyablePanel.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace torvel;
using namespace torvel::testing;

namespace {

// An item of the content that takes presses.
class PressTarget : public QQuickItem {
public:
    // A QQuickItem accepts no mouse buttons by default, so without this call the press would pass
    // it by.
    explicit PressTarget(QQuickItem* parent) : QQuickItem(parent) { setAcceptedMouseButtons(Qt::LeftButton); }
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        event->accept();
    }
};

} // namespace

TEST(FirstMouseHostingView, aBurstOfRequestsInOneWindowIsHonouredOncePerDocumentWithinTheWindowsBudget) {
    // The graphics API has to be chosen before the first Quick window is built.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    struct Case {
        const char* name;
        int otherItems;
        // Documents laid out in the turn after the burst: a small window's budget of 4, or all.
        int laidOutAtOnce;
    };
    // Ten documents compete in both cases. Among few items 4 are laid out at once and 6 wait; with
    // 120 other items all 10 go through.
    const std::vector<Case> cases{{"a window of few items", 0, 4}, {"a window of many items", 120, 10}};
    for (const Case& each : cases) {
        QQuickWindow window;
        window.resize(200, 200);
        for (int i = 0; i < each.otherItems; ++i) new QQuickItem(window.contentItem());
        std::vector<FirstMouseHostingView*> documents;
        std::vector<int> passes(10, 0);
        for (std::size_t i = 0; i < passes.size(); ++i) {
            documents.push_back(new FirstMouseHostingView(window.contentItem()));
            // The index is captured by value, so each document counts its passes in a slot of its
            // own.
            QObject::connect(documents.back(), &FirstMouseHostingView::updateConstraints, [&passes, i] { ++passes[i]; });
        }
        // A fresh turn, so no earlier case's requests count in it.
        QCoreApplication::processEvents();
        for (FirstMouseHostingView* document : documents) {
            // Requests while one is owed are not counted.
            for (int again = 0; again < 3; ++again) document->setNeedsUpdateConstraints(true);
        }
        int parked = 0;
        // This has to be asked before the loop runs again, because a replay clears the parked
        // state.
        for (FirstMouseHostingView* document : documents) parked += document->remarkParked() ? 1 : 0;
        EXPECT_EQ(parked, 10 - each.laidOutAtOnce) << each.name;

        QCoreApplication::processEvents();
        int laidOut = 0;
        for (int count : passes) laidOut += count;
        EXPECT_EQ(laidOut, each.laidOutAtOnce) << each.name << ": the admitted ones, in the next turn";
        // No new request is made here: the parked documents must come round by themselves until no
        // slot is left at zero.
        EXPECT_TRUE(runEventLoopUntil([&] { return std::find(passes.begin(), passes.end(), 0) == passes.end(); }))
            << each.name << ": the refused ones are laid out later";
        // A while longer, to show that none is laid out twice.
        runEventLoopFor(0.05);
        EXPECT_EQ(passes, std::vector<int>(10, 1)) << each.name << ": every document once, the refused ones later";
        for (FirstMouseHostingView* document : documents) {
            EXPECT_FALSE(document->needsUpdateConstraints()) << each.name;
            EXPECT_FALSE(document->remarkParked()) << each.name;
        }
    }
}

TEST(FirstMouseHostingView, aDroppedRequestLaysNothingOutAndAReplayOutlivesNoDocument) {
    int passes = 0;
    {
        FirstMouseHostingView document;
        QObject::connect(&document, &FirstMouseHostingView::updateConstraints, [&] { ++passes; });
        document.setNeedsUpdateConstraints(true);
        // The request is withdrawn in the turn that made it, before its layout pass could run.
        document.setNeedsUpdateConstraints(false);
        runEventLoopFor(0.05);
        EXPECT_EQ(passes, 0);
    }
    // Past its 16 in one turn a document waits for its replay; gone before it, nothing runs.
    auto document = std::make_unique<FirstMouseHostingView>();
    QObject::connect(document.get(), &FirstMouseHostingView::updateConstraints, [&] { ++passes; });
    // Opens a fresh turn, so that the document's count starts from zero.
    QCoreApplication::processEvents();
    // Withdrawing after each request makes the next one count as new, since repeats of an owed
    // request are not counted. The 17 rounds are thus 17 requests, one more than the turn allows.
    for (int request = 0; request < 17; ++request) {
        document->setNeedsUpdateConstraints(true);
        document->setNeedsUpdateConstraints(false);
    }
    // The document stays parked although its last request has been withdrawn.
    EXPECT_TRUE(document->remarkParked());
    // The document goes while its replay is still due. The counter outside would show a pass if
    // the replay ran anyway.
    document.reset();
    runEventLoopFor(0.05);
    EXPECT_EQ(passes, 0);
}

TEST(FirstMouseHostingView, aPressReachesTheContentAndActivatesOnlyAWindowThatTakesFocus) {
    struct Case {
        const char* name;
        Qt::WindowFlags flags;
        bool activates;
    };
    const std::vector<Case> cases{
        {"a plain window", Qt::Window, true},
        // The panel leaves the keyboard with the user's terminal.
        {"the panel", KeyablePanel::panelFlags(), false},
    };
    // No window means nothing to activate, so a null pointer is answered with false.
    EXPECT_FALSE(FirstMouseHostingView::makesKeyOnPress(nullptr));
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    for (const Case& each : cases) {
        QQuickWindow other;
        other.resize(100, 100);
        QQuickWindow window;
        window.setFlags(each.flags);
        window.resize(200, 200);
        // The window's content item becomes the parent and owns the view, which in turn owns the
        // press target.
        auto* view = new FirstMouseHostingView(window.contentItem());
        view->setSize({200, 200});
        auto* content = new PressTarget(view);
        content->setSize({200, 200});
        window.show();
        other.show();
        // The other window takes the focus first, so the window under test is inactive and the
        // click below is truly its first.
        other.requestActivate();
        ASSERT_TRUE(runEventLoopUntil([&] { return window.isExposed() && other.isActive(); })) << each.name;
        EXPECT_EQ(FirstMouseHostingView::makesKeyOnPress(&window), each.activates) << each.name;

        clickAt(window, {50, 50});
        EXPECT_EQ(content->presses, 1) << each.name << ": the first click counts";
        if (each.activates) {
            // Activation arrives through the window system some time after the click, so it is
            // polled for and not checked at once.
            EXPECT_TRUE(runEventLoopUntil([&] { return window.isActive(); })) << each.name;
        } else {
            // A while, to show that the panel does not take the keyboard.
            runEventLoopFor(0.05);
            EXPECT_FALSE(window.isActive()) << each.name;
        }
    }
}
