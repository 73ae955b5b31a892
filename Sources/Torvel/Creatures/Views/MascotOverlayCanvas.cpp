#include "Torvel/Creatures/Views/MascotOverlayCanvas.h"

#include "Torvel/Creatures/MascotPicture.h"

namespace torvel {

MascotOverlayCanvas::MascotOverlayCanvas(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(&timeline, &MascotTimeline::timeChanged, this, [this] {
        drawTime = timeline.time();
        update();
    });
}

QString MascotOverlayCanvas::overlay() const { return QString::fromUtf8(MascotOverlays::rawValue(overlayValue).data()); }

void MascotOverlayCanvas::follow(MascotTimeline::Inputs inputs) {
    // Only the celebration moves, and not under reduced motion.
    inputs.interval = overlayValue == MascotOverlay::celebrate && !reduced ? std::optional<double>(0.12) : std::nullopt;
    timeline.setInputs(inputs);
    drawTime = timeline.time();
    Q_EMIT changed();
    update();
}

void MascotOverlayCanvas::setOverlay(const QString& raw) {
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
    follow(inputs);
}

void MascotOverlayCanvas::paint(QPainter* painter) {
    MascotPainting::paintOverlay(*painter, overlayValue, width(), drawTime, reduced, timeline.inputs().animationsActive,
                                 timeline.inputs().staticTimeOverride);
}

} // namespace torvel
