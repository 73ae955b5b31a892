#pragma once

#include <string>

namespace torvel {

// The user's settings the hiding rule reads ("hiddenSessionCwdPatterns", "showHeadlessRuns",
// "returnWindowHours"), with their registered defaults.
struct VisibilityRuleSettings {
    std::string patterns;
    bool hideHeadless = true;
    int returnWindowHours = 168;

    static VisibilityRuleSettings read();
    bool operator==(const VisibilityRuleSettings&) const = default;
};

} // namespace torvel
