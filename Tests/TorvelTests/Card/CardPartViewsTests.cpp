/*
 * Builds the card's QML parts in test windows or inline engines and checks them by their
 * properties, by pixels sampled from grabbed images, and by the signals they send for clicks and
 * keys. The usual path is to make a host with starting properties, set more, let pending events
 * run, then read or grab. The order matters, since layout, focus and fades may need events to be
 * processed before they settle. Parts that stand alone go through ViewHost; those tested inside
 * other QML are written as source for InlineView.
 */
#include "Torvel/Card/Views/TerminalBadgeModel.h"
#include "TorvelCore/Creatures/Scenes/CoworkStageArt.h"
#include "TorvelCore/Theme/TorvelTheme.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "Support/EventLoop.h"
#include "Torvel/Platform/MotionPreference.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace torvel;
using namespace torvel::testing;

class CardPartViews : public ChromeViewTest {};

// Whether any pixel of the item's area shows the colour.
bool shows(const QImage& image, QQuickItem* item, const QColor& colour, int tolerance = 24) {
    // Takes scene coordinates as image pixels, so the grab must be at one pixel per point. The
    // area is widened to whole pixels and cut to the image, and an item lying wholly outside the
    // image gives false.
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (int y = std::max(0, int(area.top())); y < std::min(image.height(), int(std::ceil(area.bottom()))); ++y) {
        for (int x = std::max(0, int(area.left())); x < std::min(image.width(), int(std::ceil(area.right()))); ++x) {
            if (near(image.pixelColor(x, y), colour, tolerance)) return true;
        }
    }
    return false;
}

// Whether the colour shows within a pixel of the point; strokes meet pixels at fractions.
bool showsAround(const QImage& image, QPoint at, const QColor& colour, int tolerance = 30) {
    // Reads the nine pixels around the point without clamping, so the point must lie at least one
    // pixel inside the image.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (near(image.pixelColor(at + QPoint(dx, dy)), colour, tolerance)) return true;
        }
    }
    return false;
}

// A component written inline, made in its own engine that sees the app's view modules.
struct InlineView {
    // A source that does not compile leaves root null and its errors become test failures, so a
    // test asserts root before it goes on.
    explicit InlineView(const char* qml) {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(qml, QUrl());
        root.reset(component.create());
        for (const QQmlError& error : component.errors()) ADD_FAILURE() << error.toString().toStdString();
        // Handling one posted event may post another, so several rounds are run before the object
        // is used.
        for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();
    }
    // Declared before root so that it is destroyed after it: a QML object must not outlive its
    // engine.
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
};

// Sends each character as text with key code 0, to the window rather than to an item, so it lands
// wherever the focus is. The field under test must therefore have the focus first.
void type(QQuickView& view, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&view, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&view, &release);
    }
}

// Sends a named key with no text, for keys that act rather than write, such as End, Return and
// Escape.
void press(QQuickView& view, Qt::Key key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &up);
}

TEST_F(CardPartViews, controlSeatsShowTheirGlyphOrKeepTheirRoom) {
    struct Case {
        const char* artefact;
        const char* file;
        QVariantMap properties;
        bool shown;      // the seat takes room
        bool glyph;      // something is drawn in it
        ThemeColor ink;  // the glyph's colour
    };
    const std::vector<Case> cases{
        {"PriorityToggle-marked", "Card/PriorityToggleButton.qml", {{"isMarked", true}}, true, true, TorvelTheme::parked},
        {"PriorityToggle-hovered", "Card/PriorityToggleButton.qml", {{"isHovering", true}}, true, true, TorvelTheme::textSecondary},
        {"PriorityToggle-resting", "Card/PriorityToggleButton.qml", {{"alwaysVisible", true}}, true, true, TorvelTheme::textTertiary},
        {"PriorityToggle-slot", "Card/PriorityToggleButton.qml", {{"reservesSlot", true}}, true, false, TorvelTheme::textTertiary},
        {"PriorityToggle-none", "Card/PriorityToggleButton.qml", {}, false, false, TorvelTheme::textTertiary},
        {"ReminderClock-set", "Card/ReminderClockButton.qml", {{"isSet", true}, {"tip", "Reminder · 10:00"}}, true, true, TorvelTheme::reminderSet},
        {"ReminderClock-resting", "Card/ReminderClockButton.qml", {{"alwaysVisible", true}}, true, true, TorvelTheme::textTertiary},
        {"RemoveReminder-hovered", "Card/RemoveReminderButton.qml", {{"isHovering", true}, {"reservesSlot", true}}, true, true, TorvelTheme::textSecondary},
        {"RemoveReminder-slot", "Card/RemoveReminderButton.qml", {{"reservesSlot", true}}, true, false, TorvelTheme::textSecondary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.artefact);
        ViewHost host(QString::fromLatin1(c.file), c.properties, QSize(16, 16));
        EXPECT_EQ(host.root()->isVisible(), c.shown);
        EXPECT_EQ(host.root()->implicitWidth(), c.shown ? 16 : 0);
        if (!c.shown) continue;
        const QImage image = host.grab(QString::fromLatin1(c.artefact));
        // For an empty seat the ink is the colour that must be absent, so the slot cases pass when
        // the whole area lacks it.
        EXPECT_EQ(shows(image, host.root(), qColor(c.ink), 40), c.glyph);
    }
}

