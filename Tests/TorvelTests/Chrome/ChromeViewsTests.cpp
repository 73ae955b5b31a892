/*
 * Loads the chrome's QML views one at a time and checks their sizes, visible items, texts, signals
 * and a few pixels against the theme's colours. A test builds a ViewHost with initial properties,
 * changes them through set() or with real clicks, and reads the item tree once the host has
 * settled. Signals are counted by a SignalRecorder connected by name, because they are declared in
 * QML. Changes made past the host, as on the tooltip centre, need a settle() before reading.
 */
#include "TorvelTests/Chrome/ChromeViewHost.h"

#include "Support/EventLoop.h"

#include "Torvel/Chrome/LimitNoticeBox.h"
#include "Torvel/Chrome/Tooltips/PanelTooltipCenter.h"
#include "TorvelCore/Support/UUID.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>

#include <QImage>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace torvel;
using namespace torvel::testing;

using ChromeViews = ChromeViewTest;

TEST_F(ChromeViews, meterProviderMarkShowsTheFamilysIconInItsSquare) {
    const struct {
        const char* provider;
        const char* tile;  // the drawing's own tile colour
    } cases[] = {{"claude", "#d97757"}, {"codex", "#2f3437"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        // Without a size the window takes the view's own, so the 14 passed in decides the measures
        // checked below.
        ViewHost host(QStringLiteral("Chrome/MeterProviderMark.qml"), {{"provider", c.provider}, {"size", 14}}, QSize());
        QQuickItem* mark = host.item("meterProviderMark");
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->width(), 14);
        EXPECT_EQ(mark->height(), 14);
        QQuickItem* icon = host.item("meterProviderIcon");
        // The icon arrives as inline image data, which the image loads off the current turn of the loop.
        EXPECT_TRUE(runEventLoopUntil([icon] { return icon->property("status").toInt() != 2; }));
        host.settle();
        EXPECT_EQ(icon->property("status").toInt(), 1);
        EXPECT_TRUE(icon->isVisible());
        EXPECT_EQ(icon->width(), 14);
        const QImage image = host.grab(QStringLiteral("MeterProviderMark-") + QLatin1String(c.provider));
        // Three points in from the icon's top left corner, where the tile's own colour is expected
        // and not the drawing on it.
        const QPoint edge = icon->mapToScene(QPointF(3, 3)).toPoint();
        EXPECT_TRUE(near(image.pixelColor(edge), QColor(QLatin1String(c.tile)), 6)) << describe(image.pixelColor(edge));
    }
}

