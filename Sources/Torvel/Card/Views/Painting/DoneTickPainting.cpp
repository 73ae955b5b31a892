/*
 * Draws a round tick in three layers: an optional wash, the ring, then the check. The phase
 * chooses the inks, while the drawn part and the fade shape only the check, so wash and ring hold
 * still as those two change. The setters store a value, request a repaint and emit one shared
 * signal; the inks are looked up during the paint.
 */
#include "Torvel/Card/Views/Painting/DoneTickPainting.h"

#include "Torvel/Card/Glyphs/DoneTickMark.h"
#include "Torvel/Card/PathTrim.h"
#include "Torvel/Card/Glyphs/DoneCheckGlyph.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace torvel {

namespace {

QColor qColor(const ThemeColor& color) { return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha); }

// Names must match exactly; any other string is treated as rest.
DoneTickPhase phaseNamed(const QString& name) {
    if (name == QLatin1String("cardHover")) return DoneTickPhase::cardHover;
    if (name == QLatin1String("pointer")) return DoneTickPhase::pointer;
    if (name == QLatin1String("justDone")) return DoneTickPhase::justDone;
    if (name == QLatin1String("done")) return DoneTickPhase::done;
    return DoneTickPhase::rest;
}

} // namespace

DoneTickPainting::DoneTickPainting(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void DoneTickPainting::setPhase(const QString& phase) {
    if (phase == phaseName) return;
    phaseName = phase;
    update();
    Q_EMIT changed();
}

void DoneTickPainting::setDrawn(double drawn) {
    if (drawn == drawnPart) return;
    drawnPart = drawn;
    update();
    Q_EMIT changed();
}

void DoneTickPainting::setFade(double fade) {
    if (fade == fadeFactor) return;
    fadeFactor = fade;
    update();
    Q_EMIT changed();
}

void DoneTickPainting::paint(QPainter* painter) {
    const DoneTickMark::Inks inks = DoneTickMark::inks(phaseNamed(phaseName));
    // Three layers of 13.5 points centred in the frame; the ring's stroke straddles its outline, so
    // its outer edge meets a 15-point frame.
    const double side = std::min(width(), height()) * 13.5 / 15;
    // A 30 by 40 item gives a side of 27 at (1.5, 6.5).
    const QRectF layer((width() - side) / 2, (height() - side) / 2, side, side);
    painter->setRenderHint(QPainter::Antialiasing);
    if (inks.wash) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(qColor(*inks.wash));
        painter->drawEllipse(layer);
    }
    QPen ring(qColor(inks.ring), 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter->setPen(ring);
    // Clears the wash's brush, which would otherwise fill the ring's disc a second time and then
    // the check's path.
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(layer);
    QColor check = qColor(inks.check);
    // The three factors multiply: an ink alpha of 0.8, a fade of 0.5 and a check opacity of 0.5
    // give 0.2. The clamp bounds the fade alone, so an animation overshooting to 1.1 counts as 1.
    check.setAlphaF(check.alphaF() * std::clamp(fadeFactor, 0.0, 1.0) * inks.checkOpacity);
    painter->setPen(QPen(check, inks.checkWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(PathTrim::leading(DoneCheckGlyph::path(layer), drawnPart));
}

} // namespace torvel