TEST_F(CardPartViews, controlSeatsClickOnlyWhenTheyShowAButton) {
    // One recorder hears all three hosts, so the counts run on: 1 after the clock, still 1 after
    // the empty slot, 2 after the marked toggle.
    SignalRecorder recorder;
    ViewHost resting(QStringLiteral("Card/ReminderClockButton.qml"), {{"alwaysVisible", true}}, QSize(16, 16));
    // The signal belongs to a QML type and is reached through a plain item pointer, so it is
    // connected by its text.
    QObject::connect(resting.root(), SIGNAL(activated()), &recorder, SLOT(record()));
    resting.click(resting.root());
    EXPECT_EQ(recorder.count, 1) << "a resting clock still works";

    ViewHost slot(QStringLiteral("Card/PriorityToggleButton.qml"), {{"reservesSlot", true}}, QSize(16, 16));
    QObject::connect(slot.root(), SIGNAL(activated()), &recorder, SLOT(record()));
    slot.click(slot.root());
    EXPECT_EQ(recorder.count, 1) << "an empty seat takes no clicks";

    ViewHost marked(QStringLiteral("Card/PriorityToggleButton.qml"), {{"isMarked", true}}, QSize(16, 16));
    QObject::connect(marked.root(), SIGNAL(activated()), &recorder, SLOT(record()));
    marked.click(marked.root());
    EXPECT_EQ(recorder.count, 2);
    // The label names what a click would do, not the present state, so a marked toggle offers
    // removal.
    EXPECT_EQ(marked.root()->property("spokenLabel").toString(), QStringLiteral("Remove priority"));
    marked.set("isMarked", false);
    EXPECT_EQ(marked.root()->property("spokenLabel").toString(), QStringLiteral("Mark as priority"));
}

