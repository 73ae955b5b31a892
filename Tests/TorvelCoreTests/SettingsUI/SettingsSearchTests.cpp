/*
 * Runs the settings search against a small language table and checks which pages a typed query
 * finds. The search helper passes the query, a Texts lookup, the row keys that the given facts
 * make searchable, and the agent names to SettingsSearch::pages, and gets back a set of pages.
 * Because a set is compared, a test can demand the exact result with EXPECT_EQ or ask only whether
 * one page is in it. Tests vary one input at a time: the query, the texts, the facts or the names.
 */
#include "TorvelCore/SettingsUI/SettingsSearch.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace torvel {
namespace {

using SettingsSearch::ConditionalRowFacts;

// A small language table: a few real texts per page, the rest falling back to the key.
struct Texts {
    // The transparent std::less<> lets find take the string_view key directly, without building a
    // std::string first.
    std::map<std::string, std::string, std::less<>> table{
        {"general", "General"},
        {"sound", "Sound"},
        {"enable_sound", "Enable sound effects"},
        {"boot_sound", "Startup sound"},
        {"agents", "Agents"},
        {"cli_status", "CLI Status"},
        {"usage", "Usage"},
        {"usage_five_hours", "Tokens · last 5 hours"},
        {"usage_group_codex", "Codex"},
        {"settings_advanced", "Advanced"},
        {"codex_cli_answers_title", "Answer Codex CLI questions"},
        {"about", "About"},
        {"about_quit", "Quit Skerrow"},
    };
    // What a key without a text reads as: the key itself unless a language gives every key a text.
    std::optional<std::string> untranslated;
    // Looks up a key's text, then tries untranslated, then gives the key itself, so a missing
    // entry still yields searchable text. Tests rely on this to match keys that are absent from
    // the table.
    std::string operator()(std::string_view key) const {
        const auto found = table.find(key);
        if (found != table.end()) return found->second;
        return untranslated.value_or(std::string(key));
    }
};

// The default facts leave the conditional rows tested here hidden, and the default names hold two
// agents and no custom ones. A test that passes nothing more therefore sees the plainest state.
std::set<SettingsPage> search(std::string_view text, const Texts& texts = {}, const ConditionalRowFacts& facts = {},
                              SettingsSearch::AgentNames names = {{"Claude Code", "Codex"}, {}}) {
    return SettingsSearch::pages(
        text, texts, [&](SettingsPage page) { return SettingsSearch::searchableRowKeys(page, facts); }, names);
}

TEST(SettingsSearch, blankOrPaddedQueriesActAsTheirTrimmedText) {
    // A query that is empty after trimming filters nothing out, so the expected set is built from
    // all pages.
    const std::set<SettingsPage> all(SettingsPages::allCases().begin(), SettingsPages::allCases().end());
    for (const char* blank : {"", "   ", " \n\t "}) EXPECT_EQ(search(blank), all) << '"' << blank << '"';
    EXPECT_EQ(search("  sound "), search("sound"));
    EXPECT_EQ(search("sound"), (std::set<SettingsPage>{SettingsPage::sound}));
}

TEST(SettingsSearch, ignoresCaseAndDiacritics) {
    for (const char* typed : {"SOUND", "Sóund", "sOÜnd"})
        EXPECT_EQ(search(typed), (std::set<SettingsPage>{SettingsPage::sound})) << typed;
    // The accent is in the page's text here and not in the query, so folding has to happen on both
    // sides.
    Texts accented;
    accented.table["sound"] = "Son émis";
    EXPECT_TRUE(search("EMIS", accented).contains(SettingsPage::sound));
}

TEST(SettingsSearch, findsAgentsByNamesNoRowHolds) {
    EXPECT_EQ(search("opencode"), (std::set<SettingsPage>{SettingsPage::agents}));
    EXPECT_TRUE(search("claude code").contains(SettingsPage::agents));
}

TEST(SettingsSearch, findsAdvancedByCustomAgentNamesOnlyWhileTheyExist) {
    SettingsSearch::AgentNames names{{"Claude Code"}, {"Zorblax Runner"}};
    EXPECT_EQ(search("zorblax", {}, {}, names), (std::set<SettingsPage>{SettingsPage::advanced}));
    names.custom.clear();
    // A query without a match gives the empty set, unlike a blank query, which gives all pages.
    EXPECT_TRUE(search("zorblax", {}, {}, names).empty());
}

TEST(SettingsSearch, countsConditionalRowsOnlyWhileShown) {
    // Advanced matches through the text "Answer Codex CLI questions". Usage also has a row reading
    // "Codex", but that row stays out of the search until hasCodexMeter is set.
    EXPECT_EQ(search("codex"), (std::set<SettingsPage>{SettingsPage::agents, SettingsPage::advanced}));
    ConditionalRowFacts meters;
    meters.hasCodexMeter = true;
    EXPECT_TRUE(search("codex", {}, meters).contains(SettingsPage::usage));

    EXPECT_FALSE(search("last 5 hours").contains(SettingsPage::usage));
    // The meters value keeps hasCodexMeter from above, so the next check runs with both facts set.
    meters.hasTokenCounts = true;
    EXPECT_TRUE(search("last 5 hours", {}, meters).contains(SettingsPage::usage));

    // The privacy section shows only in a build that can send usage statistics.
    Texts texts;
    texts.table["about_share_usage_stats"] = "Share usage statistics";
    texts.table["privacy_section"] = "Privacy";
    for (const char* typed : {"usage statistics", "privacy"}) {
        EXPECT_FALSE(search(typed, texts).contains(SettingsPage::general)) << typed;
        // The texts are the same in both checks, so only usageStatisticsCanBeSent can change the
        // outcome.
        ConditionalRowFacts sending;
        sending.usageStatisticsCanBeSent = true;
        EXPECT_TRUE(search(typed, texts, sending).contains(SettingsPage::general)) << typed;
    }
}

TEST(SettingsSearch, matchesKeysOnlyThroughTheTextsTheyGive) {
    // A key without a text is searched under the key itself, as the localiser gives it.
    EXPECT_TRUE(search("cards_section").contains(SettingsPage::cards));
    Texts texts;
    texts.table["cards_section"] = "Cards";
    EXPECT_FALSE(search("cards_section", texts).contains(SettingsPage::cards));
    // This key has the text "Enable sound effects", and the underscore in the query keeps it from
    // matching those words.
    EXPECT_FALSE(search("enable_sound").contains(SettingsPage::sound));
}

TEST(SettingsSearch, followsTheLanguageOfTheLookup) {
    Texts german;
    // Gives every key outside the table a text of its own. Without it, those keys would read as
    // themselves, and one containing "sound" could match the English query below.
    german.untranslated = "Einstellung";
    german.table["sound"] = "Ton";
    german.table["enable_sound"] = "Toneffekte";
    german.table["boot_sound"] = "Startton";
    EXPECT_TRUE(search("sound").contains(SettingsPage::sound));
    EXPECT_FALSE(search("sound", german).contains(SettingsPage::sound));
    EXPECT_TRUE(search("ton", german).contains(SettingsPage::sound));
}

TEST(SettingsSearch, tellsWhichConditionalRowsShow) {
    ConditionalRowFacts facts;
    // The answer has three states: true or false for a row that depends on facts, and nullopt for
    // a key such as about_quit that depends on none.
    EXPECT_EQ(SettingsSearch::isRendered("agents_not_on_this_mac", facts), false);
    facts.absentAgentCount = 1;
    EXPECT_EQ(SettingsSearch::isRendered("agents_not_on_this_mac", facts), true);
    EXPECT_EQ(SettingsSearch::isRendered("about_quit", facts), std::nullopt);
    facts.creatorPageIsValid = true;
    const auto about = SettingsSearch::searchableRowKeys(SettingsPage::about, facts);
    // A valid creator page adds two rows to those rowKeys lists, and about_creator_name has to
    // come last.
    EXPECT_EQ(about.size(), SettingsSearch::rowKeys(SettingsPage::about).size() + 2);
    EXPECT_EQ(about.back(), "about_creator_name");
    // Pins the number of advanced rows, so adding or removing one there means changing this count
    // too.
    EXPECT_EQ(SettingsSearch::rowKeys(SettingsPage::advanced).size(), 35u);
}

} // namespace
} // namespace torvel
