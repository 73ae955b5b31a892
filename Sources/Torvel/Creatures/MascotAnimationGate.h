#pragma once

#include <QObject>

namespace torvel {

// The one gate that pauses creature animation: while the panel is hidden, the display sleeps or
// is locked, or the user asked for reduced motion. Main thread only.
class MascotAnimationGate : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isPanelVisible READ isPanelVisible WRITE setPanelVisible NOTIFY isPanelVisibleChanged)
    Q_PROPERTY(bool isAwake READ isAwake NOTIFY isAwakeChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(int epoch READ epoch NOTIFY epochChanged)

public:
    explicit MascotAnimationGate(QObject* parent = nullptr);

    static MascotAnimationGate& shared();

    // Starts following sleep, screen lock, the screen saver and reduced motion.
    void start();

    bool isPanelVisible() const { return panelVisible; }
    // Turning visible again starts a fresh epoch, so animations restart from it.
    void setPanelVisible(bool visible);
    bool isAwake() const { return awake; }
    // Turning awake starts a fresh epoch.
    void setAwake(bool isAwake);
    bool reduceMotion() const { return reducedMotion; }
    void setReduceMotion(bool reduce);
    int epoch() const { return epochValue; }

Q_SIGNALS:
    void isPanelVisibleChanged();
    void isAwakeChanged();
    void reduceMotionChanged();
    void epochChanged();

private:
    void advanceEpoch();

    bool panelVisible = true;
    bool awake = true;
    bool reducedMotion = false;
    int epochValue = 0;
    bool started = false;
};

} // namespace torvel
