/*
 * Checks the migrations that carry older settings forward: copying from a former defaults domain,
 * joining two app switches, reshaping general settings and refiling mascot rules. Most tests are
 * tables of cases, each run on a fresh TemporarySettings store so that no marker leaks from one
 * case to the next. They seed keys, run one migration, then compare values, whole stores or raw
 * bytes. Repeat runs are tested too, because the markers decide what a later launch may still
 * change.
 */
#include "Torvel/Settings/Migrations/ClaudeAppMascotMigration.h"
#include "Torvel/Settings/Migrations/ClaudeAppSwitchMigration.h"
#include "Torvel/Settings/Migrations/DefaultsMigration.h"
#include "Torvel/Settings/Migrations/SettingsLayoutMigration.h"
#include "Support/TemporarySettings.h"

#include "TorvelCore/Support/FileContents.h"

#include <gtest/gtest.h>

using namespace torvel;
using torvel::testing::TemporarySettings;
using Value = UserDefaults::Value;

namespace {

constexpr std::string_view oldDomain = "es.mirelund.torvel";

// Opens the old domain's store as a JSON file at a path supplied by the current settings. The
// migration receives just the defaults and the domain name, so the file name has to be the domain
// plus ".json" for it to be found.
std::shared_ptr<UserDefaults> oldDomainBeside(const TemporarySettings& settings) {
    return UserDefaults::atFilePath(settings.path(std::string(oldDomain).append(".json")));
}

} // namespace

// Copying fills gaps and never overwrites: hoverOpenDelay exists in both stores and keeps the
// current 0.3, not the old 0.9. Bytes and nested arrays have to arrive with their types intact.
TEST(DefaultsMigration, copiesOnlyKeysTheCurrentDomainLacksAndNeverTouchesTheOldOne) {
    TemporarySettings settings;
    const auto old = oldDomainBeside(settings);
    old->set(0.9, "hoverOpenDelay");
    old->set(true, "soundEnabled");
    old->set(Bytes{1, 2, 3}, "panelGroupOrder");
    old->set(Value(UserDefaults::Array{Value("a"), Value(2)}), "recent");
    old->set(true, DefaultsMigration::markerKey);  // the old app's own marker is no reason to skip
    settings.defaults->set(0.3, "hoverOpenDelay");
    // Read after the last write to the old store, so that any later difference in the file comes
    // from the migration.
    const auto oldBytes = FileContents::read(old->filePath());

    DefaultsMigration::migrateIfNeeded(*settings.defaults, oldDomain);

    const auto stored = settings.stored();
    EXPECT_EQ(stored.at("hoverOpenDelay"), Value(0.3));
    EXPECT_EQ(stored.at("soundEnabled"), Value(true));
    EXPECT_EQ(stored.at("panelGroupOrder"), Value(Bytes{1, 2, 3}));
    EXPECT_EQ(stored.at("recent"), Value(UserDefaults::Array{Value("a"), Value(2)}));
    EXPECT_EQ(stored.at(std::string(DefaultsMigration::markerKey)), Value(true));
    EXPECT_EQ(FileContents::read(old->filePath()), oldBytes);
}

// The first run settles the matter even when there is nothing to copy. An old domain that appears
// afterwards is ignored, so it cannot bring back settings at some later launch.
TEST(DefaultsMigration, setsTheMarkerWithoutAnOldDomainSoALaterOneIsNeverCopied) {
    TemporarySettings settings;
    DefaultsMigration::migrateIfNeeded(*settings.defaults, oldDomain);
    EXPECT_EQ(settings.stored(), (UserDefaults::Dictionary{{std::string(DefaultsMigration::markerKey), Value(true)}}));

    oldDomainBeside(settings)->set(true, "soundEnabled");
    DefaultsMigration::migrateIfNeeded(*settings.defaults, oldDomain);
    EXPECT_FALSE(settings.defaults->objectForKey("soundEnabled"));
}

