#pragma once

#include "TorvelCore/Support/Time.h"

#include <QObject>

#include <functional>
#include <set>

namespace torvel {

// The one clock of every mascot drawing of one interval: it ticks on the instants of its
// `CastClockSchedule` only while some drawing holds it, so mascots of one kind step in unison and a
// paused or hidden mascot costs no timer. An instant off the decorations' 50 ms grid is drawn at the
// grid instant after it. Main thread only.
class MascotClock : public QObject {
    Q_OBJECT

public:
    // How the clock reads the time and waits; tests drive both.
    struct Host {
        std::function<TimePoint()> now;
        // Calls `tick` once, `delayMs` from now; a later arm replaces the pending one.
        std::function<void(int delayMs)> arm;
        std::function<void()> disarm;
    };

    explicit MascotClock(int intervalMs, Host host = {}, QObject* parent = nullptr);

    // The app's clock of the interval, made on first use.
    static MascotClock& forInterval(int intervalMs);
    // The schedule's interval for a wanted one in seconds: never below 50 ms, whole milliseconds.
    static int intervalMs(double seconds);

    int interval() const { return intervalValue; }
    void hold(QObject* holder, bool wants);
    std::size_t holderCount() const { return holders.size(); }
    bool ticking() const { return !holders.empty(); }
    // The instant the holders draw now, in seconds since 2001-01-01 UTC.
    double seconds() const { return secondsValue; }

    // The armed wait ran out: the next instant is drawn.
    void tick();

Q_SIGNALS:
    void ticked();

private:
    void armNext(TimePoint after);
    double latestInstant(TimePoint now) const;

    int intervalValue;
    Host host;
    std::set<QObject*> holders;
    double secondsValue = 0;
};

} // namespace torvel
