/*
 * Runs one timer loop for all holders. Changes to the holders or the inputs go through update,
 * which compares the wanted state with the current one and starts or stops the loop. While
 * running, each tick draws the current grid instant and arms the next wait, so the loop lasts only
 * as long as tick keeps re-arming it. Followed gate and motion signals feed in through setInputs.
 */
#include "Torvel/Chrome/BarDecoration/BarDecorationClock.h"

#include "Torvel/Creatures/CastClockSchedule.h"
#include "Torvel/Creatures/MascotAnimationGate.h"
#include "Torvel/Platform/MotionPreference.h"

#include <QTimer>

#include <algorithm>
#include <chrono>

namespace torvel {

namespace {

const CastClockSchedule& grid() {
    static const CastClockSchedule schedule(BarDecorationTimeline::tickIntervalMs);
    return schedule;
}

// The grid instant at or before `now`: a timer that fires a little late still draws the instant
// every other decoration draws.
TimePoint latestEntry(TimePoint now) {
    // With 50 ms steps, a time of 1020 whose next entry is 1050 gives 1000.
    return grid().entryAfter(now) - std::chrono::milliseconds(BarDecorationTimeline::tickIntervalMs);
}

} // namespace

BarDecorationClock::BarDecorationClock(Host given, QObject* parent) : QObject(parent), host(std::move(given)) {
    if (!host.now) host.now = [] { return WallClock::now(); };
    // A host that supplies its own arm gets no QTimer; if it gives no disarm, an empty one is
    // filled in so update can call it unconditionally.
    if (!host.arm) {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, &BarDecorationClock::tick);
        host.arm = [timer](int delayMs) { timer->start(delayMs); };
        host.disarm = [timer] { timer->stop(); };
    }
    if (!host.disarm) host.disarm = [] {};
    // No one holds the clock yet, so this only sets the first resting sample; the host functions
    // must be filled in by now.
    update();
}

BarDecorationClock& BarDecorationClock::shared() {
    static auto* clock = [] {
        auto* made = new BarDecorationClock;
        made->follow(MascotAnimationGate::shared(), MotionPreference::shared());
        return made;
    }();
    return *clock;
}

void BarDecorationClock::follow(MascotAnimationGate& gate, MotionPreference& motion) {
    // Dropping the old connections first lets follow be called again without two gates feeding the
    // same inputs.
    for (const QMetaObject::Connection& connection : followed) disconnect(connection);
    followed.clear();
    // Captures both objects by reference, so they must stay alive for as long as the clock follows
    // them.
    auto read = [this, &gate, &motion] {
        // Starts from the current inputs so that fields other than the four set here keep their
        // values.
        BarDecorationTimeline::Inputs next = inputsValue;
        next.gatePanelVisible = gate.isPanelVisible();
        next.gateAwake = gate.isAwake();
        next.gateReduceMotion = gate.reduceMotion();
        next.accessibilityReduceMotion = motion.reduceMotion();
        setInputs(next);
    };
    for (auto signal : {&MascotAnimationGate::isPanelVisibleChanged, &MascotAnimationGate::isAwakeChanged,
                        &MascotAnimationGate::reduceMotionChanged}) {
        followed.push_back(connect(&gate, signal, this, read));
    }
    followed.push_back(connect(&motion, &MotionPreference::reduceMotionChanged, this, read));
    // The signals only report later changes, so the present state is read once by hand.
    read();
}

void BarDecorationClock::setInputs(const BarDecorationTimeline::Inputs& inputs) {
    if (inputsValue == inputs) return;
    inputsValue = inputs;
    update();
}

void BarDecorationClock::hold(QObject* holder, bool wants) {
    if (!holder) return;
    const bool held = holders.contains(holder);
    // Repeated calls with the same wish do nothing, so a holder counts once and one release is
    // enough.
    if (wants == held) return;
    if (wants) {
        holders.insert(holder);
        // A decoration that goes without saying so still lets go of the clock.
        connect(holder, &QObject::destroyed, this, [this, holder] {
            // The holder is already being destroyed here, so its pointer serves only as a key and
            // is not dereferenced.
            if (holders.erase(holder) > 0) update();
        });
    } else {
        holders.erase(holder);
        // Without this, each hold and release would leave another destroyed connection behind.
        disconnect(holder, &QObject::destroyed, this, nullptr);
    }
    update();
}

void BarDecorationClock::update() {
    const bool shouldTick =
        !holders.empty() && BarDecorationTimeline::phase(inputsValue) == BarDecorationTimeline::Phase::ticking;
    // Acts only on a change, so a second holder joining a running clock doesn't restart the wait.
    if (shouldTick != tickingValue) {
        tickingValue = shouldTick;
        if (shouldTick) {
            // One reading serves both calls, so the instant drawn and the wait armed belong to the
            // same grid step.
            const TimePoint now = host.now();
            draw(latestEntry(now));
            armNext(now);
        } else {
            host.disarm();
        }
        Q_EMIT tickingChanged();
    }
    // Runs even when nothing started or stopped, so inputs that change while the clock is stopped
    // still update the resting sample. A running clock leaves drawing to its ticks.
    if (!tickingValue) draw(host.now());
}

void BarDecorationClock::tick() {
    // Catches a wait that still runs out after the clock has stopped.
    if (!tickingValue) return;
    const TimePoint now = host.now();
    draw(latestEntry(now));
    armNext(now);
}

void BarDecorationClock::draw(TimePoint instant) {
    const BarDecorationSample next = BarDecorationTimeline::sample(inputsValue, instant);
    // An equal sample emits nothing, which spares the bindings a needless re-evaluation.
    if (next == sampleValue) return;
    sampleValue = next;
    Q_EMIT sampleChanged();
}

void BarDecorationClock::armNext(TimePoint after) {
    const TimePoint next = grid().entryAfter(after);
    // The cast drops fractions: 30.6 ms becomes 30, so the timer may wake just short of the grid
    // instant. That tick draws the earlier instant again, which changes nothing, and arms a short
    // wait for the rest.
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - after).count();
    // A remainder under one millisecond would be 0, so it is raised to 1 to keep the timer from
    // firing again at once.
    host.arm(static_cast<int>(std::clamp<long long>(wait, 1, BarDecorationTimeline::tickIntervalMs)));
}

} // namespace torvel
