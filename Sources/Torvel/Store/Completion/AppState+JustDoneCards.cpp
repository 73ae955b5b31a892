/*
 * Converts the QString session ids it is given to std::string and forwards each call to
 * justDoneCards(), keeping no state.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Store/Completion/JustDoneCards.h"

namespace torvel {

void AppState::dismissJustDone(const QString& sessionId) { justDoneCards().dismissJustDone(sessionId.toStdString()); }

void AppState::noteJustDonePointer(const QString& sessionId, bool inside) {
    justDoneCards().noteJustDonePointer(sessionId.toStdString(), inside);
}

} // namespace torvel
