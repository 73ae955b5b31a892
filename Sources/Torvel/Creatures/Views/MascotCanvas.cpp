#include "Torvel/Creatures/Views/MascotCanvas.h"

#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "TorvelCore/Creatures/Scenes/CoworkStageScene.h"
#include "TorvelCore/Support/ReferenceDate.h"

#include <QPainter>

namespace torvel {

MascotCanvas::MascotCanvas(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    // The time is taken here, on the main thread; the picture is painted while the scene graph syncs.
    connect(&timeline, &MascotTimeline::timeChanged, this, [this] {
        drawTime = timeline.time();
        update();
    });
    resolve();
}

void MascotCanvas::resolve() {
    picture.species = kindValue == QLatin1String("zovuv") ? nullptr : CreatureCast::registrySpecies(speciesIDValue.toStdString());
    picture.skin = picture.species ? nullptr : &ZovuvSkin::of(ZovuvVariants::fromRaw(skinValue.toStdString()).value_or(ZovuvVariant::classic));
}

void MascotCanvas::changed() {
    MascotTimeline::Inputs inputs = timeline.inputs();
    inputs.interval = picture.interval();
    timeline.setInputs(inputs);
    setImplicitWidth(sizeValue + overflowRight());
    setImplicitHeight(sizeValue + overflowAbove());
    setWidth(implicitWidth());
    setHeight(implicitHeight());
    if (timeline.running() != wasRunning) {
        wasRunning = timeline.running();
        Q_EMIT runningChanged();
    }
    drawTime = timeline.time();
    Q_EMIT pictureChanged();
    update();
}

void MascotCanvas::setKind(const QString& kind) {
    if (kind == kindValue) return;
    kindValue = kind;
    resolve();
    changed();
}

void MascotCanvas::setSpeciesID(const QString& id) {
    if (id == speciesIDValue) return;
    speciesIDValue = id;
    resolve();
    changed();
}

void MascotCanvas::setSkin(const QString& skin) {
    if (skin == skinValue) return;
    skinValue = skin;
    resolve();
    changed();
}

QString MascotCanvas::status() const { return QString::fromUtf8(MascotAgentStatuses::rawValue(picture.status).data()); }

void MascotCanvas::setStatus(const QString& raw) {
    const MascotAgentStatus status = MascotAgentStatuses::fromRaw(raw.toStdString()).value_or(MascotAgentStatus::idle);
    if (status == picture.status) return;
    picture.status = status;
    // Every later change of status starts or ends the ask; a switch between the two asks restarts it.
    if (isComponentComplete()) {
        askStartValue = MascotAgentStatuses::isWaiting(status)
                            ? std::optional<double>(secondsSinceReferenceDate(WallClock::now()))
                            : std::nullopt;
    }
    changed();
}

void MascotCanvas::componentComplete() {
    QQuickPaintedItem::componentComplete();
    if (MascotAgentStatuses::isWaiting(picture.status)) askStartValue = secondsSinceReferenceDate(WallClock::now());
    changed();
}

void MascotCanvas::setAtEase(bool atEase) {
    if (atEase == picture.atEase) return;
    picture.atEase = atEase;
    changed();
}

void MascotCanvas::setAtEaseSeedText(const QString& text) {
    if (text == seedText) return;
    seedText = text;
    picture.atEaseSeed = text.isEmpty() ? 0 : CoworkStageScene::seedValue(text.toStdString());
    changed();
}

void MascotCanvas::setJoyHop(double seconds) {
    const std::optional<double> hop = seconds >= 0 ? std::optional<double>(seconds) : std::nullopt;
    if (hop == picture.joyHop) return;
    picture.joyHop = hop;
    changed();
}

void MascotCanvas::setSize(double size) {
    if (size == sizeValue) return;
    sizeValue = size;
    changed();
}

void MascotCanvas::setSpeed(double speed) {
    MascotTimeline::Inputs inputs = timeline.inputs();
    if (inputs.speed == speed) return;
    inputs.speed = speed;
    timeline.setInputs(inputs);
    Q_EMIT pictureChanged();
}

void MascotCanvas::setAnimationsActive(bool active) {
    MascotTimeline::Inputs inputs = timeline.inputs();
    if (inputs.animationsActive == active) return;
    inputs.animationsActive = active;
    timeline.setInputs(inputs);
    changed();
}

void MascotCanvas::setEpoch(int epoch) {
    MascotTimeline::Inputs inputs = timeline.inputs();
    if (inputs.epoch == epoch) return;
    inputs.epoch = epoch;
    timeline.setInputs(inputs);
    changed();
}

void MascotCanvas::paint(QPainter* painter) {
    lastTime = drawTime;
    ++frames;
    painter->translate(0, overflowAbove());
    picture.paint(*painter, sizeValue, lastTime, askStartValue, timeline.inputs().speed);
    Q_EMIT painted();
}

} // namespace torvel
