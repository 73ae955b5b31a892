/*
 * Draws the overlay of a mascot as a single layer, redrawn on a tick, a resize or a change of
 * input. The setters pass through follow(), which picks the timeline's interval, signals and then
 * calls refresh(). refresh() keeps the new picture and asks for a frame if it differs from the one
 * kept, and updatePaintNode() shows what was kept.
 */
#include "Torvel/Creatures/Views/MascotOverlayCanvas.h"

#include "Torvel/Creatures/MascotLayerNode.h"
#include "Torvel/Creatures/MascotPicture.h"
#include "Torvel/Creatures/MascotTextures.h"

#include <QQuickWindow>

#include <cmath>

namespace torvel {

MascotOverlayCanvas::MascotOverlayCanvas(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    connect(&timeline, &MascotTimeline::timeChanged, this, &MascotOverlayCanvas::refresh);
}

void MascotOverlayCanvas::refresh() {
    // A hidden item would still make its window draw a frame; it catches up when shown.
    if (!isVisible()) return;
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
    // The drawing is sized from the item's width; the height is not used.
    CreaturePixelPicture next = MascotPainting::overlay(overlayValue, width(), ratio, timeline.time(), reduced,
                                                        timeline.inputs().animationsActive, timeline.inputs().staticTimeOverride);
    // shownRatio starts at 0, which no real ratio equals, so the first visible refresh is kept
    // even when its picture is empty.
    if (ratio == shownRatio && next == shown) return;
    shownRatio = ratio;
    shown = std::move(next);
    update();
}

QSGNode* MascotOverlayCanvas::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<MascotLayerNode*>(old);
    if (!node) node = new MascotLayerNode(window(), QSGTexture::Nearest);
    // With nothing to fill, the node is hidden but kept for the next picture.
    if (shown.fills.empty()) {
        node->hide();
        return node;
    }
    const double ratio = shownRatio > 0 ? shownRatio : 1;
    // The corner is moved to a whole device pixel: at ratio 1.5, x = 5 is pixel 7.5, which rounds
    // to 8 and shifts the layer by a third of a point.
    const QPointF corner = mapToScene(QPointF(0, 0)) * ratio;
    const QRectF canvas(0, 0, shown.width, shown.height);
    node->show(MascotTextures::of(window()).figure(shown),
               QRectF((std::round(corner.x()) - corner.x()) / ratio, (std::round(corner.y()) - corner.y()) / ratio,
                      shown.width / ratio, shown.height / ratio),
               canvas, 1);
    return node;
}

void MascotOverlayCanvas::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged || change == ItemVisibleHasChanged) refresh();
}

void MascotOverlayCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move is ignored, since the picture does not depend on the position.
    if (newGeometry.size() != oldGeometry.size()) refresh();
}

QString MascotOverlayCanvas::overlay() const { return QString::fromUtf8(MascotOverlays::rawValue(overlayValue).data()); }

// Overwrites the interval it is given, so callers need not set it, but overlayValue and `reduced`
// must already hold their new values. The timeline is updated before changed(), which also
// announces `running`. refresh() then draws glyphs that have no ticks to do it.
void MascotOverlayCanvas::follow(MascotTimeline::Inputs inputs) {
    // Only the celebration moves, and not under reduced motion.
    inputs.interval = overlayValue == MascotOverlay::celebrate && !reduced ? std::optional<double>(0.12) : std::nullopt;
    timeline.setInputs(inputs);
    Q_EMIT changed();
    refresh();
}

void MascotOverlayCanvas::setOverlay(const QString& raw) {
    // An unknown name counts as no overlay.
    const MascotOverlay overlay = MascotOverlays::fromRaw(raw.toStdString()).value_or(MascotOverlay::none);
    if (overlay == overlayValue) return;
    overlayValue = overlay;
    follow(timeline.inputs());
}

void MascotOverlayCanvas::setAnimationsActive(bool active) {
    MascotTimeline::Inputs inputs = timeline.inputs();
    if (inputs.animationsActive == active) return;
    inputs.animationsActive = active;
    follow(inputs);
}

void MascotOverlayCanvas::setReduceMotion(bool reduce) {
    if (reduce == reduced) return;
    reduced = reduce;
    // The inputs are the same as before; the call is made to choose the interval again, so
    // reducing motion during a celebration drops 0.12 to none.
    follow(timeline.inputs());
}

void MascotOverlayCanvas::setSpeed(double speed) {
    MascotTimeline::Inputs inputs = timeline.inputs();
    if (inputs.speed == speed) return;
    inputs.speed = speed;
    follow(inputs);
}

void MascotOverlayCanvas::setEpoch(int epoch) {
    MascotTimeline::Inputs inputs = timeline.inputs();
    if (inputs.epoch == epoch) return;
    inputs.epoch = epoch;
    // The epoch goes in with the copied inputs, and follow() hands them to the timeline in one
    // call.
    follow(inputs);
}

} // namespace torvel
