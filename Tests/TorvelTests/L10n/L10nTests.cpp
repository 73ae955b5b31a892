/*
 * Checks localisation from the choice of a language to the finished text: identifiers map to table
 * codes, the locale environment yields preferred languages, lookups fall back, key tokens become
 * key names and placeholders take arguments. These steps are tested mostly as plain functions fed
 * with tables of literal cases. The two fixture tests build L10n objects that share the default
 * settings store, so there the order matters: what is stored before an object is made decides the
 * language it starts with.
 */
#include "Torvel/HotKeys/KeyNames.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/LinuxWording.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <thread>

namespace torvel {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so the temporary settings exist before the test
// body runs and go away after it. Tests that read or write the default store belong on this
// fixture.
class L10nSettings : public ::testing::Test {
protected:
    torvel::testing::TemporarySettings settings;
};

// The list is captured by value, so the returned function stays usable after the argument is gone,
// and each call hands out a fresh copy.
L10n::PreferredLanguages preferring(std::vector<std::string> languages) {
    return [languages] { return languages; };
}

TEST(L10n, systemLanguageMapsIdentifiersByPrefix) {
    // For Chinese, the script Hant or the region TW, HK or MO selects the traditional table, while
    // zh with anything else here selects the simplified one. A language without a table, such as
    // pt-BR, ends at English.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"zh-Hant-TW", "zh-Hant"}, {"zh-TW", "zh-Hant"}, {"zh-HK", "zh-Hant"}, {"zh-MO", "zh-Hant"},
        {"zh-Hans-CN", "zh"},      {"zh-CN", "zh"},      {"zh", "zh"},         {"de-AT", "de"},
        {"ja-JP", "ja"},           {"tr", "tr"},         {"ko-KR", "ko"},      {"es-419", "es"},
        {"fr-CA", "fr"},           {"pt-BR", "en"},      {"en-GB", "en"},      {"C", "en"},
        {"DE", "en"},  // the test is case-sensitive
    };
    // The loop goes on after a mismatch, so the identifier is printed to tell which row failed.
    for (const auto& [identifier, code] : cases) EXPECT_EQ(L10n::systemLanguage(identifier), code) << identifier;
}

TEST(L10n, effectiveLanguageFollowsTheChoiceOrTheFirstPreferredLanguage) {
    struct Case {
        std::string language;
        std::vector<std::string> preferred;
        std::string expected;
    };
    // With "system" the first preferred language alone decides: pt-BR before fr gives English,
    // although French has a table. An explicit choice such as fr ignores the preferred list.
    const std::vector<Case> cases{
        {"system", {"zh-HK", "de"}, "zh-Hant"}, {"system", {"zh-CN"}, "zh"}, {"system", {"de-AT"}, "de"},
        {"system", {"pt-BR", "fr"}, "en"},      {"system", {}, "en"},        {"fr", {"de-AT"}, "fr"},
        {"pt", {"de"}, "pt"},  // a stored code without a table is kept; lookups fall through to English
    };
    for (const Case& c : cases) {
        EXPECT_EQ(L10n::effectiveLanguage(c.language, c.preferred), c.expected) << c.language;
    }
}

TEST(L10n, lookupFallsBackToEnglishThenToTheKey) {
    // A lookup returns the placeholder as it stands; filling it in is left to format.
    EXPECT_EQ(L10n::text("remote_error_upload", "en"), "Upload failed: %1$@");
    EXPECT_EQ(L10n::text("remote_error_upload", "pt"), "Upload failed: %1$@");
    // Compared with the Japanese table instead of a literal, so the wording may change without
    // touching this test.
    EXPECT_EQ(L10n::text("remote_error_upload", "ja"), L10n::strings().at("ja").at("remote_error_upload"));
    EXPECT_EQ(L10n::text("no_such_key_anywhere", "fr"), "no_such_key_anywhere");
}

