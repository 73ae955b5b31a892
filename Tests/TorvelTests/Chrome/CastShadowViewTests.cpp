/*
 * Draws small QML scenes in a window of their own and reads the light of shadows and glows back
 * from grabbed pixels, then checks the pictures behind them without a window. A Scene loads the
 * markup and shows it; a test finds its items by object name, maps points of an item to the window
 * and grabs frames until those points look right. The same points are then checked on the frame
 * that came back, so a wait that ends without success shows up as a failed expectation with its
 * measured value.
 */
#include "TorvelTests/Chrome/ChromeViewHost.h"

#include "Support/EventLoop.h"

#include "Torvel/Chrome/Shadows/ShadowPictures.h"
#include "TorvelCore/Shadows/AlphaMask.h"
#include "TorvelCore/Shadows/ShadowBlur.h"
#include "TorvelCore/Shadows/ShadowNinePatch.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using namespace torvel;
using namespace torvel::testing;

using CastShadowViews = ChromeViewTest;

// A few chrome views laid out by a scene of the test's own, on the software renderer over the
// panel's foot colour.
class Scene {
public:
    // On a load error the failure is recorded and the window stays empty, so item() finds nothing
    // and the caller's ASSERT_TRUE on its items stops the test. The import path has to be set
    // before the component is created, or the Torvel modules in the markup would not resolve.
    Scene(const char* qml, QSize size) {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(QByteArray("import QtQuick\nimport Torvel.Chrome\nimport Torvel.Card\n") + qml, QUrl());
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!root) {
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        window.setColor(qColor(TorvelTheme::panelBottom));
        window.resize(size);
        // Hanging the root under the window's content item makes it drawn but does not hand over
        // ownership; the unique_ptr still deletes it.
        root->setParentItem(window.contentItem());
        window.show();
    }

    // The search starts at the content item, whose child is the root, so the root can be found by
    // name as well.
    QQuickItem* item(const char* name) const { return findItem(window.contentItem(), QString::fromLatin1(name)); }

    // Draws until what it shows meets the test; a grabbed glow takes a few frames to arrive.
    QImage drawnUntil(const std::function<bool(const QImage&)>& shows) {
        QImage image;
        // The outcome of the wait is not looked at: the last grab is returned either way, and the
        // caller must check it again.
        runEventLoopUntil([&] {
            image = window.grabWindow();
            return shows(image);
        });
        return image;
    }

    void keep(const QImage& image, const QString& name) const {
        image.save(QDir(artefactFolder()).filePath(name + QStringLiteral(".png")));
    }

    // The order of the members matters: they are destroyed from the last to the first, so the
    // items go before the window that shows them and the engine that made them.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

// How strongly a pixel is lit by `light` over the panel's foot colour, from 0 to 1, by its red.
double litBy(const QImage& image, QPointF at, const ThemeColor& light) {
    // Solves seen = ground + share × (light − ground) for the share. With a ground of 20 and a
    // light of 220, a red of 120 gives 100 / 200 = 0.5. The light's red must differ from the
    // ground's, or the divisor is zero. The point is rounded to the nearest pixel, halves upwards
    // for points inside the window.
    const QColor seen = image.pixelColor(at.toPoint());
    const double ground = TorvelTheme::panelBottom.red * 255;
    return (seen.red() - ground) / (light.red * 255 - ground);
}

TEST_F(CastShadowViews, theNeedsYouLineAndLampGlowWhereNoShaderRuns) {
    Scene scene(R"(
        Item {
            width: 260; height: 90
            NeedsYouGlowLine { objectName: "line"; x: 20; y: 20; width: 200 }
            NeedsYouLamp { objectName: "lamp"; x: 110; y: 60 }
        })",
                QSize(260, 90));
    QQuickItem* line = scene.item("line");
    QQuickItem* lamp = scene.item("lamp");
    ASSERT_TRUE(line && lamp);
    const ThemeColor amber = TorvelTheme::needsYou;
    // Under the line's middle: its glow falls 2 points down.
    const QPointF underLine = line->mapToScene(QPointF(100, 4));
    const QImage image = scene.drawnUntil([&](const QImage& shot) { return litBy(shot, underLine, amber) > 0.15; });
    scene.keep(image, QStringLiteral("CastShadow-needsYouLineAndLamp"));

