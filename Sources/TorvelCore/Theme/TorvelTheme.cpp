/*
 * Supplies the palette's catalogue and works out the colours that depend on a tab, a tool, a model
 * tier or a workspace label. Tab key colours are mixed from a tint and the card tokens, and tool
 * and tier colours come from comparing names. Workspace colours run from label to hash to ring
 * stop to HSB conversion, with an alpha set last for the washes. The one object kept between calls
 * is the catalogue inside allRoles(), which doesn't change once built, so equal arguments give
 * equal colours.
 */
#include "TorvelCore/Theme/TorvelTheme.h"

#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Theme/FNV1a.h"

#include <cmath>

namespace torvel::TorvelTheme {

// The rows are written by hand, so a token added to the header appears here, and in
// textualRoles(), only once it has a row of its own. Callers share one list by reference and see
// the rows in this order.
const std::vector<ThemeRole>& allRoles() {
    // A function-local static is initialised once even when several threads make the first call
    // together, and the list is const afterwards, so readers need no lock of their own.
    static const std::vector<ThemeRole> roles{
        {"panelTop", panelTop, false},
        {"panelBottom", panelBottom, false},
        {"surface", surface, false},
        {"surfaceHover", surfaceHover, false},
        {"hairline", hairline, false},
        {"hairlineCrisp", hairlineCrisp, false},
        {"cardFace", cardFace, false},
        {"wellFill", wellFill, false},
        {"wellWarm", wellWarm, false},
        {"plateFill", plateFill, false},
        {"plateEdge", plateEdge, false},
        {"cardEdge", cardEdge, false},
        {"restStroke", restStroke, false},
        {"caretInk", caretInk, false},
        {"footLight", footLight, false},
        {"duskSkyHigh", duskSkyHigh, false},
        {"duskSkyLow", duskSkyLow, false},
        {"duskMeadow", duskMeadow, false},
        {"duskGround", duskGround, false},
        {"duskHorizon", duskHorizon, false},
        {"wellInsetRing", wellInsetRing, false},
        {"switchTrackOff", switchTrackOff, false},
        {"switchKnob", switchKnob, false},
        {"switchKnobEdge", switchKnobEdge, false},
        {"focusRing", focusRing, false},
        {"inkAsk", inkAsk, true},
        {"textPrimary", textPrimary, true},
        {"textSecondary", textSecondary, true},
        {"textTertiary", textTertiary, true},
        {"needsYou", needsYou, true},
        {"working", working, true},
        {"alert", alert, true},
        {"alertOnPlate", alertOnPlate, true},
        {"celebrate", celebrate, true},
        {"interactive", interactive, true},
        {"done", done, true},
        {"affirm", affirm, true},
        {"justDone", justDone, true},
        {"justDonePlateFill", justDonePlateFill, false},
        {"justDonePlateEdge", justDonePlateEdge, false},
        {"folderFront", folderFront, false},
        {"folderFrontLit", folderFrontLit, false},
        {"pending", pending, true},
        {"idle", idle, true},
        {"parked", parked, true},
        {"atLimit", atLimit, true},
        {"reminderSet", reminderSet, true},
        {"usageCalm", usageCalm, true},
        {"usageSettingsTrackDark", usageSettingsTrackDark, false},
        {"usageSettingsTrackLight", usageSettingsTrackLight, false},
        {"usageSettingsNumberDark", usageSettingsNumberDark, false},
        {"usageSettingsNumberLight", usageSettingsNumberLight, false},
        {"usageSettingsCaptionDark", usageSettingsCaptionDark, false},
        {"usageSettingsCaptionLight", usageSettingsCaptionLight, false},
        {"usageSettingsCalmLight", usageSettingsCalmLight, false},
        {"usageSettingsWarningLight", usageSettingsWarningLight, false},
        {"usageSettingsHotLight", usageSettingsHotLight, false},
        {"proNoticeGlyph", proNoticeGlyph, true},
        {"tabIdentityAll", tabIdentityAll, false},
        {"tabKeyLip", tabKeyLip, false},
        {"diffAdded", diffAdded, true},
        {"diffRemoved", diffRemoved, true},
        {"requestMetadata", requestMetadata, true},
        {"remoteHost", remoteHost, true},
        {"remoteTerminal", remoteTerminal, true},
        {"subagentBadge", subagentBadge, true},
        {"backgroundBadge", backgroundBadge, true},
        {"approveFill", approveFill, false},
        {"approveAlwaysFill", approveAlwaysFill, false},
        {"denyFill", denyFill, false},
        {"sourceBrand", sourceBrand, true},
        {"codexMark", codexMark, false},
        {"modelOpus", modelOpus, true},
        {"modelSonnet", modelSonnet, true},
        {"modelFable", modelFable, true},
        {"modelHaiku", modelHaiku, true},
    };
    return roles;
}

// Selects by the flag in the row, not by the token's name. The rows are copied into a new vector
// on each call, so a caller can change its result without touching the catalogue.
std::vector<ThemeRole> textualRoles() {
    std::vector<ThemeRole> textual;
    for (const ThemeRole& role : allRoles()) {
        if (role.isTextual) textual.push_back(role);
    }
    return textual;
}

// The names repeat the spelling used in allRoles(), so a stop can be matched to its catalogue
// entry; a renamed token has to change in both places.
std::vector<std::pair<std::string, ThemeColor>> panelBackgrounds() {
    return {{"panelTop", panelTop}, {"panelBottom", panelBottom}};
}

ThemeColor tabKeyFill(const ThemeColor& tint) {
    return tint.withAlpha(0.16).composited(cardFace);
}

ThemeColor tabKeyEdgeTop(const ThemeColor& tint) {
    return tint.withAlpha(0.10).composited(cardEdge);
}

// Lies over the finished key fill, so the tint counts twice: 0.16 in the fill, then 0.75 on top. A
// change to tabKeyFill() therefore shifts this edge too.
ThemeColor tabKeyEdgeFoot(const ThemeColor& tint) {
    return tint.withAlpha(0.75).composited(tabKeyFill(tint));
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// tab added later without a colour.
ThemeColor tabIdentity(PanelTab tab) {
    switch (tab) {
    case PanelTab::all: return tabIdentityAll;
    case PanelTab::working: return working;
    case PanelTab::pending: return pending;
    case PanelTab::done: return done;
    case PanelTab::priority: return parked;
    }
    // Reached only by a value that no case names; it gets the colour of the "all" tab.
    return tabIdentityAll;
}

// Folds case first, then compares whole names: "Bash" matches "bash", but a longer name that
// merely contains "edit" falls through to the translucent white at the end.
ThemeColor toolAccent(std::string_view toolName) {
    const std::string name = Text::lowercased(toolName);
    if (name == "bash") return ThemeColor(0.4, 1, 0.5, 1);
    if (name == "edit" || name == "write") return ThemeColor(0.5, 0.7, 1, 1);
    if (name == "read") return ThemeColor(0.9, 0.8, 0.4, 1);
    if (name == "grep" || name == "glob") return ThemeColor(0.8, 0.6, 1, 1);
    if (name == "agent") return ThemeColor(1, 0.6, 0.4, 1);
    return ThemeColor(1, 1, 1, 0.7);
}

ThemeColor toolDetailAccent(std::string_view toolName) {
    const std::string name = Text::lowercased(toolName);
    if (name == "grep") return ThemeColor(0.9, 0.6, 0.9, 1);
    if (name == "glob") return ThemeColor(0.6, 0.8, 1, 1);
    return ThemeColor(0.6, 0.7, 0.9, 1);
}

// No case folding here, unlike the tool lookups: "opus" has a colour, "Opus" gives none, and the
// caller has to handle the empty result.
std::optional<ThemeColor> modelTier(std::string_view tier) {
    if (tier == "opus") return modelOpus;
    if (tier == "sonnet") return modelSonnet;
    if (tier == "fable") return modelFable;
    if (tier == "haiku") return modelHaiku;
    return std::nullopt;
}

// Picks one of six 60-degree sectors, fills two channels and lifts all three by m. Hue 92,
// saturation 0.44, brightness 0.74 gives h 1.533, chroma 0.326, x 0.152 and m 0.414, so the second
// sector yields about (0.566, 0.74, 0.414). Hues are expected within 0 to 360, since nothing wraps
// them.
ThemeColor colorFromHSB(double hue, double saturation, double brightness) {
    const double h = hue / 60;
    const double chroma = brightness * saturation;
    // The remainder of h divided by 2, so that x climbs through one sector and falls through the
    // next without a jump at the border.
    const double hMod2 = h - 2 * std::trunc(h / 2);
    const double x = chroma * (1 - std::fabs(hMod2 - 1));
    const double m = brightness - chroma;
    double r = 0, g = 0, b = 0;
    if (h < 1) {
        r = chroma, g = x;
    } else if (h < 2) {
        r = x, g = chroma;
    } else if (h < 3) {
        g = chroma, b = x;
    } else if (h < 4) {
        g = x, b = chroma;
    } else if (h < 5) {
        // Hue 360 passes this branch with h at 6 and ends in the last one, where x is 0, so it
        // gives the same red as hue 0.
        r = x, b = chroma;
    } else {
        r = chroma, b = x;
    }
    return ThemeColor(r + m, g + m, b + m, 1);
}

std::vector<double> workspaceHueRing() {
    std::vector<double> hues;
    for (const WorkspaceRingStop& stop : workspaceRing) hues.push_back(stop.hue);
    return hues;
}

WorkspaceRingStop workspaceRingStop(std::string_view label) {
    // The mask keeps the three low bits, an index from 0 to 7, which fits because the ring has
    // exactly eight stops. Resizing the ring means changing the mask as well.
    return workspaceRing[fnv1a64(label) & 7];
}

ThemeColor workspaceHue(std::string_view label) {
    const WorkspaceRingStop stop = workspaceRingStop(label);
    return colorFromHSB(stop.hue, stop.saturation, stop.brightness);
}

// Stays translucent instead of being composited like the tab keys, so what lies beneath shows
// through.
ThemeColor workspaceWash(std::string_view label) {
    return workspaceHue(label).withAlpha(0.07);
}

ThemeColor workspaceWashBorder(std::string_view label) {
    return workspaceHue(label).withAlpha(0.10);
}

} // namespace torvel::TorvelTheme
