#pragma once

#include "Torvel/Chrome/BarDecoration/BarDecorationTimeline.h"
#include "TorvelCore/Support/Time.h"

#include <QObject>

#include <functional>
#include <set>

namespace torvel {

class MascotAnimationGate;
class MotionPreference;

// The shared clock of the small decorations (the typing indicator's sweep, shimmers, pulses).
// Decorations on screen hold it; it ticks on the 50 ms grid only while one holds it and the
// timeline's inputs allow, so a closed panel, a paused gate or reduced motion costs no timer.
// Every holder draws the same sample, so all sweeps stay in step. Main thread only.
class BarDecorationClock : public QObject {
    Q_OBJECT
    Q_PROPERTY(double time READ time NOTIFY sampleChanged)
    Q_PROPERTY(bool isStill READ isStill NOTIFY sampleChanged)
    Q_PROPERTY(bool ticking READ ticking NOTIFY tickingChanged)

public:
    // How the clock reads the time and waits for its next tick; tests drive both by hand.
    struct Host {
        std::function<TimePoint()> now;
        // Calls the clock's `tick` once, `delayMs` from now; a later arm replaces the pending one.
        std::function<void(int delayMs)> arm;
        std::function<void()> disarm;
    };

    // An empty host reads the system clock and waits on a timer of its own.
    explicit BarDecorationClock(Host host = {}, QObject* parent = nullptr);

    // The app's clock, following the shared animation gate and motion preference.
    static BarDecorationClock& shared();

    // Takes the gate's pause and the motion preference as they are now and as they change.
    void follow(MascotAnimationGate& gate, MotionPreference& motion);
    void setInputs(const BarDecorationTimeline::Inputs& inputs);
    const BarDecorationTimeline::Inputs& inputs() const { return inputsValue; }

    // A decoration on screen wants the clock while `wants` is true; a holder that goes lets go.
    Q_INVOKABLE void hold(QObject* holder, bool wants);
    std::size_t holderCount() const { return holders.size(); }

    double time() const { return sampleValue.time; }
    bool isStill() const { return sampleValue.isStill; }
    BarDecorationSample sample() const { return sampleValue; }
    bool ticking() const { return tickingValue; }

    // The armed wait ran out: draws the grid instant now and waits for the next one.
    void tick();

Q_SIGNALS:
    void sampleChanged();
    void tickingChanged();

private:
    // Starts or stops the ticks and sets the sample the decorations stand at.
    void update();
    void draw(TimePoint instant);
    void armNext(TimePoint after);

    Host host;
    BarDecorationTimeline::Inputs inputsValue;
    std::set<QObject*> holders;
    BarDecorationSample sampleValue;
    bool tickingValue = false;
    std::vector<QMetaObject::Connection> followed;
};

} // namespace torvel