    EXPECT_GT(litBy(image, underLine, amber), 0.15) << describe(image.pixelColor(underLine.toPoint()));
    // The line's top is at y 20 of the window, so the point at −1.5 falls on 18.5 and rounds to
    // pixel row 19, the row just above the line.
    EXPECT_GT(litBy(image, underLine, amber), 2 * litBy(image, line->mapToScene(QPointF(100, -1.5)), amber))
        << "the line's light is cast downwards";
    EXPECT_LT(litBy(image, line->mapToScene(QPointF(100, 2.5 + 12)), amber), 0.01) << "and reaches no farther than its blur";
    // 98 points right of the middle is 2 points short of the end of the 200-point line.
    EXPECT_LT(litBy(image, underLine + QPointF(98, 0), amber), litBy(image, underLine, amber) / 2)
        << "the faded ends of the line glow less";

    // The lamp glows all round as the blur of its capsule gives: 0.85 of the needs-you colour.
    const ShadowBlur blur{5, 11, 0};
    // The corner radius 4.5 is half the height of 9, which makes the rounded rectangle a capsule
    // that fills its 26 × 9 mask.
    const AlphaMask glow = blur.cast(AlphaMask::roundedRectangle(26, 9, 0, 0, 26, 9, 4.5));
    const struct {
        const char* where;
        QPoint pixel;  // of the capsule, which is 26 × 9 at whole pixels
    } around[] = {{"right", {27, 4}}, {"left", {-2, 4}}, {"above", {13, -2}}, {"below", {13, 10}}};
    for (const auto& side : around) {
        SCOPED_TRACE(side.where);
        // The cast mask is larger than the capsule by the blur's reach on each side, so capsule
        // coordinates are shifted by it before the lookup; without that, −2 would not be a column
        // of the mask.
        const double expected = 0.85 * glow.at(side.pixel.x() + blur.reach(), side.pixel.y() + blur.reach());
        const QPointF at = lamp->mapToScene(QPointF(side.pixel));
        // Keeps the next check meaningful: with a tolerance of 0.03, an expected value near zero
        // would also match a lamp without a glow.
        EXPECT_GT(expected, 0.1);
        EXPECT_NEAR(litBy(image, at, amber), expected, 0.03) << describe(image.pixelColor(at.toPoint()));
    }
}

TEST_F(CastShadowViews, aGrabbedSourceIsGrabbedAgainOnceItsNewSizeSettles) {
    Scene scene(R"(
        Item {
            width: 200; height: 60
            Item {
                id: source; objectName: "source"; x: 10; y: 10; width: 40; height: 20
                Rectangle { width: 20; height: 20; color: "white" }
                Rectangle { anchors.right: parent.right; width: 10; height: 20; color: "white" }
            }
            CastShadow {
                anchors.fill: source; source: source
                color: Qt.rgba(1, 1, 1, 0.6); radius: 3; samples: 7; verticalOffset: 4
            }
        })",
                QSize(200, 60));
    QQuickItem* source = scene.item("source");
    ASSERT_TRUE(source);
    const ThemeColor white{1, 1, 1, 1};
    // The source ends at y 30 of the window and this point rounds to row 33, which the shadow
    // covers because it is moved down by 4.
    const QPointF underBlock = source->mapToScene(QPointF(10, 22.5));
    // The blocks cover 0 to 20 and 30 to 40 of the source. This point lies in the gap between
    // them, farther from either than the blur radius of 3.
    const QPointF betweenBlocks = source->mapToScene(QPointF(25.5, 10.5));
    QImage image = scene.drawnUntil([&](const QImage& shot) { return litBy(shot, underBlock, white) > 0.2; });
    EXPECT_GT(litBy(image, underBlock, white), 0.2) << "the block casts its shadow 4 points down";
    EXPECT_LT(litBy(image, betweenBlocks, white), 0.01);

    // Stretched at first, the picture is grabbed again at the new width: the blocks keep their
    // size and the right one its place at the right edge.
    source->setWidth(120);
    const QPointF underRightBlock = source->mapToScene(QPointF(115, 22.5));
    const QPointF leftOfRightBlock = source->mapToScene(QPointF(95.5, 10.5));
    image = scene.drawnUntil([&](const QImage& shot) {
        // The two dark points tell a new grab from the stretched old one. Stretched from 40 to 120
        // points, the old picture is three times as wide: its left block would cover 0 to 60, with
        // 25.5 in it, and its right block 90 to 120, with 95.5 in it. Grabbed anew, the blocks
        // cover 0 to 20 and 110 to 120, and both points are clear. The point under the right block
        // is lit in either case, so it could not tell them apart.
        return litBy(shot, underRightBlock, white) > 0.2 && litBy(shot, leftOfRightBlock, white) < 0.01 &&
               litBy(shot, betweenBlocks, white) < 0.01;
    });
    scene.keep(image, QStringLiteral("CastShadow-regrabbed"));
    EXPECT_GT(litBy(image, underRightBlock, white), 0.2) << describe(image.pixelColor(underRightBlock.toPoint()));
    EXPECT_LT(litBy(image, leftOfRightBlock, white), 0.01) << describe(image.pixelColor(leftOfRightBlock.toPoint()));
    EXPECT_LT(litBy(image, betweenBlocks, white), 0.01);
    EXPECT_GT(litBy(image, underBlock, white), 0.2);
}