TEST_F(CardPartViews, doneTickDrawsItsCheckInAndFadesIt) {
    // Four times its size, so the samples fall clear of the edges.
    ViewHost host(QStringLiteral("Card/DoneTickMark.qml"), {{"phase", "justDone"}, {"drawn", 0.0}}, QSize(60, 60));
    // Layers of 54 points: the check's grid unit is 54 / 24, its corner at (x0 + 10.2, y0 + 16) units.
    const double unit = 54.0 / 24;
    // With a unit of 2.25 the corner is at 3 + 22.95 and 3 + 36, rounded to (26, 39). The 3 is the
    // margin of a 54-point layer in the 60-point host.
    const QPoint corner(int(std::lround(3 + 10.2 * unit)), int(std::lround(3 + 16 * unit)));
    const QColor justDone = qColor(TorvelTheme::justDone);
    const QImage ringOnly = host.grab(QStringLiteral("DoneTickMark-justDone-undrawn"));
    // (30, 3) is the middle of the ring's top edge. With drawn at 0 the ring must be there while
    // the check's corner is still missing.
    EXPECT_TRUE(showsAround(ringOnly, QPoint(30, 3), justDone));
    EXPECT_FALSE(showsAround(ringOnly, corner, justDone));
    // The wash fills the inside.
    EXPECT_TRUE(near(ringOnly.pixelColor(30, 20), over(TorvelTheme::justDone.withAlpha(0.16), TorvelTheme::panelBottom), 6));

    host.set("drawn", 1.0);
    const QImage whole = host.grab(QStringLiteral("DoneTickMark-justDone"));
    EXPECT_TRUE(showsAround(whole, corner, justDone));

    host.set("fade", 0.0);
    EXPECT_FALSE(showsAround(host.grab(QStringLiteral("DoneTickMark-faded")), corner, justDone));

    // The fade has to come back first, or the check at rest would be as invisible as the one just
    // tested.
    host.set("fade", 1.0);
    host.set("phase", "rest");
    const QImage rest = host.grab(QStringLiteral("DoneTickMark-rest"));
    EXPECT_TRUE(showsAround(rest, corner, qColor(TorvelTheme::restStroke), 12));
    EXPECT_TRUE(near(rest.pixelColor(30, 20), qColor(TorvelTheme::panelBottom), 3)) << "no wash at rest";

    // The manual draw-in moves how much is drawn, or with reduce motion how opaque the check is.
    QQuickItem* painting = host.item("doneTickPainting");
    ASSERT_TRUE(painting);
    // One progress value drives either property while the other stays at 1, so 0.25 is first a
    // quarter of the stroke and then a quarter of the opacity.
    host.set("drawInProgress", 0.25);
    EXPECT_DOUBLE_EQ(painting->property("drawn").toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(painting->property("fade").toDouble(), 1);
    host.set("reduceMotion", true);
    EXPECT_DOUBLE_EQ(painting->property("drawn").toDouble(), 1);
    EXPECT_DOUBLE_EQ(painting->property("fade").toDouble(), 0.25);
}

TEST_F(CardPartViews, chatRowsShowPromptsAsTypedAndRepliesStyledAndLimited) {
    ViewHost prompt(QStringLiteral("Card/ChatMessageRow.qml"),
                    {{"text", "fix **the** <b>login</b>\nand then the rest"}, {"isUser", true}, {"width", 300}},
                    QSize(300, 20));
    QQuickItem* text = prompt.item("chatPrompt");
    ASSERT_TRUE(text);
    EXPECT_TRUE(prompt.item("chatPromptMarker")->isVisible());
    EXPECT_FALSE(prompt.item("chatReply")->isVisible());
    EXPECT_EQ(text->property("textFormat").toInt(), 0 /* PlainText */);
    // The prompt holds two lines, yet one is laid out and the rest counts as cut off.
    EXPECT_EQ(text->property("lineCount").toInt(), 1);
    EXPECT_TRUE(text->property("truncated").toBool());
    EXPECT_GT(text->x(), prompt.item("chatPromptMarker")->width());
    prompt.grab(QStringLiteral("ChatMessageRow-prompt"));

    ViewHost reply(QStringLiteral("Card/ChatMessageRow.qml"),
                   {{"text", "::card{x}\nFirst **bold** paragraph\n\n\n\nsecond line\nthird line\nfourth line"},
                    {"aiLineLimit", 3}},
                   QSize(300, 80));
    QQuickItem* styled = reply.item("chatReply");
    ASSERT_TRUE(styled);
    // The ::card{x} line is dropped, the bold markers become tags, and the run of four line breaks
    // shrinks to two, which leaves one blank line.
    EXPECT_EQ(styled->property("text").toString(),
              QStringLiteral("First <b>bold</b> paragraph<br><br>second line<br>third line<br>fourth line"));
    EXPECT_EQ(styled->property("lineCount").toInt(), 3);
    EXPECT_TRUE(styled->property("truncated").toBool());
    reply.grab(QStringLiteral("ChatMessageRow-reply"));
    // Zero lifts the limit. The five lines are the four written ones and the blank between the
    // first two.
    reply.set("aiLineLimit", 0);
    EXPECT_EQ(styled->property("lineCount").toInt(), 5);
    EXPECT_FALSE(styled->property("truncated").toBool());

    // Markup written in a reply is shown as its characters; the row's own styling is not.
    reply.set("text", QStringLiteral("run `ls` <b>now</b> & [docs](x)"));
    // The reply's own angle brackets and ampersand become entities, while the tags made from the
    // backticks and the link stay live. The link's target is left out and its label underlined.
    EXPECT_EQ(styled->property("text").toString(),
              QStringLiteral("run <code>ls</code> &lt;b&gt;now&lt;/b&gt; &amp; <u>docs</u>"));
    EXPECT_EQ(styled->property("lineCount").toInt(), 1);
    reply.grab(QStringLiteral("ChatMessageRow-markup"));
}

TEST_F(CardPartViews, typingIndicatorSweepsItsBandFromTheClock) {
    ViewHost host(QStringLiteral("Card/TypingIndicator.qml"),
                  {{"label", "Reading files"}, {"bright", true}, {"time", 1.25}, {"fontSize", 12},
                   // Off the app's clock, whose ticks would redraw the samples the test sets.
                   {"clock", QVariant::fromValue<QObject*>(nullptr)}},
                  QSize());
    QQuickItem* label = host.item("typingLabel");
    ASSERT_TRUE(label);
    // Measures from the label's centre to the band's, so the expected values hold for any label
    // width. A shift of 10 with a band 80 wide puts bandX at half the label width less 30.
    const auto bandShift = [&] {
        QQuickItem* indicator = host.root();
        return indicator->property("bandX").toDouble() + indicator->property("bandWidth").toDouble() / 2 -
               label->width() / 2;
    };
    EXPECT_NEAR(bandShift(), 10, 0.01);
    EXPECT_EQ(host.root()->property("bandWidth").toDouble(), 80);
    EXPECT_EQ(host.item("typingBandLight")->property("bandX").toDouble(), host.root()->property("bandX").toDouble());
    host.grab(QStringLiteral("TypingIndicator-bright"));
    // Standing still overrides the time and parks the band's centre 80 left of the label's.
    host.set("isStill", true);
    EXPECT_NEAR(bandShift(), -80, 0.01);
    host.set("isStill", false);
    // A time before zero must still land in the sweep: -1.25 gives the same place as 1.25.
    host.set("time", -1.25);
    EXPECT_NEAR(bandShift(), 10, 0.01);
    // With nothing to say the indicator gives up its width as well as its visibility, so no gap is
    // left.
    host.set("label", QString());
    EXPECT_FALSE(host.root()->isVisible());
    EXPECT_EQ(host.root()->implicitWidth(), 0);
}

TEST_F(CardPartViews, disclosureTurnsAndGlowsUnlessAtRest) {
    const QColor working = qColor(TorvelTheme::working);
    // Reduce motion is on so that the rotation can be read right after isOpen is set, with no wait
    // for an animation.
    ViewHost host(QStringLiteral("Card/ConversationDisclosure.qml"),
                  {{"stateInk", working}, {"reduceMotion", true}}, QSize(24, 24));
    // The turn is applied to the chevron's parent, so that is where the rotation has to be read.
    QQuickItem* chevronSeat = host.item("disclosureChevron")->parentItem();
    QQuickItem* glow = host.item("disclosureGlow");
    ASSERT_TRUE(chevronSeat && glow);
    EXPECT_TRUE(glow->isVisible());
    EXPECT_EQ(chevronSeat->rotation(), 0);
    const QImage glowing = host.grab(QStringLiteral("ConversationDisclosure-working"));
    EXPECT_TRUE(shows(glowing, host.item("disclosureChevron"), working, 40));

    host.set("isOpen", true);
    EXPECT_EQ(chevronSeat->rotation(), 180) << "reduce motion turns it at once";
    EXPECT_EQ(host.root()->property("spokenOpen").toString(), QStringLiteral("Show conversation"));

    host.set("isAtRest", true);
    EXPECT_FALSE(glow->isVisible());
    host.grab(QStringLiteral("ConversationDisclosure-rest-open"));
}

TEST_F(CardPartViews, terminalBadgeShowsTheRemoteHostInATintedCapsule) {
    // The model is made before the host that holds a pointer to it, so it is still alive when the
    // view is torn down.
    TerminalBadgeModel remote;
    SessionSnapshot session(std::nullopt, TorvelClock::system());
    session.remoteHostId = "h-1";
    session.remoteHostName = "build-box";
    remote.setSession(session);
    const QColor tint = qColor(TorvelTheme::remoteHost);
    ViewHost host(QStringLiteral("Card/TerminalBadge.qml"),
                  {{"model", QVariant::fromValue(&remote)}, {"remoteColor", tint}}, QSize());
    ASSERT_TRUE(host.item("terminalBadgeRemote")->isVisible());
    EXPECT_FALSE(host.item("terminalBadgeLocal")->isVisible());
    EXPECT_EQ(textOf(host.item("sessionTagText")), QStringLiteral("build-box"));
    const QImage image = host.grab(QStringLiteral("TerminalBadge-remote"));
    EXPECT_TRUE(shows(image, host.item("terminalBadgeRemote"), tint, 30));

    // The name goes but the host id is still set, so the badge stays remote and falls back to a
    // general label.
    session.remoteHostName.reset();
    remote.setSession(session);
    host.settle();
    EXPECT_EQ(textOf(host.item("sessionTagText")), QStringLiteral("Remote"));

    // A local terminal the desktop has no icon for shows its name alone.
    TerminalBadgeModel local;
    SessionSnapshot mine(std::nullopt, TorvelClock::system());
    mine.termApp = "my-own-shell";
    local.setSession(mine);
    ViewHost plain(QStringLiteral("Card/TerminalBadge.qml"), {{"model", QVariant::fromValue(&local)}}, QSize());
    EXPECT_FALSE(plain.item("terminalBadgeIcon")->isVisible());
    EXPECT_EQ(textOf(plain.item("terminalBadgeName")), QStringLiteral("my-own-shell"));
    EXPECT_EQ(plain.item("terminalBadgeName")->property("textFormat").toInt(), 0 /* PlainText */);
    plain.grab(QStringLiteral("TerminalBadge-local"));
    // Given less room than its name needs, the badge keeps one line and cuts the name at its end.
    plain.root()->setWidth(40);
    plain.settle();
    QQuickItem* name = plain.item("terminalBadgeName");
    EXPECT_LE(name->width(), 40);
    EXPECT_TRUE(name->property("truncated").toBool());
    EXPECT_EQ(name->property("lineCount").toInt(), 1);
}

// Lives at namespace scope because a Qt message handler is a plain function pointer, and a lambda
// that captured a local could not become one.
int polishLoops = 0;

TEST_F(CardPartViews, aNarrowTagCutsItsTextWithoutLayingItselfOutAgainAndAgain) {
    polishLoops = 0;
    // Qt Quick warns when an item keeps asking to be polished, and each message containing that
    // word is counted. While this handler is installed other messages are swallowed, so the
    // previous one is put back as soon as the frame is drawn.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (text.contains(QLatin1String("polish"))) ++polishLoops;
    });
    ViewHost host(QStringLiteral("Card/SessionTag.qml"),
                  {{"text", "a-rather-long-host-name"}, {"systemImage", "network"}, {"fillOpacity", 0.12}}, QSize());
    // Read before the width is forced; unless it exceeds 60 the narrow case would prove nothing.
    const double natural = host.root()->implicitWidth();
    host.root()->setWidth(60);
    host.grab(QStringLiteral("SessionTag-narrow"));
    qInstallMessageHandler(previous);
    QQuickItem* text = host.item("sessionTagText");
    EXPECT_GT(natural, 60);
    EXPECT_TRUE(text->property("truncated").toBool());
    // The subtraction leaves 36 for the text, give or take half a point.
    EXPECT_NEAR(text->width(), 60 - 12 - 9 - 3, 0.5);
    EXPECT_EQ(polishLoops, 0);
}

