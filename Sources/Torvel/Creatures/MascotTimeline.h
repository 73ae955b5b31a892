#pragma once

#include "Torvel/Creatures/MascotClock.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace torvel {

// Feeds a mascot drawing its time t. While animations run it holds the shared clock of its interval
// and gives t = speed × the clock's instant; while they do not it gives the still time once and
// holds nothing. A new animation epoch starts it afresh from the next instant.
class MascotTimeline : public QObject {
    Q_OBJECT

public:
    struct Inputs {
        // Wanted seconds between frames; none: no timeline (the drawing is redrawn by its owner).
        std::optional<double> interval;
        double staticTime = 0;
        std::optional<double> staticTimeOverride;
        bool animationsActive = true;
        int epoch = 0;
        double speed = 1;

        bool operator==(const Inputs&) const = default;
    };

    // `clockFor` hands out the clock of an interval; the app's shared ones by default.
    explicit MascotTimeline(QObject* parent = nullptr);
    using ClockFor = MascotClock& (*)(int intervalMs);
    MascotTimeline(ClockFor clockFor, QObject* parent);
    ~MascotTimeline() override;

    void setInputs(const Inputs& inputs);
    const Inputs& inputs() const { return inputsValue; }
    bool running() const { return heldClock != nullptr; }
    double time() const;

Q_SIGNALS:
    // t changed: the drawing redraws.
    void timeChanged();

private:
    void update();

    ClockFor clockFor;
    Inputs inputsValue;
    QPointer<MascotClock> heldClock;
    QMetaObject::Connection tickConnection;
};

} // namespace torvel
