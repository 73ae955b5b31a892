#include "Torvel/Store/AppState.h"

#include <algorithm>

namespace torvel {

namespace {

int activityRank(AgentActivity status) {
    switch (status) {
    case AgentActivity::needsInput: return 5;
    case AgentActivity::working:
    case AgentActivity::workingBackground: return 3;
    case AgentActivity::finishedFlare:
    case AgentActivity::idle: return 0;
    }
    return 0;
}

// Needs the user, or works and was not marked done by hand.
bool countsAsActive(const SessionSnapshot& session) {
    if (session.status == AgentActivity::needsInput) return true;
    return (session.status == AgentActivity::working || session.status == AgentActivity::workingBackground) &&
           !session.manuallyDone;
}

} // namespace

std::optional<std::string> AppState::mostActiveSessionId() const {
    const std::set<std::string> hidden = hiddenSessionIds();
    const std::pair<const std::string, SessionSnapshot>* best = nullptr;
    for (const auto& entry : sessionStore) {
        if (hidden.contains(entry.first)) continue;
        if (!best) {
            best = &entry;
            continue;
        }
        const int rank = activityRank(entry.second.status);
        const int bestRank = activityRank(best->second.status);
        if (rank > bestRank || (rank == bestRank && entry.second.lastActivity > best->second.lastActivity)) {
            best = &entry;
        }
    }
    if (!best) return std::nullopt;
    return best->first;
}

void AppState::refreshActiveIds() {
    const std::set<std::string> hidden = hiddenSessionIds();
    std::vector<const std::pair<const std::string, SessionSnapshot>*> active;
    for (const auto& entry : sessionStore) {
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
    cachedActiveIdsValue = std::move(ids);
}

void AppState::startRotationIfNeeded() {
    refreshActiveIds();
    const std::vector<std::string>& active = cachedActiveIdsValue;
    if (active.size() < 2) {
        rotationTimer.reset();
        assignObserved(rotatingSessionIdValue, std::optional<std::string>(), &AppState::rotatingSessionIdChanged);
        if (active.size() == 1 && activeSessionIdValue != active.front()) setActiveSessionId(active.front());
        return;
    }
    const std::string& top = active.front();
    if (rotatingSessionIdValue != top) {
        auto shown = rotatingSessionIdValue ? sessionStore.find(*rotatingSessionIdValue) : sessionStore.end();
        // A card that needs the user interrupts a working one; nothing interrupts it.
        const bool moves = shown == sessionStore.end() ||
                           activityRank(sessionStore.at(top).status) > activityRank(shown->second.status);
        if (moves) assignObserved(rotatingSessionIdValue, std::optional<std::string>(top), &AppState::rotatingSessionIdChanged);
    }
    if (!rotatingSessionIdValue ||
        std::find(active.begin(), active.end(), *rotatingSessionIdValue) == active.end()) {
        assignObserved(rotatingSessionIdValue, std::optional<std::string>(active.front()),
                       &AppState::rotatingSessionIdChanged);
    }
    if (!rotationTimer) {
        rotationTimer = std::make_unique<QTimer>();
        rotationTimer->setInterval(rotationIntervalMilliseconds);
        connect(rotationTimer.get(), &QTimer::timeout, this, [this] { rotateToNextSession(); });
        rotationTimer->start();
    }
}

void AppState::rotateToNextSession() {
    const std::vector<std::string>& active = cachedActiveIdsValue;
    if (active.size() < 2) {
        assignObserved(rotatingSessionIdValue, std::optional<std::string>(), &AppState::rotatingSessionIdChanged);
        return;
    }
    auto position = rotatingSessionIdValue ? std::find(active.begin(), active.end(), *rotatingSessionIdValue)
                                           : active.end();
    const std::string next = position == active.end() ? active.front()
                                                      : active[static_cast<std::size_t>(position - active.begin() + 1) %
                                                               active.size()];
    assignObserved(rotatingSessionIdValue, std::optional<std::string>(next), &AppState::rotatingSessionIdChanged);
}

void AppState::updatePillClock() {
    if (sessionStore.empty()) {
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
