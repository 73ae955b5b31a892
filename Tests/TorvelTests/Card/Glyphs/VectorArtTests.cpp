#include "Torvel/Card/Glyphs/VectorArt.h"
#include "Torvel/Card/Views/Painting/VectorSymbol.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace torvel;
using namespace torvel::testing;

class VectorArtDrawing : public ChromeViewTest {};

bool blank(const QColor& pixel) { return pixel.alpha() < 10; }

// A right half circle made of an arc and a rotation, stroked, as a symbol may now be written.
constexpr const char* arcAndTransform = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
  <g transform="translate(12 12) rotate(90)">
    <path d="M-8 0 A8 8 0 0 1 8 0" fill="none" stroke="currentColor" stroke-width="3"/>
  </g>
</svg>
)svg";

TEST_F(VectorArtDrawing, drawsArcsTransformsAndStrokesInTheTint) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = QDir(folder.path()).filePath(QStringLiteral("half.svg"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(arcAndTransform);
    }
    const auto art = VectorArt::load(file);
    ASSERT_TRUE(art);
    const QColor tint(255, 128, 0);
    const QImage image = art->renderTinted(QSize(48, 48), tint);
    image.save(QDir(artefactFolder()).filePath(QStringLiteral("VectorArt-arcAndTransform.png")));
    // The arc, turned a quarter, runs from the top through the right to the bottom.
    for (const QPoint on : {QPoint(40, 24), QPoint(24, 8), QPoint(24, 40)}) {
        SCOPED_TRACE(describe(image.pixelColor(on)));
        EXPECT_TRUE(near(image.pixelColor(on), tint, 4));
    }
    for (const QPoint off : {QPoint(8, 24), QPoint(24, 24), QPoint(4, 4)}) {
        SCOPED_TRACE(describe(image.pixelColor(off)));
        EXPECT_TRUE(blank(image.pixelColor(off)));
    }

    EXPECT_FALSE(VectorArt::load(QDir(folder.path()).filePath(QStringLiteral("absent.svg"))));
}

// The u-turn's bend is an arc: a symbol on screen draws it in the view's colour.
TEST_F(VectorArtDrawing, aSymbolOnScreenDrawsItsArcInItsColour) {
    QQuickWindow window;
    window.setColor(Qt::black);
    window.resize(48, 48);
    auto* symbol = new VectorSymbol(window.contentItem());
    symbol->setSize(QSizeF(48, 48));
    symbol->setName(QStringLiteral("arrow.uturn.backward"));
    symbol->setColor(QColor(Qt::white));
    window.show();
    for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();
    const QImage image = window.grabWindow();
    image.save(QDir(artefactFolder()).filePath(QStringLiteral("VectorSymbol-uturn.png")));
    // The bend's far side, (20, 16) of the 24-unit box, and its hollow centre, (14, 16).
    EXPECT_TRUE(near(image.pixelColor(40, 32), Qt::white, 4)) << describe(image.pixelColor(40, 32));
    EXPECT_TRUE(near(image.pixelColor(28, 32), Qt::black, 4)) << describe(image.pixelColor(28, 32));
    // The arrow head's tip stays where it was drawn.
    EXPECT_TRUE(near(image.pixelColor(9, 20), Qt::white, 40)) << describe(image.pixelColor(9, 20));
}

} // namespace
