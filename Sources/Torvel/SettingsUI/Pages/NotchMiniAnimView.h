#pragma once

#include "TorvelCore/SettingsUI/BehaviorAnim.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QTimer>

#include <functional>

namespace torvel {

// The tile of a behaviour switch: the small island of `NotchMiniAnim` looping its behaviour, or
// its one still frame while motion is reduced.
class NotchMiniAnimView : public QQuickPaintedItem {
    Q_OBJECT
    // "hideFullscreen", "hideNoSession", "collapseMouseLeave" or "clickJumpCollapse".
    Q_PROPERTY(QString animation READ animationName WRITE setAnimationName NOTIFY animationChanged)
    Q_PROPERTY(QColor orange READ orange WRITE setOrange NOTIFY orangeChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)

public:
    // Seconds since the reference date, which every tile reads so tiles of one loop run in step.
    using Clock = std::function<double()>;

    explicit NotchMiniAnimView(QQuickItem* parent = nullptr);

    QString animationName() const;
    void setAnimationName(const QString& name);
    QColor orange() const { return eyeColor; }
    void setOrange(const QColor& color);
    bool reduceMotion() const { return reduced; }
    void setReduceMotion(bool reduce);
    void setClock(Clock clock) { now = std::move(clock); }

    // The phase drawn now: the still frame's while motion is reduced.
    double currentPhase() const;
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void animationChanged();
    void orangeChanged();
    void reduceMotionChanged();

private:
    void updateTicking();

    BehaviorAnim loop = BehaviorAnim::hideFullscreen;
    QColor eyeColor = QColor::fromRgbF(0.96f, 0.65f, 0.14f);
    bool reduced = false;
    Clock now;
    QTimer ticks;
};

} // namespace torvel
