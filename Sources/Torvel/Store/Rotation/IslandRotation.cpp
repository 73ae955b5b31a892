/*
 * Decides which active card the island shows and turns to the next one on a timer. `startIfNeeded`
 * first brings the ordered set of active cards up to date, then starts or stops the timer and
 * picks the card; `rotateToNext` steps through that same order without looking at the cards again.
 * `activeOrder` holds the sorted keys and `activePlaces` each id's position in it, so the two must
 * change together. A separate timer ticks the pill's clock while there are cards.
 */
#include "Torvel/Store/Rotation/IslandRotation.h"

#include "Torvel/Store/AssignObserved.h"
#include "Torvel/Store/Rotation/MostActiveSession.h"

#include <algorithm>

namespace torvel {

// Higher rank sorts first, then the later activity. The id settles ties, without which the set
// would drop one of two cards equal in both.
bool IslandRotation::ActiveKey::operator<(const ActiveKey& other) const {
    if (rank != other.rank) return rank > other.rank;
    if (lastActivity != other.lastActivity) return lastActivity > other.lastActivity;
    return id < other.id;
}

const std::vector<std::string>& IslandRotation::activeIds() const {
    // The list is rebuilt only when asked for after a change, so a run of card events costs one
    // rebuild.
    if (activeIdsStale) {
        activeIdsValue.clear();
        activeIdsValue.reserve(activeOrder.size());
        for (const ActiveKey& key : activeOrder) activeIdsValue.push_back(key.id);
        activeIdsStale = false;
    }
    return activeIdsValue;
}

// Brings one card's place in line with its state; a null session stands for a card that is gone.
void IslandRotation::followCard(const std::string& id, const SessionSnapshot* session, const std::set<std::string>& hidden) {
    const auto place = activePlaces.find(id);
    const bool active = session && countsAsActive(*session) && !hidden.contains(id);
    if (place != activePlaces.end()) {
        if (!active) {
            // The key goes first, because the position needed to erase it is held in the place.
            activeOrder.erase(place->second);
            activePlaces.erase(place);
            activeIdsStale = true;
            return;
        }
        const int rank = activityRank(session->status);
        // Nothing that sorts the card changed, so the id list stays valid.
        if (place->second->rank == rank && place->second->lastActivity == session->lastActivity) return;
        // Most events move an active card's place: its key is moved with its id, not built again.
        auto key = activeOrder.extract(place->second);
        // A key may be changed only while it is out of the set, or the order would break.
        key.value().rank = rank;
        key.value().lastActivity = session->lastActivity;
        place->second = activeOrder.insert(std::move(key)).position;
        activeIdsStale = true;
        return;
    }
    if (!active) return;
    activePlaces.emplace(id, activeOrder.insert({activityRank(session->status), session->lastActivity, id}).first);
    activeIdsStale = true;
}

void IslandRotation::refreshActiveIds(const std::map<std::string, SessionSnapshot>& sessions,
                                      const std::set<std::string>& hidden,
                                      const std::optional<std::set<std::string>>& moved) {
    // Following just the moved cards is enough only while the hidden set is the same, since hiding
    // or showing affects cards that did not move. No `moved` set means any card may have changed.
    if (moved && hidden == followedHidden) {
        for (const std::string& id : *moved) {
            const auto card = sessions.find(id);
            followCard(id, card == sessions.end() ? nullptr : &card->second, hidden);
        }
        return;
    }
    activeOrder.clear();
    activePlaces.clear();
    for (const auto& [id, session] : sessions) followCard(id, &session, hidden);
    // Needed when no card is active: `followCard` then marks nothing, and the old ids would stay
    // listed.
    activeIdsStale = true;
    if (hidden != followedHidden) followedHidden = hidden;
}

void IslandRotation::setRotatingSessionId(std::optional<std::string> sessionId) {
    assignObserved(*this, rotatingSessionIdValue, std::move(sessionId), &IslandRotation::rotatingSessionIdChanged);
}

// Gives back an id only when exactly one card is active, for the caller to show; with none or
// several the result is empty.
std::optional<std::string> IslandRotation::startIfNeeded(const std::map<std::string, SessionSnapshot>& sessions,
                                                         const std::set<std::string>& hidden,
                                                         const std::optional<std::set<std::string>>& moved) {
    refreshActiveIds(sessions, hidden, moved);
    if (activeOrder.size() < 2) {
        rotationTimer.reset();
        setRotatingSessionId(std::nullopt);
        if (activeOrder.size() == 1) return activeOrder.begin()->id;
        return std::nullopt;
    }
    const std::string top = activeOrder.begin()->id;
    if (rotatingSessionIdValue != top) {
        // Ranks are compared, not places: a top card of equal rank but later activity waits its
        // turn, while one of higher rank takes over at once.
        auto shown = rotatingSessionIdValue ? sessions.find(*rotatingSessionIdValue) : sessions.end();
        // A card that needs the user interrupts a working one; nothing interrupts it.
        const bool moves = shown == sessions.end() ||
                           activityRank(sessions.at(top).status) > activityRank(shown->second.status);
        if (moves) setRotatingSessionId(top);
    }
    // The shown card may still exist but have turned inactive or hidden without being outranked,
    // and then the check above leaves it in place.
    if (!rotatingSessionIdValue || !activePlaces.contains(*rotatingSessionIdValue)) setRotatingSessionId(top);
    // A running timer is left alone, or frequent calls would keep restarting the interval and the
    // turn would never come.
    if (!rotationTimer) {
        rotationTimer = std::make_unique<QTimer>();
        rotationTimer->setInterval(intervalMilliseconds);
        connect(rotationTimer.get(), &QTimer::timeout, this, [this] { rotateToNext(); });
        rotationTimer->start();
    }
    return std::nullopt;
}

void IslandRotation::rotateToNext() {
    const std::vector<std::string>& active = activeIds();
    if (active.size() < 2) {
        setRotatingSessionId(std::nullopt);
        return;
    }
    // A shown card no longer in the order gives the end position, and the turn starts again from
    // the front.
    auto position = rotatingSessionIdValue ? std::find(active.begin(), active.end(), *rotatingSessionIdValue)
                                           : active.end();
    // With three cards and the last one shown, (2 + 1) % 3 is 0, so the first comes next.
    const std::string next = position == active.end() ? active.front()
                                                      : active[static_cast<std::size_t>(position - active.begin() + 1) %
                                                               active.size()];
    setRotatingSessionId(next);
}

// Follows whether there are cards at all, active or not, and may be called repeatedly: a clock
// already running keeps its beat.
void IslandRotation::updatePillClock(bool anyCards) {
    if (!anyCards) {
        pillClockTimer.reset();
        return;
    }
    if (pillClockTimer) return;
    pillClockTimer = std::make_unique<QTimer>();
    pillClockTimer->setInterval(pillClockIntervalMilliseconds);
    // A coarse timer may fire slightly early or late, which lets the system group its wakeups.
    pillClockTimer->setTimerType(Qt::CoarseTimer);
    connect(pillClockTimer.get(), &QTimer::timeout, this, [this] {
        ++pillClockTickValue;
        Q_EMIT pillClockTickChanged();
    });
    pillClockTimer->start();
}

} // namespace torvel