TEST_F(CardPartViews, renamePopoverEditsTheDraftAndReportsReturnAndEscape) {
    ViewHost host(QStringLiteral("Card/RenamePopover.qml"), {{"draft", "skerrow"}}, QSize());
    // Keys and focus go by the active window, so it is activated and events are run before the
    // field is checked.
    host.view->requestActivate();
    host.settle();
    QQuickItem* well = host.item("renameWell");
    ASSERT_TRUE(well);
    EXPECT_EQ(host.root()->width(), 256);
    EXPECT_TRUE(well->property("focused").toBool()) << "the focus is in the field at once";
    EXPECT_EQ(well->property("border").value<QObject*>()->property("width").toReal(), 1.5);
    const QImage focused = host.grab(QStringLiteral("RenamePopover-focused"));
    // The border is one and a half points wide, so the well's top row of pixels shows the ring's
    // colour.
    EXPECT_TRUE(near(focused.pixelColor(int(well->x()) + 120, int(well->y())), qColor(TorvelTheme::focusRing), 30))
        << describe(focused.pixelColor(int(well->x()) + 120, int(well->y())));

    SignalRecorder committed;
    SignalRecorder cancelled;
    QObject::connect(host.root(), SIGNAL(commit(QString)), &committed, SLOT(recordText(QString)));
    QObject::connect(host.root(), SIGNAL(cancel()), &cancelled, SLOT(record()));
    // End puts the cursor after the draft, so the two spaces are added to it wherever the cursor
    // or selection was.
    press(*host.view, Qt::Key_End);
    type(*host.view, QStringLiteral("  "));
    press(*host.view, Qt::Key_Return);
    ASSERT_EQ(committed.count, 1);
    EXPECT_EQ(committed.values[0].toString(), QStringLiteral("skerrow  ")) << "the draft goes out as typed";
    EXPECT_EQ(host.root()->property("draft").toString(), QStringLiteral("skerrow  "));
    // Escape reports cancel and nothing else: the commit count must stay at 1.
    press(*host.view, Qt::Key_Escape);
    EXPECT_EQ(cancelled.count, 1);
    EXPECT_EQ(committed.count, 1);

    // Without the focus the well wears the inset ring.
    host.root()->forceActiveFocus();
    host.settle();
    EXPECT_FALSE(well->property("focused").toBool());
    const QImage unfocused = host.grab(QStringLiteral("RenamePopover-unfocused"));
    EXPECT_TRUE(near(unfocused.pixelColor(int(well->x()) + 120, int(well->y())), qColor(TorvelTheme::wellInsetRing), 12))
        << describe(unfocused.pixelColor(int(well->x()) + 120, int(well->y())));
}

