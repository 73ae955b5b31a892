#pragma once

#include "TorvelCore/Shadows/ShadowBlur.h"
#include "TorvelCore/Shadows/ShadowNinePatch.h"

#include <QColor>
#include <QImage>
#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QSharedPointer>
#include <QSizeF>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace torvel {

// A drop shadow or glow of `source` where Qt Quick runs no shader (the software scene graph), drawn
// from a prepared picture with the look the shader effect gives; its properties are the effect's.
// The picture takes one of two forms:
// - with `sourceCornerRadius` at 0 or more the source is an opaque rounded rectangle that fills
//   the item: its shadow is a nine-patch blurred once per look and stretched to any size, so a plate
//   whose height animates is never blurred again;
// - otherwise the source is grabbed as it draws and blurred on the CPU, and drawn over its shadow
//   as the effect draws it; it is grabbed again once its size has settled after a change, or when
//   `sourceRevision` changes. A source that is itself such a shadow is taken as it draws, ungrabbed.
// Where shader effects draw, it draws nothing (`CastShadow` shows the effect there).
class PreparedShadow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(int samples READ samples WRITE setSamples NOTIFY samplesChanged)
    Q_PROPERTY(qreal horizontalOffset READ horizontalOffset WRITE setHorizontalOffset NOTIFY horizontalOffsetChanged)
    Q_PROPERTY(qreal verticalOffset READ verticalOffset WRITE setVerticalOffset NOTIFY verticalOffsetChanged)
    Q_PROPERTY(qreal spread READ spread WRITE setSpread NOTIFY spreadChanged)
    // Below 0: the source is of any shape and is grabbed.
    Q_PROPERTY(qreal sourceCornerRadius READ sourceCornerRadius WRITE setSourceCornerRadius NOTIFY sourceCornerRadiusChanged)
    // Any value that changes with what the source draws, where its size stays.
    Q_PROPERTY(QVariant sourceRevision READ sourceRevision WRITE setSourceRevision NOTIFY sourceRevisionChanged)
    // Whether a grabbed source is drawn over its shadow, as the effect draws it; off for a shadow
    // that stands in for a layer effect under an item that draws itself.
    Q_PROPERTY(bool drawsSource READ drawsSource WRITE setDrawsSource NOTIFY drawsSourceChanged)

public:
    explicit PreparedShadow(QQuickItem* parent = nullptr);

    QQuickItem* source() const { return sourceItem; }
    void setSource(QQuickItem* source);
    QColor color() const { return shade; }
    void setColor(const QColor& color);
    qreal radius() const { return blurRadius; }
    void setRadius(qreal radius);
    int samples() const { return blurSamples; }
    void setSamples(int samples);
    qreal horizontalOffset() const { return offsetX; }
    void setHorizontalOffset(qreal offset);
    qreal verticalOffset() const { return offsetY; }
    void setVerticalOffset(qreal offset);
    qreal spread() const { return blurSpread; }
    void setSpread(qreal spread);
    qreal sourceCornerRadius() const { return cornerRadius; }
    void setSourceCornerRadius(qreal radius);
    QVariant sourceRevision() const { return revision; }
    void setSourceRevision(const QVariant& revision);
    bool drawsSource() const { return withSource; }
    void setDrawsSource(bool draws);

Q_SIGNALS:
    void sourceChanged();
    void colorChanged();
    void radiusChanged();
    void samplesChanged();
    void horizontalOffsetChanged();
    void verticalOffsetChanged();
    void spreadChanged();
    void sourceCornerRadiusChanged();
    void sourceRevisionChanged();
    void drawsSourceChanged();
    // The picture a shadow cast from this one blurs changed.
    void pictureChanged();

protected:
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    // What the shadow is cast from: its top-left corner `origin` pixels from the source item's,
    // taken while the source was `size` large, each pixel `pixel` points (a grab fills whole pixels).
    struct SourcePicture {
        QImage image;
        QPoint origin;
        QSizeF size;
        QSizeF pixel;
    };

    bool grabsSource() const { return cornerRadius < 0; }
    ShadowBlur blurAt(qreal devicePixelRatio) const;
    QPoint offsetAt(qreal devicePixelRatio) const;
    void lookChanged();
    void sourceResized();
    void prepareNinePatch(qreal devicePixelRatio);
    void preparePicture(qreal devicePixelRatio);
    void startGrab(qreal devicePixelRatio);
    void show(const QImage& made, qreal devicePixelRatio);
    void clearPicture();

    const bool inert;
    QPointer<QQuickItem> sourceItem;
    QMetaObject::Connection sourceWidth;
    QMetaObject::Connection sourceHeight;
    QMetaObject::Connection sourcePicture;
    QMetaObject::Connection windowShown;
    QColor shade = Qt::black;
    qreal blurRadius = 4;
    int blurSamples = 9;
    qreal offsetX = 0;
    qreal offsetY = 0;
    qreal blurSpread = 0;
    qreal cornerRadius = -1;
    QVariant revision;
    bool withSource = true;

    SourcePicture taken;
    bool grabDue = true;
    QSharedPointer<QQuickItemGrabResult> grabbing;
    bool grabPending = false;
    // A source whose size animates is grabbed once, after it settles; its last picture stretches meanwhile.
    QTimer settle;

    // What is drawn: the nine-patch plan, or the picture's top-left corner from the item's in device pixels.
    QImage picture;
    std::optional<ShadowNinePatch> patch;
    QPoint origin;
    qreal pictureRatio = 1;
    quint64 serial = 0;
};

} // namespace torvel