TEST(ClaudeAppSwitchMigration, turnsBothSourcesOnOnlyWhenTheyDisagree) {
    struct Case {
        std::optional<Value> cowork;
        std::optional<Value> chat;
        bool coworkAfter;
        bool chatAfter;
        bool written;
    };
    // A missing or non-Bool switch counts as on. Missing against false is therefore a disagreement
    // and turns both on, whereas false with false stays off. Two missing switches agree, so
    // neither key is created.
    const std::vector<Case> cases{
        {std::nullopt, Value(false), true, true, true},
        {Value(false), Value(false), false, false, false},
        {Value(true), Value(false), true, true, true},
        {Value(false), std::nullopt, true, true, true},
        {std::nullopt, std::nullopt, true, true, false},
        {Value("off"), Value(false), true, true, true},  // not a Bool: counts as on
    };
    for (const Case& c : cases) {
        TemporarySettings settings;
        if (c.cowork) settings.defaults->set(*c.cowork, "cli_enabled_cowork");
        if (c.chat) settings.defaults->set(*c.chat, "cli_enabled_claudechat");
        const auto before = settings.stored();
        ClaudeAppSwitchMigration::runIfNeeded(*settings.defaults);
        auto after = settings.stored();
        EXPECT_EQ(after.at("claudeAppSwitchMigrated"), Value(true));
        after.erase("claudeAppSwitchMigrated");
        // The written flag covers the two switches without the marker erased above. When it is
        // false the store must be unchanged, and the expected switch values of that case are not
        // looked at.
        EXPECT_EQ(after != before, c.written);
        if (c.written) {
            EXPECT_EQ(after.at("cli_enabled_cowork"), Value(c.coworkAfter));
            EXPECT_EQ(after.at("cli_enabled_claudechat"), Value(c.chatAfter));
        }
    }

    // A missing chat switch and a cowork switch stored off would normally be turned on together.
    // The marker stops that, so the store still holds just the two keys set here.
    TemporarySettings migrated;
    migrated.defaults->set(true, "claudeAppSwitchMigrated");
    migrated.defaults->set(false, "cli_enabled_cowork");
    ClaudeAppSwitchMigration::runIfNeeded(*migrated.defaults);
    EXPECT_EQ(migrated.stored().size(), 2u);
}

TEST(SettingsLayoutMigration, clampsMascotSpeedAndCarriesTheHotKeyMasterSwitchOver) {
    struct SpeedCase {
        std::optional<std::int64_t> stored;
        std::optional<std::int64_t> after;
    };
    // Zero stays zero, while 50 rises to 100 and 150 falls to 100, so this is more than an upper
    // limit. An absent speed stays absent and gets no default.
    for (const SpeedCase& c : std::vector<SpeedCase>{{150, 100}, {0, 0}, {100, 100}, {50, 100}, {std::nullopt, std::nullopt}}) {
        TemporarySettings settings;
        if (c.stored) settings.defaults->set(*c.stored, "mascotSpeed");
        SettingsLayoutMigration::runIfNeeded(*settings.defaults);
        const auto value = settings.defaults->objectForKey("mascotSpeed");
        // The explicit optional type gives both branches of the conditional a common type, since
        // Value and nullopt have none. An empty optional then stands for a key that must not
        // exist.
        EXPECT_EQ(value, c.after ? std::optional<Value>(Value(*c.after)) : std::nullopt);
    }

    TemporarySettings off;
    off.defaults->set(false, "shortcutsEnabled");
    SettingsLayoutMigration::runIfNeeded(*off.defaults);
    // A master switch stored off is spread over the individual actions, each getting its own
    // stored false, before the master key is removed. Without this the shortcuts would lose their
    // off state along with the key.
    for (const char* action : {"togglePanel", "approve", "approveAlways", "deny", "skipQuestion", "jumpToTerminal",
                               "jumpToNextNeedsYou"}) {
        EXPECT_EQ(off.defaults->objectForKey("shortcut_" + std::string(action) + "_enabled"), Value(false)) << action;
    }
    EXPECT_FALSE(off.defaults->objectForKey("shortcutsEnabled"));

    // A master switch that is on needs no carrying over. The key goes away and no action keys are
    // written, leaving the marker alone in the store.
    TemporarySettings on;
    on.defaults->set(true, "shortcutsEnabled");
    SettingsLayoutMigration::runIfNeeded(*on.defaults);
    EXPECT_EQ(on.stored(), (UserDefaults::Dictionary{{"settingsLayoutMigrated_v20", Value(true)}}));
}

