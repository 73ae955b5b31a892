/*
 * Passes the account choices of the usage panel, meaning selection, main account, forgetting and
 * login notices, straight to the usage state, which holds the behaviour. An empty id is a valid
 * argument type only for setUsageMain.
 */
#include "Torvel/Store/AppState.h"

namespace torvel {

void AppState::setUsageAccount(const std::string& id, bool selected) { usage().setUsageAccount(id, selected); }

void AppState::setUsageMain(const std::optional<std::string>& id) { usage().setUsageMain(id); }

void AppState::forgetUsageAccount(const std::string& id) { usage().forgetUsageAccount(id); }

void AppState::initializeUsageSelectionIfNeeded(TimePoint now) { usage().initializeUsageSelectionIfNeeded(now); }

void AppState::updateUsageSelection(const UsageSelection& selection) { usage().updateUsageSelection(selection); }

void AppState::usageLoginNoticesSurfaceChanged(bool expanded) { usage().usageLoginNoticesSurfaceChanged(expanded); }

} // namespace torvel