TEST(L10n, tablesAreNineWithoutRepeatedKeysAndGermanStartsFromEnglish) {
    // Comparing whole vectors fixes the order of the codes as well as their number.
    EXPECT_EQ(L10n::languageCodes(),
              (std::vector<std::string_view>{"en", "zh", "zh-Hant", "de", "ja", "ko", "tr", "es", "fr"}));
    // The raw entry lists are needed here: a table keeps one text per key, so a repeated key would
    // no longer show in it.
    const std::vector<std::pair<std::string_view, std::span<const L10n::Entry>>> lists{
        {"en", L10n::englishEntries()},  {"zh", L10n::chineseSimplifiedEntries()},
        {"zh-Hant", L10n::chineseTraditionalEntries()}, {"de", L10n::germanEntries()},
        {"ja", L10n::japaneseEntries()}, {"ko", L10n::koreanEntries()},
        {"tr", L10n::turkishEntries()},  {"es", L10n::spanishEntries()},
        {"fr", L10n::frenchEntries()},
    };
    for (const auto& [code, entries] : lists) {
        std::set<std::string_view> keys;
        // The second member of the insert result is false when the key was already in the set,
        // which is how a repeat is found.
        for (const L10n::Entry& entry : entries) EXPECT_TRUE(keys.insert(entry.key).second) << code << " repeats " << entry.key;
    }
    const auto& strings = L10n::strings();
    EXPECT_EQ(strings.size(), 9u);
    const L10n::Table& englishTable = strings.at("en");
    // Equal sizes mean that no English entry was lost on the way into the table and none was
    // added.
    EXPECT_EQ(englishTable.size(), L10n::englishEntries().size());
    for (const L10n::Entry& entry : L10n::englishEntries()) {
        const L10n::Table& german = strings.at("de");
        const auto own = std::find_if(L10n::germanEntries().begin(), L10n::germanEntries().end(),
                                      [&](const L10n::Entry& g) { return g.key == entry.key; });
        // Texts that name the other platform are said as this platform says them.
        const auto platform = std::find_if(LinuxWording::entries("de").begin(), LinuxWording::entries("de").end(),
                                        [&](const LinuxWording::Entry& w) { return w.key == entry.key; });
        // The platform's wording comes first, then the German entry, then the English text. A key
        // that is in neither German list must therefore still be present in the German table, with
        // its English sentence.
        const std::string_view expected = platform != LinuxWording::entries("de").end() ? platform->text
                                          : own == L10n::germanEntries().end()      ? entry.text
                                                                                    : own->text;
        // Key tokens are replaced after the source has been chosen, so a token in an English
        // fallback also comes out with its German name.
        EXPECT_EQ(german.at(entry.key), KeyNames::of("de").spelledOut(expected));
    }
}

// A key is named one way in each language: the sentences, hints and tips take the language's
// names, as the key caps do.
TEST(L10n, everyTableNamesTheKeysAsItsLanguageDoes) {
    for (const std::string_view language : L10n::languageCodes()) {
        const KeyNames& names = KeyNames::of(language);
        for (const auto& [key, text] : L10n::strings().at(language)) {
            for (const char* token : {"{ctrl}", "{alt}", "{shift}", "{super}", "{esc}", "{space}"})
                EXPECT_EQ(text.find(token), std::string_view::npos) << language << " " << key;
            // The check is skipped where the language itself says Ctrl, as French does, since
            // correct text would fail it. In German, which says Strg, a leftover Ctrl means that a
            // key name was written out by hand instead of as a token.
            if (names.control != "Ctrl") {
                EXPECT_EQ(text.find("Ctrl"), std::string_view::npos) << language << " " << key;
            }
            if (names.escape != "Esc") {
                EXPECT_EQ(text.find("Esc"), std::string_view::npos) << language << " " << key;
            }
        }
        // For German this is "Strg-", which must occur in each of the four texts about clicking
        // with the modifier held.
        const std::string modifierClick = std::string(names.control) + "-";
        for (const char* key : {"tab_click_combines_desc", "tab_help_only", "tab_help_combine", "tips_tabs_only"})
            EXPECT_NE(L10n::text(key, language).find(modifierClick), std::string::npos) << language << " " << key;
        const std::string hint = L10n::text("shortcut_recording_hint", language);
        for (const std::string_view name : {names.control, names.alt, names.super, names.escape})
            EXPECT_NE(hint.find(name), std::string::npos) << language << ": " << hint;
    }
    // The loop above takes its expectations from KeyNames, so a wrong name there could pass on
    // both sides. These literals pin two finished sentences independently of it.
    EXPECT_EQ(L10n::text("tab_click_combines_desc", "de"), "Strg-Klick zeigt nur einen Tab.");
    EXPECT_EQ(L10n::text("shortcut_recording_hint", "fr"), "Requiert Ctrl, Alt ou Super. Échap annule.");
}

TEST(KeyNames, spelledOutReplacesOnlyTheKeyTokens) {
    const KeyNames& german = KeyNames::of("de");
    EXPECT_EQ(german.spelledOut("{ctrl}+{alt}+{shift}+{super}, {esc}, {space}"),
              "Strg+Alt+Umschalt+Super, Esc, Leertaste");
    // An unknown name in braces and a token whose brace is not closed are both copied through
    // unchanged.
    EXPECT_EQ(german.spelledOut("{name} {ctrl"), "{name} {ctrl");
    EXPECT_EQ(german.spelledOut(""), "");
    EXPECT_EQ(KeyNames::of("xx").control, "Ctrl") << "an unknown language names them as English does";
}

TEST(L10n, tablesAreBuiltOnceAndReadSafelyFromManyThreads) {
    std::vector<std::thread> readers;
    // Both vectors get their full size before a thread starts and each thread writes to its own
    // index, so the writes need no lock and nothing is reallocated under them.
    std::vector<const void*> seen(8);
    std::vector<std::string> texts(8);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The index is captured by value because the loop goes on changing it. The rest is
        // captured by reference and stays valid, since the threads are joined before the test
        // ends.
        readers.emplace_back([&, i] {
            seen[i] = &L10n::strings();
            texts[i] = L10n::text("remote_connected", i % 2 ? "ja" : "en");
        });
    }
    for (std::thread& reader : readers) reader.join();
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The same address in all eight threads and here means that there is one set of tables,
        // whichever thread asked first.
        EXPECT_EQ(seen[i], &L10n::strings());
        EXPECT_EQ(texts[i], L10n::strings().at(i % 2 ? "ja" : "en").at("remote_connected"));
    }
}