TEST_F(CastShadowViews, aNinePatchShadowStretchesWithItsPlateAndASecondGlowBlursTheFirst) {
    Scene scene(R"(
        Item {
            width: 200; height: 160
            Item {
                x: 20; y: 20; width: 100; height: 40
                CastShadow {
                    anchors.fill: plate; source: plate; sourceCornerRadius: 12
                    color: Qt.rgba(1, 1, 1, 0.5); radius: 5; samples: 11; verticalOffset: 2
                }
                Rectangle { id: plate; objectName: "plate"; anchors.fill: parent; radius: 12; color: "#0E1013" }
            }
            ConversationDisclosure { objectName: "disclosure"; x: 150; y: 120; stateInk: "#43D08A" }
        })",
                QSize(200, 160));
    QQuickItem* plate = scene.item("plate");
    QQuickItem* disclosure = scene.item("disclosure");
    ASSERT_TRUE(plate && disclosure);
    const ThemeColor white{1, 1, 1, 1};
    // Both this point and the later one lie 2.5 points below the plate's foot, at 62.5 and 122.5
    // in the window, so they round alike and their strengths can be compared directly.
    const QPointF belowPlate = plate->mapToScene(QPointF(50, 40 + 2.5));
    QImage image = scene.drawnUntil([&](const QImage& shot) { return litBy(shot, belowPlate, white) > 0.1; });
    const double shadowBelow = litBy(image, belowPlate, white);
    EXPECT_GT(shadowBelow, 0.1);

    // The plate and its shadow follow the parent by their anchors, so setting the parent's height
    // stretches both from 40 to 100.
    plate->parentItem()->setHeight(100);
    const QPointF belowTallerPlate = plate->mapToScene(QPointF(50, 100 + 2.5));
    image = scene.drawnUntil([&](const QImage& shot) { return litBy(shot, belowTallerPlate, white) > 0.1; });
    EXPECT_NEAR(litBy(image, belowTallerPlate, white), shadowBelow, 0.01)
        << "the same shadow at the new foot, drawn from the same picture";

    // The disclosure's near glow is drawn by its far glow, which is cast from it: both show or neither.
    QQuickItem* chevron = scene.item("disclosureChevron");
    ASSERT_TRUE(chevron);
    const QPoint rightOfTip = chevron->mapToScene(QPointF(10, 3)).toPoint();
    const QPoint leftOfTip = chevron->mapToScene(QPointF(-2, 3)).toPoint();
    // Counts steps of green, out of 255, above the panel's colour: more than 2 counts as a glow, 0
    // or less as none.
    auto green = [](const QImage& shot, QPoint at) {
        return shot.pixelColor(at).green() - qColor(TorvelTheme::panelBottom).green();
    };
    image = scene.drawnUntil([&](const QImage& shot) { return green(shot, rightOfTip) > 2 && green(shot, leftOfTip) > 2; });
    scene.keep(image, QStringLiteral("CastShadow-plateAndDisclosure"));
    EXPECT_GT(green(image, rightOfTip), 2) << describe(image.pixelColor(rightOfTip));
    EXPECT_NEAR(green(image, rightOfTip), green(image, leftOfTip), 1) << "evenly on both sides";
    disclosure->setProperty("isAtRest", true);
    // Waits for the right side alone; the left is then checked on the same frame, so one glow
    // staying behind would be noticed.
    image = scene.drawnUntil([&](const QImage& shot) { return green(shot, rightOfTip) <= 0; });
    EXPECT_LE(green(image, rightOfTip), 0) << "at rest neither glows";
    EXPECT_LE(green(image, leftOfTip), 0);
}