TEST(SettingsLayoutMigration, mergesTheExcludedHookFoldersIntoBothFolderLists) {
    TemporarySettings settings;
    // The stray spaces and the trailing comma are deliberate input: entries are trimmed and empty
    // ones skipped, which leaves /secret and /tmp/scratch. Folders already in a list keep their
    // place and new ones are appended, hence the different order in the two results.
    settings.defaults->set(" /secret , /tmp/scratch,", "excludedHookCwdSubstrings");
    settings.defaults->set("/tmp/scratch", "hiddenSessionCwdPatterns");
    SettingsLayoutMigration::runIfNeeded(*settings.defaults);
    EXPECT_EQ(settings.defaults->stringForKey("hiddenSessionCwdPatterns"), "/tmp/scratch,/secret");
    EXPECT_EQ(settings.defaults->stringForKey("hiddenFoldersNoAutoApprove"), "/secret,/tmp/scratch");
    EXPECT_FALSE(settings.defaults->objectForKey("excludedHookCwdSubstrings"));

    // The old value holds no folder once trimmed, so neither list is touched. The "a,,b" shows
    // that an existing list is not tidied up on the way, and the second list is not created empty.
    TemporarySettings blank;
    blank.defaults->set(" , ", "excludedHookCwdSubstrings");
    blank.defaults->set("a,,b", "hiddenSessionCwdPatterns");
    SettingsLayoutMigration::runIfNeeded(*blank.defaults);
    EXPECT_EQ(blank.defaults->stringForKey("hiddenSessionCwdPatterns"), "a,,b");
    EXPECT_FALSE(blank.defaults->objectForKey("hiddenFoldersNoAutoApprove"));
}

TEST(SettingsLayoutMigration, movesMascotChoicesToWhatTheCreaturesOfferToday) {
    // Describes a case by its differences. The expected store is the seeded one with changes laid
    // over it, removed keys taken out and the marker added, so a case with both parts empty
    // demands that the seeded keys stay exactly as they were.
    struct Case {
        UserDefaults::Dictionary before;
        UserDefaults::Dictionary changes;  // keys mapped to their new value
        std::vector<std::string> removed;
    };
    // The first case turns a collection that is really a single species into that species within
    // celestial, with the mode set to single. In the later ones lure fits abyss and menagerie but
    // not celestial, which also applies when no collection is stored. A rotation entry survives as
    // "zovuv-classic" or empty, and is removed when it is another species or not a text.
    const std::vector<Case> cases{
        {{{"creatureCollection", Value("zovuv-starlight")}},
         {{"creatureCollection", Value("celestial")},
          {"creatureSingleSpecies", Value("zovuv-starlight")},
          {"creatureAssignmentMode", Value("single")},
          {"creatureActivePoolCompat", Value("zovuv-starlight")}},
         {}},
        // A species of another collection than the stored one is cleared.
        {{{"creatureCollection", Value("celestial")}, {"creatureSingleSpecies", Value("lure")}},
         {{"creatureSingleSpecies", Value("")}},
         {}},
        {{{"creatureCollection", Value("abyss")}, {"creatureSingleSpecies", Value("lure")}}, {}, {}},
        {{{"creatureCollection", Value("menagerie")}, {"creatureSingleSpecies", Value("lure")}}, {}, {}},
        // No collection of that id: the species are celestial's.
        {{{"creatureCollection", Value("retired")}, {"creatureSingleSpecies", Value("ansa")}}, {}, {}},
        {{{"creatureSingleSpecies", Value("lure")}}, {{"creatureSingleSpecies", Value("")}}, {}},
        {{{"creatureSingleSpecies", Value("zovuv-classic")}}, {}, {}},
        {{{"creatureRotationZovuv", Value("zovuv-classic")}}, {}, {}},
        {{{"creatureRotationZovuv", Value("")}}, {}, {}},
        {{{"creatureRotationZovuv", Value("lure")}}, {}, {"creatureRotationZovuv"}},
        {{{"creatureRotationZovuv", Value(3)}}, {}, {"creatureRotationZovuv"}},
    };
    for (const Case& c : cases) {
        TemporarySettings settings;
        for (const auto& [key, value] : c.before) settings.defaults->set(value, key);
        SettingsLayoutMigration::runIfNeeded(*settings.defaults);
        UserDefaults::Dictionary expected = c.before;
        for (const auto& [key, value] : c.changes) expected.insert_or_assign(key, value);
        for (const auto& key : c.removed) expected.erase(key);
        expected.emplace("settingsLayoutMigrated_v20", Value(true));
        // Every case seeds at least one key, which the begin() call relies on. A new case with an
        // empty store would need another message.
        EXPECT_EQ(settings.stored(), expected) << c.before.begin()->first;
    }
}

