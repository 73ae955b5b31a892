/*
 * Walks one card window through opening, sizing, closing and reopening, with a minimal subclass
 * whose QML content is far taller than a usual screen. Callers can wait for the close: with no
 * window open they are resumed at once, otherwise on a later turn of the event loop, in the order
 * they asked.
 */
#include "Torvel/Onboarding/CardWindowController.h"

#include "Support/EventLoop.h"
#include "Support/TemporaryFolder.h"

#include <QGuiApplication>
#include <QQuickView>
#include <QScreen>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace torvel {
namespace {

class PlainCardWindow : public CardWindowController {
public:
    explicit PlainCardWindow(std::string source) : file(std::move(source)) {}
    int closings = 0;

protected:
    QSize contentSize() const override { return {300, 200}; }
    QString windowTitle() const override { return QStringLiteral("Card"); }
    QUrl contentSource() const override { return QUrl::fromLocalFile(QString::fromStdString(file)); }
    QVariantMap contentProperties() override { return {}; }
    void windowWillClose() override { ++closings; }

private:
    std::string file;
};

TEST(CardWindowController, resumesWaitersAtOnceWithoutAWindowAndOnceEachAfterTheClose) {
    testing::TemporaryFolder folder{"torvel-card-window"};
    // The content asks for 5000 pixels of height, so the cap and not the content decides the first
    // size.
    PlainCardWindow window(folder.write("Card.qml", "import QtQuick\nItem { implicitHeight: 5000 }\n"));

    int early = 0;
    window.waitUntilClosed([&] { ++early; });
    EXPECT_EQ(early, 1) << "no window is open";

    window.show();
    ASSERT_TRUE(window.isOpen());
    EXPECT_EQ(window.window()->size().width(), 300);
    ASSERT_TRUE(QGuiApplication::primaryScreen());
    // 80 pixels of the free height stay unused: a free height of 1000 gives a window of 920.
    EXPECT_EQ(window.window()->size().height(), QGuiApplication::primaryScreen()->availableGeometry().height() - 80)
        << "a tall card is capped by the screen";
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    // With a free area starting at 0 and 1440 wide, x is (1440 - 300) / 2 = 570.
    EXPECT_EQ(window.window()->x(), free.x() + (free.width() - 300) / 2) << "centred across the free area";
    EXPECT_GT(window.window()->y(), free.y() + 8) << "under the island's band";
    window.setContentHeight(150);
    EXPECT_EQ(window.window()->size(), QSize(300, 150));

    std::vector<std::string> resumed;
    window.waitUntilClosed([&] { resumed.push_back("first"); });
    window.waitUntilClosed([&] { resumed.push_back("second"); });
    window.close();
    EXPECT_FALSE(window.isOpen());
    EXPECT_TRUE(resumed.empty()) << "waiters resume a turn after the close";
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return resumed.size() == 2; }));
    // Runs the loop a little longer, so that a waiter resumed twice would show up in the list.
    testing::runEventLoopFor(0.05);
    EXPECT_EQ(resumed, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(window.closings, 1);

    window.show();
    EXPECT_TRUE(window.isOpen()) << "a window is built anew after a close";
    window.close();
}

} // namespace
} // namespace torvel
