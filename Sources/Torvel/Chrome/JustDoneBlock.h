#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace torvel {

// The plate at the foot of the session list that gathers the sessions that have just finished: a
// header with the zone's title in capitals and its count, then one row per session id, separated by
// faint hairlines.
struct JustDoneBlock {
    static constexpr std::string_view titleKey = "just_done_zone";
    static constexpr double cornerRadius = 14;
    static constexpr double headerTracking = 1.32;

    // The title in capitals by the rules of the app's language; assistive technologies read the title
    // as it was given.
    static std::string headerTitle(std::string_view title, std::string_view language);
    // From the second row on, each row has a divider above it.
    static bool dividerAbove(std::size_t rowIndex) { return rowIndex >= 1; }
    static std::size_t dividerCount(std::size_t rows) { return rows == 0 ? 0 : rows - 1; }
    // The header's count stands as given, even when it differs from the rows shown.
    static std::string accessibilityValue(long long count) { return std::to_string(count); }
};

} // namespace torvel
