#include "Torvel/Store/Rotation/IslandRotation.h"

#include "Torvel/Store/AssignObserved.h"
#include "Torvel/Store/Rotation/MostActiveSession.h"

#include <algorithm>

namespace torvel {

void IslandRotation::refreshActiveIds(const std::map<std::string, SessionSnapshot>& sessions,
                                      const std::set<std::string>& hidden) {
    std::vector<const std::pair<const std::string, SessionSnapshot>*> active;
    for (const auto& entry : sessions) {
        if (countsAsActive(entry.second) && !hidden.contains(entry.first)) active.push_back(&entry);
    }
    std::stable_sort(active.begin(), active.end(), [](const auto* left, const auto* right) {
        const int leftRank = activityRank(left->second.status);
        const int rightRank = activityRank(right->second.status);
        if (leftRank != rightRank) return leftRank > rightRank;
        return left->second.lastActivity > right->second.lastActivity;
    });
    std::vector<std::string> ids;
    for (const auto* entry : active) ids.push_back(entry->first);
    activeIdsValue = std::move(ids);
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
