/*
 * Each observe compares the session map with the snapshots remembered from sessions that were
 * asking. When one of them stops asking, its last asking snapshot becomes a row, which turns cool
 * on a later turn and is dropped after holdSeconds. If that drop leaves no row and nobody asks,
 * the empty plate is held and then released. The delayed steps all pass through start, which skips
 * them once cancelled or once the centre is gone.
 */
#include "Torvel/Approvals/ResolutionCenter.h"

#include "Torvel/Platform/MotionPreference.h"

#include <QPointer>
#include <QTimer>

#include <cmath>

namespace torvel {

namespace {

void scheduleOnTimer(double delaySeconds, std::function<void()> work) {
    // A zero delay still runs on a later turn of the event loop, never inside the observe.
    QTimer::singleShot(static_cast<int>(std::lround(delaySeconds * 1000)), Qt::PreciseTimer, std::move(work));
}

} // namespace

ResolutionCenter& ResolutionCenter::shared() {
    // Lives as long as the process; its pending steps hold it weakly.
    static ResolutionCenter* const center = new ResolutionCenter();
    return *center;
}

// An empty function selects the default. reduceMotion is called anew for each row and plate, so a
// changed preference counts from the next one.
ResolutionCenter::ResolutionCenter(Schedule schedule, std::function<bool()> reduceMotion, QObject* parent)
    : QObject(parent), schedule(schedule ? std::move(schedule) : Schedule(scheduleOnTimer)),
      reduceMotion(reduceMotion ? std::move(reduceMotion) : std::function<bool()>([] { return MotionPreference::shared().reduceMotion(); })) {}

void ResolutionCenter::observe(const Sessions& sessions, const std::optional<std::set<std::string>>& moved) {
    // With the set of cards standing still, a card that did not move keeps its lit snapshot and its
    // row, so only the moved ones are looked at, and only they can have started or stopped asking.
    const bool onlyMoved = moved && lastObserved == &sessions;
    // The address is only compared, never followed. The first look has nothing to match and
    // therefore walks the whole map.
    lastObserved = &sessions;
    if (!onlyMoved) {
        std::erase_if(lastLit, [&](const auto& entry) { return !sessions.contains(entry.first); });
        // Ids are gathered first because drop erases from rowsValue, which would invalidate the
        // iterator of the loop above.
        std::vector<std::string> gone;
        for (const auto& entry : rowsValue) {
            if (!sessions.contains(entry.first)) gone.push_back(entry.first);
        }
        for (const std::string& sessionId : gone) drop(sessionId);
    }

    if (onlyMoved) {
        for (const std::string& sessionId : *moved) {
            const auto card = sessions.find(sessionId);
            if (card != sessions.end() && card->second.status == AgentActivity::needsInput) {
                askingIds.insert(sessionId);
            } else {
                askingIds.erase(sessionId);
            }
        }
    } else {
        askingIds.clear();
        for (const auto& [sessionId, session] : sessions) {
            if (session.status == AgentActivity::needsInput) askingIds.insert(askingIds.end(), sessionId);
        }
    }
    // A new ask ends the plate at once, whether it is still held or already releasing.
    if (!askingIds.empty()) cancelEmptyPlate();

    const auto look = [this](const std::string& sessionId, const SessionSnapshot& session) {
        if (session.status == AgentActivity::needsInput) {
            // Overwritten at each look while the session asks, so the row later shows its latest
            // asking state.
            lastLit.insert_or_assign(sessionId, session);
            if (rowsValue.contains(sessionId)) drop(sessionId);
            return;
        }
        const auto lit = lastLit.find(sessionId);
        if (lit == lastLit.end()) return;
        // Copied before the erase destroys the entry. Erasing it makes one ask yield at most one
        // row, as the next look finds nothing lit.
        const SessionSnapshot frozenSnapshot = lit->second;
        lastLit.erase(lit);
        admit(sessionId, frozenSnapshot);
    };
    if (onlyMoved) {
        for (const std::string& sessionId : *moved) {
            if (const auto card = sessions.find(sessionId); card != sessions.end()) look(sessionId, card->second);
        }
        return;
    }
    for (const auto& [sessionId, session] : sessions) look(sessionId, session);
}

std::optional<SessionSnapshot> ResolutionCenter::frozen(const std::string& sessionId) const {
    const auto row = rowsValue.find(sessionId);
    if (row == rowsValue.end()) return std::nullopt;
    return row->second.frozen;
}

// A session without a row counts as fully warm, the same as a row that has not cooled yet.
double ResolutionCenter::warmth(const std::string& sessionId) const {
    const auto row = rowsValue.find(sessionId);
    return row != rowsValue.end() && row->second.cooled ? 0.0 : 1.0;
}

ResolutionCenter::Sessions ResolutionCenter::coolingSnapshots() const {
    Sessions snapshots;
    for (const auto& [sessionId, row] : rowsValue) snapshots.emplace(sessionId, row.frozen);
    return snapshots;
}

void ResolutionCenter::drop(const std::string& sessionId) {
    if (const auto timer = timers.find(sessionId); timer != timers.end()) {
        // Copies share one cancelled flag, so this copy still stops the pending step after the map
        // entry is gone.
        const WorkItem item = timer->second;
        timers.erase(timer);
        item.cancel();
    }
    if (rowsValue.erase(sessionId) > 0) Q_EMIT rowsChanged();
}

void ResolutionCenter::cancelEmptyPlate() {
    // plateTimer holds whichever step is pending, hold or release, so one cancel covers both.
    if (plateTimer) plateTimer->cancel();
    plateTimer.reset();
    setPlateHeld(false);
    setPlateReleasing(false);
}

void ResolutionCenter::holdEmptyPlate() {
    if (reduceMotion()) return;
    if (plateHeldValue || plateReleasingValue) return;
    lastAnimationValue = QStringLiteral("none");
    setPlateHeld(true);
    if (plateTimer) plateTimer->cancel();
    const WorkItem release;
    plateTimer = release;
    // Counted from the hold, releasing starts at 0.4 s and both flags clear at about 0.62 s.
    start(release, plateHoldSeconds, [](ResolutionCenter& center) {
        if (!center.plateHeldValue) return;
        center.lastAnimationValue = QStringLiteral("easeIn");
        center.setPlateReleasing(true);
        const WorkItem finish;
        center.plateTimer = finish;
        center.start(finish, plateReleaseSeconds, [](ResolutionCenter& released) {
            released.setPlateHeld(false);
            released.setPlateReleasing(false);
        });
    });
}

void ResolutionCenter::admit(const std::string& sessionId, const SessionSnapshot& frozenSnapshot) {
    // A session known only from the agent list gets no row unless its snapshot has open prompts or
    // an unseen failure.
    if (frozenSnapshot.claudeAgentListOnly && frozenSnapshot.openPrompts.empty() &&
        !frozenSnapshot.holdsUnseenFailure()) {
        return;
    }
    if (reduceMotion()) return;
    if (rowsValue.contains(sessionId)) return;
    // The row starts warm and is announced before the zero-delay step cools it, so views can see
    // warmth go from 1 to 0.
    rowsValue.emplace(sessionId, Row{frozenSnapshot, false});
    Q_EMIT rowsChanged();

    start(WorkItem(), 0, [sessionId](ResolutionCenter& center) {
        // This step is not kept in timers and cannot be called off, so it looks the row up again
        // in case it was dropped.
        const auto row = center.rowsValue.find(sessionId);
        if (row == center.rowsValue.end()) return;
        row->second.cooled = true;
        Q_EMIT center.rowsChanged();
    });

    if (const auto earlier = timers.find(sessionId); earlier != timers.end()) earlier->second.cancel();
    const WorkItem dropItem;
    timers.insert_or_assign(sessionId, dropItem);
    start(dropItem, holdSeconds, [sessionId](ResolutionCenter& center) {
        center.lastAnimationValue = QStringLiteral("easeOut");
        center.drop(sessionId);
        // Checked after the drop: with two rows cooling, the first to go leaves one behind and
        // brings no plate.
        if (center.rowsValue.empty() && center.askingIds.empty()) center.holdEmptyPlate();
    });
}

void ResolutionCenter::start(const WorkItem& item, double delaySeconds, std::function<void(ResolutionCenter&)> step) {
    // The guarded pointer turns null when the centre is destroyed, and steps get the centre as an
    // argument instead of capturing this.
    QPointer<ResolutionCenter> guarded(this);
    schedule(delaySeconds, [guarded, item, step = std::move(step)] {
        if (!guarded || item.isCancelled()) return;
        step(*guarded);
    });
}

void ResolutionCenter::setPlateHeld(bool held) {
    plateHeldValue = held;
    Q_EMIT plateHeldChanged();
}

void ResolutionCenter::setPlateReleasing(bool releasing) {
    plateReleasingValue = releasing;
    Q_EMIT plateReleasingChanged();
}

} // namespace torvel
