/*
 * Hands the idle environment check to the usage state unchanged.
 */
#include "Torvel/Store/AppState.h"

namespace torvel {

void AppState::askNextIdleEnvironmentIfDue() { usage().askNextIdleEnvironmentIfDue(); }

} // namespace torvel
