/*
 * Turns property changes and timeline ticks into one prepared picture, `shown`, which the scene
 * graph then displays. Most setters alter the picture or the timeline's inputs and call changed(),
 * which passes on the new interval, resizes the item and ends in refresh(). refresh() works out a
 * candidate and asks for a frame when it differs from `shown`. updatePaintNode() runs later, while
 * the main thread is blocked for the sync, and places that picture on whole device pixels.
 */
#include "Torvel/Creatures/Views/MascotCanvas.h"

#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "TorvelCore/Creatures/Scenes/CoworkStageScene.h"
#include "TorvelCore/Support/ReferenceDate.h"

#include "Torvel/Creatures/MascotLayerNode.h"
#include "Torvel/Creatures/MascotTextures.h"

#include <QQuickWindow>
#include <QSGTransformNode>

#include <cmath>

namespace torvel {

namespace {

// The halo behind the figure, the figure, and the three sleep glyphs over it. A transform node,
// though it moves nothing: the software scene graph places a layer whose opacity changed from the
// state of its parent, and it keeps that state for transform, clip and opacity nodes only, so
// under a plain node the fading halo and glyphs were drawn at the window's corner.
class MascotNode : public QSGTransformNode {
public:
    // Children paint in the order they are appended, which puts the halo behind the figure and the
    // glyphs on top. The halo is filtered linearly; the figure and glyphs use nearest sampling so
    // their pixels keep hard edges.
    explicit MascotNode(QQuickWindow* window)
        : halo(new MascotLayerNode(window, QSGTexture::Linear)), figure(new MascotLayerNode(window, QSGTexture::Nearest)) {
        appendChildNode(halo);
        appendChildNode(figure);
        for (MascotLayerNode*& glyph : glyphs) {
            glyph = new MascotLayerNode(window, QSGTexture::Nearest);
            appendChildNode(glyph);
        }
    }

    MascotLayerNode* halo;
    MascotLayerNode* figure;
    std::array<MascotLayerNode*, 3> glyphs{};
};

} // namespace

MascotCanvas::MascotCanvas(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    // The time is taken here, on the main thread; the scene graph shows what it worked out.
    connect(&timeline, &MascotTimeline::timeChanged, this, &MascotCanvas::refresh);
    // A setter given the default value returns early, so the picture needs its species or skin
    // before any of them runs.
    resolve();
}

// Without a window the ratio is 1; entering a scene calls refresh() again, which then sees the
// real one.
double MascotCanvas::pixelRatio() const { return window() ? window()->effectiveDevicePixelRatio() : 1; }

void MascotCanvas::refresh() {
    // A hidden item would still make its window draw a frame; it catches up when shown.
    if (!isVisible()) return;
    const double t = timeline.time();
    Shown next;
    next.ratio = pixelRatio();
    next.size = sizeValue;
    next.figure = picture.figure(sizeValue, t, next.ratio);
    next.haloAlpha = picture.haloAlpha(t, askStartValue, timeline.inputs().speed);
    if (next.haloAlpha > 0) {
        // The colour is dereferenced unchecked, so haloAlpha() has to be 0 whenever there is no
        // colour. At size 32 the two lengths are 25.6 and 1.6.
        next.halo = MascotPainting::halo(0.8 * sizeValue, 0.05 * sizeValue, *picture.haloColour(), next.ratio);
        next.haloPixels = picture.haloPixels(sizeValue, next.ratio);
    }
    next.glyphs = picture.sleepGlyphs(sizeValue, t, next.ratio);
    if (next.glyphs) {
        next.glyphClip = picture.glyphClip(sizeValue, next.ratio);
        for (std::size_t i = 0; i < next.glyphs->size(); ++i) {
            const MascotSleepGlyph& glyph = (*next.glyphs)[i];
            // A glyph at alpha 0 keeps a null image; updatePaintNode() tests the same alpha and
            // hides it before the image is used.
            if (glyph.alpha > 0) next.glyphImages[i] = MascotPainting::sleepGlyph(glyph.pixelSize);
        }
    }
    // Leaving here also keeps lastTime and frames, so `time` is the instant of the last new
    // picture, not of the last tick.
    if (next.sameAs(shown)) return;
    shown = std::move(next);
    lastTime = t;
    ++frames;
    Q_EMIT painted();
    update();
}

QSGNode* MascotCanvas::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    // Null on the first call; otherwise it is the node returned last time, hence the static cast.
    auto* node = static_cast<MascotNode*>(old);
    if (!node) node = new MascotNode(window());
    MascotTextures& textures = MascotTextures::of(window());
    // The ratio stays 0 until a first refresh() while visible, and it is a divisor below.
    const double ratio = shown.ratio > 0 ? shown.ratio : 1;
    // Every texel on a whole device pixel of the window, where the item stands now.
    const QPointF corner = mapToScene(QPointF(0, 0)) * ratio;
    // At ratio 2 an item at x = 10.3 stands at pixel 20.6, which rounds to 21, so the shift is 0.4
    // / 2 = 0.2 points.
    const QPointF shift((std::round(corner.x()) - corner.x()) / ratio, (std::round(corner.y()) - corner.y()) / ratio);
    const auto points = [&](const QRect& pixels) {
        return QRectF(pixels.x() / ratio + shift.x(), pixels.y() / ratio + shift.y(), pixels.width() / ratio, pixels.height() / ratio);
    };
    const auto whole = [](const QImage& image) { return QRectF(0, 0, image.width(), image.height()); };

