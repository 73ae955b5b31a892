/*
 * Draws a shadow from a prepared picture where shader effects do not draw; where they do, the item
 * stays inert. Property changes only ask for a polish, which then makes either a nine-patch of a
 * rounded rectangle or a blurred cast of the grabbed source. The paint step turns the picture into
 * a texture and places it. Both steps share the picture, its origin, its ratio and the patch, so
 * these must change together. A source that is itself such a shadow with a grabbed source lends
 * its finished picture instead of being grabbed.
 */
#include "Torvel/Chrome/PreparedShadow.h"

#include "Torvel/Chrome/Shadows/ShadowPictures.h"
#include "Torvel/Platform/SceneGraphChoice.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGNinePatchNode>
#include <QSGNode>
#include <QSGTexture>
#include <QSize>
#include <QtMath>

#include <utility>

namespace torvel {

namespace {

// How long a grabbed source's size must hold before it is grabbed again.
constexpr int settleMs = 150;

// The node that draws the picture, and which picture it was last given.
class PreparedShadowNode : public QSGNode {
public:
    // The wrapper owns its child, so deleting it frees the drawing node too.
    PreparedShadowNode(QSGNode* drawing, bool ninePatch) : drawing(drawing), ninePatch(ninePatch) { appendChildNode(drawing); }

