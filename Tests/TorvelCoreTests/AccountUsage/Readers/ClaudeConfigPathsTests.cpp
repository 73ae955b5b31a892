/*
 * Checks how the Claude config folder is normalized, chosen, listed and remembered, and which
 * account file belongs to it. The table tests pass home, environment and existing folders as
 * arguments, so the machine they run on does not matter. The others use a temporary folder
 * together with the real HOME, CLAUDE_CONFIG_DIR and settings store. Those and the remembered
 * folder are shared by the whole process, so such tests put them back, call invalidateCache at
 * both ends and must not run side by side in one process.
 */
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"

#include "TorvelCore/Settings/SettingsStore.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

using namespace torvel;
using namespace torvel::ClaudeConfigPaths;

namespace {

const std::string home = "/home/a";

DirectoryExists existing(std::set<std::string> folders) {
    return [folders = std::move(folders)](const std::string& path) { return folders.contains(path); };
}

// Sets an environment variable for one test and puts the old value back.
struct ScopedVariable {
    std::string name;
    // Empty when the variable was not set before. The destructor then removes the variable again
    // instead of leaving it set to an empty text.
    std::optional<std::string> saved;

    // The parameter has the same name as the member and has been moved from by the time the body
    // runs, hence this->name. The old value is copied before set() because setenv may invalidate
    // the pointer from getenv.
    ScopedVariable(std::string name, std::optional<std::string> value) : name(std::move(name)) {
        if (const char* old = std::getenv(this->name.c_str())) saved = old;
        set(value);
    }
    ~ScopedVariable() { set(saved); }
    // Can be called any number of times, even on a const object: it changes the environment but
    // not saved, so the destructor still restores the value from before the test.
    void set(const std::optional<std::string>& value) const {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
};

} // namespace

// White space around the path and slashes at its end are dropped, and a lone ~ or a leading ~/
// becomes the home folder. What is not absolute after that gives nothing, and so does a path made
// up of slashes alone. Spaces inside a path stay.
TEST(ClaudeConfigPaths, normalizedGivesTheKeyFormOrNothing) {
    struct Case {
        std::optional<std::string> raw;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {" \t/srv/claude work//\n", "/srv/claude work"},
        {"/srv/claude", "/srv/claude"},
        {"~", home},
        {"~/", home},
        {"~/.claude-work/", "/home/a/.claude-work"},
        {"/a/./b/../c//d", "/a/./b/../c//d"},   // nothing else is rewritten
        {"~bob/.claude", std::nullopt},
        {"relative/path", std::nullopt},
        {"", std::nullopt},
        {" \n ", std::nullopt},
        {"/", std::nullopt},
        {"///", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The view points into the table entry, which outlives the call.
        const std::optional<std::string_view> raw = c.raw ? std::optional<std::string_view>(*c.raw) : std::nullopt;
        EXPECT_EQ(normalized(raw, home), c.expected) << c.raw.value_or("<none>");
    }
    // Both spellings of the accent must give one key, or the same folder would count as two. The
    // home folder put in for ~ is composed as well.
    EXPECT_EQ(normalized("/home/cafe\u0301/.claude", home), normalized("/home/caf\u00e9/.claude", home));
    EXPECT_EQ(normalized("/home/cafe\u0301/.claude", home), "/home/caf\u00e9/.claude");
    EXPECT_EQ(normalized("~", "/home/cafe\u0301"), "/home/caf\u00e9");
}

TEST(ClaudeConfigPaths, resolveTakesPreferenceThenEnvironmentThenTheFirstUsedLocation) {
    const std::string claude = home + "/.claude/projects";
    const std::string config = home + "/.config/claude/projects";
    const std::string configCode = home + "/.config/claude-code/projects";
    struct Case {
        const char* name;
        std::optional<std::string> preference;
        std::optional<std::string> environment;
        std::set<std::string> folders;
        std::string expected;
    };
    // A location counts as used only when it has a projects folder. In the last case
    // .config/claude exists without one, so the result falls back to .claude. A blank or relative
    // value is passed over, not treated as an error.
    const Case cases[] = {
        {"preference wins", "~/pref/", "/env", {claude}, "/home/a/pref"},
        {"blank preference falls to the environment", "  ", "/env/", {claude}, "/env"},
        {"relative environment is passed over", std::nullopt, "env", {configCode}, home + "/.config/claude-code"},
        {"only .config/claude-code used", std::nullopt, std::nullopt, {configCode}, home + "/.config/claude-code"},
        {".config/claude before claude-code", std::nullopt, std::nullopt, {config, configCode}, home + "/.config/claude"},
        {".claude before both", std::nullopt, std::nullopt, {claude, config, configCode}, home + "/.claude"},
        {"nothing used anywhere", std::nullopt, std::nullopt, {home + "/.config/claude"}, home + "/.claude"},
    };
    for (const Case& c : cases) {
        // Takes its argument by reference because the view it returns points into that string; a
        // copy would be gone when the lambda returns.
        const auto view = [](const std::optional<std::string>& s) {
            return s ? std::optional<std::string_view>(*s) : std::nullopt;
        };
        EXPECT_EQ(resolve(view(c.preference), view(c.environment), home, existing(c.folders)), c.expected) << c.name;
    }
}

TEST(ClaudeConfigPaths, discoverLiveDirsListsThePrimaryFirstThenUsedProfiles) {
    // The folder named plain has projects too, but it must not be listed because its name does not
    // mark it as a profile.
    const auto exists = existing({home + "/.claude/projects", home + "/.claude-a/projects", home + "/.claude-b/projects",
                                  home + "/plain/projects"});
    // The names come in unsorted and contain the primary again. The result has the primary once,
    // at the front, and the profiles in sorted order.
    EXPECT_EQ(discoverLiveDirs(home + "/.claude", home, {".claude", ".claude-b", ".claude-a", ".claude.json", ".config", "plain"},
                               exists),
              (std::vector<std::string>{home + "/.claude", home + "/.claude-a", home + "/.claude-b"}));
    // The primary is listed even though it does not exist and lies outside the home folder.
    EXPECT_EQ(discoverLiveDirs("/elsewhere/missing", home, {".claude-b"}, exists),
              (std::vector<std::string>{"/elsewhere/missing", home + "/.claude-b"}));
}

TEST(ClaudeConfigPaths, displayPathWritesTheHomeFolderAsTilde) {
    EXPECT_EQ(displayPath(home, home), "~");
    EXPECT_EQ(displayPath(home + "/.claude", home), "~/.claude");
    // The path /home/ab starts with the text /home/a but is not inside it, so a match has to end
    // at a slash or at the end of the path.
    EXPECT_EQ(displayPath("/home/ab/.claude", home), "/home/ab/.claude");
    EXPECT_EQ(displayPath("/srv/x", home), "/srv/x");
}

// A temporary home folder with settings of its own and no CLAUDE_CONFIG_DIR; the remembered folder is
// forgotten at both ends.
class ClaudeConfigPathsInAHome : public ::testing::Test {
protected:
    // The members are set up before this body runs, so HOME already points to the temporary folder
    // when the remembered value is cleared.
    ClaudeConfigPathsInAHome() {
        SettingsStore::setDefaultsOverride(UserDefaults::atFilePath(root + "/settings.json"));
        invalidateCache();
    }
    // Runs before the members are destroyed. After it the two variables get their old values back,
    // and the temporary folder is removed last.
    ~ClaudeConfigPathsInAHome() override {
        invalidateCache();
        SettingsStore::setDefaultsOverride(savedDefaults);
    }

    // The order of these members matters: root needs temporary, and homeVariable needs root.
    // savedDefaults is read here, before the constructor body installs its own settings.
    const torvel::testing::TemporaryFolder temporary{"torvel-claude-paths"};
    const std::string root = temporary.path();
    const std::shared_ptr<UserDefaults> savedDefaults = SettingsStore::defaultsOverride();
    const ScopedVariable homeVariable{"HOME", root};
    const ScopedVariable configVariable{"CLAUDE_CONFIG_DIR", std::nullopt};
};

TEST_F(ClaudeConfigPathsInAHome, configDirFollowsItsInputsButDiskChangesOnlyAfterInvalidation) {
    // With an empty root the folders below would be created at the top of the real file system.
    ASSERT_FALSE(root.empty());
    // No location is used yet, so this gives the fallback and also fills the remembered value that
    // the later check relies on.
    EXPECT_EQ(configDir(), root + "/.claude");
    EXPECT_EQ(projectsDir(), root + "/.claude/projects");
    EXPECT_EQ(settingsPath(), root + "/.claude/settings.json");

    // From here on a fresh search would choose .config/claude, because it is used and .claude is
    // not. The next call still gives the old answer, since new folders on disk are not noticed
    // without invalidateCache.
    std::filesystem::create_directories(root + "/.config/claude/projects");
    std::filesystem::create_directories(root + "/.claude-work/projects");
    EXPECT_EQ(configDir(), root + "/.claude");   // remembered
    invalidateCache();
    EXPECT_EQ(configDir(), root + "/.config/claude");
    EXPECT_EQ(allLiveConfigDirs(), (std::vector<std::string>{root + "/.config/claude", root + "/.claude-work"}));

    // No invalidation from here on: a change of the environment or of the preference has to be
    // noticed by itself.
    configVariable.set("/from/env");
    EXPECT_EQ(configDir(), "/from/env");
    SettingsStore::defaults()->set(std::string("~/chosen"), std::string(preferenceKey));
    // The preference beats the environment, and its ~ is resolved through the HOME set by the
    // fixture.
    EXPECT_EQ(configDir(), root + "/chosen");
    SettingsStore::defaults()->set(std::int64_t{5}, std::string(preferenceKey));   // not a string: ignored
    EXPECT_EQ(configDir(), "/from/env");
}

// The home folder's entries are listed again whenever its change time moves, however long ago the
// last listing was, and every time while that change is too recent to trust.
TEST_F(ClaudeConfigPathsInAHome, theLiveFoldersFollowTheHomeFolderAsItChanges) {
    namespace fs = std::filesystem;
    ASSERT_FALSE(root.empty());
    // Old enough to count as settled, so that a remembered listing may be used.
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::create_directories(root + "/.claude-a/projects");
    // Has to come after the folder is created, because adding an entry sets the home folder's
    // modification time to now.
    fs::last_write_time(root, anHourAgo);
    const std::vector<std::string> first{root + "/.claude", root + "/.claude-a"};
    EXPECT_EQ(allLiveConfigDirs(), first);
    // Asked a second time with nothing changed, so an answer from memory must equal the first one.
    EXPECT_EQ(allLiveConfigDirs(), first);

    fs::create_directories(root + "/.claude-b/projects");
    // The time differs from the one before but is still half an hour old. Only the difference, not
    // a recent change, can cause the new listing here.
    fs::last_write_time(root, anHourAgo + std::chrono::minutes(30));
    EXPECT_EQ(allLiveConfigDirs(), (std::vector<std::string>{root + "/.claude", root + "/.claude-a", root + "/.claude-b"}))
        << "a folder that came since, its change long settled";

    // From here the home folder keeps its real modification time, which is just now. The next
    // folder may be created within the same clock tick, so comparing times alone could miss it.
    fs::remove_all(root + "/.claude-a");
    EXPECT_EQ(allLiveConfigDirs(), (std::vector<std::string>{root + "/.claude", root + "/.claude-b"}))
        << "a folder gone just now";
    fs::create_directories(root + "/.claude-c/projects");
    EXPECT_EQ(allLiveConfigDirs(), (std::vector<std::string>{root + "/.claude", root + "/.claude-b", root + "/.claude-c"}))
        << "a folder that came within the same instant";
}

TEST(ClaudeConfigPaths, defaultDirectoryExistsFollowsLinksToFolders) {
    const torvel::testing::TemporaryFolder temporary{"torvel-claude-dir"};
    ASSERT_FALSE(temporary.path().empty());
    const std::string root = temporary.path();
    std::filesystem::create_directory(root + "/folder");
    std::filesystem::create_directory_symlink(root + "/folder", root + "/link");
    { std::FILE* file = std::fopen((root + "/file").c_str(), "w"); ASSERT_TRUE(file); std::fclose(file); }
    // A link to a folder counts as a folder, while a regular file at the path does not.
    EXPECT_TRUE(defaultDirectoryExists(root + "/folder"));
    EXPECT_TRUE(defaultDirectoryExists(root + "/link"));
    EXPECT_FALSE(defaultDirectoryExists(root + "/file"));
    EXPECT_FALSE(defaultDirectoryExists(root + "/missing"));
}

TEST(ClaudeConfigPaths, identityFileOfTheDefaultFolderIsTheAccountFileWrittenLast) {
    const TimePoint t = TimePoint(std::chrono::seconds(1'750'000'000));
    const std::string homeFile = home + "/.claude.json";
    const std::string innerFile = home + "/.claude/.claude.json";
    // The returned callback owns its map, so it stays valid after this call. A path without an
    // entry has no time, which stands for a missing file.
    auto written = [](std::map<std::string, TimePoint> times) -> LastWrite {
        return [times = std::move(times)](const std::string& path) -> std::optional<TimePoint> {
            const auto found = times.find(path);
            return found == times.end() ? std::nullopt : std::optional<TimePoint>(found->second);
        };
    };
    struct Case {
        std::map<std::string, TimePoint> times;
        std::string expected;
    };
    // The inner file is chosen only when it is strictly newer or the only one there. With equal
    // times, or with neither file present, the answer is the home file, so the result may name a
    // file that does not exist.
    const Case cases[] = {
        {{}, homeFile},
        {{{homeFile, t}}, homeFile},
        {{{innerFile, t}}, innerFile},
        {{{homeFile, t}, {innerFile, t + std::chrono::seconds(1)}}, innerFile},
        {{{homeFile, t + std::chrono::seconds(1)}, {innerFile, t}}, homeFile},
        {{{homeFile, t}, {innerFile, t}}, homeFile},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(identityFile(home + "/.claude", home, written(c.times)), c.expected) << c.times.size();
    }
    // Another folder never reads the home folder's file, however new it is.
    EXPECT_EQ(identityFile(home + "/.claude-work", home, written({{homeFile, t}})), home + "/.claude-work/.claude.json");
    // The default folder spelled with a decomposed accent is still the default folder.
    const std::string composed = "/home/\xC3\xA9";
    const std::string decomposed = "/home/e\xCC\x81";
    // The answer is built from the composed home folder, even though both arguments were
    // decomposed.
    EXPECT_EQ(identityFile(decomposed + "/.claude", decomposed, written({})), composed + "/.claude.json");
}

// The remembered folder follows every input without an invalidation: after each change it is
// the folder worked out afresh from the settings, CLAUDE_CONFIG_DIR and HOME as they are now.
TEST(ClaudeConfigPaths, configDirIsTheFolderWorkedOutAfreshAfterEachChangeOfItsInputs) {
    const torvel::testing::TemporaryFolder temporary{"torvel-claude-inputs"};
    ASSERT_FALSE(temporary.path().empty());
    const std::string root = temporary.path();
    // Only the first home has a used location, so the default differs between them:
    // one/.config/claude against two/.claude. Changing HOME therefore shows in the result even
    // with no other input set.
    std::filesystem::create_directories(root + "/one/.config/claude/projects");
    std::filesystem::create_directories(root + "/two");
    const auto savedDefaults = SettingsStore::defaultsOverride();
    SettingsStore::setDefaultsOverride(UserDefaults::atFilePath(root + "/settings.json"));
    {
        // Both live in an inner block so that the old values are back before the final
        // invalidateCache.
        const ScopedVariable homeVariable("HOME", root + "/one");
        const ScopedVariable configVariable("CLAUDE_CONFIG_DIR", std::nullopt);
        invalidateCache();
        // The steps build on each other, so their order matters. The home changes back while the
        // typed folder is still set, and the environment folder is still empty when the typed one
        // is removed.
        const struct {
            const char* name;
            std::function<void()> change;
        } steps[] = {
            {"the first home", [] {}},
            {"another home", [&] { homeVariable.set(root + "/two"); }},
            {"an environment folder", [&] { configVariable.set("~/env"); }},
            {"an empty environment folder", [&] { configVariable.set(""); }},
            {"a typed folder", [] { SettingsStore::defaults()->set(std::string("~/typed"), std::string(preferenceKey)); }},
            {"the home back", [&] { homeVariable.set(root + "/one"); }},
            {"the typed folder gone", [] { SettingsStore::defaults()->removeObject(preferenceKey); }},
            {"the environment folder gone", [&] { configVariable.set(std::nullopt); }},
            {"other settings", [&] {
                 // The preference is written before the store is installed. What configDir has to
                 // notice is the exchange of the whole store, not a write to the current one.
                 auto replacement = UserDefaults::atFilePath(root + "/other.json");
                 replacement->set(std::string("/elsewhere"), std::string(preferenceKey));
                 SettingsStore::setDefaultsOverride(replacement);
             }},
        };
        for (const auto& step : steps) {
            step.change();
            // Read again after each change, because a pointer from before setenv may no longer be
            // valid.
            const char* environment = std::getenv("CLAUDE_CONFIG_DIR");
            // Worked out from the live inputs with nothing remembered. configDir must agree
            // without invalidateCache being called between the steps.
            const std::string expected =
                resolve(SettingsStore::defaults()->stringForKey(preferenceKey),
                        environment ? std::optional<std::string_view>(environment) : std::nullopt,
                        std::getenv("HOME"), defaultDirectoryExists);
            EXPECT_EQ(configDir(), expected) << step.name;
        }
    }
    // Drops the folder remembered for the temporary home, so that later tests do not start from
    // it.
    invalidateCache();
    SettingsStore::setDefaultsOverride(savedDefaults);
}
