/*
 * Picks the notice's fill and border for its two states. The pressed colours are mixed from theme
 * colours once, on first use, and the same objects are handed out afterwards.
 */
#include "Torvel/Chrome/LimitNoticeBox.h"

#include "TorvelCore/Theme/TorvelTheme.h"

namespace torvel {

const ThemeColor& LimitNoticeBox::pressedRing() {
    static const ThemeColor ring = TorvelTheme::hairlineCrisp.composited(TorvelTheme::plateEdge);
    return ring;
}

const ThemeColor& LimitNoticeBox::pressedFill() {
    static const ThemeColor fill = [] {
        const ThemeColor& bottom = TorvelTheme::panelBottom;
        const ThemeColor& warm = TorvelTheme::wellWarm;
        // The weights add up to 1, so each channel stays between its two sources.
        return ThemeColor(0.22 * bottom.red + 0.78 * warm.red, 0.22 * bottom.green + 0.78 * warm.green,
                          0.22 * bottom.blue + 0.78 * warm.blue, 1);
    }();
    return fill;
}

ThemeColor LimitNoticeBox::fill(bool isFiltering) { return isFiltering ? pressedFill() : TorvelTheme::wellWarm; }

ThemeColor LimitNoticeBox::border(bool isFiltering) { return isFiltering ? pressedRing() : TorvelTheme::plateEdge; }

} // namespace torvel
