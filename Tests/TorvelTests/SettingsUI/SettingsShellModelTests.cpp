/*
 * Tests the frame around the settings pages: the grouped page list, the search, the selection and
 * the window title, and how requests from the navigation object reach the shell. A second set of
 * tests draws the page symbols and checks that they are neither blank nor solid. The last set goes
 * through the texts in each supported language and looks for words that belong to another
 * platform.
 */
#include "Torvel/SettingsUI/SettingsShellModel.h"

#include "Support/TemporarySettings.h"
#include "Torvel/Card/Glyphs/VectorArt.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/L10n/L10nPanelStrings.h"
#include "TorvelCore/Jump/JumpFailureSentence.h"
#include "Torvel/SettingsUI/SettingsNavigation.h"

#include <gtest/gtest.h>

#include <QVariantMap>

#include <algorithm>

namespace torvel {
namespace {

// The shell is declared last because it is built from l10n and navigation and its title callback
// writes to titles. The preferred languages are fixed to English, so page titles can be compared
// as plain text.
struct ShellFixture : ::testing::Test {
    testing::TemporarySettings settings;
    L10n l10n{[] { return std::vector<std::string>{"en"}; }};
    SettingsNavigation navigation;
    std::vector<QString> titles;
    SettingsShellModel shell{l10n, navigation,
                             SettingsShellModel::Sources{.facts = {}, .agentNames = {},
                                                         .updateTitle = [this](const QString& title) { titles.push_back(title); }}};

    // Turns the nested variant lists that the page list is drawn from into plain page names,
    // keeping both the order of the groups and the order inside them.
    std::vector<std::vector<std::string>> groups() const {
        std::vector<std::vector<std::string>> listed;
        for (const QVariant& group : shell.visibleGroups()) {
            std::vector<std::string> pages;
            for (const QVariant& row : group.toList()) pages.push_back(row.toMap().value("page").toString().toStdString());
            listed.push_back(pages);
        }
        return listed;
    }
};

TEST_F(ShellFixture, listsEveryPageInThreeGroupsUntilASearchNarrowsThem) {
    const std::vector<std::vector<std::string>> all{
        {"general", "mascots", "appearance", "cards", "notifications", "sound"}, {"agents", "usage", "advanced"}, {"about"}};
    EXPECT_EQ(groups(), all);

    // No page has this name, so the match has to come from what the agents page covers. Groups
    // left without a match are dropped and not listed as empty ones.
    shell.setSearchText("opencode");
    EXPECT_EQ(groups(), (std::vector<std::vector<std::string>>{{"agents"}}));
    shell.setSearchText("zzqqxx");
    EXPECT_TRUE(groups().empty());
    EXPECT_EQ(shell.selectedPage(), "general");
    // A search of nothing but spaces counts as no search.
    shell.setSearchText("   ");
    EXPECT_EQ(groups(), all);
}

TEST_F(ShellFixture, searchNeverMovesTheSelection) {
    shell.setSelectedPage("advanced");
    shell.setSearchText("sound");
    EXPECT_EQ(shell.selectedPage(), "advanced");
    EXPECT_EQ(shell.pageTitle(), "Advanced");
    const auto listed = groups();
    // Needed before front() is used, which is undefined on an empty list.
    ASSERT_FALSE(listed.empty());
    // Only the presence of the sound page is checked, since other pages may match the word as
    // well.
    EXPECT_NE(std::find(listed.front().begin(), listed.front().end(), "sound"), listed.front().end());
}

TEST_F(ShellFixture, takesUpPageRequestsAndClearsAnchorsOfOtherPages) {
    // The request is made before the shell has appeared, so it has to wait in the navigation
    // object. appeared() takes it up and clears it, so that it is not carried out twice.
    navigation.setRequestedPage(SettingsPage::agents);
    shell.appeared();
    EXPECT_EQ(shell.selectedPage(), "agents");
    EXPECT_EQ(navigation.requestedPage(), std::nullopt);

    // While open, a request takes effect at once.
    navigation.setRequestedPage(SettingsPage::usage);
    EXPECT_EQ(shell.selectedPage(), "usage");
    EXPECT_EQ(navigation.requestedPage(), std::nullopt);

    shell.chooseIslandMascot();
    EXPECT_EQ(shell.selectedPage(), "mascots");
    EXPECT_EQ(navigation.requestedAnchor(), SettingsAnchor::islandMascot);
    // The mascots page is already selected this time, and the anchor still has to be there
    // afterwards.
    shell.chooseIslandMascot();
    EXPECT_EQ(navigation.requestedAnchor(), SettingsAnchor::islandMascot);

    shell.setSelectedPage("cards");
    EXPECT_EQ(navigation.requestedAnchor(), std::nullopt);

    // The anchor is set before its page is selected, so the selection may clear only anchors that
    // belong to another page. The step to "cards" above shows the opposite case.
    navigation.setRequestedAnchor(SettingsAnchor::usage);
    shell.setSelectedPage("usage");
    EXPECT_EQ(navigation.requestedAnchor(), SettingsAnchor::usage);
    // An unknown page name is ignored and the selection stays as it was.
    shell.setSelectedPage("nonsense");
    EXPECT_EQ(shell.selectedPage(), "usage");
}

TEST_F(ShellFixture, titleFollowsThePageAndTheLanguage) {
    shell.appeared();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), "General");
    shell.setSelectedPage("appearance");
    // The page's name and its title differ: "appearance" is shown as Panel.
    EXPECT_EQ(titles.back(), "Panel");

