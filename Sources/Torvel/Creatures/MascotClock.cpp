#include "Torvel/Creatures/MascotClock.h"

#include "Torvel/Chrome/BarDecoration/BarDecorationTimeline.h"
#include "Torvel/Creatures/CastClockSchedule.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>

namespace torvel {

MascotClock::MascotClock(int intervalMs, Host given, QObject* parent)
    : QObject(parent), intervalValue(std::max(intervalMs, 1)), host(std::move(given)) {
    if (!host.now) host.now = [] { return WallClock::now(); };
    if (!host.arm) {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, &MascotClock::tick);
        host.arm = [timer](int delayMs) { timer->start(delayMs); };
        host.disarm = [timer] { timer->stop(); };
    }
    if (!host.disarm) host.disarm = [] {};
}

MascotClock& MascotClock::forInterval(int intervalMs) {
    static std::map<int, std::unique_ptr<MascotClock>> clocks;
    auto& clock = clocks[intervalMs];
    if (!clock) clock = std::make_unique<MascotClock>(intervalMs);
    return *clock;
}

int MascotClock::intervalMs(double seconds) {
    const double wanted = std::round(std::max(seconds, 0.05) * 1000);
    return std::max(1, static_cast<int>(std::min(wanted, 86'400'000.0)));
}

void MascotClock::hold(QObject* holder, bool wants) {
    if (!holder) return;
    const bool held = holders.contains(holder);
    if (wants == held) return;
    const bool wasTicking = ticking();
    if (wants) {
        holders.insert(holder);
        connect(holder, &QObject::destroyed, this, [this, holder] {
            if (holders.erase(holder) > 0 && holders.empty()) host.disarm();
        });
    } else {
        holders.erase(holder);
        disconnect(holder, &QObject::destroyed, this, nullptr);
    }
    if (ticking() && !wasTicking) {
        // The latest instant, drawn at once: a new holder never shows a stale time.
        const TimePoint now = host.now();
        secondsValue = latestInstant(now);
        armNext(now);
    } else if (!ticking() && wasTicking) {
        host.disarm();
    }
}

void MascotClock::tick() {
    if (!ticking()) return;
    // A timer that fires a little late still draws the instant every other mascot draws.
    const TimePoint now = host.now();
    const double instant = latestInstant(now);
    armNext(now);
    // A wake before the instant it was armed for draws nothing new.
    if (instant == secondsValue) return;
    secondsValue = instant;
    Q_EMIT ticked();
}

double MascotClock::latestInstant(TimePoint now) const {
    const TimePoint latest = CastClockSchedule(intervalValue).entryAfter(now) - std::chrono::milliseconds(intervalValue);
    return CastClockSchedule::secondsSinceReferenceDate(latest);
}

void MascotClock::armNext(TimePoint after) {
    // Drawn on the decorations' grid instant at or after the clock's own, so the window renders one
    // frame for every mascot and decoration that moves then instead of one each.
    const TimePoint next = CastClockSchedule(BarDecorationTimeline::tickIntervalMs)
                               .firstEntry(CastClockSchedule(intervalValue).entryAfter(after));
    // Rounded up: a timer that woke before the instant would only arm again.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - after).count();
    host.arm(static_cast<int>(std::clamp<long long>(wait, 1, intervalValue + BarDecorationTimeline::tickIntervalMs)));
}

} // namespace torvel
