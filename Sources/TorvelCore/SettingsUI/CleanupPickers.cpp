/*
 * Builds the choices of the cleanup picker and words each one: the standard timeouts have their
 * own language keys, and a stored value outside them is worded from its number as hours or
 * minutes.
 */
#include "TorvelCore/SettingsUI/CleanupPickers.h"

#include "TorvelCore/Panel/PanelFormat.h"

#include <algorithm>

namespace torvel::CleanupPickers {

namespace {

struct FixedLabel {
    std::int64_t minutes;
    std::string_view key;
};

// Holds one entry for each value in `standardTimeouts`; a timeout added there without one here
// falls back to the unit wording.
constexpr std::array<FixedLabel, 9> fixedLabels{{{0, "no_cleanup"},
                                                {10, "10_minutes"},
                                                {30, "30_minutes"},
                                                {60, "1_hour"},
                                                {120, "2_hours"},
                                                {360, "6_hours"},
                                                {720, "12_hours"},
                                                {1440, "24_hours"},
                                                {2880, "48_hours"}}};

} // namespace

std::vector<std::int64_t> options(std::int64_t including) {
    std::vector<std::int64_t> list(standardTimeouts.begin(), standardTimeouts.end());
    if (including >= 0 && std::find(list.begin(), list.end(), including) == list.end()) list.push_back(including);
    return list;
}

std::string idleLabel(std::int64_t forMinutes, const Lookup& l10n) {
    for (const FixedLabel& label : fixedLabels)
        if (label.minutes == forMinutes) return l10n(label.key);
    // Whole hours are shown as hours, the rest as minutes: 180 gives 3 with `unit_hours`, 90 stays
    // 90 with `unit_minutes`.
    if (forMinutes % 60 != 0) return PanelFormat::format(l10n("unit_minutes"), {std::to_string(forMinutes)});
    return PanelFormat::format(l10n("unit_hours"), {std::to_string(forMinutes / 60)});
}

} // namespace torvel::CleanupPickers