// The marker guards all of the migration's steps seen here except the removal of the submit sound
// path, which is repeated on each run.
TEST(SettingsLayoutMigration, removesRetiredKeysOnceButTheOldSubmitSoundOnEveryRun) {
    TemporarySettings settings;
    for (const char* key : {"showModelTag", "smartSuppress", "maxToolHistory", "webhookURL", "subDotsUnderCreature",
                            "soundCustomPath_8bit_submit"}) {
        settings.defaults->set("x", key);
    }
    settings.defaults->set(true, "soundEnabled");
    SettingsLayoutMigration::runIfNeeded(*settings.defaults);
    EXPECT_EQ(settings.stored(),
              (UserDefaults::Dictionary{{"soundEnabled", Value(true)}, {"settingsLayoutMigrated_v20", Value(true)}}));

    // These are put back after the marker is set. The sound path must vanish again, while
    // showModelTag stays and the speed of 150 is no longer brought down to 100.
    settings.defaults->set("x", "soundCustomPath_8bit_submit");
    settings.defaults->set("x", "showModelTag");
    settings.defaults->set(150, "mascotSpeed");
    SettingsLayoutMigration::runIfNeeded(*settings.defaults);
    EXPECT_FALSE(settings.defaults->objectForKey("soundCustomPath_8bit_submit"));
    EXPECT_EQ(settings.defaults->stringForKey("showModelTag"), "x");
    EXPECT_EQ(settings.defaults->integerForKey("mascotSpeed"), 150);
}

namespace {

// Rules as the creature settings store them; times are seconds since 2001.
std::string rule(std::string_view scope, std::string_view target, std::string_view assignment, double time,
                 std::string_view extra = "") {
    // The parts are pasted in without escaping, so a quote or backslash in an argument would break
    // the JSON. The extra text goes right before the closing brace and has to bring its own
    // leading comma. The time is printed with decimals, 10 as 10.000000, which is still a JSON
    // number.
    return R"({"scope":")" + std::string(scope) + R"(","target":")" + std::string(target) + R"(","assignment":")" +
           std::string(assignment) + R"(","updatedAt":)" + std::to_string(time) + std::string(extra) + "}";
}

// Parses the joined objects so that rules are compared as values, not by spacing or number format.
// If one object is malformed the whole list becomes a default JSON value instead of stopping the
// test here, so a typing error shows up as a puzzling mismatch.
JSON rules(const std::vector<std::string>& objects) {
    std::string text = "[";
    for (std::size_t i = 0; i < objects.size(); ++i) text += (i ? "," : "") + objects[i];
    return JSONReading::parse(text + "]").value_or(JSON());
}

} // namespace

