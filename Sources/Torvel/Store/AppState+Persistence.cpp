#include "Torvel/Store/StoreCore.h"

#include "Torvel/Persistence/SessionPersistence.h"
#include "Torvel/Store/StoreServices.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace torvel {

namespace {

double steadySeconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

} // namespace

void StoreCore::scheduleSave() {
    if (!saveTimer) {
        saveTimer = std::make_unique<QTimer>();
        saveTimer->setSingleShot(true);
        saveTimer->setTimerType(Qt::PreciseTimer);
        // The timer is the store's own member, so it cannot fire once the store is gone.
        QObject::connect(saveTimer.get(), &QTimer::timeout, &context(), [this] {
            // A request since the timer was set put the save off: the timer waits on.
            const double now = steadySeconds();
            if (saveDebounce.isWaiting() && saveDueAt > now) return armSaveTimer(now);
            saveDebounce.reset();
            saveNow();
        });
    }
    const double now = steadySeconds();
    saveDueAt = saveDebounce.request(now);
    // Every event asks: a running timer is not set again, as the due time only ever moves later.
    if (!saveTimer->isActive()) armSaveTimer(now);
}

void StoreCore::armSaveTimer(double now) {
    saveTimer->start(static_cast<int>(std::ceil(std::max(0.0, saveDueAt - now) * 1000)));
}

void StoreCore::saveNow() {
    SessionPersistence::save(sessionStore, promptDraftStore.allDraftsBySession());
    services().liveness.writeVisibilityCensus(sessionStore);
}

} // namespace torvel