TEST(L10n, formatFillsSequentialAndPositionalArgumentsAndPercentSigns) {
    // A positional placeholder does not use up a sequential one: in "%2$@|%@" with the single
    // argument a, the second argument is missing and gives nothing, then "%@" still takes the
    // first, so the result is "|a".
    const std::vector<std::tuple<std::string, std::vector<std::string>, std::string>> cases{
        {"%@ session", {"1"}, "1 session"},
        {"%1$@ %2$@", {"waiting", "3m"}, "waiting 3m"},
        {"%2$@ %1$@", {"waiting", "3m"}, "3m waiting"},
        {"%@ and %@", {"a", "b"}, "a and b"},
        {"100%% of %@", {"%1$@"}, "100% of %1$@"},  // arguments are never formatted again
        {"%1$@ %1$@", {"x"}, "x x"},
        {"%2$@|%@", {"a"}, "|a"},                   // a missing argument is empty
        {"%d %s %", {"a"}, "%d %s %"},             // other sequences stay
        {"%1234$@", {"a"}, "%1234$@"},
        {"", {"a"}, ""},
    };
    for (const auto& [format, arguments, expected] : cases) {
        EXPECT_EQ(L10n::format(format, arguments), expected) << format;
    }
}

TEST(L10n, preferredLanguagesComeFromTheLocaleEnvironment) {
    using Environment = std::map<std::string, std::string, std::less<>>;
    // LANGUAGE wins over the others and is split at colons, with empty parts dropped. A variable
    // that is set but empty, or a LANGUAGE of colons alone, counts as absent and the next one is
    // asked. Underscores become hyphens and anything from a dot or an at sign on is cut, so
    // sr_RS@latin gives sr-RS.
    const std::vector<std::pair<Environment, std::vector<std::string>>> cases{
        {{{"LANGUAGE", "de_AT:fr::en_US"}, {"LANG", "ja_JP.UTF-8"}}, {"de-AT", "fr", "en-US"}},
        {{{"LANGUAGE", ""}, {"LC_ALL", "zh_TW.UTF-8"}, {"LANG", "de_DE"}}, {"zh-TW"}},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "sr_RS@latin"}, {"LANG", "de_DE"}}, {"sr-RS"}},
        {{{"LANG", "zh_Hant_HK.UTF-8"}}, {"zh-Hant-HK"}},
        {{{"LANGUAGE", ":"}, {"LANG", "C.UTF-8"}}, {"C"}},
        {{}, {}},
    };
    for (const auto& [variables, expected] : cases) {
        // A structured binding cannot be captured by a lambda before C++20, so an ordinary
        // reference takes its place.
        const Environment& environment = variables;
        // Keeps an unset variable (nullopt) apart from one set to an empty string, because the
        // cases cover both.
        const auto lookup = [&environment](std::string_view name) -> std::optional<std::string> {
            const auto found = environment.find(name);
            if (found == environment.end()) return std::nullopt;
            return found->second;
        };
        EXPECT_EQ(L10n::preferredLanguagesFromEnvironment(lookup), expected);
    }
}

TEST_F(L10nSettings, languageIsReadFromAndStoredInTheSettingsAndAnnounced) {
    // No choice has been stored yet, so the object reports "system" and the preferred de-AT
    // decides.
    L10n fresh(preferring({"de-AT"}));
    EXPECT_EQ(fresh.language(), "system");
    EXPECT_EQ(fresh.currentEffectiveLanguage(), "de");

    int announcements = 0;
    QObject::connect(&fresh, &L10n::languageChanged, [&] { ++announcements; });
    fresh.setLanguage("ja");
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(SettingsStore::defaults()->stringForKey("appLanguage"), "ja");
    EXPECT_EQ(fresh.currentEffectiveLanguage(), "ja");
    // Choosing the language already in force announces nothing, so the count stays at 1.
    fresh.setLanguage("ja");
    EXPECT_EQ(announcements, 1);

    EXPECT_EQ(L10n(preferring({})).language(), "ja");  // a new localiser starts from the stored choice

    // Going back to the system's language is stored as the word "system"; the key is not removed.
    fresh.setLanguage("system");
    EXPECT_EQ(announcements, 2);
    EXPECT_EQ(SettingsStore::defaults()->stringForKey("appLanguage"), "system");
}

TEST_F(L10nSettings, subscriptUsesTheEffectiveLanguageWithItsFallbacks) {
    // Stored before the object is made, because the choice is read from the settings at that
    // point.
    SettingsStore::defaults()->set("pt", "appLanguage");
    L10n portuguese(preferring({"fr"}));
    EXPECT_EQ(portuguese.currentEffectiveLanguage(), "pt");
    // The fallback for a code without a table is English, not the preferred French.
    EXPECT_EQ(portuguese["remote_connecting"], "Connecting…");
    EXPECT_EQ(portuguese["missing_everywhere"], "missing_everywhere");
}

} // namespace
} // namespace torvel