TEST_F(CardPartViews, reminderTimePopoverShowsTheDayTheClockAndTheTomorrowNote) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The minute that is running now has passed today, so it would ring tomorrow.
    ViewHost host(QStringLiteral("Card/ReminderTimePopover.qml"),
                  {{"hour", QString::number(local.tm_hour)}, {"minute", QString::number(local.tm_min)}}, QSize());
    host.view->requestActivate();
    host.settle();
    EXPECT_GE(host.root()->width(), 250);
    EXPECT_TRUE(host.item("reminderHourWell")->property("focused").toBool());
    EXPECT_EQ(textOf(host.item("reminderDayKey")->findChild<QQuickItem*>(QStringLiteral("popoverKeyTitle"))),
              QStringLiteral("Today"));
    EXPECT_FALSE(host.item("reminderMeridiemKey")->isVisible());
    // In the first second of the minute the chosen time may be exactly now rather than past, so
    // the note is not demanded then. At 10:00:30 a choice of 10:00 has passed and the note must
    // show.
    if (local.tm_sec > 0) {
        EXPECT_TRUE(host.item("reminderTomorrowNote")->isVisible());
    }
    host.grab(QStringLiteral("ReminderTimePopover-tomorrow"));

    // On a later day the chosen time can no longer have passed, so the note goes.
    host.set("dayOffset", 2);
    EXPECT_FALSE(host.item("reminderTomorrowNote")->isVisible());
    // An offset of 9 has no day title of its own here and falls back to Today instead of leaving
    // the key blank.
    host.set("dayOffset", 9);
    EXPECT_EQ(textOf(host.item("reminderDayKey")->findChild<QQuickItem*>(QStringLiteral("popoverKeyTitle"))),
              QStringLiteral("Today"));

    host.set("usesTwelveHourClock", true);
    host.set("hour", "7");
    QQuickItem* meridiem = host.item("reminderMeridiemKey");
    ASSERT_TRUE(meridiem->isVisible());
    // A frame lays the row out again with the key in it, before the click aims at it.
    host.grab(QStringLiteral("ReminderTimePopover-twelveHour"));
    EXPECT_EQ(textOf(meridiem->findChild<QQuickItem*>(QStringLiteral("popoverKeyTitle"))), QStringLiteral("AM"));
    // The key's title follows isPM, so the click has to change the property and the title
    // together.
    host.click(meridiem);
    EXPECT_TRUE(host.root()->property("isPM").toBool());
    EXPECT_EQ(textOf(meridiem->findChild<QQuickItem*>(QStringLiteral("popoverKeyTitle"))), QStringLiteral("PM"));

    SignalRecorder submitted;
    SignalRecorder cancelled;
    QObject::connect(host.root(), SIGNAL(submitted()), &submitted, SLOT(record()));
    QObject::connect(host.root(), SIGNAL(cancel()), &cancelled, SLOT(record()));
    host.item("reminderMinuteWell")->property("focused");
    // takeFocus is called by name because the item is known here just as a QQuickItem. The focus
    // must leave the hour well when the minute well takes it.
    QMetaObject::invokeMethod(host.item("reminderMinuteWell"), "takeFocus");
    host.settle();
    EXPECT_TRUE(host.item("reminderMinuteWell")->property("focused").toBool());
    EXPECT_FALSE(host.item("reminderHourWell")->property("focused").toBool());
    const QImage image = host.grab(QStringLiteral("ReminderTimePopover-minute"));
    QQuickItem* minute = host.item("reminderMinuteWell");
    // The well sits inside other items, so its top centre is mapped to the scene before the pixel
    // is read.
    const QPointF top = minute->mapToScene(QPointF(minute->width() / 2, 0));
    EXPECT_TRUE(near(image.pixelColor(top.toPoint()), qColor(TorvelTheme::focusRing), 30)) << describe(image.pixelColor(top.toPoint()));
    press(*host.view, Qt::Key_Return);
    EXPECT_EQ(submitted.count, 1);
    // The key and Return end in the same signal, so the count goes from 1 to 2.
    host.click(host.item("reminderSetKey"));
    EXPECT_EQ(submitted.count, 2);
    // The click may have moved the focus to the key, so it goes back to the field and Escape is
    // tried from there.
    QMetaObject::invokeMethod(host.item("reminderMinuteWell"), "takeFocus");
    press(*host.view, Qt::Key_Escape);
    EXPECT_EQ(cancelled.count, 1);
}

