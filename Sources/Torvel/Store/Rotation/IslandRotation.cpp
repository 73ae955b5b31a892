#include "Torvel/Store/Rotation/IslandRotation.h"

#include "Torvel/Store/AssignObserved.h"
#include "Torvel/Store/Rotation/MostActiveSession.h"

#include <algorithm>

namespace torvel {

void IslandRotation::refreshActiveIds(const std::map<std::string, SessionSnapshot>& sessions,
                                      const std::set<std::string>& hidden) {
    // The sort keys are read once per card rather than on every comparison.
    struct Active {
        int rank;
        TimePoint lastActivity;
        const std::string* id;
    };
    std::vector<Active> active;
    for (const auto& [id, session] : sessions) {
        if (countsAsActive(session) && !hidden.contains(id)) {
            active.push_back({activityRank(session.status), session.lastActivity, &id});
        }
    }
    // Equal cards keep the map's id order, which the id as the last key gives without a stable sort.
    std::sort(active.begin(), active.end(), [](const Active& left, const Active& right) {
        if (left.rank != right.rank) return left.rank > right.rank;
        if (left.lastActivity != right.lastActivity) return left.lastActivity > right.lastActivity;
        return *left.id < *right.id;
    });
    // Written over the last ids in place: the refresh runs on every event and mostly finds the same cards.
    activeIdsValue.resize(active.size());
    for (std::size_t index = 0; index < active.size(); ++index) activeIdsValue[index] = *active[index].id;
}

void IslandRotation::setRotatingSessionId(std::optional<std::string> sessionId) {
    assignObserved(*this, rotatingSessionIdValue, std::move(sessionId), &IslandRotation::rotatingSessionIdChanged);
}

std::optional<std::string> IslandRotation::startIfNeeded(const std::map<std::string, SessionSnapshot>& sessions,
                                                         const std::set<std::string>& hidden) {
    refreshActiveIds(sessions, hidden);
    const std::vector<std::string>& active = activeIdsValue;
    if (active.size() < 2) {
        rotationTimer.reset();
        setRotatingSessionId(std::nullopt);
        if (active.size() == 1) return active.front();
        return std::nullopt;
    }
    const std::string& top = active.front();
    if (rotatingSessionIdValue != top) {
        auto shown = rotatingSessionIdValue ? sessions.find(*rotatingSessionIdValue) : sessions.end();
        // A card that needs the user interrupts a working one; nothing interrupts it.
        const bool moves = shown == sessions.end() ||
                           activityRank(sessions.at(top).status) > activityRank(shown->second.status);
        if (moves) setRotatingSessionId(top);
    }
    if (!rotatingSessionIdValue ||
        std::find(active.begin(), active.end(), *rotatingSessionIdValue) == active.end()) {
        setRotatingSessionId(active.front());
    }
    if (!rotationTimer) {
        rotationTimer = std::make_unique<QTimer>();
        rotationTimer->setInterval(intervalMilliseconds);
        connect(rotationTimer.get(), &QTimer::timeout, this, [this] { rotateToNext(); });
        rotationTimer->start();
    }
    return std::nullopt;
}

void IslandRotation::rotateToNext() {
    const std::vector<std::string>& active = activeIdsValue;
    if (active.size() < 2) {
        setRotatingSessionId(std::nullopt);
        return;
    }
    auto position = rotatingSessionIdValue ? std::find(active.begin(), active.end(), *rotatingSessionIdValue)
                                           : active.end();
    const std::string next = position == active.end() ? active.front()
                                                      : active[static_cast<std::size_t>(position - active.begin() + 1) %
                                                               active.size()];
    setRotatingSessionId(next);
}

void IslandRotation::updatePillClock(bool anyCards) {
    if (!anyCards) {
        pillClockTimer.reset();
        return;
    }
    if (pillClockTimer) return;
    pillClockTimer = std::make_unique<QTimer>();
    pillClockTimer->setInterval(pillClockIntervalMilliseconds);
    pillClockTimer->setTimerType(Qt::CoarseTimer);
    connect(pillClockTimer.get(), &QTimer::timeout, this, [this] {
        ++pillClockTickValue;
        Q_EMIT pillClockTickChanged();
    });
    pillClockTimer->start();
}

} // namespace torvel
