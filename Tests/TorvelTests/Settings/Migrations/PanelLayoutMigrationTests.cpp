/*
 * Exercises the panel's one-time settings migrations and the rules for which tabs are visible.
 * Each test fills a TemporarySettings store with old values, runs the code under test on its
 * defaults, and compares what is stored afterwards with literal JSON or dictionaries. The
 * migrations set a marker key when they finish, so the tests check that marker as well as the
 * data. Order matters between two of them: the terminal merge relies on the Codex rename having
 * happened first.
 */
#include "Torvel/Settings/Migrations/CodexAppSectionMigration.h"
#include "Torvel/Chrome/Tabs/PanelTabVisibility.h"
#include "Torvel/Settings/Migrations/TabsMigration.h"
#include "Support/TemporarySettings.h"
#include "Torvel/Settings/Migrations/TerminalSectionMigration.h"

#include <gtest/gtest.h>

using namespace torvel;
using torvel::testing::TemporarySettings;
using Value = UserDefaults::Value;

namespace {

// The bytes C2 B7 are the UTF-8 form of the middle dot. The space after them also ends the hex
// escape, which would otherwise swallow a following hex digit. The labels below are built from
// this string, so it has to be defined before them.
const std::string prefix = "No workspace \xC2\xB7 ";
const std::string legacyCodex = prefix + "Codex";
const std::string codexApp = prefix + "Codex app";
const std::string terminal = prefix + "Terminal";
const std::string iTerm = prefix + "iTerm2";
const std::string ghostty = prefix + "Ghostty";

// Returns count distinct ids numbered from 0, so cards("a", 30) runs from a0 to a29. Because no id
// repeats, the cap tests lose cards through the limit alone and never through duplicate removal.
std::vector<std::string> cards(std::string_view stem, int count) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) ids.push_back(std::string(stem) + std::to_string(i));
    return ids;
}

} // namespace

TEST(CodexAppSectionMigration, renamesTheOldCodexSectionEverywhere) {
    TemporarySettings settings;
    // The old label stands on both sides of the new one. After the rename the name would occur
    // three times, and the result keeps the first position, between "work" and "api".
    settings.setJSON(JSON({"work", legacyCodex, codexApp, legacyCodex, "api"}).dump(), "panelGroupOrder");
    settings.setJSON(JSON({legacyCodex}).dump(), "pinnedWorkspaces");
    settings.setJSON(JSON({legacyCodex, "zeta", legacyCodex}).dump(), "collapsedPanelGroups");
    // Both labels own cards and share c2. The cards already under the new label come first, then
    // the old ones not yet present: c2, c9 followed by c1, c3.
    settings.setJSON(JSON({{legacyCodex, {"c1", "c2", "c3"}}, {codexApp, {"c2", "c9"}}, {"api", {"a"}}}).dump(),
                     "panelCardOrder");

    CodexAppSectionMigration::migrateIfNeeded(*settings.defaults);

    EXPECT_EQ(settings.json("panelGroupOrder"), JSON({"work", codexApp, "api"}));
    EXPECT_EQ(settings.json("pinnedWorkspaces"), JSON({codexApp}));
    EXPECT_EQ(settings.json("collapsedPanelGroups"), JSON({codexApp, "zeta"}));
    EXPECT_EQ(settings.json("panelCardOrder"), JSON({{codexApp, {"c2", "c9", "c1", "c3"}}, {"api", {"a"}}}));
    EXPECT_TRUE(settings.defaults->boolForKey("codexAppSectionMigrated_v1"));
}

// Covers input the migration must pass over: a list without the old label, and values whose type
// or shape is not the expected one. The marker is set even so, which makes the first run final.
TEST(CodexAppSectionMigration, leavesKeysWithoutTheOldLabelOrOfAnotherShapeAlone) {
    TemporarySettings settings;
    settings.setJSON(R"(["b","a","b"])", "panelGroupOrder");          // repeats but no old label: untouched
    settings.defaults->set(legacyCodex, "pinnedWorkspaces");          // text, not data
    settings.setJSON(R"({"x":1})", "collapsedPanelGroups");          // not an array
    settings.setJSON(R"({"x":["a",2]})", "panelCardOrder");          // not all texts
    const auto before = settings.stored();

    CodexAppSectionMigration::migrateIfNeeded(*settings.defaults);
    // Comparing the whole store catches stray keys and rewritten values alike. The marker is the
    // one permitted difference, so it is checked and then erased before the comparison.
    auto after = settings.stored();
    EXPECT_EQ(after.at("codexAppSectionMigrated_v1"), Value(true));
    after.erase("codexAppSectionMigrated_v1");
    EXPECT_EQ(after, before);

    // Once marked, even a later old label stays.
    settings.setJSON(JSON({legacyCodex}).dump(), "panelGroupOrder");
    CodexAppSectionMigration::migrateIfNeeded(*settings.defaults);
    EXPECT_EQ(settings.json("panelGroupOrder"), JSON({legacyCodex}));
}

