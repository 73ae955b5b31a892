/*
 * Renders the settings row once per animation name, freezes its tile and checks the tile's size,
 * its position and the lightness of one pixel in the grabbed image.
 */
#include "Torvel/SettingsUI/Pages/NotchMiniAnimView.h"

#include "Support/QuickViewHost.h"
#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(BehaviorToggleRow, drawsItsStillFrameBesideTheTitleWithReducedMotion) {
    testing::TemporarySettings settings;
    struct Case {
        const char* animation;
        // A point of the tile and whether the frame darkens it.
        QPoint probe;
        bool dark;
    };
    // Full screen covers the whole tile; a half-collapsed panel leaves the corner light.
    const std::vector<Case> cases{
        {"hideFullscreen", {3, 40}, true},
        {"collapseMouseLeave", {3, 40}, false},
        {"clickJumpCollapse", {36, 30}, true},
    };
    for (const Case& c : cases) {
        testing::QuickViewHost view("Torvel.SettingsUI", "BehaviorToggleRow.qml",
                                    {{"title", "Hide in fullscreen"}, {"animation", c.animation}}, QColor(Qt::white),
                                    QSize(400, 60));
        // The item name is built from the animation. A missing item or another type gives null,
        // and the assert stops the test before the pointer is used.
        auto* tile = qobject_cast<NotchMiniAnimView*>(view.item((std::string("notchMiniAnim_") + c.animation).c_str()));
        ASSERT_NE(tile, nullptr) << c.animation;
        // Motion is reduced before settling and grabbing, otherwise the probed pixel would depend
        // on how far the animation had run.
        tile->setReduceMotion(true);
        view.settle();
        EXPECT_EQ(tile->width(), 72);
        EXPECT_EQ(tile->height(), 48);
        const QImage drawn = view.grab(QStringLiteral("behavior-toggle-") + c.animation);
        // Probes are in tile coordinates, but the image is read in scene coordinates.
        const QPointF at = tile->mapToScene(c.probe);
        const QColor pixel = drawn.pixelColor(static_cast<int>(at.x()), static_cast<int>(at.y()));
        EXPECT_EQ(pixel.lightness() < 128, c.dark) << c.animation << " " << pixel.lightness();
        EXPECT_GE(tile->mapToScene({0, 0}).x(), 0);
    }
}

} // namespace
} // namespace torvel
