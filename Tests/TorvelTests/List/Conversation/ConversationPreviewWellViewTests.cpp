/*
 * Loads the well's QML into a host 320 wide and checks item geometry, text properties and pixels
 * of the grabbed picture. The turns come from a ConversationWellModel; how far the drawer is open
 * comes from plain properties, from a frozen moment or from a ConversationPreviewCenter. After a
 * change to the model or the centre, the tests let the host settle before they read the items
 * again. Model and centre are passed as pointers and are declared before the host, so they outlive
 * it.
 */
#include "Torvel/List/Conversation/ConversationPreviewCenter.h"
#include "Torvel/List/Conversation/ConversationWellModel.h"

#include "Support/QuickViewHost.h"
#include "TorvelCore/Session/ChatMessage.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::near;
using testing::qColor;

// Opens a well with a fixed reveal and no centre. The host is built directly in the caller's
// variable, so returning it needs no copy or move. The model is passed by address and has to
// outlive the host.
testing::QuickViewHost well(ConversationWellModel& model, bool isOpen, double reveal) {
    return testing::QuickViewHost(QStringLiteral("Torvel.List.Conversation"), QStringLiteral("ConversationPreviewWell.qml"),
                                  {{"model", QVariant::fromValue(&model)}, {"isOpen", isOpen}, {"mounted", isOpen},
                                   {"reveal", reveal}, {"reduceMotion", true}, {"width", 320}},
                                  qColor(TorvelTheme::cardFace));
}

TEST(ConversationPreviewWellView, unrollsTheLatestTurnsWithRepliesEscaped) {
    ConversationWellModel model;
    // One message for each rule: user text with markup in it, a mechanical message, and a reply
    // that mixes HTML, emphasis, a card line and a link.
    model.setMessages({{true, "**why** <b>does</b> it fail?"},
                       {false, "[Request interrupted by user]"},
                       {false, "It fails because <img src=x> is *escaped*.\n::card{x}\nSee [docs](https://example.com)."}});
    testing::QuickViewHost host = well(model, true, 1);
    ASSERT_TRUE(host.root());
    // A fully open well is 143 high: a transparent strip of 3 at the top and a body of 140 below
    // it.
    EXPECT_EQ(host.root()->height(), 143);
    QQuickItem* body = host.item("wellBody");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->y(), 3);
    EXPECT_EQ(body->height(), 140);
    EXPECT_EQ(host.items("wellTurn").size(), 2u) << "the mechanical message is left out";
    // The user's words are shown as typed, with neither the asterisks nor the tags interpreted.
    EXPECT_EQ(host.item("turnUserText")->property("text").toString(), QStringLiteral("**why** <b>does</b> it fail?"));
    QQuickItem* tail = host.items("turnTail").back();
    EXPECT_TRUE(tail->isVisible()) << "the latest reply shows its tail";
    const QString reply = host.items("turnTailText").back()->property("text").toString();
    // The tag must arrive escaped, so that it is shown as text and does not load an image.
    EXPECT_TRUE(reply.contains(QStringLiteral("&lt;img src=x&gt;"))) << reply.toStdString();
    EXPECT_FALSE(reply.contains(QStringLiteral("<a"))) << "links lead nowhere";
    EXPECT_FALSE(reply.contains(QStringLiteral("card{")));
    QQuickItem* close = host.item("wellClose");
    EXPECT_EQ(close->x(), 320 - 19);
    EXPECT_EQ(close->opacity(), 1);

    // The points follow from the geometry above: y 1 lies in the strip and shows the card's
    // colour, y 135 lies inside the body, and y 142 is the last row of the 143, where the ring
    // runs.
    const QImage image = host.grab(QStringLiteral("ConversationPreviewWell-open"));
    EXPECT_TRUE(near(image.pixelColor(160, 1), qColor(TorvelTheme::cardFace), 3)) << "the transparent strip";
    EXPECT_TRUE(near(image.pixelColor(300, 135), QColor(0, 0, 0), 3)) << "the black ground";
    EXPECT_TRUE(near(image.pixelColor(160, 142), qColor(TorvelTheme::wellInsetRing), 8)) << "the ring";
}

TEST(ConversationPreviewWellView, aHalfOpenWellOfAnAskingCardIsWarmAndShort) {
    ConversationWellModel model;
    model.setAskRow(true);
    model.setMessages({{false, "Shall I go on?"}});
    testing::QuickViewHost host = well(model, true, 0.5);
    // Half of 143. The strip keeps its 3 at any reveal above zero shown here, so the body gets
    // 71.5 - 3 = 68.5.
    EXPECT_EQ(host.root()->height(), 71.5);
    EXPECT_EQ(host.item("wellBody")->height(), 68.5);
    const QImage image = host.grab(QStringLiteral("ConversationPreviewWell-ask-half"));
    // The row y 60 lies inside the half-open body, whose ground is warm for an asking card where
    // the other test finds black.
    EXPECT_TRUE(near(image.pixelColor(300, 60), qColor(TorvelTheme::wellWarm), 3));
    EXPECT_TRUE(near(image.pixelColor(160, 1), qColor(TorvelTheme::cardFace), 3)) << "the transparent strip";

    // A frozen moment shows exactly its reveal and inks, and takes no clicks.
    testing::QuickViewHost frozen(QStringLiteral("Torvel.List.Conversation"), QStringLiteral("ConversationPreviewWell.qml"),
                                  {{"model", QVariant::fromValue(&model)}, {"isOpen", true}, {"width", 320},
                                   {"moment", QVariantMap{{"reveal", 0.5}, {"turnsInk", 0.25}, {"dismissInk", 0.0}}}},
                                  qColor(TorvelTheme::cardFace));
    EXPECT_EQ(frozen.root()->height(), 71.5);
    EXPECT_EQ(frozen.item("wellInterior")->opacity(), 0.25);
    EXPECT_FALSE(frozen.item("wellInterior")->isEnabled());
    EXPECT_EQ(frozen.item("wellClose")->opacity(), 0);

    // A closed well takes no height, and its body is hidden as well, not just squeezed to nothing.
    testing::QuickViewHost closed = well(model, false, 0);
    EXPECT_EQ(closed.root()->height(), 0);
    EXPECT_FALSE(closed.item("wellBody")->isVisible());
}