    // The selection does not change here, so the new title can only come from the shell following
    // the language.
    l10n.setLanguage("de");
    EXPECT_EQ(titles.back(), QString::fromStdString(L10n::text("panel", "de")));
    EXPECT_EQ(shell.visibleGroups().front().toList().front().toMap().value("title").toString(),
              QString::fromStdString(L10n::text("general", "de")));
    EXPECT_EQ(shell.searchPrompt(), QString::fromStdString(L10n::text("settings_search", "de")));
}

TEST(SettingsSymbols, everyPageIconAndTheRowArrowAreDrawingsOfOurs) {
    std::vector<std::string> names{"arrow.right.circle", "checkmark.circle.fill", "xmark.circle.fill", "pin", "archivebox"};
    // The icons are taken from the full list of pages, so a new page is tested without a change
    // here. The fixed names above are symbols that do not belong to a page.
    for (SettingsPage page : SettingsPages::allCases()) names.emplace_back(SettingsPages::icon(page));
    for (const std::string& name : names) {
        const auto art = VectorArt::load(QString::fromStdString(":/Symbols/" + name + ".svg"));
        ASSERT_TRUE(art.has_value()) << name;
        // A template symbol: something is drawn, and not the whole square.
        const QImage drawn = art->renderTinted(QSize(24, 24), Qt::black);
        // Counts the pixels that are more than half opaque. Of the 576 in the square, more than 20
        // and fewer than 556 must be covered, which rules out both an empty drawing and a filled
        // square.
        int covered = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) covered += qAlpha(drawn.pixel(x, y)) > 128 ? 1 : 0;
        EXPECT_GT(covered, 20) << name;
        EXPECT_LT(covered, 24 * 24 - 20) << name;
    }
}

