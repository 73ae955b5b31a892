#include "TorvelCore/Liveness/VisibilityRuleSettings.h"

#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel {

VisibilityRuleSettings VisibilityRuleSettings::read() {
    const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    VisibilityRuleSettings settings;
    settings.patterns = defaults->stringForKey("hiddenSessionCwdPatterns").value_or("");
    settings.hideHeadless = !(defaults->objectForKey("showHeadlessRuns") && defaults->boolForKey("showHeadlessRuns"));
    if (defaults->objectForKey("returnWindowHours")) {
        settings.returnWindowHours = static_cast<int>(defaults->integerForKey("returnWindowHours"));
    }
    return settings;
}

} // namespace torvel
