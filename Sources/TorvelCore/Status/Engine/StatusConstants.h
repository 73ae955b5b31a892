#pragma once

namespace torvel {

// The twelve time spans, in seconds, that steer the status engine.
struct StatusConstants {
    double witnessIdleDebounce = 10;
    double witnessBlockedDebounce = 2;
    double postStopWorkingSuppression = 5;
    double subagentPruneThreshold = 1200;
    double subagentMidToolPruneThreshold = 7200;
    double flareTTL = 600;
    double witnessTrustWindow = 30;
    double backstopToolPending = 180;
    double backstopBare = 300;
    double deepRestPromotionGate = 3600;
    double witnessWorkingDebounce = 10;
    double backgroundWorkRestAfter = 3600;

    static const StatusConstants& standard() {
        static const StatusConstants constants;
        return constants;
    }

    // Field by field as numbers, so a not-a-number field makes two values unequal.
    bool operator==(const StatusConstants&) const = default;
};

} // namespace torvel
