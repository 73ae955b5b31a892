/*
 * Loads the QML text view in a host window and follows one morph from the old label to the new,
 * then a change with reduced motion. The morph runs in real time, so the test waits on conditions
 * instead of stepping a clock.
 */
#include "TorvelTests/Chrome/ChromeViewHost.h"

#include "Support/EventLoop.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

using namespace torvel::testing;

using MorphTextViews = ChromeViewTest;

TEST_F(MorphTextViews, showsItsFirstTextAtOnceAndBlursIntoTheNextOne) {
    ViewHost host(QStringLiteral("Chrome/MorphText.qml"), {{"text", "Reading a.txt"}}, QSize(200, 20));
    QQuickItem* label = host.item("morphTextLabel");
    ASSERT_TRUE(label);
    EXPECT_EQ(textOf(label), QStringLiteral("Reading a.txt"));
    EXPECT_DOUBLE_EQ(host.root()->property("shownBlur").toDouble(), 0) << "no morph from nothing";
    EXPECT_DOUBLE_EQ(label->opacity(), 1);

    host.set("text", "Editing b.txt");
    EXPECT_EQ(textOf(label), QStringLiteral("Reading a.txt")) << "the old text blurs out first";
    // Wait for the text before the blur: the shown blur also starts at 0, so waiting for 0 first
    // could succeed before the morph had begun.
    EXPECT_TRUE(runEventLoopUntil([&] { return textOf(label) == QStringLiteral("Editing b.txt"); }));
    EXPECT_TRUE(runEventLoopUntil([&] { return host.root()->property("shownBlur").toDouble() == 0; }))
        << "and the new one sharpens";

    host.set("reduceMotion", true);
    host.set("text", "Searching");
    EXPECT_EQ(textOf(label), QStringLiteral("Searching")) << "reduced motion swaps at once";
    EXPECT_DOUBLE_EQ(host.root()->property("shownBlur").toDouble(), 0);
}

} // namespace
