/*
 * Caps a tab's count text at two digits and picks its line colour, where selection outranks the
 * pointer.
 */
#include "Torvel/Chrome/Tabs/TabFace.h"

#include "TorvelCore/Theme/TorvelTheme.h"

namespace torvel {

// 99 stays "99" and 100 becomes "99+".
std::string TabFace::countText(long long count) { return count > 99 ? "99+" : std::to_string(count); }

ThemeColor TabFace::lineColor(bool selected, bool hovered, bool pressed) {
    if (selected) return TorvelTheme::textPrimary;
    if (hovered || pressed) return TorvelTheme::textSecondary;
    return TorvelTheme::textTertiary;
}

} // namespace torvel
