#include "TorvelCore/Liveness/VisibilityRuleSettings.h"

#include "TorvelCore/Settings/FollowedSettings.h"

namespace torvel {

namespace {

VisibilityRuleSettings readFrom(const UserDefaults& defaults) {
    VisibilityRuleSettings settings;
    settings.patterns = defaults.stringForKey("hiddenSessionCwdPatterns").value_or("");
    settings.hideHeadless = !(defaults.objectForKey("showHeadlessRuns") && defaults.boolForKey("showHeadlessRuns"));
    if (defaults.objectForKey("returnWindowHours")) {
        settings.returnWindowHours = static_cast<int>(defaults.integerForKey("returnWindowHours"));
    }
    return settings;
}

} // namespace

VisibilityRuleSettings VisibilityRuleSettings::read() {
    // Asked several times per event; the settings change rarely.
    static auto* followed = new FollowedSettings<VisibilityRuleSettings>(
        {"hiddenSessionCwdPatterns", "showHeadlessRuns", "returnWindowHours"}, readFrom);
    return followed->current();
}

} // namespace torvel