TEST_F(CardPartViews, topAnchoredFillHangsItsChildFromTheTopCentre) {
    InlineView made("import QtQuick\nimport Torvel.Card\n"
                    "Item { property alias fill: fill\n"
                    "  TopAnchoredFill { id: fill; width: 400; height: 600\n"
                    "    Rectangle { objectName: \"child\"; implicitWidth: 200; implicitHeight: 100 } }\n"
                    "  TopAnchoredFill { objectName: \"open\"\n"
                    "    Rectangle { implicitWidth: 120; implicitHeight: 40 } } }");
    const std::unique_ptr<QObject>& root = made.root;
    ASSERT_TRUE(root);
    auto* fill = root->property("fill").value<QQuickItem*>();
    ASSERT_TRUE(fill);
    // Placement is done in the polish step, which a window would normally run before a frame; with
    // no window here it has to be forced.
    fill->ensurePolished();
    QQuickItem* child = fill->childItems().first();
    // Centred across and tied to the top: (400 - 200) / 2 gives 100. The child keeps its implicit
    // size and is not stretched to 400 by 600.
    EXPECT_EQ(child->position(), QPointF(100, 0));
    EXPECT_EQ(child->size(), QSizeF(200, 100));
    auto* open = root->findChild<QQuickItem*>(QStringLiteral("open"));
    ASSERT_TRUE(open);
    open->ensurePolished();
    // With no size given, the fill takes its child's, which leaves no spare width and puts the
    // child at 0.
    EXPECT_EQ(open->implicitWidth(), 120);
    EXPECT_EQ(open->implicitHeight(), 40);
    EXPECT_EQ(open->size(), QSizeF(120, 40));
    EXPECT_EQ(open->childItems().first()->position(), QPointF(0, 0));
}

