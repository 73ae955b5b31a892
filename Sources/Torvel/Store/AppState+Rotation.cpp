#include "Torvel/Store/AppState.h"

#include "Torvel/Store/Rotation/MostActiveSession.h"

namespace torvel {

std::optional<std::string> AppState::mostActiveSessionId() const {
    return torvel::mostActiveSessionId(sessionStore, hiddenSessionIds());
}

void AppState::startRotationIfNeeded() {
    const std::optional<std::string> onlyActive = rotation.startIfNeeded(sessionStore, hiddenSessionIds());
    if (onlyActive && activeSessionIdValue != onlyActive) setActiveSessionId(onlyActive);
}

void AppState::rotateToNextSession() { rotation.rotateToNext(); }

void AppState::updatePillClock() { rotation.updatePillClock(!sessionStore.empty()); }

} // namespace torvel
