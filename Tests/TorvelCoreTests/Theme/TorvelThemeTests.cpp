/*
 * Fixes the palette and the functions that derive colours from it. The catalogue is checked for
 * its size, unique names and order, and its subsets are checked against it. Tab, tool, model and
 * workspace colours are then looked up by key, with the hash and the HSB conversion behind the
 * workspace colours tested by themselves. Font roles are compared with a table that runs parallel
 * to their list of cases.
 */
#include "TorvelCore/Theme/FNV1a.h"
#include "TorvelCore/Theme/ThemeFontRole.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

using namespace torvel;
namespace T = torvel::TorvelTheme;

namespace {

// Rounds each channel to the nearest byte, so tiny floating-point differences do not matter.
// Channels must lie between 0 and 1 for each to fit two digits.
std::string hexBytes(const ThemeColor& color) {
    const auto byte = [](double channel) { return static_cast<int>(std::lround(channel * 255)); };
    // One for the hash sign, six digits and the closing NUL.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(color.red), byte(color.green), byte(color.blue));
    return text;
}

void expectChannels(const ThemeColor& actual, double red, double green, double blue, double alpha) {
    EXPECT_DOUBLE_EQ(actual.red, red);
    EXPECT_DOUBLE_EQ(actual.green, green);
    EXPECT_DOUBLE_EQ(actual.blue, blue);
    EXPECT_DOUBLE_EQ(actual.alpha, alpha);
}

} // namespace

TEST(TorvelTheme, catalogueListsEveryTokenOnceInPaletteOrder) {
    const std::vector<ThemeRole>& roles = T::allRoles();
    // Stops the test on a wrong size, because the table below indexes up to position 75. A new
    // token changes this count, the one for names and perhaps the positions.
    ASSERT_EQ(roles.size(), 76u);
    std::set<std::string> names;
    for (const ThemeRole& role : roles) names.insert(role.name);
    // The set drops duplicates, so a name used twice would leave fewer than 76.
    EXPECT_EQ(names.size(), 76u);

    struct Case {
        std::size_t position;
        std::string name;
        ThemeColor color;
        bool isTextual;
    };
    const std::vector<Case> cases{
        {0, "panelTop", ThemeColor(0, 0, 0, 1), false},
        {1, "panelBottom", ThemeColor::fromHex(0x0E1013), false},
        {2, "surface", ThemeColor(1, 1, 1, 0.05), false},
        {23, "switchKnobEdge", ThemeColor(0, 0, 0, 0.25), false},
        {25, "inkAsk", ThemeColor::fromHex(0xF4DDBA), true},
        {34, "interactive", ThemeColor::fromHex(0x0A84FF), true},
        {44, "parked", ThemeColor::fromHex(0xCE79FD), true},
        {58, "tabIdentityAll", ThemeColor::fromHex(0xA6ACB8), false},
        {59, "tabKeyLip", ThemeColor(1, 1, 1, 0.14), false},
        {70, "sourceBrand", ThemeColor(0.85, 0.47, 0.34, 1), true},
        {75, "modelHaiku", ThemeColor::fromHex(0x56C7A8), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roles[c.position].name, c.name);
        EXPECT_EQ(roles[c.position].color, c.color) << c.name;
        EXPECT_EQ(roles[c.position].isTextual, c.isTextual) << c.name;
    }
    EXPECT_EQ(&T::allRoles(), &roles);  // built once
}

TEST(TorvelTheme, textualRolesAndPanelBackgroundsAreSubsetsInCatalogueOrder) {
    const std::vector<ThemeRole> textual = T::textualRoles();
    // Must stop the test here if it fails, as front() and back() need a list that is not empty.
    ASSERT_EQ(textual.size(), 32u);
    EXPECT_EQ(textual.front().name, "inkAsk");
    EXPECT_EQ(textual.back().name, "modelHaiku");
    // The search for each role starts just after the place of the one before, so a role that is
    // repeated or out of order is not found.
    std::size_t searchFrom = 0;
    for (const ThemeRole& role : textual) {
        EXPECT_TRUE(role.isTextual) << role.name;
        bool found = false;
        for (std::size_t i = searchFrom; i < T::allRoles().size() && !found; ++i) {
            if (T::allRoles()[i] == role) {
                found = true;
                searchFrom = i + 1;
            }
        }
        EXPECT_TRUE(found) << role.name << " out of catalogue order";
    }

    const auto backgrounds = T::panelBackgrounds();
    // Guards the two indexed reads below.
    ASSERT_EQ(backgrounds.size(), 2u);
    EXPECT_EQ(backgrounds[0], std::make_pair(std::string("panelTop"), T::panelTop));
    EXPECT_EQ(backgrounds[1], std::make_pair(std::string("panelBottom"), T::panelBottom));
}