TEST(ClaudeAppMascotMigration, foldsTheOldTargetsCLIRulesIntoOneClaudeAppRule) {
    using Rules = std::vector<std::string>;
    struct Case {
        std::string name;
        Rules before;
        std::optional<Rules> after;  // nothing: left as stored
    };
    const std::string project = rule("project", "/work/api", "hash", 5, R"(,"pool":"abyss")");
    // Rules of scope "cli" for cowork, claudechat or claude-app compete, and the one with the
    // latest time wins whole. In the first case time 20 beats 10, so "rotate" is kept and the
    // loser's species is not mixed in. The survivor takes the place of the first competitor.
    // Without a cowork or claudechat rule to refile, the list is left alone, even with two
    // claude-app rules in it.
    const std::vector<Case> cases{
        {"merged rule takes the newest's choice at the first one's place",
         {rule("cli", "cowork", "fixed", 10, R"(,"speciesID":"ansa")"), project, rule("cli", "claudechat", "rotate", 20)},
         Rules{rule("cli", "claude-app", "rotate", 20), project}},
        {"a newer claude-app rule standing first survives",
         {rule("cli", "claude-app", "fixed", 30, R"(,"speciesID":"bell")"), rule("session", "s1", "hash", 1),
          rule("cli", "cowork", "fixed", 10, R"(,"speciesID":"ansa")")},
         Rules{rule("cli", "claude-app", "fixed", 30, R"(,"speciesID":"bell")"), rule("session", "s1", "hash", 1)}},
        {"equal times keep the earlier rule",
         {rule("cli", "claudechat", "fixed", 7, R"(,"speciesID":"coil")"), rule("cli", "cowork", "hash", 7)},
         Rules{rule("cli", "claude-app", "fixed", 7, R"(,"speciesID":"coil")")}},
        {"only claude-app rules: nothing to refile",
         {rule("cli", "claude-app", "fixed", 1, R"(,"speciesID":"ansa")"), rule("cli", "claude-app", "hash", 2)},
         std::nullopt},
        {"other scopes and other letter case are not claimed",
         {rule("session", "cowork", "hash", 1), rule("cli", "Cowork", "hash", 2)}, std::nullopt},
        {"a rule of a later build stays as it was, after the refiled ones",
         {rule("Session", "x", "hash", 2), rule("cli", "cowork", "hash", 1)},
         Rules{rule("cli", "claude-app", "hash", 1), rule("Session", "x", "hash", 2)}},
        {"a rule with a pool that is a number is kept, not refiled",
         {rule("cli", "cowork", "hash", 1, R"(,"pool":3)")}, std::nullopt},
    };
    for (const Case& c : cases) {
        TemporarySettings settings;
        const JSON before = rules(c.before);
        settings.setJSON(before.dump(), "creatureRules");
        // The stored bytes are kept so that the untouched cases also fail if the list is merely
        // written out again in another format.
        const auto storedBytes = settings.defaults->dataForKey("creatureRules");
        ClaudeAppMascotMigration::runIfNeeded(*settings.defaults);
        if (c.after) {
            EXPECT_EQ(settings.json("creatureRules"), rules(*c.after)) << c.name;
        } else {
            EXPECT_EQ(settings.defaults->dataForKey("creatureRules"), storedBytes) << c.name;
        }
        EXPECT_TRUE(settings.defaults->boolForKey("claudeAppMascotMigrated")) << c.name;
    }

    // A null pool is treated like a missing one, so this rule is refiled, unlike the case above
    // with a number. The rewritten rule carries neither the null nor the unknown "note" field.
    TemporarySettings withNull;
    withNull.setJSON(rules({rule("cli", "cowork", "hash", 1, R"(,"pool":null,"note":"x")")}).dump(), "creatureRules");
    ClaudeAppMascotMigration::runIfNeeded(*withNull.defaults);
    EXPECT_EQ(withNull.json("creatureRules"), rules({rule("cli", "claude-app", "hash", 1)}));
}