TEST(ConversationPreviewWellView, followsTheSharedCentre) {
    ConversationWellModel model;
    model.setMessages({{false, "Done."}});
    ConversationPreviewCenter center;
    const TimePoint start = timePointFromSecondsSince1970(1'700'000'000);
    TimePoint now = start;
    // Captured by reference in the hook, so setting it later switches the centre to animated
    // reveals without installing the hook again.
    bool animates = false;
    center.now = [&] { return now; };
    center.animatesReveal = [&] { return animates; };
    center.pointerLocation = [] { return QPointF(); };
    // Scheduled work is dropped and the clock stands still, so whatever changes in this test comes
    // from a direct call and not from a timer.
    center.schedule = center.scheduleSettle = [](double, std::function<void()>) { return ConversationPreviewCenter::Work(); };
    // Neither isOpen nor reveal is passed: the drawer has to take both from the centre, for the
    // session s1.
    testing::QuickViewHost host(QStringLiteral("Torvel.List.Conversation"), QStringLiteral("ConversationPreviewWell.qml"),
                                {{"model", QVariant::fromValue(&model)}, {"center", QVariant::fromValue(&center)},
                                 {"sessionId", "s1"}, {"reduceMotion", true}, {"width", 320}},
                                qColor(TorvelTheme::cardFace));
    EXPECT_EQ(host.root()->height(), 0);
    center.toggle(std::string("s1"));
    host.settle();
    EXPECT_EQ(host.root()->height(), 143);
    // Invoking the signal by name emits it as the button would, without having to aim a click.
    QMetaObject::invokeMethod(host.root(), "closeRequested");
    host.settle();
    EXPECT_FALSE(center.openSessionId()) << "the close button closes the well by hand";
    EXPECT_EQ(host.root()->height(), 0);

    // While the centre runs the reveal, the drawer stands where the run does, not where it heads.
    animates = true;
    center.toggle(std::string("s1"));
    host.settle();
    // The clock has not moved since the toggle, so the run is still at 0 although isOpen is
    // already true. With motion off, the same toggle gave the full 143 above.
    EXPECT_EQ(host.root()->height(), 0) << "the run has only just begun";
    EXPECT_TRUE(host.root()->property("isOpen").toBool());
}

TEST(ConversationPreviewWellView, staysAtTheLatestTurnUntilTheReaderScrollsUp) {
    ConversationWellModel model;
    std::vector<ChatMessage> messages;
    // Adds turns to the kept list and passes the whole list to the model again. The running size
    // makes the texts distinct: question 0, reply 1, question 2 and so on.
    const auto talk = [&](int turns) {
        for (int turn = 0; turn < turns; ++turn) {
            messages.push_back({true, "question " + std::to_string(messages.size())});
            messages.push_back({false, "a reply that runs long enough to wrap onto a second line of the well, " +
                                           std::to_string(messages.size())});
        }
        model.setMessages(messages);
    };
    talk(6);
    testing::QuickViewHost host = well(model, true, 1);
    QQuickItem* page = host.item("wellPage");
    ASSERT_TRUE(page);
    host.settle();
    // Worked out anew at each call, because the content height grows with the turns. It is the
    // contentY at which the end of the content meets the lower edge of the page.
    const auto bottom = [&] { return page->property("contentHeight").toDouble() - page->height(); };
    // If the turns fitted on the page, there would be no room to scroll and the checks below would
    // prove nothing, so the test stops here.
    ASSERT_GT(bottom(), 0) << "the turns overflow the page";
    EXPECT_NEAR(page->property("contentY").toDouble(), bottom(), 0.5);

    talk(2);
    host.settle();
    EXPECT_NEAR(page->property("contentY").toDouble(), bottom(), 0.5) << "growth keeps the latest turn in view";
    host.grab(QStringLiteral("ConversationPreviewWell-pinned"));

    // Moves the view away from the end, as a reader scrolling up would. The turns added next must
    // not pull it down again.
    page->setProperty("contentY", 0.0);
    talk(2);
    host.settle();
    EXPECT_EQ(page->property("contentY").toDouble(), 0) << "the reader's place is left alone";

    // A reader's scroll comes as a run of small steps.
    page->setProperty("contentY", bottom() - 20);
    page->setProperty("contentY", bottom());
    talk(2);
    host.settle();
    EXPECT_NEAR(page->property("contentY").toDouble(), bottom(), 0.5) << "back at the bottom, growth pins it again";
}

} // namespace
} // namespace torvel