TEST(ShadowPictures, equalLooksShareOnePictureWhateverTheStretchedSize) {
    const ShadowBlur blur{8, 17, 0};
    const QColor black(0, 0, 0, 128);
    const QImage tall = ShadowPictures::roundedRectangle(ShadowNinePatch::plan(400, 300, 14, blur.reach()), blur, black);
    const QImage wide = ShadowPictures::roundedRectangle(ShadowNinePatch::plan(520, 120, 14, blur.reach()), blur, black);
    // Images that share their data have the same cache key, so this proves one shared picture and
    // not just two equal ones.
    EXPECT_EQ(tall.cacheKey(), wide.cacheKey());
    // Each side needs 14 pixels for the corner and 16 more for the blur, with one middle pixel
    // between them to stretch: 2 × 30 + 1 = 61. Neither the plate's width nor its height enters
    // into it.
    EXPECT_EQ(tall.size(), QSize(2 * (14 + 16) + 1, 2 * (14 + 16) + 1));
    const QImage redder = ShadowPictures::roundedRectangle(ShadowNinePatch::plan(400, 300, 14, blur.reach()), blur, QColor(255, 0, 0, 128));
    EXPECT_NE(redder.cacheKey(), tall.cacheKey());
    // The middle of the picture holds the shadow at its full strength, premultiplied.
    EXPECT_EQ(qAlpha(tall.pixel(30, 30)), 128);
    // Premultiplied, the red of 255 at alpha 128 is stored as 255 × 128 / 255 = 128.
    EXPECT_EQ(qRed(redder.pixel(30, 30)), 128);

    QImage source(10, 4, QImage::Format_ARGB32_Premultiplied);
    source.fill(qRgba(255, 255, 255, 255));
    const ShadowBlur small{2, 5, 0};
    const auto cast = ShadowPictures::cast(source, small, black, QPoint(0, 3), true);
    EXPECT_EQ(cast.origin, QPoint(-2, 0)) << "moved 3 down, the shadow spills 2 pixels left and right and 5 down";
    // The shadow alone is 14 × 8, the 10 × 4 source grown by 2 on each side, and covers rows 1 to
    // 8 once moved down by 3. Together with the source's rows 0 to 3 that makes 9 rows, starting
    // at the source's own top.
    EXPECT_EQ(cast.picture.size(), QSize(14, 4 + 5));
    EXPECT_EQ(cast.picture.pixel(2 + 5, 1), qRgba(255, 255, 255, 255)) << "the source lies over its shadow";
    EXPECT_GT(qAlpha(cast.picture.pixel(2 + 5, 5)), 100) << "its shadow under it";
    EXPECT_LT(qAlpha(cast.picture.pixel(2 + 5, 8)), qAlpha(cast.picture.pixel(2 + 5, 5)));
    EXPECT_EQ(ShadowPictures::cast(source, small, black, QPoint(0, 3), true).picture.cacheKey(), cast.picture.cacheKey());
    const auto alone = ShadowPictures::cast(source, small, black, QPoint(0, 3), false);
    EXPECT_EQ(alone.origin, QPoint(-2, 1)) << "the shadow alone";
    EXPECT_EQ(alone.picture.size(), QSize(14, 8));
    // The same shadow pixel in both pictures: the shadow alone starts one row lower, so its row 4
    // is row 5 of the joined picture.
    EXPECT_EQ(qAlpha(alone.picture.pixel(2 + 5, 4)), qAlpha(cast.picture.pixel(2 + 5, 5)));
}

} // namespace
