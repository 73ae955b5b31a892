#include "TorvelCore/SettingsUI/Mascots/GalleryInk.h"

#include "TorvelCore/Theme/TorvelTheme.h"

namespace torvel {

namespace {

// The dark palette's tokens blended for a light page: the panel's black as ink over a near-white
// sheet, channel by channel and opaque, since the tokens' own opacity means nothing on white.
struct LightBlends {
    ThemeColor name, nameResting, rule, previewGround, previewRing;
};

ThemeColor blend(double inkShare, const ThemeColor& ink, const ThemeColor& sheet) {
    const double sheetShare = 1 - inkShare;
    return ThemeColor(inkShare * ink.red + sheetShare * sheet.red, inkShare * ink.green + sheetShare * sheet.green,
                      inkShare * ink.blue + sheetShare * sheet.blue, 1);
}

const LightBlends& lightBlends() {
    static const LightBlends blends = [] {
        const ThemeColor ink = TorvelTheme::panelTop;
        const ThemeColor sheet = blend(0.03, ink, TorvelTheme::surface);
        return LightBlends{blend(0.85, ink, sheet), blend(0.7, ink, sheet), blend(0.1, ink, sheet),
                           blend(0.06, ink, sheet), blend(0.5, ink, sheet)};
    }();
    return blends;
}

} // namespace

ThemeColor GalleryInk::name() const { return scheme == Scheme::dark ? TorvelTheme::textPrimary : lightBlends().name; }

ThemeColor GalleryInk::nameResting() const {
    return scheme == Scheme::dark ? TorvelTheme::textSecondary : lightBlends().nameResting;
}

ThemeColor GalleryInk::rule() const { return scheme == Scheme::dark ? TorvelTheme::hairlineCrisp : lightBlends().rule; }

ThemeColor GalleryInk::previewGround() const {
    return scheme == Scheme::dark ? TorvelTheme::surfaceHover : lightBlends().previewGround;
}

ThemeColor GalleryInk::previewRing() const {
    return scheme == Scheme::dark ? TorvelTheme::textPrimary.withAlpha(0.55) : lightBlends().previewRing;
}

} // namespace torvel
