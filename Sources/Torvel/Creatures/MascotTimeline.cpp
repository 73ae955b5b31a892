/*
 * Gives one drawing its time, either from a shared clock it holds while animated or from a fixed
 * value. A change of inputs picks the clock again, and both input changes and clock ticks are
 * announced through timeChanged.
 */
#include "Torvel/Creatures/MascotTimeline.h"

#include "Torvel/Creatures/MascotClock.h"

namespace torvel {

MascotTimeline::MascotTimeline(QObject* parent) : MascotTimeline(&MascotClock::forInterval, parent) {}

MascotTimeline::MascotTimeline(ClockFor clock, QObject* parent) : QObject(parent), clockFor(clock) {}

// The clock outlives its holders, so it is told to let go.
MascotTimeline::~MascotTimeline() {
    if (heldClock) heldClock->hold(this, false);
}

void MascotTimeline::setInputs(const Inputs& inputs) {
    if (inputs == inputsValue) return;
    const bool epochMoved = inputs.epoch != inputsValue.epoch;
    inputsValue = inputs;
    // A new epoch is a new timeline: let go and take the clock again from its next instant.
    if (epochMoved && heldClock) {
        heldClock->hold(this, false);
        disconnect(tickConnection);
        heldClock = nullptr;
    }
    update();
    Q_EMIT timeChanged();
}

void MascotTimeline::update() {
    // An interval of 0.03 s asks for the 50 ms clock, since intervalMs raises it.
    MascotClock* wanted = inputsValue.animationsActive && inputsValue.interval
                              ? &clockFor(MascotClock::intervalMs(*inputsValue.interval))
                              : nullptr;
    if (wanted == heldClock) return;
    if (heldClock) {
        heldClock->hold(this, false);
        disconnect(tickConnection);
    }
    heldClock = wanted;
    if (heldClock) {
        // Connected before the hold, which sets the clock's time without a tick.
        tickConnection = connect(heldClock, &MascotClock::ticked, this, &MascotTimeline::timeChanged);
        heldClock->hold(this, true);
    }
}

// Without a clock, the override wins over the static time and speed plays no part.
double MascotTimeline::time() const {
    if (!heldClock) return inputsValue.staticTimeOverride.value_or(inputsValue.staticTime);
    return inputsValue.speed * heldClock->seconds();
}

} // namespace torvel
