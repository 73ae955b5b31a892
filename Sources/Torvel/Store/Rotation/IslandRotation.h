#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <QObject>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The closed island's turn through the active cards, and the pill clock that ages their labels.
// Announces only real changes.
class IslandRotation : public QObject {
    Q_OBJECT

public:
    static constexpr int intervalMilliseconds = 5000;
    static constexpr int pillClockIntervalMilliseconds = 30'000;

    // The shown active cards, highest rank first, the most recently active first among equals.
    const std::vector<std::string>& activeIds() const { return activeIdsValue; }
    const std::optional<std::string>& rotatingSessionId() const { return rotatingSessionIdValue; }
    int pillClockTick() const { return pillClockTickValue; }

    // Reads the active cards again and keeps the turn going while two or more are active; the
    // top card takes the turn when it outranks the one shown. Gives the active card when it is
    // the only one.
    std::optional<std::string> startIfNeeded(const std::map<std::string, SessionSnapshot>& sessions,
                                             const std::set<std::string>& hidden);
    void rotateToNext();
    // The clock ticks while there are cards.
    void updatePillClock(bool anyCards);
    void stopPillClock() { pillClockTimer.reset(); }

Q_SIGNALS:
    void rotatingSessionIdChanged();
    void pillClockTickChanged();

private:
    void refreshActiveIds(const std::map<std::string, SessionSnapshot>& sessions, const std::set<std::string>& hidden);
    void setRotatingSessionId(std::optional<std::string> sessionId);

    std::vector<std::string> activeIdsValue;
    std::optional<std::string> rotatingSessionIdValue;
    int pillClockTickValue = 0;
    std::unique_ptr<QTimer> rotationTimer;
    std::unique_ptr<QTimer> pillClockTimer;
};

} // namespace torvel