    if (shown.haloAlpha > 0) node->halo->show(textures.image(shown.halo), points(shown.haloPixels), whole(shown.halo), shown.haloAlpha / 255.0);
    else node->halo->hide();
    const QRect canvas(0, 0, shown.figure.width, shown.figure.height);
    node->figure->show(textures.figure(shown.figure), points(canvas), QRectF(canvas), 1);
    for (std::size_t i = 0; i < node->glyphs.size(); ++i) {
        const MascotSleepGlyph* glyph = shown.glyphs ? &(*shown.glyphs)[i] : nullptr;
        if (!glyph || glyph->alpha == 0) {
            node->glyphs[i]->hide();
            continue;
        }
        const QRect box(glyph->x, glyph->y, glyph->side(), glyph->side());
        const QRect cut = box.intersected(shown.glyphClip);
        // The glyph is clipped by drawing part of its image, with the source offset matching the
        // cut. A box at (10, -4) of side 8 under a clip starting at y = 0 leaves a cut at (10, 0),
        // 8 by 4, read from (0, 4) in the image, so the scale is unchanged.
        node->glyphs[i]->show(textures.image(shown.glyphImages[i]), points(cut), QRectF(cut.translated(-box.topLeft())),
                              glyph->alpha / 255.0);
    }
    return node;
}

// Becoming visible matters most here, since refresh() skips the ticks of a hidden item.
void MascotCanvas::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged || change == ItemVisibleHasChanged) refresh();
}

// Sets either the species or the skin. A null species selects the rabbit, and an unknown skin name
// counts as classic.
void MascotCanvas::resolve() {
    picture.species = kindValue == QLatin1String("zovuv") ? nullptr : CreatureCast::registrySpecies(speciesIDValue.toStdString());
    picture.skin = picture.species ? nullptr : &ZovuvSkin::of(ZovuvVariants::fromRaw(skinValue.toStdString()).value_or(ZovuvVariant::classic));
}

// Callers alter the picture first, because the interval and both overflows are read from it. The
// timeline is updated before `running` is compared, so runningChanged() reports the new state. The
// closing refresh() is needed for a change of look at an unchanged time, which no tick would
// announce.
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
    Q_EMIT pictureChanged();
    refresh();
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
    // An unknown status counts as idle.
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

// setStatus() leaves the ask's start alone while properties are still being assigned, so an ask
// present from the beginning is timed from here.
void MascotCanvas::componentComplete() {
    QQuickItem::componentComplete();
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
    // Empty text skips the hash, which fixes its seed at 0.
    picture.atEaseSeed = text.isEmpty() ? 0 : CoworkStageScene::seedValue(text.toStdString());
    changed();
}

void MascotCanvas::setJoyHop(double seconds) {
    // 0 is a hop at its very start, so it counts; a negative number or NaN gives none.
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

// Skips changed(): neither the interval nor the item's size takes the speed, and a redraw is left
// to the timeline's signal.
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
    // Must precede changed(), which starts from the timeline's current inputs and would otherwise
    // lose the new value.
    timeline.setInputs(inputs);
    changed();
}

void MascotCanvas::setEpoch(int epoch) {
    MascotTimeline::Inputs inputs = timeline.inputs();
    // Compared for equality alone, so a smaller number is a new epoch too.
    if (inputs.epoch == epoch) return;
    inputs.epoch = epoch;
    timeline.setInputs(inputs);
    changed();
}

} // namespace torvel
