/*
 * Renders the drop halo, landing line and refusal caption in a 300 by 380 host and checks item
 * geometry as well as grabbed pixels. A controller fed with the fixture's frames takes a pointer
 * change, the QML reads the result through its controller property, and settle() runs before the
 * items are measured. The last test builds a scene of two rows instead, because the lift belongs
 * to the rows and not to the overlays.
 */
#include "Torvel/List/Drag/SessionListDragController.h"

#include "Support/DragFixture.h"
#include "Support/QuickViewHost.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::near;
using testing::qColor;

// The QML receives a plain pointer, so the controller has to outlive the host. The tests declare
// the controller first, which destroys it last.
testing::QuickViewHost overlays(SessionListDragController& controller) {
    return testing::QuickViewHost(QStringLiteral("Torvel.List.Drag"), QStringLiteral("DragOverlays.qml"),
                                  {{"controller", QVariant::fromValue(&controller)}}, qColor(TorvelTheme::panelBottom),
                                  QSize(300, 380));
}

std::unique_ptr<SessionListDragController> fixtureController() {
    SessionListDragController::Host host;
    host.cardFrames = [] { return DragFixture::cardFrames(); };
    host.headerFrames = [] { return DragFixture::headerFrames(); };
    host.pinKey = [](const std::string& id) { return std::optional<std::string>("key-" + id); };
    // With motion reported as reduced, the lift test can compare exact positions right after a
    // change, without waiting for an animation.
    host.reduceMotion = [] { return true; };
    // Only the refusal text is spelled out, because its two placeholders must be seen filled in
    // with the group and the app. Other keys come back unchanged.
    host.text = [](std::string_view key) {
        return key == "drag_refused_app_group" ? std::string("%1$@ lives in the %2$@ app. Cards can't move here.")
                                               : std::string(key);
    };
    auto controller = std::make_unique<SessionListDragController>(host);
    controller->setGroupSections(DragFixture::sections());
    return controller;
}

TEST(DragOverlaysView, drawsTheHaloAndLineOfAnotherGroupInItsHue) {
    auto controller = fixtureController();
    testing::QuickViewHost host = overlays(*controller);
    // Both items exist from the start and are merely hidden, so the pointers taken here still
    // serve once the drag has begun.
    QQuickItem* halo = host.item("cardDropHalo");
    QQuickItem* line = host.item("dropLine");
    ASSERT_TRUE(halo && line);
    EXPECT_FALSE(halo->isVisible());
    EXPECT_FALSE(line->isVisible());

    // The card is pressed at y 170 and the pointer now stands at y 230, which is over Beta while
    // the card comes from Alpha.
    controller->cardDragChanged("b", "Alpha", false, 10, 170, 10, 230);
    host.settle();
    EXPECT_TRUE(halo->isVisible());
    EXPECT_EQ(halo->y(), 226);
    EXPECT_EQ(halo->height(), 24);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->y(), 237);
    EXPECT_FALSE(host.item("dragCaption")->isVisible());
    const QImage image = host.grab(QStringLiteral("DragOverlays-halo-and-line"));
    const QColor hue = qColor(TorvelTheme::workspaceHue("Beta"));
    EXPECT_TRUE(near(image.pixelColor(150, 237), hue, 6)) << image.pixelColor(150, 237).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(150, 226), hue, 40)) << "the halo's border";
    // The halo spans y 226 to 250 and the line starts at 237. Row 241 is therefore still inside
    // the halo but already below the line.
    EXPECT_FALSE(near(image.pixelColor(150, 241), hue, 40)) << "a thin line over the halo's faint fill";
    EXPECT_TRUE(near(image.pixelColor(6, 238), hue, 6)) << "the knob at the line's inset start";
}

