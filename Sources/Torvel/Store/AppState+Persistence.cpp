#include "Torvel/Store/AppState.h"

#include "Torvel/Persistence/SessionPersistence.h"
#include "Torvel/Store/StoreServices.h"

#include <QPointer>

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
        QPointer<AppState> store(&appState());
        QObject::connect(saveTimer.get(), &QTimer::timeout, store, [store] {
            if (!store) return;
            // A request since the timer was set put the save off: the timer waits on.
            const double now = steadySeconds();
            if (store->saveDebounce.isWaiting() && store->saveDueAt > now) return store->armSaveTimer(now);
            store->saveDebounce.reset();
            store->saveNow();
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