TEST(LinuxWording, replacesOtherPlatformTextsInEveryLanguage) {
    for (const std::string_view language : L10n::languageCodes()) {
        for (const char* key : {"about_share_usage_stats_desc", "agents_not_on_this_mac", "remote_macs",
                                "shortcut_recording_hint", "tab_click_combines_desc", "quiet_while_focus_needs_access",
                                "haptic_on_hover_desc", "collapsed_width_scale_desc", "pill_density_detailed_desc",
                                "claude_app_master_note", "hide_when_no_session_desc", "intents_names_toggle",
                                "intents_names_toggle_desc", "um_orphan_one", "um_orphan_many", "um_not_signed_in"}) {
            const std::string text = L10n::text(key, language);
            EXPECT_EQ(text.find("Mac"), std::string::npos) << language << ' ' << key << ' ' << text;
            // This needs its own search: the comparison is case-sensitive, so "Mac" is not found
            // in "macOS".
            EXPECT_EQ(text.find("macOS"), std::string::npos) << language << ' ' << key << ' ' << text;
            EXPECT_EQ(text.find("⌘"), std::string::npos) << language << ' ' << key << ' ' << text;
        }
        // A text equal to its own key would mean that the language has no wording for it.
        EXPECT_NE(L10n::text("reveal_in_folder", language), "reveal_in_folder") << language;
    }
    // The lookup leaves placeholders such as %@ in the text, so they belong to the expected
    // wording here.
    EXPECT_EQ(L10n::text("agents_not_on_this_mac", "en"), "Not on this computer (%@)");
    EXPECT_EQ(L10n::text("remote_macs", "en"), "Remote hosts");
    EXPECT_EQ(L10n::text("um_orphan_many", "en"), "%1$@ selected accounts have no data on this computer right now.");
    EXPECT_EQ(L10n::text("shortcut_recording_hint", "en"), "Needs Ctrl, Alt or Super. Esc cancels.");
    EXPECT_EQ(L10n::text("tab_click_combines_desc", "en"), "Ctrl-click shows only one tab.");
    EXPECT_EQ(L10n::text("hide_when_no_session_desc", "en"), "It also puts a Skerrow icon in the system tray.");
    EXPECT_EQ(L10n::text("quiet_while_focus_needs_access", "de"),
              "Dieser Computer hat keinen Fokus, den Skerrow lesen könnte, daher bleibt der Ton an.");
    EXPECT_EQ(L10n::text("notch_height_mode_desc", "de"),
              "Dieser Bildschirm hat keine Notch: „Automatisch“ folgt ebenfalls der oberen Leiste des Desktops und "
              "nimmt ohne sie eine Standardhöhe.");
}

// The jump failures a user meets on this platform name its own places, in the card's language.
TEST(LinuxWording, jumpFailuresNameThisPlatformsPlacesInEveryLanguage) {
    // Covers both forms of the blocked switch, as the flag may lead to different sentences.
    const std::vector<JumpFailure> failures{
        JumpFailure::automationDenied("Ghostty"), JumpFailure::accessibilityDenied("Ghostty"),
        JumpFailure::helperNotFound("tmux"),      JumpFailure::spaceSwitchBlocked(false),
        JumpFailure::spaceSwitchBlocked(true),    JumpFailure::terminalScriptingError(-1743)};
    for (const std::string_view language : L10n::languageCodes()) {
        const L10nPanelStrings strings{std::string(language)};
        for (const JumpFailure& failure : failures) {
            const std::string text = sentence(failure, strings);
            // The placeholders are in this list because sentence() has to fill them in, unlike the
            // plain lookup above. The search is case-sensitive, so "Space" does not match a word
            // like "Workspace".
            for (const char* other : {"Mac", "macOS", "AppleScript", "/opt/homebrew", "Space", "%@", "%1$@", "%2$@"}) {
                EXPECT_EQ(text.find(other), std::string::npos) << language << ' ' << failure.description() << ": " << text;
            }
            if (failure.kind() == JumpFailure::Kind::helperNotFound) {
                // The folders are paths and not words to translate, so all four must appear
                // unchanged in each language, together with the name of the command.
                for (const char* folder : {"/usr/local/bin", "/usr/bin", "~/.local/bin", "/snap/bin"}) {
                    EXPECT_NE(text.find(folder), std::string::npos) << language << ": " << text;
                }
                EXPECT_NE(text.find("tmux"), std::string::npos) << language << ": " << text;
            }
            if (failure.kind() == JumpFailure::Kind::terminalScriptingError) {
                // The error number has to reach the user in each language, since it is what tells
                // one scripting failure from another.
                EXPECT_NE(text.find("-1743"), std::string::npos) << text;
            }
        }
    }
    EXPECT_EQ(sentence(JumpFailure::helperNotFound("tmux"), L10nPanelStrings{"en"}),
              "Could not find the tmux command. Skerrow looks in /usr/local/bin, /usr/bin, ~/.local/bin and /snap/bin; "
              "if tmux is installed elsewhere, link it into one of those.");
}

} // namespace
} // namespace torvel