TEST(DragOverlaysView, showsTheRefusalCaptionWithoutALandingLine) {
    auto controller = fixtureController();
    testing::QuickViewHost host = overlays(*controller);
    // At y 300 the pointer is over the Codex group, which takes no cards from elsewhere.
    controller->cardDragChanged("b", "Alpha", false, 10, 170, 10, 300);
    host.settle();
    EXPECT_FALSE(host.item("dropLine")->isVisible());
    QQuickItem* caption = host.item("dragCaption");
    ASSERT_TRUE(caption);
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->y(), 276);
    EXPECT_EQ(host.item("dragCaptionText")->property("text").toString(),
              QStringLiteral("Codex lives in the ChatGPT app. Cards can't move here."));
    const QImage image = host.grab(QStringLiteral("DragOverlays-refused"));
    // The caption's plate is darker than the panel's ground, and text is drawn on it.
    const QColor plate = image.pixelColor(14, 277);
    EXPECT_LT(plate.lightness(), qColor(TorvelTheme::panelBottom).lightness() + 1);
    int lit = 0;
    // Scans one pixel row, 9 below the caption's top, from x 18 to 199. Glyph strokes crossing
    // that row show up as pixels brighter than 80, and a bare plate would leave the count near
    // zero.
    for (int x = 18; x < 200; ++x) lit += image.pixelColor(x, 276 + 9).lightness() > 80 ? 1 : 0;
    EXPECT_GT(lit, 5) << "the caption's words";
}

TEST(DragOverlaysView, liftsOnlyTheDraggedRowAboveItsNeighbours) {
    auto controller = fixtureController();
    // The pointer goes from y 170 to 130, so card b is lifted by 130 - 170 = -40 before the rows
    // are even created.
    controller->cardDragChanged("b", "Alpha", false, 10, 170, 10, 130);
    // Two rows as the list draws them, each wrapped in its lift.
    QQmlEngine engine;
    // As in the app: the lift's shadow comes from the chrome's module.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent rows(&engine);
    // The comma expressions read controller.revision only to make each binding depend on it; the
    // value itself is dropped. QML does not track what a C++ method reads inside, so without that
    // read the style would not follow the cancel at the end.
    rows.setData("import QtQuick\nimport Torvel.List.Drag\n"
                 "Item { width: 300; height: 200; required property SessionListDragController controller\n"
                 "  GroupDragLift { objectName: 'liftB'; y: 100; width: 300; height: 60\n"
                 "    style: controller.revision, controller.cardLiftStyle('b')\n"
                 "    Rectangle { anchors.fill: parent; color: 'white' } }\n"
                 "  GroupDragLift { objectName: 'liftA'; y: 40; width: 300; height: 60\n"
                 "    style: controller.revision, controller.cardLiftStyle('a')\n"
                 "    Rectangle { anchors.fill: parent; color: 'gray' } } }",
                 // Beside the module's files, whose own types a text without an address cannot see.
                 QUrl(QStringLiteral("qrc:/qt/qml/Torvel/List/Drag/LiftedRows.qml")));
    for (const QQmlError& error : rows.errors()) ADD_FAILURE() << error.toString().toStdString();
    ASSERT_EQ(rows.status(), QQmlComponent::Ready);
    std::unique_ptr<QObject> root(rows.createWithInitialProperties({{"controller", QVariant::fromValue(controller.get())}}));
    // Creation can add errors that compiling did not find, so they are listed again before the
    // root is checked.
    for (const QQmlError& error : rows.errors()) ADD_FAILURE() << error.toString().toStdString();
    ASSERT_TRUE(root);
    auto* lifted = root->findChild<QQuickItem*>("liftB");
    auto* still = root->findChild<QQuickItem*>("liftA");
    ASSERT_TRUE(lifted && still);
    // The wrapper keeps its place in the list and only its content shifts. The z value sits on the
    // wrapper, since z orders siblings and the wrappers are the siblings here.
    auto content = [](QQuickItem* lift) { return lift->findChild<QQuickItem*>("liftedContent"); };
    EXPECT_EQ(content(lifted)->y(), -40);
    EXPECT_EQ(lifted->z(), 1);
    EXPECT_NEAR(content(lifted)->opacity(), 0.92, 1e-9);
    EXPECT_EQ(content(still)->y(), 0);
    EXPECT_EQ(still->z(), 0);
    EXPECT_EQ(content(still)->opacity(), 1);

    controller->cancelCardDrag();
    EXPECT_EQ(content(lifted)->y(), 0) << "the lift ends with the drag";
}

} // namespace
} // namespace torvel