    QSGNode* const drawing;
    const bool ninePatch;
    // Compared with the item's own serial to tell whether the texture is out of date.
    quint64 serial = 0;
};

} // namespace

PreparedShadow::PreparedShadow(QQuickItem* parent) : QQuickItem(parent), inert(SceneGraphChoice::shaderEffectsDraw()) {
    settle.setSingleShot(true);
    settle.setInterval(settleMs);
    // Each resize restarts the timer, so a run of resizes leads to one grab, 150 ms after the
    // last.
    connect(&settle, &QTimer::timeout, this, [this] {
        grabDue = true;
        polish();
    });
}

void PreparedShadow::setSource(QQuickItem* source) {
    if (sourceItem == source) return;
    // Otherwise the old source's resizes would go on asking for grabs of the new one.
    disconnect(sourceWidth);
    disconnect(sourceHeight);
    disconnect(sourcePicture);
    sourceItem = source;
    if (source) {
        sourceWidth = connect(source, &QQuickItem::widthChanged, this, &PreparedShadow::sourceResized);
        sourceHeight = connect(source, &QQuickItem::heightChanged, this, &PreparedShadow::sourceResized);
        // A shadow's picture can change without a resize, so its own signal is followed as well.
        if (auto* cast = qobject_cast<PreparedShadow*>(source)) {
            sourcePicture = connect(cast, &PreparedShadow::pictureChanged, this, &PreparedShadow::lookChanged);
        }
    }
    // Without this the old source's image would still be cast while the new one is being grabbed.
    taken = {};
    grabDue = true;
    lookChanged();
    Q_EMIT sourceChanged();
}

void PreparedShadow::setColor(const QColor& color) {
    if (shade == color) return;
    shade = color;
    lookChanged();
    Q_EMIT colorChanged();
}

void PreparedShadow::setRadius(qreal radius) {
    if (qFuzzyCompare(blurRadius, radius)) return;
    blurRadius = radius;
    lookChanged();
    Q_EMIT radiusChanged();
}

void PreparedShadow::setSamples(int samples) {
    if (blurSamples == samples) return;
    blurSamples = samples;
    lookChanged();
    Q_EMIT samplesChanged();
}

void PreparedShadow::setHorizontalOffset(qreal offset) {
    if (qFuzzyCompare(offsetX, offset)) return;
    offsetX = offset;
    lookChanged();
    Q_EMIT horizontalOffsetChanged();
}

void PreparedShadow::setVerticalOffset(qreal offset) {
    if (qFuzzyCompare(offsetY, offset)) return;
    offsetY = offset;
    lookChanged();
    Q_EMIT verticalOffsetChanged();
}

void PreparedShadow::setSpread(qreal spread) {
    if (qFuzzyCompare(blurSpread, spread)) return;
    blurSpread = spread;
    lookChanged();
    Q_EMIT spreadChanged();
}

void PreparedShadow::setSourceCornerRadius(qreal radius) {
    if (qFuzzyCompare(cornerRadius, radius)) return;
    cornerRadius = radius;
    lookChanged();
    Q_EMIT sourceCornerRadiusChanged();
}

void PreparedShadow::setDrawsSource(bool draws) {
    if (withSource == draws) return;
    withSource = draws;
    lookChanged();
    Q_EMIT drawsSourceChanged();
}

void PreparedShadow::setSourceRevision(const QVariant& value) {
    if (revision == value) return;
    revision = value;
    // The value itself is not read; a change says that the source looks different at the same
    // size, which only a new grab can show.
    grabDue = true;
    lookChanged();
    Q_EMIT sourceRevisionChanged();
}

// At a ratio of 2, a radius of 8 with 17 samples becomes 16 with 34.
ShadowBlur PreparedShadow::blurAt(qreal devicePixelRatio) const {
    // The effect blurs in device pixels, as far and with as many samples per logical pixel.
    return ShadowBlur{blurRadius * devicePixelRatio, qRound(blurSamples * devicePixelRatio), blurSpread};
}

// Whole device pixels: at a ratio of 1.5 an offset of 3 is 4.5 and rounds to 5.
QPoint PreparedShadow::offsetAt(qreal devicePixelRatio) const {
    return QPoint(qRound(offsetX * devicePixelRatio), qRound(offsetY * devicePixelRatio));
}

// A polish is only scheduled here, so several changes before the next frame share one preparation.
void PreparedShadow::lookChanged() {
    if (!inert) polish();
}

void PreparedShadow::sourceResized() {
    if (inert || !grabsSource()) return;
    // The first grab does not wait, as there is no picture yet to stretch in the meantime.
    if (taken.image.isNull()) {
        grabDue = true;
        polish();
    } else {
        settle.start();
    }
}

void PreparedShadow::updatePolish() {
    // Without a window there is no pixel ratio to work with; entering one asks for a polish again.
    if (inert || !window()) return;
    const qreal ratio = window()->effectiveDevicePixelRatio();
    if (grabsSource())
        preparePicture(ratio);
    else
        prepareNinePatch(ratio);
}

void PreparedShadow::prepareNinePatch(qreal ratio) {
    if (width() <= 0 || height() <= 0) {
        clearPicture();
        return;
    }
    const ShadowBlur blur = blurAt(ratio);
    const ShadowNinePatch plan = ShadowNinePatch::plan(width() * ratio, height() * ratio, cornerRadius * ratio, blur.reach());
    const QImage made = ShadowPictures::roundedRectangle(plan, blur, shade);
    // Equal cache keys mean the same image data, so a resize that merely stretches the patch keeps
    // its texture.
    const bool same = patch == plan && made.cacheKey() == picture.cacheKey() && pictureRatio == ratio;
    patch = plan;
    // The picture reaches past the rectangle on each side: an offset of (0, 4) with a reach of 10
    // puts its corner at (-10, -6).
    origin = offsetAt(ratio) - QPoint(plan.reach, plan.reach);
    if (!same) show(made, ratio);
    // Needed even for the same picture, since the offset or the item's size may have changed.
    update();
}

void PreparedShadow::preparePicture(qreal ratio) {
    // The paint step takes an empty patch as the sign to draw a plain image.
    patch.reset();
    auto* cast = qobject_cast<PreparedShadow*>(sourceItem.data());
    if (cast && cast->grabsSource()) {
        // The effect takes its source as it draws: here, that shadow's own picture.
        taken = SourcePicture{cast->picture, cast->origin, cast->taken.size, cast->taken.pixel};
    } else if (grabDue) {
        startGrab(ratio);
    }
    if (taken.image.isNull()) {
        clearPicture();
        return;
    }
    const ShadowPictures::Cast made = ShadowPictures::cast(taken.image, blurAt(ratio), shade, offsetAt(ratio), withSource);
    // A grab starts at (0, 0), but a picture lent by another shadow has an origin of its own,
    // which must be added.
    origin = taken.origin + made.origin;
    update();
    if (made.picture.cacheKey() == picture.cacheKey() && pictureRatio == ratio) return;
    show(made.picture, ratio);
    Q_EMIT pictureChanged();
}

void PreparedShadow::startGrab(qreal ratio) {
    QQuickItem* from = sourceItem;
    // One grab runs at a time. The due flag stays set, so a polish after the running grab can
    // start the next.
    if (grabPending || !from || from->width() <= 0 || from->height() <= 0) return;
    // A hidden window grabs nothing; its showing polishes again.
    if (!from->window() || !from->window()->isVisible()) return;
    // Rounding up keeps part pixels: a width of 10.3 at a ratio of 1.5 is 15.45 and is grabbed as
    // 16.
    grabbing = from->grabToImage(QSize(qCeil(from->width() * ratio), qCeil(from->height() * ratio)));
    if (!grabbing) return;
    grabDue = false;
    grabPending = true;
    // Captured now because the source may be resized before the grab is ready, and the pixel scale
    // must fit the size that was grabbed.
    const QSizeF size = from->size();
    connect(grabbing.data(), &QQuickItemGrabResult::ready, this, [this, size] {
        grabPending = false;
        QImage image = grabbing->image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A failed grab leaves the last picture; the source's next change asks again.
        if (image.isNull()) return;
        image.setDevicePixelRatio(1);
        // The last field is the logical size of one grabbed pixel: 10.3 wide over 16 pixels gives
        // about 0.64.
        taken = SourcePicture{image, QPoint(0, 0), size,
                              QSizeF(size.width() / image.width(), size.height() / image.height())};
        polish();
    });
}

void PreparedShadow::show(const QImage& made, qreal ratio) {
    picture = made;
    pictureRatio = ratio;
    // Tells the paint step that its node holds an older texture.
    ++serial;
    setFlag(ItemHasContents, !picture.isNull());
    update();
}

void PreparedShadow::clearPicture() {
    if (picture.isNull()) return;
    show(QImage(), pictureRatio);
    // A shadow that took this picture over has to learn that it is gone.
    if (grabsSource()) Q_EMIT pictureChanged();
}

// Runs while the scene graph synchronises, with the GUI thread blocked, which is why it may read
// the item's members.
QSGNode* PreparedShadow::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<PreparedShadowNode*>(old);
    const bool ninePatch = patch.has_value();
    // The drawing node is cast by kind below, so a change between nine-patch and image needs a new
    // wrapper.
    if (picture.isNull() || (node && node->ninePatch != ninePatch)) {
        delete node;
        node = nullptr;
        if (picture.isNull()) return nullptr;
    }
    if (!node) {
        QSGNode* drawing = ninePatch ? static_cast<QSGNode*>(window()->createNinePatchNode()) : window()->createImageNode();
        node = new PreparedShadowNode(drawing, ninePatch);
    }
    // Both drawing nodes own the textures they are given.
    QSGTexture* texture = nullptr;
    if (node->serial != serial) {
        texture = window()->createTextureFromImage(picture);
        texture->setFiltering(QSGTexture::Linear);
        node->serial = serial;
    }
    if (ninePatch) {
        const qreal ratio = pictureRatio;
        // Back to logical units: an origin of -6 at a ratio of 2 is drawn at -3.
        const QPointF at = QPointF(origin) / ratio;
        auto* drawing = static_cast<QSGNinePatchNode*>(node->drawing);
        if (texture) drawing->setTexture(texture);
        const QSizeF drawn(patch->across.drawnExtent(width() * ratio, patch->reach) / ratio,
                           patch->down.drawnExtent(height() * ratio, patch->reach) / ratio);
        drawing->setBounds(QRectF(at, drawn));
        drawing->setDevicePixelRatio(ratio);
        drawing->setPadding(patch->across.startMargin, patch->down.startMargin, patch->across.endMargin,
                            patch->down.endMargin);
        drawing->update();
    } else {
        auto* drawing = static_cast<QSGImageNode*>(node->drawing);
        if (texture) {
            // An image node does not free its texture unless told to.
            drawing->setOwnsTexture(true);
            drawing->setTexture(texture);
            drawing->setFiltering(QSGTexture::Linear);
        }
        // The grab's pixels are drawn over the source as it was; until it is grabbed at a new
        // size, the picture stretches to it.
        const QPointF at(origin.x() * taken.pixel.width(), origin.y() * taken.pixel.height());
        // A picture of 240 pixels at 0.5 covers 120; if the grab was 100 wide and the item is now
        // 110, it is drawn 130 wide.
        const QSizeF drawn(picture.width() * taken.pixel.width() + width() - taken.size.width(),
                           picture.height() * taken.pixel.height() + height() - taken.size.height());
        drawing->setRect(QRectF(at, drawn));
        drawing->setSourceRect(QRectF(0, 0, picture.width(), picture.height()));
    }
    return node;
}

void PreparedShadow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move needs no work, as the node travels with its item.
    if (inert || newGeometry.size() == oldGeometry.size()) return;
    // A nine-patch only stretches; along a short side its picture is of that size.
    if (!grabsSource()) polish();
    update();
}

void PreparedShadow::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (inert) return;
    if (change == ItemSceneChange) {
        // After a change of window, the former one must no longer trigger polishes here.
        disconnect(windowShown);
        if (data.window) windowShown = connect(data.window, &QWindow::visibleChanged, this, &PreparedShadow::lookChanged);
        lookChanged();
    } else if (change == ItemDevicePixelRatioHasChanged) {
        // A grab has a fixed number of pixels, so a new ratio needs a new one; a nine-patch is
        // planned anew by the polish alone.
        grabDue = true;
        lookChanged();
    }
}

} // namespace torvel
