/*
 * Turns a tab's zero-based index into the digit that selects it, or none when no digit applies.
 */
#include "Torvel/Jump/WarpKeys.h"

namespace torvel::WarpKeys {

std::optional<int> goToTabPosition(const WarpPaneMatch& match) {
    if (match.isActiveTab) return std::nullopt;
    const int position = match.tabIndexInWindow + 1;
    // Index 7 gives 8, even when it is the last of eight tabs.
    if (match.tabIndexInWindow <= 7) return position;
    // With 12 tabs, index 11 gives 9, while index 8 gives none.
    if (position == match.tabCountInWindow) return 9;
    return std::nullopt;
}

} // namespace torvel::WarpKeys
