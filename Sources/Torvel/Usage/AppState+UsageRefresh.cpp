/*
 * Delegates usage refreshes, the limits timer and the ask's visibility to the usage state, without
 * checks of its own.
 */
#include "Torvel/Store/AppState.h"

namespace torvel {

void AppState::refreshClaudeUsageIfStale() { usage().refreshClaudeUsageIfStale(); }

void AppState::refreshLimitsIfDue(bool force) { usage().refreshLimitsIfDue(force); }

void AppState::updateLimitsTimer() { usage().updateLimitsTimer(); }

bool AppState::usageAskVisible() const { return usage().usageAskVisible(); }

} // namespace torvel
