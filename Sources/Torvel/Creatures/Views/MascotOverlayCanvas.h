#pragma once

#include "Torvel/Creatures/MascotTimeline.h"
#include "TorvelCore/Creatures/MascotOverlay.h"
#include "TorvelCore/Creatures/Scenes/CreaturePixelPicture.h"

#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// The glyph over a mascot, or its celebration sparks pulsing on their own 0.12 s timeline while
// animations run; a glyph is drawn once per change of its inputs. A picture the screen already
// shows draws nothing, and seats showing the same one share its texture.
class MascotOverlayCanvas : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // A `MascotOverlay` raw value.
    Q_PROPERTY(QString overlay READ overlay WRITE setOverlay NOTIFY changed)
    Q_PROPERTY(bool animationsActive READ animationsActive WRITE setAnimationsActive NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)
    Q_PROPERTY(double speed READ speed WRITE setSpeed NOTIFY changed)
    Q_PROPERTY(int epoch READ epoch WRITE setEpoch NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY changed)

public:
    explicit MascotOverlayCanvas(QQuickItem* parent = nullptr);

    QString overlay() const;
    void setOverlay(const QString& raw);
    bool animationsActive() const { return timeline.inputs().animationsActive; }
    void setAnimationsActive(bool active);
    bool reduceMotion() const { return reduced; }
    void setReduceMotion(bool reduce);
    double speed() const { return timeline.inputs().speed; }
    void setSpeed(double speed);
    int epoch() const { return timeline.inputs().epoch; }
    void setEpoch(int epoch);
    bool running() const { return timeline.running(); }

Q_SIGNALS:
    void changed();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void follow(MascotTimeline::Inputs inputs);
    void refresh();

    MascotTimeline timeline;
    MascotOverlay overlayValue = MascotOverlay::none;
    bool reduced = false;
    double shownRatio = 0;
    CreaturePixelPicture shown;
};

} // namespace torvel