// The new label's 30 cards take the first places, leaving 48 - 30 = 18 for the old label: b0 to
// b17 stay and b18 to b29 are dropped.
TEST(CodexAppSectionMigration, keepsOnlyTheFirst48MergedCards) {
    TemporarySettings settings;
    std::vector<std::string> expected = cards("a", 30);
    const std::vector<std::string> old = cards("b", 30);
    expected.insert(expected.end(), old.begin(), old.begin() + 18);
    settings.setJSON(JSON({{codexApp, cards("a", 30)}, {legacyCodex, old}}).dump(), "panelCardOrder");
    CodexAppSectionMigration::migrateIfNeeded(*settings.defaults);
    EXPECT_EQ(settings.json("panelCardOrder"), JSON({{codexApp, expected}}));
}

// A label counts as legacy when a name follows the prefix and is not one of the known non-terminal
// sections. The match is on the full name, so "Terminal" is not legacy but "Terminal 2" is. The
// bare prefix and ordinary workspace names are not legacy either.
TEST(TerminalSectionMigration, recognisesLegacyTerminalLabels) {
    struct Case {
        std::string label;
        bool legacy;
    };
    const std::vector<Case> cases{
        {iTerm, true},          {ghostty, true},      {legacyCodex, true},        {codexApp, false},
        {prefix + "Cowork", false}, {prefix + "Claude Chat", false}, {terminal, false}, {prefix, false},
        {"No workspace", false}, {"work", false},     {prefix + "Terminal 2", true},
    };
    // The label is streamed into the message because a failure inside the loop would not otherwise
    // tell which case broke.
    for (const Case& c : cases) EXPECT_EQ(TerminalSectionMigration::isLegacyTerminalLabel(c.label), c.legacy) << c.label;
}

TEST(TerminalSectionMigration, mergesEveryTerminalSectionIntoTheTerminalSection) {
    TemporarySettings settings;
    settings.setJSON(JSON({iTerm, "work", ghostty}).dump(), "panelGroupOrder");
    // The old Codex label also passes isLegacyTerminalLabel, so merging before renaming would turn
    // both entries into one Terminal section and lose the separate Codex pin.
    settings.setJSON(JSON({ghostty, legacyCodex}).dump(), "pinnedWorkspaces");
    settings.setJSON(JSON({ghostty, "alpha", "zeta"}).dump(), "collapsedPanelGroups");
    const std::string warp = prefix + "Warp";
    const std::string alacritty = prefix + "Alacritty";
    // Terminal's own T leads. The group order then gives iTerm2 (B, C) and Ghostty (A, as B is
    // taken), and the sections missing from that order follow by label: Alacritty (L, as A is
    // taken) and Warp (W).
    settings.setJSON(JSON({{ghostty, {"A", "B"}},
                           {iTerm, {"B", "C"}},
                           {warp, {"W"}},
                           {alacritty, {"L", "A"}},
                           {terminal, {"T"}},
                           {"work", {"x"}}})
                         .dump(),
                     "panelCardOrder");

    TerminalSectionMigration::migrateIfNeeded(*settings.defaults);

    EXPECT_EQ(settings.json("panelGroupOrder"), JSON({terminal, "work"}));
    // The old Codex label is renamed first, so it never merges into the terminals.
    EXPECT_EQ(settings.json("pinnedWorkspaces"), JSON({terminal, codexApp}));
    EXPECT_EQ(settings.json("collapsedPanelGroups"), JSON({terminal, "alpha", "zeta"}));
    // Ordered sections (iTerm2, then Ghostty) first, then the rest by label (Alacritty, Warp).
    EXPECT_EQ(settings.json("panelCardOrder"), JSON({{terminal, {"T", "B", "C", "A", "L", "W"}}, {"work", {"x"}}}));
    EXPECT_TRUE(settings.defaults->boolForKey("terminalSectionMerged_v1"));
    // Only the terminal migration was called, so this marker shows that it runs the Codex rename
    // itself and does not depend on the caller's order.
    EXPECT_TRUE(settings.defaults->boolForKey("codexAppSectionMigrated_v1"));
}

// With no stored group order the sections merge by label, so Ghostty's 30 cards precede iTerm2's.
// The limit of 48 then leaves room for i0 to i17.
TEST(TerminalSectionMigration, keepsOnlyTheFirst48MergedCardsAndNeedsNoGroupOrder) {
    TemporarySettings settings;
    std::vector<std::string> expected = cards("g", 30);
    const std::vector<std::string> iTermCards = cards("i", 30);
    expected.insert(expected.end(), iTermCards.begin(), iTermCards.begin() + 18);
    settings.setJSON(JSON({{ghostty, cards("g", 30)}, {iTerm, iTermCards}}).dump(), "panelCardOrder");
    TerminalSectionMigration::migrateIfNeeded(*settings.defaults);
    EXPECT_EQ(settings.json("panelCardOrder"), JSON({{terminal, expected}}));
}

