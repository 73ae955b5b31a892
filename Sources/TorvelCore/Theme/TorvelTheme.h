/*
 * Defines the colour tokens as compile-time constants and declares the functions that list them or
 * derive further colours from them. Fixed tokens can be read directly, while tabs, tools, model
 * tiers and workspace labels go through a lookup that returns a token, a literal colour or a
 * computed one. The catalogue functions expose the same tokens by name, with a flag for those that
 * colour text. All results are values except the shared list from allRoles().
 */
#pragma once

#include "TorvelCore/Organization/Tabs/PanelTab.h"
#include "TorvelCore/Theme/ThemeColor.h"
#include "TorvelCore/Theme/ThemeRole.h"
#include "TorvelCore/Theme/WorkspaceRingStop.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The app's one palette, a dark one. Views paint only from these tokens or from colours derived
// from them below, so the panel and the settings window never drift apart.
namespace torvel::TorvelTheme {

// The tokens are constexpr and so are ready before any dynamic initialisation; allRoles() can be
// called from another static's initialiser and still read finished colours.
inline constexpr ThemeColor panelTop = ThemeColor::fromHex(0x000000);
inline constexpr ThemeColor panelBottom = ThemeColor::fromHex(0x0E1013);
// White at a low alpha, not a fixed grey: the visible shade depends on what lies beneath, and
// surfaceHover doubles the alpha from 0.05 to 0.1.
inline constexpr ThemeColor surface = ThemeColor(1, 1, 1, 0.05);
inline constexpr ThemeColor surfaceHover = ThemeColor(1, 1, 1, 0.1);
inline constexpr ThemeColor hairline = ThemeColor(1, 1, 1, 0.07);
// Twice the alpha of hairline, 0.14 against 0.07.
inline constexpr ThemeColor hairlineCrisp = ThemeColor(1, 1, 1, 0.14);
// Also the base that tabKeyFill() mixes every tint into, so changing it recolours the tab keys and
// their foot edges.
inline constexpr ThemeColor cardFace = ThemeColor::fromHex(0x1F2229);
inline constexpr ThemeColor wellFill = ThemeColor::fromHex(0x101318);
inline constexpr ThemeColor wellWarm = ThemeColor::fromHex(0x231A0F);
inline constexpr ThemeColor plateFill = ThemeColor::fromHex(0x302C24);
inline constexpr ThemeColor plateEdge = ThemeColor::fromHex(0x403A2E);
// Also the base of tabKeyEdgeTop(), so the top edge of a tinted tab key follows this token.
inline constexpr ThemeColor cardEdge = ThemeColor::fromHex(0x31353E);
inline constexpr ThemeColor restStroke = ThemeColor::fromHex(0x6B7280);
inline constexpr ThemeColor caretInk = ThemeColor::fromHex(0xC9B79A);
inline constexpr ThemeColor footLight = ThemeColor::fromHex(0xFFE8BE);
inline constexpr ThemeColor duskSkyHigh = ThemeColor::fromHex(0x1B222C);
inline constexpr ThemeColor duskSkyLow = ThemeColor::fromHex(0x20272E);
inline constexpr ThemeColor duskMeadow = ThemeColor::fromHex(0x1D2323);
inline constexpr ThemeColor duskGround = ThemeColor::fromHex(0x191F1C);
inline constexpr ThemeColor duskHorizon = ThemeColor::fromHex(0x2E3742);
inline constexpr ThemeColor wellInsetRing = ThemeColor::fromHex(0x2A2E37);
inline constexpr ThemeColor switchTrackOff = ThemeColor(1, 1, 1, 0.16);
inline constexpr ThemeColor switchKnob = ThemeColor::fromHex(0xDEDEDE);
// Black at a quarter alpha, so it darkens what it is drawn over, where the white overlays lighten
// it.
inline constexpr ThemeColor switchKnobEdge = ThemeColor(0, 0, 0, 0.25);
inline constexpr ThemeColor focusRing = ThemeColor::fromHex(0xA6ABBA);
inline constexpr ThemeColor inkAsk = ThemeColor::fromHex(0xF4DDBA);
inline constexpr ThemeColor textPrimary = ThemeColor::fromHex(0xEDEEF1);
// proNoticeGlyph and tabIdentityAll repeat this value as their own literals; a change here doesn't
// reach them.
inline constexpr ThemeColor textSecondary = ThemeColor::fromHex(0xA6ACB8);
inline constexpr ThemeColor textTertiary = ThemeColor::fromHex(0x949AA6);
inline constexpr ThemeColor needsYou = ThemeColor::fromHex(0xFFB042);
// The same green is written out again for affirm, justDone, usageCalm and diffAdded. The tokens
// are independent, so one can change alone, and a change meant for all of them has to be made in
// five places.
inline constexpr ThemeColor working = ThemeColor::fromHex(0x43D08A);
// diffRemoved holds the same value as a separate literal.
inline constexpr ThemeColor alert = ThemeColor::fromHex(0xFF6249);
inline constexpr ThemeColor alertOnPlate = ThemeColor::fromHex(0xFF8A78);
inline constexpr ThemeColor celebrate = ThemeColor::fromHex(0xEAF2FF);
inline constexpr ThemeColor interactive = ThemeColor::fromHex(0x0A84FF);
inline constexpr ThemeColor done = ThemeColor::fromHex(0x58A3D6);
inline constexpr ThemeColor affirm = ThemeColor::fromHex(0x43D08A);
inline constexpr ThemeColor justDone = ThemeColor::fromHex(0x43D08A);
inline constexpr ThemeColor justDonePlateFill = ThemeColor::fromHex(0x1D2B2A);
inline constexpr ThemeColor justDonePlateEdge = ThemeColor::fromHex(0x224137);
inline constexpr ThemeColor folderFront = ThemeColor::fromHex(0xD1C079);
inline constexpr ThemeColor folderFrontLit = ThemeColor::fromHex(0xDCCB86);
inline constexpr ThemeColor pending = ThemeColor::fromHex(0xD47B99);
inline constexpr ThemeColor idle = ThemeColor::fromHex(0x8FA0BD);
// Colours the priority tab as well, through tabIdentity().
inline constexpr ThemeColor parked = ThemeColor::fromHex(0xCE79FD);
inline constexpr ThemeColor atLimit = ThemeColor::fromHex(0xF08A3C);
inline constexpr ThemeColor reminderSet = ThemeColor::fromHex(0xFFB07A);
inline constexpr ThemeColor usageCalm = ThemeColor::fromHex(0x43D08A);
// The tokens from here to usageSettingsHotLight are catalogued as not textual, numbers and
// captions included, so textualRoles() leaves them out. Track, number and caption each have a Dark
// and a Light token.
inline constexpr ThemeColor usageSettingsTrackDark = ThemeColor::fromHex(0x383B41);
inline constexpr ThemeColor usageSettingsTrackLight = ThemeColor::fromHex(0xD7D9DE);
inline constexpr ThemeColor usageSettingsNumberDark = ThemeColor::fromHex(0xF2F2F2);
inline constexpr ThemeColor usageSettingsNumberLight = ThemeColor::fromHex(0x202124);
inline constexpr ThemeColor usageSettingsCaptionDark = ThemeColor::fromHex(0xC4C4C4);
inline constexpr ThemeColor usageSettingsCaptionLight = ThemeColor::fromHex(0x565A63);
// Calm, warning and hot have only a Light token in this group.
inline constexpr ThemeColor usageSettingsCalmLight = ThemeColor::fromHex(0x087D49);
inline constexpr ThemeColor usageSettingsWarningLight = ThemeColor::fromHex(0x996000);
inline constexpr ThemeColor usageSettingsHotLight = ThemeColor::fromHex(0xB93520);
inline constexpr ThemeColor proNoticeGlyph = ThemeColor::fromHex(0xA6ACB8);
inline constexpr ThemeColor tabIdentityAll = ThemeColor::fromHex(0xA6ACB8);
inline constexpr ThemeColor tabKeyLip = ThemeColor(1, 1, 1, 0.14);
inline constexpr ThemeColor diffAdded = ThemeColor::fromHex(0x43D08A);
inline constexpr ThemeColor diffRemoved = ThemeColor::fromHex(0xFF6249);
// toolDetailAccent() returns these same components for tools without a detail colour of their own,
// but as a literal, so the two have to be changed together to stay equal.
inline constexpr ThemeColor requestMetadata = ThemeColor(0.6, 0.7, 0.9, 1);
inline constexpr ThemeColor remoteHost = ThemeColor(0.45, 0.72, 1, 1);
inline constexpr ThemeColor remoteTerminal = ThemeColor(0.3, 0.75, 0.5, 1);
inline constexpr ThemeColor subagentBadge = ThemeColor(0.65, 0.55, 0.95, 1);
inline constexpr ThemeColor backgroundBadge = ThemeColor(0.55, 0.7, 0.95, 1);
inline constexpr ThemeColor approveFill = ThemeColor(0.19, 0.51, 0.27, 1);
inline constexpr ThemeColor approveAlwaysFill = ThemeColor(0.2, 0.45, 0.7, 1);
inline constexpr ThemeColor denyFill = ThemeColor(0.78, 0.28, 0.28, 1);
inline constexpr ThemeColor sourceBrand = ThemeColor(0.85, 0.47, 0.34, 1);
inline constexpr ThemeColor codexMark = ThemeColor::fromHex(0x6B71FF);
// The four model tokens are what modelTier() hands out; a new tier needs a token, a catalogue row
// and a comparison there.
inline constexpr ThemeColor modelOpus = ThemeColor::fromHex(0xE08A66);
inline constexpr ThemeColor modelSonnet = ThemeColor::fromHex(0x6E9FE8);
inline constexpr ThemeColor modelFable = ThemeColor::fromHex(0xA68CF2);
inline constexpr ThemeColor modelHaiku = ThemeColor::fromHex(0x56C7A8);

// Every token under its own name, in palette order; built once on first use.
const std::vector<ThemeRole>& allRoles();
// The entries of `allRoles()` that colour text, in catalogue order.
std::vector<ThemeRole> textualRoles();
// The two stops of the panel's background gradient, top first.
std::vector<std::pair<std::string, ThemeColor>> panelBackgrounds();

// A tab key tinted with a tab's colour. The incoming colour's own alpha is ignored.
ThemeColor tabKeyFill(const ThemeColor& tint);
// The top edge takes a light share of the tint over cardEdge.
ThemeColor tabKeyEdgeTop(const ThemeColor& tint);
// The foot edge takes most of its colour from the tint, over the key's own fill.
ThemeColor tabKeyEdgeFoot(const ThemeColor& tint);

// Gives the tint to pass to the three tab key functions; the working, pending and done tabs use
// the tokens of the same name.
ThemeColor tabIdentity(PanelTab tab);

// Accents of the closed island's current tool and its detail text, by tool name in any case.
ThemeColor toolAccent(std::string_view toolName);
// Only "grep" and "glob" differ here; other names share one colour, so this never reports an
// unknown tool.
ThemeColor toolDetailAccent(std::string_view toolName);

// Only the exact lower-case tier words have a colour.
std::optional<ThemeColor> modelTier(std::string_view tier);

// Hue in degrees, saturation and brightness 0 to 1, to an opaque colour.
ThemeColor colorFromHSB(double hue, double saturation, double brightness);

// Eight muted hues; a workspace label keeps its hue on every machine and in every run.
inline constexpr std::array<WorkspaceRingStop, 8> workspaceRing{{
    {68, 0.44, 0.90},
    {92, 0.44, 0.74},
    {108, 0.24, 0.94},
    {176, 0.44, 0.74},
    {178, 0.28, 0.94},
    {234, 0.32, 0.94},
    {246, 0.24, 0.74},
    {312, 0.24, 0.90},
}};

// The hues alone, in ring order: entry i belongs to workspaceRing[i].
std::vector<double> workspaceHueRing();
// Depends on the label's text and the ring's order, so reordering the stops moves existing labels
// to other hues. With eight stops, different labels can share one.
WorkspaceRingStop workspaceRingStop(std::string_view label);
// The label's stop converted to an opaque colour.
ThemeColor workspaceHue(std::string_view label);
// The label's hue at alpha 0.07, for use over another colour.
ThemeColor workspaceWash(std::string_view label);
// The same hue at alpha 0.10, slightly stronger than the wash it goes with.
ThemeColor workspaceWashBorder(std::string_view label);

} // namespace torvel::TorvelTheme