TEST_F(ChromeViews, briefSurfaceScrollCapsAtItsViewportAndReportsTheNaturalHeight) {
    QQmlEngine engine;
    QQmlComponent scrollComponent(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Torvel/Chrome/BriefSurfaceScroll.qml")));
    QQmlComponent cardComponent(&engine);
    cardComponent.setData("import QtQuick\nRectangle { width: 200 }", QUrl());

    struct Case {
        double cardHeight;
        double expectedHeight;
        bool scrolls;
    };
    // The height is the smaller of card and viewport: a card of 300 is capped at 120 and scrolls,
    // while one of 40 gives 40 and has nothing to scroll.
    for (const Case& c : {Case{300, 120, true}, Case{40, 40, false}}) {
        SCOPED_TRACE(c.cardHeight);
        std::unique_ptr<QObject> scroll(scrollComponent.createWithInitialProperties({{"width", 200}, {"viewport", 120}}));
        ASSERT_TRUE(scroll) << scrollComponent.errorString().toStdString();
        SignalRecorder recorder;
        // Connected before the card goes in, so that no report of its height is missed. Connecting
        // by name is checked only at run time, hence the assertion.
        ASSERT_TRUE(QObject::connect(scroll.get(), SIGNAL(naturalHeight(double)), &recorder, SLOT(recordReal(double))));
        std::unique_ptr<QObject> card(cardComponent.createWithInitialProperties({{"height", c.cardHeight}}));
        ASSERT_TRUE(card) << cardComponent.errorString().toStdString();
        QQuickItem* holder = findItem(qobject_cast<QQuickItem*>(scroll.get()), QStringLiteral("briefSurfaceContent"));
        ASSERT_TRUE(holder);
        // The parent item places the card in the scene but does not own it; the unique_ptr above
        // keeps it alive and deletes it.
        qobject_cast<QQuickItem*>(card.get())->setParentItem(holder);
        QCoreApplication::processEvents();

        const auto* area = qobject_cast<QQuickItem*>(scroll.get());
        EXPECT_EQ(area->height(), c.expectedHeight);
        EXPECT_EQ(scroll->property("interactive").toBool(), c.scrolls);
        ASSERT_FALSE(recorder.values.empty());
        // The height may be reported more than once while the card settles in; the last report is
        // the one that counts. It is the card's full height even where the area is capped: 300,
        // not 120.
        EXPECT_EQ(recorder.values.back().toDouble(), c.cardHeight);
        // Takes the card out of the scroll before either of them is deleted.
        qobject_cast<QQuickItem*>(card.get())->setParentItem(nullptr);
    }
}

TEST_F(ChromeViews, limitNoticeShowsItsTitleAndReportsBothGestures) {
    ViewHost host(QStringLiteral("Chrome/LimitNoticeBox.qml"), {{"count", 1}, {"sentence", "Resets at 5 pm"}}, QSize(400, 74));
    EXPECT_EQ(textOf(host.item("limitTitle")), QStringLiteral("At its usage limit"));
    EXPECT_TRUE(host.item("limitSentence")->isVisible());
    EXPECT_EQ(textOf(host.item("limitSentence")), QStringLiteral("Resets at 5 pm"));
    const QImage image = host.grab(QStringLiteral("LimitNoticeBox"));
    QQuickItem* well = host.item("limitGlyphWell");
    EXPECT_DOUBLE_EQ(well->width(), 22);
    // A point near the plate's lower left corner, 6 up from its foot. The filtering picture is
    // sampled at the same spot below, so a different colour there comes from the state.
    const QColor plate = image.pixelColor(QPoint(8, static_cast<int>(host.root()->height()) - 6));
    EXPECT_TRUE(near(plate, qColor(TorvelTheme::wellWarm))) << describe(plate);

    host.set("count", 3);
    // An invalid value takes the sentence away, and its item is then hidden and not just empty.
    host.set("sentence", QVariant());
    EXPECT_EQ(textOf(host.item("limitTitle")), QStringLiteral("3 sessions at their usage limit"));
    EXPECT_FALSE(host.item("limitSentence")->isVisible());

    host.set("isFiltering", true);
    const QImage filtering = host.grab(QStringLiteral("LimitNoticeBoxFiltering"));
    const QColor pressed = filtering.pixelColor(QPoint(8, static_cast<int>(host.root()->height()) - 6));
    EXPECT_TRUE(near(pressed, qColor(LimitNoticeBox::pressedFill()))) << describe(pressed);
    SignalRecorder toggles;
    SignalRecorder dismissals;
    QObject::connect(host.root(), SIGNAL(toggleRequested()), &toggles, SLOT(record()));
    QObject::connect(host.root(), SIGNAL(dismissRequested()), &dismissals, SLOT(record()));
    // Both counts are read after both clicks, so a click on the close button that also reached the
    // press area would show as a second toggle.
    host.click(host.item("limitPressArea"));
    host.click(host.item("limitClose"));
    EXPECT_EQ(toggles.count, 1);
    EXPECT_EQ(dismissals.count, 1);

}

TEST_F(ChromeViews, justDonePlateSegmentsOpenCloseAndDivideTheRowsTheyStandBehind) {
    struct Case {
        const char* slice;
        bool opens;
        bool closes;
        bool dividerAbove;
        double plateTop;
        double plateBottom;
    };
    // A 60-point row; a side left open reaches 20 points past the slice, where its clip cuts it off.
    for (const Case& test : std::vector<Case>{{"header", true, false, false, 0, 80},
                                              {"first card", false, false, false, -20, 80},
                                              {"middle card", false, false, true, -20, 80},
                                              {"last card", false, true, true, -20, 60},
                                              {"header alone", true, true, false, 0, 60}}) {
        SCOPED_TRACE(test.slice);
        ViewHost host(QStringLiteral("Chrome/JustDonePlateSegment.qml"),
                      {{"opens", test.opens}, {"closes", test.closes}, {"dividerAbove", test.dividerAbove}},
                      QSize(400, 60));
        QQuickItem* plate = host.item("justDonePlate");
        EXPECT_DOUBLE_EQ(plate->x(), 8);
        // The plate is inset by 8 on both sides, which leaves 384 of the 400.
        EXPECT_DOUBLE_EQ(plate->width(), 400 - 16);
        EXPECT_DOUBLE_EQ(plate->y(), test.plateTop);
        EXPECT_DOUBLE_EQ(plate->y() + plate->height(), test.plateBottom);
        // The divider follows its own flag, while the light rule follows the opening side, so the
        // two never show together in these cases.
        EXPECT_EQ(host.item("justDoneDivider")->isVisible(), test.dividerAbove);
        EXPECT_EQ(host.item("justDoneLightRule")->isVisible(), test.opens);
        // True for the last card alone; the header alone closes too, but it also opens.
        if (test.closes && !test.opens) {
            const QImage image = host.grab(QStringLiteral("JustDonePlateSegment-last"));
            const QColor inside = image.pixelColor(QPoint(200, 30));
            EXPECT_TRUE(near(inside, qColor(TorvelTheme::justDonePlateFill))) << describe(inside);
            // The plate begins at x 8 and ends at y 60, so this pixel sits right in its lower left
            // corner. A square corner would show the edge colour here; a rounded one leaves it
            // out.
            EXPECT_FALSE(near(image.pixelColor(QPoint(9, 59)), qColor(TorvelTheme::justDonePlateEdge)))
                << "the closing slice rounds its foot";
        }
    }

    ViewHost header(QStringLiteral("Chrome/JustDoneBlockHeader.qml"), {{"title", "Just done"}, {"count", 7}},
                    QSize(400, 40));
    // The header puts the title in capitals itself; the caller passes it as written.
    EXPECT_EQ(textOf(header.item("justDoneTitle")), QStringLiteral("JUST DONE"));
    EXPECT_EQ(textOf(header.item("justDoneCount")), QStringLiteral("7"));
}

TEST_F(ChromeViews, machinedKeyGrowsWithItsCaptionAndReservesNoLampGap) {
    ViewHost bare(QStringLiteral("Chrome/MachinedKey.qml"), {{"caption", "Allow"}}, QSize());
    QQuickItem* caption = bare.item("machinedKeyCaption");
    EXPECT_DOUBLE_EQ(bare.root()->height(), 22);
    // The caption's width is read from the item, so the check does not depend on the font: what
    // the key adds is 20.
    EXPECT_DOUBLE_EQ(bare.root()->width(), caption->width() + 20);

    ViewHost lit(QStringLiteral("Chrome/MachinedKey.qml"),
                 {{"caption", "Allow"}, {"lampKind", "lit"}, {"lampColor", qColor(TorvelTheme::working)}},
                 QSize());
    // A lit lamp adds 12 to the width: 6 for the lamp and 6 for the gap to the caption. The bare
    // key has neither.
    EXPECT_DOUBLE_EQ(lit.root()->width(), bare.root()->width() + 6 + 6);
    const QImage image = lit.grab(QStringLiteral("MachinedKey"));
    QQuickItem* lamp = lit.item("keyLamp");
    // The centre of the 6-point lamp, away from its smoothed rim.
    const QColor lampPixel = image.pixelColor(lamp->mapToScene(QPointF(3, 3)).toPoint());
    EXPECT_TRUE(near(lampPixel, qColor(TorvelTheme::working), 3)) << describe(lampPixel);
    const QColor well = image.pixelColor(QPoint(4, 11));
    EXPECT_TRUE(near(well, qColor(TorvelTheme::wellFill))) << describe(well);

    ViewHost longer(QStringLiteral("Chrome/MachinedKey.qml"), {{"caption", "Allow for this whole session"}}, QSize());
    // A longer caption makes the key wider but not higher.
    EXPECT_GT(longer.root()->width(), bare.root()->width());
    EXPECT_DOUBLE_EQ(longer.root()->height(), 22);

    SignalRecorder clicks;
    QObject::connect(bare.root(), SIGNAL(clicked()), &clicks, SLOT(record()));
    bare.click(bare.root());
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(ChromeViews, glassSwitchFlipsFromAnywhereInItsSeatAndKeepsItsSize) {
    // The second seat is smaller than the switch, to show that the seat does not shrink it.
    for (const QSizeF& seat : {QSizeF(54, 24), QSizeF(20, 10)}) {
        // With reduced motion the knob jumps, so its place can be read right after a click without
        // waiting for an animation.
        ViewHost host(QStringLiteral("Chrome/GlassSwitch.qml"), {{"seat", seat}, {"reduceMotion", true}}, QSize());
        QQuickItem* body = host.item("glassSwitchBody");
        EXPECT_DOUBLE_EQ(body->width(), 36);
        EXPECT_DOUBLE_EQ(body->height(), 16);
        // The body stays centred, 18 being half its width: it starts at 27 − 18 = 9 in the wide
        // seat and at 10 − 18 = −8 in the narrow one, reaching out on both sides.
        EXPECT_DOUBLE_EQ(body->x() + 18, seat.width() / 2);
        QQuickItem* knob = host.item("glassSwitchKnob");
        EXPECT_DOUBLE_EQ(knob->x(), 1.5);
        host.click(host.root());
        EXPECT_TRUE(host.root()->property("checked").toBool());
        // Mirrors the resting place: a knob 21 wide with a margin of 1.5 at the right edge of 36
        // starts at 13.5.
        EXPECT_DOUBLE_EQ(knob->x(), 36 - 1.5 - 21);
        EXPECT_DOUBLE_EQ(host.item("glassSwitchLit")->opacity(), 1);
        EXPECT_DOUBLE_EQ(host.item("glassSwitchUnlit")->opacity(), 0);
        if (seat.width() == 54) {
            const QImage image = host.grab(QStringLiteral("GlassSwitchOn"));
            // Four points in is on the face and not on the knob, which now starts at 13.5.
            const QPointF face = body->mapToScene(QPointF(4, 12));
            // The lit face is translucent, so the expected colour is the working green at 0.62
            // laid over the card's face.
            const QColor lit = qColor(TorvelTheme::working.withAlpha(0.62).composited(TorvelTheme::cardFace));
            EXPECT_TRUE(near(image.pixelColor(face.toPoint()), lit, 3)) << describe(image.pixelColor(face.toPoint()));
            host.click(host.root());
            EXPECT_FALSE(host.root()->property("checked").toBool());
            host.grab(QStringLiteral("GlassSwitchOff"));
        }
    }
}

TEST_F(ChromeViews, dismissButtonShowsOnlyOnAHoveredCard) {
    struct Case {
        bool hovering;
        bool reserves;
        bool visible;
        double width;
        bool cross;
    };
    ViewHost host(QStringLiteral("Chrome/DismissButton.qml"), {{"zone", "justDone"}}, QSize(16, 16));
    // One host goes through the cases in turn, so they also show that the button comes back from
    // each state. An empty slot keeps the width of 16 without the cross; with neither flag the
    // width is 0.
    for (const Case& test : std::vector<Case>{{true, false, true, 16, true},
                                              {false, true, true, 16, false},
                                              {false, false, false, 0, false}}) {
        host.set("isHovering", test.hovering);
        host.set("reservesSlot", test.reserves);
        EXPECT_EQ(host.root()->isVisible(), test.visible);
        EXPECT_DOUBLE_EQ(host.root()->width(), test.width);
        EXPECT_EQ(host.item("dismissCross")->isVisible(), test.cross);
    }
    host.set("isHovering", true);
    host.grab(QStringLiteral("DismissButton"));
    SignalRecorder clicks;
    QObject::connect(host.root(), SIGNAL(activated()), &clicks, SLOT(record()));
    host.click(host.root());
    EXPECT_EQ(clicks.count, 1);
    // The reserved slot is still visible and 16 wide, so the click does land on it, but it must
    // not dismiss anything: the count stays at 1.
    host.set("isHovering", false);
    host.set("reservesSlot", true);
    host.click(host.root());
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(ChromeViews, tooltipBubbleStandsAboveItsAnchorOnlyWhileActive) {
    // Declared before the host, so it outlives the view that holds a pointer to it.
    PanelTooltipCenter center;
    // Runs the scheduled work at once and drops the delay, so the tooltip shows without a wait.
    center.schedule = [](double, std::function<void()> work) { work(); };
    ViewHost host(QStringLiteral("Chrome/PanelTooltipOverlay.qml"),
                  {{"center", QVariant::fromValue(static_cast<QObject*>(&center))}, {"reduceMotion", true}},
                  QSize(300, 200));
    QQuickItem* bubble = host.item("tooltipBubble");
    EXPECT_FALSE(bubble->isVisible());

    center.hover(UUID::random(), "Working on the tests", QRectF(100, 120, 40, 20), true);
    host.settle();
    ASSERT_TRUE(bubble->isVisible());
    EXPECT_EQ(textOf(host.item("tooltipText")), QStringLiteral("Working on the tests"));
    // The anchor's top is at 120 and the bubble ends 6 above it, at 114.
    EXPECT_NEAR(bubble->y() + bubble->height(), 120 - 6, 0.01);
    // This 120 is the anchor's middle: it starts at 100 and is 40 wide.
    EXPECT_NEAR(bubble->x() + bubble->width() / 2, 120, 0.01);
    const QImage image = host.grab(QStringLiteral("PanelTooltipOverlay"));
    // Three points in from the left edge at half height, beside the text, where the bubble's own
    // face shows.
    const QColor face = image.pixelColor(bubble->mapToScene(QPointF(3, bubble->height() / 2)).toPoint());
    EXPECT_TRUE(near(face, qColor(TorvelTheme::cardFace))) << describe(face);

    // Turning tooltips off hides the bubble but does not end it: once they are on again it is back
    // without a new hover. Only the dismissal below ends it.
    host.set("panelTooltipsActive", false);
    EXPECT_FALSE(bubble->isVisible());
    host.set("panelTooltipsActive", true);
    EXPECT_TRUE(bubble->isVisible());
    center.dismiss();
    host.settle();
    EXPECT_FALSE(bubble->isVisible());
}

TEST_F(ChromeViews, theFootLightFadesFromItsCentreToClearTwentyPointsOutOnEveryRenderer) {
    // Drawn by the software renderer of these tests as by any other: a shape, not a shader effect.
    ViewHost host(QStringLiteral("Chrome/FootLight.qml"), {{"color", QColor(Qt::white)}}, QSize());
    ASSERT_EQ(host.root()->width(), 40);
    ASSERT_EQ(host.root()->height(), 12);
    const QImage image = host.grab(QStringLiteral("FootLight"));
    const double ground = qColor(TorvelTheme::panelBottom).red();
    // The light is white, so its full red is 255 and the share of light is the rise above the
    // ground over 255 − ground.
    auto lit = [&](QPoint at) { return (image.pixelColor(at).red() - ground) / (255 - ground); };
    EXPECT_GT(lit({20, 6}), 0.9) << "full at the centre";
    EXPECT_NEAR(lit({30, 6}), 0.5, 0.1) << "half 10 points out";
    // 18 of the 20 points out, where an even fade leaves about a tenth.
    EXPECT_LT(lit({38, 6}), 0.15);
    EXPECT_LT(lit({1, 0}), 0.05) << "the ellipse leaves the corners clear";
    // Pixels 9 and 30 mirror each other: their middles are at 9.5 and 30.5, both 10.5 from the
    // centre at 20. Pixel 10 would lie one point nearer.
    EXPECT_NEAR(lit({9, 6}), lit({30, 6}), 0.02) << "alike on both sides";
}

TEST_F(ChromeViews, doneMomentDrawsOnlyTheLightsThatAreOn) {
    // Only the foot glow is given; the edge and the glow are left at their defaults and must stay
    // hidden.
    ViewHost host(QStringLiteral("Chrome/DoneMomentLayers.qml"), {{"footGlow", 0.22}}, QSize(300, 80));
    EXPECT_TRUE(findItem(host.item("doneFootLayer"), QStringLiteral("doneFootLight"))->isVisible());
    EXPECT_FALSE(findItem(host.item("doneEdgeLayer"), QStringLiteral("doneEdge"))->isVisible());
    EXPECT_FALSE(findItem(host.item("doneGlowLayer"), QStringLiteral("doneGlow"))->isVisible());
    host.set("edgeGlow", 1.0);
    host.set("glow", 1.0);
    EXPECT_TRUE(findItem(host.item("doneEdgeLayer"), QStringLiteral("doneEdge"))->isVisible());
    const QImage image = host.grab(QStringLiteral("DoneMomentLayers"));
    // The middle of the top row, where the edge light runs along the panel's border.
    const QColor edge = image.pixelColor(QPoint(150, 0));
    EXPECT_TRUE(near(edge, qColor(TorvelTheme::justDone), 40)) << describe(edge);
    // With live off the whole edge layer is hidden, although its glow is still set to 1.
    host.set("live", false);
    EXPECT_FALSE(host.item("doneEdgeLayer")->isVisible());
}

} // namespace
