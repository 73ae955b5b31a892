#include "Torvel/Store/AppState.h"

#include "TorvelCore/Session/HeadlessRun.h"
#include "TorvelCore/Session/SessionFilters.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <algorithm>

namespace torvel {

std::set<std::string> AppState::hiddenByVisibilityRules(const Sessions& sessions) const {
    const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    const std::string patterns = defaults->stringForKey("hiddenSessionCwdPatterns").value_or("");
    const bool showHeadless = defaults->objectForKey("showHeadlessRuns") && defaults->boolForKey("showHeadlessRuns");
    const int returnWindowHours = defaults->objectForKey("returnWindowHours")
                                      ? static_cast<int>(defaults->integerForKey("returnWindowHours"))
                                      : 168;
    // Orphaned child tasks are known only to the Claude integration, which is not built yet.
    const std::set<std::string> orphanChildIds;
    std::set<std::string> hidden = SessionFilters::hiddenIds(sessions, patterns, pinnedSessionIds(), !showHeadless,
                                                             returnWindowHours, orphanChildIds, HeadlessRun::isHeadless);
    // A card whose ask was just answered stays drawn while its after-glow cools.
    if (!hidden.empty()) {
        std::erase_if(hidden, [&](const std::string& id) { return resolutionCenter.isCooling(id); });
    }
    // The archive hides a card whatever the after-glow, until it needs the user again.
    for (const auto& [id, session] : sessions) {
        if (session.archived && session.status != AgentActivity::needsInput) hidden.insert(id);
    }
    return hidden;
}

bool AppState::hasDrawableSessions(const std::set<std::string>& hidden) const {
    return std::any_of(sessionStore.begin(), sessionStore.end(),
                       [&](const auto& entry) { return !hidden.contains(entry.first); });
}

} // namespace torvel
