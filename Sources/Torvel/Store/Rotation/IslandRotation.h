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
    const std::vector<std::string>& activeIds() const;
    const std::optional<std::string>& rotatingSessionId() const { return rotatingSessionIdValue; }
    int pillClockTick() const { return pillClockTickValue; }

    // Reads the active cards again and keeps the turn going while two or more are active; the
    // top card takes the turn when it outranks the one shown. Gives the active card when it is
    // the only one. With `moved`, the cards that moved since the last call (and no card went),
    // only those are read again unless the hidden cards changed.
    std::optional<std::string> startIfNeeded(const std::map<std::string, SessionSnapshot>& sessions,
                                             const std::set<std::string>& hidden,
                                             const std::optional<std::set<std::string>>& moved = std::nullopt);
    void rotateToNext();
    // The clock ticks while there are cards.
    void updatePillClock(bool anyCards);
    void stopPillClock() { pillClockTimer.reset(); }

Q_SIGNALS:
    void rotatingSessionIdChanged();
    void pillClockTickChanged();

private:
    // An active card's place in the turn: the higher rank first, then the more recent, then the id.
    struct ActiveKey {
        int rank;
        TimePoint lastActivity;
        std::string id;
        bool operator<(const ActiveKey& other) const;
    };

    void refreshActiveIds(const std::map<std::string, SessionSnapshot>& sessions, const std::set<std::string>& hidden,
                          const std::optional<std::set<std::string>>& moved);
    void followCard(const std::string& id, const SessionSnapshot* session, const std::set<std::string>& hidden);
    void setRotatingSessionId(std::optional<std::string> sessionId);

    std::set<ActiveKey> activeOrder;
    std::map<std::string, std::set<ActiveKey>::const_iterator> activePlaces;
    // The hidden cards the active ones were read under.
    std::set<std::string> followedHidden;
    // Written from the order when asked after it changed: most events move a card's place.
    mutable std::vector<std::string> activeIdsValue;
    mutable bool activeIdsStale = false;
    std::optional<std::string> rotatingSessionIdValue;
    int pillClockTickValue = 0;
    std::unique_ptr<QTimer> rotationTimer;
    std::unique_ptr<QTimer> pillClockTimer;
};

} // namespace torvel