TEST(TabsMigration, turnsTheFocusLensIntoAVisibleTabSelection) {
    struct Case {
        UserDefaults::Dictionary stored;
        std::optional<std::string> selection;  // nothing: nothing stored
    };
    // With the lens on, working and priority count as chosen unless stored off, while pending must
    // be stored on. A tab whose chip switch is off drops out: panelChipPending removes pending and
    // panelChipParked removes priority. When no tab is left, no selection is stored, rather than
    // an empty one.
    const std::vector<Case> cases{
        {{}, std::nullopt},
        {{{"panelFocusLens", Value(false)}, {"panelFocusShowsPending", Value(true)}}, std::nullopt},
        {{{"panelFocusLens", Value(true)}}, "working,priority"},
        {{{"panelFocusLens", Value(true)}, {"panelFocusShowsPending", Value(true)}}, "working,pending,priority"},
        {{{"panelFocusLens", Value(true)}, {"panelFocusShowsPending", Value(true)}, {"panelChipPending", Value(false)}},
         "working,priority"},
        {{{"panelFocusLens", Value(true)}, {"panelFocusShowsWorking", Value(false)}, {"panelFocusShowsPriority", Value(false)}},
         std::nullopt},
        {{{"panelFocusLens", Value(true)}, {"panelFocusShowsWorking", Value(false)}, {"panelChipParked", Value(false)}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        TemporarySettings settings;
        for (const auto& [key, value] : c.stored) settings.defaults->set(value, key);
        TabsMigration::runIfNeeded(*settings.defaults);
        EXPECT_EQ(settings.defaults->stringForKey("panelTabSelection"), c.selection);
        EXPECT_TRUE(settings.defaults->boolForKey("panelTabsMigrated"));
    }

    // A selection that already exists wins over the lens. The lens key itself stays in the store,
    // and the marker is still set.
    TemporarySettings chosen;
    chosen.defaults->set("done", "panelTabSelection");
    chosen.defaults->set(true, "panelFocusLens");
    TabsMigration::runIfNeeded(*chosen.defaults);
    EXPECT_EQ(chosen.stored(), (UserDefaults::Dictionary{{"panelFocusLens", Value(true)},
                                                         {"panelTabSelection", Value("done")},
                                                         {"panelTabsMigrated", Value(true)}}));
}

// A missing switch counts as on, the same as a stored true. The panelChipParked switch governs the
// priority tab, so in the second half the stored false for done is what removes a tab.
TEST(PanelTabVisibility, showsEveryOptionalTabUnlessItsSwitchIsStoredOff) {
    TemporarySettings settings;
    EXPECT_EQ(PanelTabVisibility::visible(*settings.defaults), PanelTabs::visibleTabs(true, true, true));
    settings.defaults->set(false, "panelChipDone");
    settings.defaults->set(true, "panelChipParked");
    EXPECT_EQ(PanelTabVisibility::visible(*settings.defaults),
              (std::set<PanelTab>{PanelTab::all, PanelTab::working, PanelTab::pending, PanelTab::priority}));
}

TEST(PanelTabVisibility, rewritesTheStoredSelectionOnlyWhenItsVisibleFormDiffers) {
    struct Case {
        bool doneShown;
        std::optional<Value> stored;
        std::optional<std::string> after;  // nothing: nothing written
    };
    // The visible form drops hidden, unknown and wrongly cased names, trims spaces and puts tabs
    // in a fixed order, so "priority, working" becomes "working,priority". All is written as an
    // empty text, which is also the result when no named tab survives.
    const std::vector<Case> cases{
        {false, Value("working,done"), "working"},
        {false, Value("done"), ""},
        {true, Value("priority, working"), "working,priority"},
        {true, Value("all"), ""},
        {true, Value("bogus,Working"), ""},
        {true, Value("working,done"), std::nullopt},
        {true, Value(""), std::nullopt},
        {true, std::nullopt, std::nullopt},
        {true, Value(7), std::nullopt},  // not a text: reads as All, which it already is
    };
    for (const Case& c : cases) {
        TemporarySettings settings;
        settings.defaults->set(c.doneShown, "panelChipDone");
        if (c.stored) settings.defaults->set(*c.stored, "panelTabSelection");
        // Holds the raw value with its type, not its text form. The number 7 must still be a
        // number afterwards, and an absent key must stay absent instead of turning into an empty
        // text.
        const auto before = settings.defaults->objectForKey("panelTabSelection");
        PanelTabVisibility::keepSelectionVisible(*settings.defaults);
        if (c.after) {
            EXPECT_EQ(settings.defaults->stringForKey("panelTabSelection"), c.after);
        } else {
            EXPECT_EQ(settings.defaults->objectForKey("panelTabSelection"), before);
        }
    }
}