TEST(TorvelTheme, tabKeyColoursTintTheCardFaceAndEdgeIgnoringTheTintsAlpha) {
    const ThemeColor tint = T::working;
    // The face takes 16% of the tint and 84% of the card face, always opaque.
    const ThemeColor fill = T::tabKeyFill(tint);
    expectChannels(fill, 0.16 * tint.red + 0.84 * T::cardFace.red, 0.16 * tint.green + 0.84 * T::cardFace.green,
                   0.16 * tint.blue + 0.84 * T::cardFace.blue, 1);
    const ThemeColor top = T::tabKeyEdgeTop(tint);
    expectChannels(top, 0.1 * tint.red + 0.9 * T::cardEdge.red, 0.1 * tint.green + 0.9 * T::cardEdge.green,
                   0.1 * tint.blue + 0.9 * T::cardEdge.blue, 1);
    // The foot is mixed over the finished fill and not over the card face. In all it holds 0.75 +
    // 0.25 * 0.16 = 0.79 of the tint and 0.21 of the card face, so a change to the fill's share
    // moves the foot too.
    const ThemeColor foot = T::tabKeyEdgeFoot(tint);
    expectChannels(foot, 0.75 * tint.red + 0.25 * fill.red, 0.75 * tint.green + 0.25 * fill.green,
                   0.75 * tint.blue + 0.25 * fill.blue, 1);

    // The same tint at a fifth of its alpha must give identical colours, since the mixing weights
    // are fixed and the tint's own alpha is not multiplied in.
    const ThemeColor translucent = tint.withAlpha(0.2);
    EXPECT_EQ(T::tabKeyFill(translucent), fill);
    EXPECT_EQ(T::tabKeyEdgeTop(translucent), top);
    EXPECT_EQ(T::tabKeyEdgeFoot(translucent), foot);
}

TEST(TorvelTheme, tabIdentityBorrowsTheStateColours) {
    EXPECT_EQ(T::tabIdentity(PanelTab::all), T::tabIdentityAll);
    EXPECT_EQ(T::tabIdentity(PanelTab::working), T::working);
    EXPECT_EQ(T::tabIdentity(PanelTab::pending), T::pending);
    EXPECT_EQ(T::tabIdentity(PanelTab::done), T::done);
    // The one tab whose state colour goes by another name.
    EXPECT_EQ(T::tabIdentity(PanelTab::priority), T::parked);
}

TEST(TorvelTheme, toolAccentsMatchToolNamesInAnyCase) {
    const ThemeColor bash(0.4, 1, 0.5, 1), edit(0.5, 0.7, 1, 1), read(0.9, 0.8, 0.4, 1), search(0.8, 0.6, 1, 1),
        agent(1, 0.6, 0.4, 1), other(1, 1, 1, 0.7);
    // Case is ignored, but the whole name must match: a leading space or a suffix, as in
    // "bash_run", gives the fallback colour.
    const std::vector<std::pair<std::string, ThemeColor>> accents{
        {"bash", bash}, {"Bash", bash},     {"BASH", bash},     {"Edit", edit},   {"write", edit},
        {"Read", read}, {"grep", search},   {"GLOB", search},   {"Agent", agent}, {"Task", other},
        {"", other},    {" bash", other},   {"bash_run", other},
    };
    for (const auto& [name, color] : accents) EXPECT_EQ(T::toolAccent(name), color) << name;

    // Grep and Glob share one accent above but have different detail accents.
    const std::vector<std::pair<std::string, ThemeColor>> details{
        {"Grep", ThemeColor(0.9, 0.6, 0.9, 1)},
        {"glob", ThemeColor(0.6, 0.8, 1, 1)},
        {"Bash", ThemeColor(0.6, 0.7, 0.9, 1)},
    };
    for (const auto& [name, color] : details) EXPECT_EQ(T::toolDetailAccent(name), color) << name;
}

TEST(TorvelTheme, modelTierTakesOnlyTheExactLowerCaseWords) {
    EXPECT_EQ(T::modelTier("opus"), T::modelOpus);
    EXPECT_EQ(T::modelTier("sonnet"), T::modelSonnet);
    EXPECT_EQ(T::modelTier("fable"), T::modelFable);
    EXPECT_EQ(T::modelTier("haiku"), T::modelHaiku);
    // Unlike tool names, tiers are matched with their case, and neither a trailing space nor a
    // full model name is accepted. An unknown tier gives no value instead of a fallback colour.
    for (const char* other : {"Opus", "OPUS", "opus ", "", "claude-opus-4"}) {
        EXPECT_EQ(T::modelTier(other), std::nullopt) << other;
    }
}

