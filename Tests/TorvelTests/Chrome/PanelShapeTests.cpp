#include "TorvelTests/Chrome/ChromeViewHost.h"

#include "Support/TemporaryFolder.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QVariantMap>

#include <string>

#include <gtest/gtest.h>

namespace {

using namespace torvel;
using namespace torvel::testing;

using PanelShapes = ChromeViewTest;

// A red bar in a window at x 50 that clips its children (`clipWidth` wide, 100 at first), the bar
// `offset` points from the window's left edge; `grow` widens it by one point, which changes its
// path.
constexpr const char* scene = R"(
import QtQuick
import QtQuick.Shapes
import Torvel.Chrome
Rectangle {
    width: 200; height: 100; color: "black"
    property real offset: 0
    property real grow: 0
    property real clipWidth: 100
    Item {
        x: 50; width: clipWidth; height: 100; clip: true
        PanelShape {
            x: offset; y: 40; width: 40 + grow; height: 20
            ShapePath {
                strokeWidth: -1; fillColor: "red"
                PathSvg { path: "M 0 0 L " + (40 + grow) + " 0 L " + (40 + grow) + " 20 L 0 20 Z" }
            }
        }
    }
}
)";

int redPixels(const QImage& image, int fromX, int toX) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = fromX; x < toX; ++x) count += image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 60;
    }
    return count;
}

QString sceneFile(const TemporaryFolder& folder) {
    QFile file(QString::fromStdString(folder.path() + "/Scene.qml"));
    if (file.open(QIODevice::WriteOnly)) file.write(scene);
    return file.fileName();
}

void load(QQuickView& view, const QString& file, const QVariantMap& properties) {
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setInitialProperties(properties);
    view.setSource(QUrl::fromLocalFile(file));
    for (const QQmlError& error : view.errors()) ADD_FAILURE() << error.toString().toStdString();
    view.show();
    view.grabWindow();
}

// The software scene graph drew a shape that changed while it stood clipped away with no clip:
// the open panel's lamps and lights showed beside the island while it widened.
TEST_F(PanelShapes, aShapeChangedWhileClippedAwayStaysInsideItsClip) {
    TemporaryFolder folder("torvel-panel-shape");
    const QString file = sceneFile(folder);

    const struct {
        double offset;
        int insideClip;  // red pixels the clip keeps once the bar is wider
    } cases[] = {{-45, 0}, {-20, 21 * 20}, {10, 41 * 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        QQuickView view;
        load(view, file, {{"offset", c.offset}});
        view.rootObject()->setProperty("grow", 1);
        const QImage shot = view.grabWindow();
        shot.save(artefactFolder() + QStringLiteral("/panel-shape-clipped-%1.png").arg(c.offset));
        EXPECT_EQ(redPixels(shot, 0, 50), 0) << "drawn left of its clip";
        EXPECT_EQ(redPixels(shot, 150, 200), 0) << "drawn right of its clip";
        EXPECT_NEAR(redPixels(shot, 50, 150), c.insideClip, 20);
    }
}

// A shape left out while it stood clipped away shows again once it moves into view or its clip
// widens to take it in.
TEST_F(PanelShapes, aShapeClippedAwayShowsAgainWhenItOrItsClipComesToIt) {
    TemporaryFolder folder("torvel-panel-shape");
    const QString file = sceneFile(folder);
    const struct {
        const char* change;
        const char* property;
        double value;
        int shownFrom;  // the first column of the bar on screen
    } cases[] = {{"the bar moves in", "offset", 10, 60}, {"its clip widens", "clipWidth", 150, 160}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        QQuickView view;
        load(view, file, {{"offset", c.property == std::string("offset") ? -45.0 : 110.0}});
        EXPECT_EQ(redPixels(view.grabWindow(), 0, 200), 0) << "drawn while clipped away";
        view.rootObject()->setProperty(c.property, c.value);
        const QImage shot = view.grabWindow();
        EXPECT_NEAR(redPixels(shot, c.shownFrom, c.shownFrom + 40), 40 * 20, 20);
    }
}

} // namespace
