/*
 * Paints a band of light crossing a label by drawing the text with a gradient pen that is clear
 * outside the band. A view moves the light by setting the band's left edge. Changes of text, font
 * or brightness always request a repaint, while a move does so only if the band touches the item
 * before or after it.
 */
#include "Torvel/Card/Views/Painting/TypingBandPainting.h"

#include "Torvel/Card/TypingIndicatorBand.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>

namespace torvel {

TypingBandPainting::TypingBandPainting(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void TypingBandPainting::setText(const QString& text) {
    if (label == text) return;
    label = text;
    update();
    Q_EMIT changed();
}

void TypingBandPainting::setFont(const QFont& font) {
    if (labelFont == font) return;
    labelFont = font;
    update();
    Q_EMIT changed();
}

void TypingBandPainting::setBright(bool bright) {
    if (isBright == bright) return;
    isBright = bright;
    update();
    Q_EMIT changed();
}

void TypingBandPainting::setBandX(double x) {
    if (bandLeft == x) return;
    // Between sweeps the band waits beside the label: the letters look the same, so nothing redraws.
    const bool redraws = lightsLabel(bandLeft) || lightsLabel(x);
    // Stored only after both positions are tested: a band that has just left needs one last paint
    // to clear the letters it lit.
    bandLeft = x;
    if (redraws) update();
    Q_EMIT changed();
}

bool TypingBandPainting::lightsLabel(double left) const {
    // With a band 40 wide and an item 100 wide, left edges strictly between -40 and 100 light the
    // label.
    return left + TypingIndicatorBand::make(isBright).width > 0 && left < width();
}

void TypingBandPainting::paint(QPainter* painter) {
    if (label.isEmpty()) return;
    const TypingIndicatorBand band = TypingIndicatorBand::make(isBright);
    // Beyond its ends the gradient continues its end colours, both fully clear, so letters outside
    // the band stay unlit.
    QLinearGradient light(bandLeft, 0, bandLeft + band.width, 0);
    light.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0));
    light.setColorAt(band.innerStop, QColor::fromRgbF(1, 1, 1, band.edgeOpacity));
    light.setColorAt(0.5, QColor::fromRgbF(1, 1, 1, band.peakOpacity));
    // Mirrors the inner stop around the peak: 0.3 on one side puts this one at 0.7.
    light.setColorAt(1 - band.innerStop, QColor::fromRgbF(1, 1, 1, band.edgeOpacity));
    light.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setFont(labelFont);
    painter->setPen(QPen(QBrush(light), 0));
    // On the label's own baseline, so the lit letters lie over the drawn ones.
    painter->drawText(QPointF(0, QFontMetricsF(labelFont).ascent()), label);
}

} // namespace torvel