// Old names stand bare in the agent assignments but with a "cli:" prefix in the books kept per
// pool. Both forms have to go, while the seats of others, such as claude and pane:w3, remain.
TEST(ClaudeAppMascotMigration, dropsTheOldNamesSeatsFromTheBooksItKnows) {
    TemporarySettings settings;
    settings.setJSON(R"({"cowork":"ansa","claudechat":"bell","claude":"coil"})", "creatureAgentAssignments");
    const std::string book = R"({"cli:cowork":"ansa","cli:claudechat":"bell","pane:w3":"coil"})";
    for (const char* pool : {"active", "menagerie", "celestial", "zovuv-starlight", "custom", "unnamed"}) {
        settings.setJSON(book, "creatureRuleAssignments." + std::string(pool));
    }
    // A number where a text belongs makes the book unreadable as a whole, so even its cli:cowork
    // entry stays.
    settings.setJSON(R"({"cli:cowork":3})", "creatureRuleAssignments.abyss");
    // This rule is what names the pool "custom" and so brings its book into the clean-up. The pool
    // "unnamed" has an identical book but no rule pointing to it.
    settings.setJSON(rules({rule("project", "/p", "rotate", 1, R"(,"pool":"custom")")}).dump(), "creatureRules");
    // The list contains an old name and is still left as it is, so the clean-up does not reach
    // this key.
    settings.setJSON(R"(["cowork"])", "creatureAgentRecency.active");

    ClaudeAppMascotMigration::runIfNeeded(*settings.defaults);

    EXPECT_EQ(settings.json("creatureAgentAssignments"), JSON({{"claude", "coil"}}));
    for (const char* pool : {"active", "menagerie", "celestial", "zovuv-starlight", "custom"}) {
        EXPECT_EQ(settings.json("creatureRuleAssignments." + std::string(pool)), JSON({{"pane:w3", "coil"}})) << pool;
    }
    // A pool nobody names is not visited; a book that is no object of texts is left as it is.
    EXPECT_EQ(settings.json("creatureRuleAssignments.unnamed"), JSONReading::parse(book));
    EXPECT_EQ(settings.json("creatureRuleAssignments.abyss"), JSON({{"cli:cowork", 3}}));
    EXPECT_EQ(settings.json("creatureAgentRecency.active"), JSON({"cowork"}));
}

TEST(ClaudeAppMascotMigration, runsOnceAndWritesOnlyItsFlagWhenThereIsNothingToMove) {
    TemporarySettings empty;
    ClaudeAppMascotMigration::runIfNeeded(*empty.defaults);
    EXPECT_EQ(empty.stored(), (UserDefaults::Dictionary{{"claudeAppMascotMigrated", Value(true)}}));

    // Rules that do not parse must not hold up the rest: the seats are still cleaned, leaving an
    // empty object and not a missing key. The broken bytes themselves are preserved rather than
    // replaced by an empty list.
    TemporarySettings unreadable;
    unreadable.setJSON("[{", "creatureRules");
    unreadable.setJSON(R"({"cowork":"ansa"})", "creatureAgentAssignments");
    ClaudeAppMascotMigration::runIfNeeded(*unreadable.defaults);
    EXPECT_EQ(unreadable.json("creatureAgentAssignments"), JSON::object());
    EXPECT_EQ(unreadable.defaults->dataForKey("creatureRules"), bytesOf("[{"));

    // With the flag already set even an obvious old seat stays, which shows that the flag is
    // checked before any clean-up.
    TemporarySettings done;
    done.defaults->set(true, "claudeAppMascotMigrated");
    done.setJSON(R"({"cowork":"ansa"})", "creatureAgentAssignments");
    ClaudeAppMascotMigration::runIfNeeded(*done.defaults);
    EXPECT_EQ(done.json("creatureAgentAssignments"), JSON({{"cowork", "ansa"}}));
}
