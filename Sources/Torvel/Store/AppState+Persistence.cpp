#include "Torvel/Store/AppState.h"

#include "Torvel/Persistence/SessionPersistence.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace torvel {

void AppState::scheduleSave() {
    if (!saveTimer) {
        saveTimer = std::make_unique<QTimer>();
        saveTimer->setSingleShot(true);
        saveTimer->setTimerType(Qt::PreciseTimer);
        QPointer<AppState> store(this);
        connect(saveTimer.get(), &QTimer::timeout, this, [store] {
            if (!store) return;
            store->saveDebounce.reset();
            store->saveNow();
        });
    }
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const double due = saveDebounce.request(now);
    // Starting a running timer starts it anew, toward the save's new due time.
    saveTimer->start(static_cast<int>(std::ceil(std::max(0.0, due - now) * 1000)));
}

void AppState::saveNow() {
    SessionPersistence::save(sessionStore, promptDraftStore.allDraftsBySession());
    liveness.writeVisibilityCensus(sessionStore);
}

} // namespace torvel