// In the last check, 43 29 is C3 A9 with the high bit of each byte cleared. The hashes must
// differ, so those bits may not be lost on the way.
TEST(TorvelTheme, fnv1a64MatchesThePublishedHash) {
    EXPECT_EQ(fnv1a64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(fnv1a64("foobar"), 0x85944171f73967e8ULL);
    // Bytes above 0x7F count as unsigned bytes of the UTF-8 text.
    EXPECT_NE(fnv1a64("\xC3\xA9"), fnv1a64("\x43\x29"));
}

TEST(TorvelTheme, workspaceLabelsLandOnStableRingStops) {
    EXPECT_EQ(T::workspaceHueRing(), (std::vector<double>{68, 92, 108, 176, 178, 234, 246, 312}));
    EXPECT_EQ(T::workspaceRingStop(""), (WorkspaceRingStop{234, 0.32, 0.94}));
    EXPECT_EQ(T::workspaceRingStop("abc"), (WorkspaceRingStop{176, 0.44, 0.74}));
    // This agrees with the hash checked above: it ends in 0xE8, a multiple of eight, and the ring
    // has eight stops, so the remainder is 0. Changing the number of stops would move labels to
    // other colours.
    EXPECT_EQ(T::workspaceRingStop("foobar"), T::workspaceRing[0]);

    const ThemeColor hue = T::workspaceHue("abc");
    // From hue 176, saturation 0.44 and brightness 0.74: green is 0.74 * 255 = 189 (BD), red is
    // 0.74 * 0.56 * 255 = 106 (6A), and blue, 56/60 of the way up its sector, is 183 (B7).
    EXPECT_EQ(hexBytes(hue), "#6ABDB7");
    EXPECT_EQ(hue.alpha, 1);
    EXPECT_EQ(T::workspaceWash("abc"), hue.withAlpha(0.07));
    EXPECT_EQ(T::workspaceWashBorder("abc"), hue.withAlpha(0.10));
}

TEST(TorvelTheme, hsbConversionCoversEverySector) {
    // Listed in the order of the ring's stops and read by the same index, so a new stop needs its
    // colour here. The ring has no hue below 60, which is why the first sector is tested
    // separately below.
    const std::vector<std::string> ringColours{"#D8E681", "#90BD6A", "#C2F0B6", "#6ABDB7",
                                               "#ADF0ED", "#A3ABF0", "#948FBD", "#E6AEDA"};
    for (std::size_t i = 0; i < T::workspaceRing.size(); ++i) {
        const WorkspaceRingStop& stop = T::workspaceRing[i];
        EXPECT_EQ(hexBytes(T::colorFromHSB(stop.hue, stop.saturation, stop.brightness)), ringColours[i]) << i;
    }
    // Hue 0 is pure red plus the grey part; hue 300 falls in the last sector (magenta).
    expectChannels(T::colorFromHSB(0, 0.5, 0.8), 0.8, 0.4, 0.4, 1);
    // 300 / 60 = 5 with no remainder, so red and blue both stand at 0.8 and green at 0.8 * (1 -
    // 0.5) = 0.4.
    expectChannels(T::colorFromHSB(300, 0.5, 0.8), 0.8, 0.4, 0.8, 1);
    // A full turn must wrap to hue 0 and give the same colour.
    expectChannels(T::colorFromHSB(360, 0.5, 0.8), 0.8, 0.4, 0.4, 1);
    // Without saturation the hue has no effect, and each channel equals the brightness.
    expectChannels(T::colorFromHSB(120, 0, 0.6), 0.6, 0.6, 0.6, 1);
}

TEST(ThemeFontRole, rolesCarryTheirSizeWeightAndTracking) {
    struct Case {
        ThemeFontRole role;
        double size;
        std::string weight;
        double tracking;
        bool mono;
        bool italic;
    };
    using R = ThemeFontRole;
    const std::vector<Case> cases{
        {R::groupHeader, 11, "semibold", 0.14, false, false}, {R::cardTitle, 13.5, "semibold", 0, false, false},
        {R::askHeadline, 12, "medium", 0, false, false},      {R::body, 12, "regular", 0, false, false},
        {R::chip, 11, "medium", 0, false, false},             {R::caption, 11, "regular", 0, false, false},
        {R::monoCaption, 11, "regular", 0, true, false},      {R::placeholder, 11, "light", 0, false, true},
        {R::instrument, 10, "medium", 0, false, false},       {R::plateHeader, 11, "bold", 0.12, false, false},
    };
    // The table is read side by side with allCases, so both need the same length and order. A new
    // role needs a row at its own position.
    ASSERT_EQ(cases.size(), ThemeFontRoles::allCases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(ThemeFontRoles::allCases[i], c.role);
        EXPECT_EQ(ThemeFontRoles::size(c.role), c.size) << i;
        EXPECT_EQ(ThemeFontRoles::weightName(c.role), c.weight) << i;
        EXPECT_EQ(ThemeFontRoles::trackingEm(c.role), c.tracking) << i;
        EXPECT_EQ(ThemeFontRoles::isMonospaced(c.role), c.mono) << i;
        EXPECT_EQ(ThemeFontRoles::isItalic(c.role), c.italic) << i;
    }
}