TEST_F(CardPartViews, cardPopoverOpensUnderItsCardAndGoesOnAClickElsewhere) {
    InlineView made("import QtQuick\nimport QtQuick.Window\nimport Torvel.Card\n"
                    "Window { id: panel; width: 300; height: 80; visible: true\n"
                    "  property alias popover: popover\n"
                    "  property int dismissals: 0\n"
                    "  Item { id: card; width: 300; height: 60 }\n"
                    "  CardPopover { id: popover; anchorItem: card\n"
                    "    onDismissed: { panel.dismissals += 1; shown = false }\n"
                    "    RenamePopover { draft: \"skerrow\" } } }");
    const std::unique_ptr<QObject>& panel = made.root;
    ASSERT_TRUE(panel);
    auto* popover = panel->property("popover").value<QQuickWindow*>();
    ASSERT_TRUE(popover);
    auto settle = [] {
        for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();
    };
    settle();
    EXPECT_FALSE(popover->isVisible());
    popover->setProperty("shown", true);
    // The popover is a window of its own, so showing and placing it may take a few event rounds
    // before the result can be read.
    settle();
    ASSERT_TRUE(popover->isVisible());
    EXPECT_EQ(popover->width(), 256);
    auto* window = qobject_cast<QQuickWindow*>(panel.get());
    // The card is 60 high in a window 80 high, so this tells the card's bottom edge apart from the
    // window's.
    EXPECT_EQ(popover->y(), window->mapToGlobal(QPoint(0, 60)).y()) << "it hangs from the card's bottom edge";
    EXPECT_EQ(QGuiApplication::focusWindow(), popover);

    // A press inside is the popover's own; one outside it dismisses it.
    const QPointF inside(20, 20);
    // Built by hand and sent straight to the popover, with the global position worked out from the
    // local one, so the result does not hang on the real pointer.
    QMouseEvent inPress(QEvent::MouseButtonPress, inside, popover->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(popover, &inPress);
    settle();
    EXPECT_EQ(panel->property("dismissals").toInt(), 0);
    const QPointF outside(20, -30);
    QMouseEvent outPress(QEvent::MouseButtonPress, outside, popover->mapToGlobal(outside), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(popover, &outPress);
    settle();
    EXPECT_EQ(panel->property("dismissals").toInt(), 1);
    // The source above sets shown to false in onDismissed, so a dismissal ends with the window
    // hidden.
    EXPECT_FALSE(popover->isVisible());
}

TEST_F(CardPartViews, aFailureShakeRunsTheOneSequenceToRestAndNoneUnderReducedMotion) {
    struct ReducedMotion {
        // The shared preference has to be refreshed after the variable changes, or it could still
        // give the old answer. The destructor does the same for the tests that follow, and it
        // unsets the variable rather than restoring an earlier value.
        explicit ReducedMotion(bool reduced) {
            ::setenv("TORVEL_REDUCE_MOTION", reduced ? "1" : "0", 1);
            MotionPreference::shared().refresh();
        }
        ~ReducedMotion() {
            ::unsetenv("TORVEL_REDUCE_MOTION");
            MotionPreference::shared().refresh();
        }
    };
    InlineView made("import QtQuick\nimport Torvel.Card\nFailureShake {}");
    QObject* shake = made.root.get();
    ASSERT_TRUE(shake);
    {
        ReducedMotion reduced(true);
        ASSERT_TRUE(MotionPreference::shared().reduceMotion());
        QMetaObject::invokeMethod(shake, "run");
        EXPECT_FALSE(shake->property("running").toBool()) << "the card stays still";
        EXPECT_EQ(shake->property("offset").toDouble(), 0);
    }
    ReducedMotion full(false);
    QMetaObject::invokeMethod(shake, "run");
    EXPECT_TRUE(shake->property("running").toBool());
    std::vector<int> steps;
    for (const QVariant& step : shake->property("steps").toList()) steps.push_back(step.toInt());
    // Swings in pairs of opposite offsets that shrink from 8 to 3; the closing 0 is what brings
    // the card back to its place.
    EXPECT_EQ(steps, (std::vector<int>{8, -8, 6, -6, 3, -3, 0})) << "the one sequence every card shakes by";
    EXPECT_TRUE(runEventLoopUntil([&] { return !shake->property("running").toBool(); }, 5));
    // Waited for on its own, so the test does not assume that running turns false and the offset
    // reaches 0 in the same event.
    EXPECT_TRUE(runEventLoopUntil([&] { return shake->property("offset").toDouble() == 0; }, 5)) << "it ends at rest";
}

} // namespace

namespace {

using namespace torvel;
using namespace torvel::testing;

TEST_F(CardPartViews, coworkFolderDoorDrawsEachOfItsThreeLooks) {
    const QColor yellow = qColor(CoworkStageArt::folderYellow());
    const QColor secondary = qColor(TorvelTheme::textSecondary);
    struct Look {
        const char* style;
        QSizeF size;
        const char* shown;
        QColor ink;
    };
    for (const Look& look : {Look{"stage", {96, 64}, "coworkFolderStage", yellow},
                             Look{"well", {22, 22}, "coworkFolderOutline", secondary},
                             Look{"linkRow", {}, "coworkFolderLinkRow", qColor(TorvelTheme::folderFront)}}) {
        SCOPED_TRACE(look.style);
        ViewHost host(QStringLiteral("Card/CoworkFolderDoor.qml"),
                      {{"style", QString::fromLatin1(look.style)}, {"spokenLabel", QStringLiteral("Open folder a")}},
                      QSize());
        // The pointer may happen to lie over the new window, and a hovered door can look different
        // from a resting one.
        host.unhover();
        QQuickItem* door = host.root();
        // The link row is as wide as its label; the other two keep their frames.
        if (!look.size.isEmpty()) {
            EXPECT_EQ(QSizeF(door->width(), door->height()), look.size);
        }
        for (const char* part : {"coworkFolderStage", "coworkFolderOutline", "coworkFolderLinkRow"}) {
            // Compared as text, since two const char pointers would be compared by address.
            EXPECT_EQ(host.item(part)->isVisible(), std::string_view(part) == look.shown) << part;
        }
        const QImage image = host.grab(QStringLiteral("CoworkFolderDoor-") + look.style);
        // The stage's folder rests at 0.85 opacity over the panel's foot.
        EXPECT_TRUE(shows(image, host.item(look.shown), look.ink, 45));
    }

    // Under the pointer the stage's folder comes up to full strength; at rest it is a little dimmer.
    ViewHost stage(QStringLiteral("Card/CoworkFolderDoor.qml"), {{"style", QStringLiteral("stage")}}, QSize());
    stage.unhover();
    QQuickItem* folder = stage.item("coworkPixelFolder");
    // A frame drawn before the pointer left may have found it over the door: the fade back ends at rest.
    EXPECT_TRUE(runEventLoopUntil([&] { return folder->opacity() == 0.85; })) << folder->opacity();
    EXPECT_EQ(QSizeF(folder->width(), folder->height()), QSizeF(40, 40));
    stage.hover(stage.root());
    // The opacity fades up, so the test waits for it to arrive rather than reading it as soon as
    // the pointer enters.
    ASSERT_TRUE(runEventLoopUntil([&] { return folder->opacity() == 1.0; })) << folder->opacity();
    EXPECT_EQ(textOf(stage.item("coworkFolderStageLabel")), QStringLiteral("Open folder"));
}

} // namespace
