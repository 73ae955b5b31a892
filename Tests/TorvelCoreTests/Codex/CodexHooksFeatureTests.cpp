/*
 * Checks how `hooks = true` is put under `[features]` in a Codex config, how that edit is undone,
 * and how the file layer beneath reads and replaces such a file. The first test works on text
 * alone. The next two edit a real file in a fixture home and then revert it, and the home's
 * defaults hold a record between the two calls, so enabling comes before reverting. The remaining
 * tests cover the snapshot that a read hands to a later replace, the paths a read refuses, and the
 * parsing of table header lines.
 */
#include "TorvelCore/Codex/CodexConfigFile.h"
#include "TorvelCore/Codex/CodexHooksFeature.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCoreTests/Installer/InstallerFixtureHome.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace torvel {

using testing::InstallerFixtureHome;

TEST(ConfigInstaller, codexHooksFeatureIsTurnedOnByEditingOneLine) {
    struct Case {
        std::string text;
        std::string expected;
        // True when the edit adds a hooks line of its own, false when it changes a line that was
        // already there or finds nothing to add.
        bool authored;
    };
    // An appended table is set off by a blank line, and a missing final line feed is supplied
    // first, so `model = "o3"` gains two line feeds before `[features]`. Under an existing header
    // the new line goes directly below it, above `other = 1`. An old `codex_hooks` line is
    // rewritten or dropped, and a table that already has `hooks = true` keeps it even after a
    // `hooks = false`. `[features.x]` is a different table, so its own hooks line stays.
    const Case cases[] = {
        {"", "\n[features]\nhooks = true\n", true},
        {"model = \"o3\"", "model = \"o3\"\n\n[features]\nhooks = true\n", true},
        {"model = \"o3\"\n", "model = \"o3\"\n\n[features]\nhooks = true\n", true},
        {"[features]", "[features]\nhooks = true\n", true},
        {"[features] # mine\nother = 1", "[features] # mine\nhooks = true\nother = 1", true},
        {"[features]\ncodex_hooks = true # old", "[features]\nhooks = true", false},
        {"[features]\nhooks = false\nhooks = true", "[features]\nhooks = false\nhooks = true", false},
        {"[features]\nhooks = false", "[features]\nhooks = true", false},
        {"[features]\nhooks = true\n[features]\ncodex_hooks = false", "[features]\nhooks = true\n[features]", false},
        {"[features.x]\nhooks = false", "[features.x]\nhooks = false\n\n[features]\nhooks = true\n", true},
    };
    for (const Case& c : cases) {
        const std::optional<ConfigInstaller::CodexHooksDocument> document = ConfigInstaller::codexHooksEnabledDocument(c.text);
        // Stops here on an empty optional, because the next two lines dereference it.
        ASSERT_TRUE(document) << c.text;
        EXPECT_EQ(document->text, c.expected) << c.text;
        EXPECT_EQ(document->authored, c.authored) << c.text;
    }
    // Both spellings define `features` without a `[features]` header. TOML forbids defining a
    // table twice, so appending one would make the file invalid, and the edit returns nothing
    // instead.
    for (const char* unsafe : {"features.hooks = false\n", "features = { hooks = false }\n"}) {
        EXPECT_FALSE(ConfigInstaller::codexHooksEnabledDocument(unsafe)) << unsafe;
    }
}

TEST(ConfigInstaller, uninstallPutsBackTheUsersHooksFalseLine) {
    InstallerFixtureHome home;
    // The indent, the value and the trailing comment all vanish from the file when the line
    // becomes `hooks = true`. The revert must therefore get the old line from somewhere other than
    // the edited text.
    const std::string original = "# mine\n[features]\n  hooks = false # off for now\nweb = true\n";
    home.write(".codex/config.toml", original);
    // The return value is the failure, so an empty optional means the file was edited.
    ASSERT_EQ(ConfigInstaller::enableCodexHooksConfig(home.host, home.path(".codex/config.toml")), std::nullopt);
    EXPECT_EQ(home.read(".codex/config.toml"), "# mine\n[features]\nhooks = true\nweb = true\n");
    EXPECT_TRUE(ConfigInstaller::revertCodexHooksFeature(home.host));
    EXPECT_EQ(home.read(".codex/config.toml"), original);
    // The revert also clears its record, so no trace of the edit outlives it in the defaults.
    EXPECT_FALSE(home.host.defaults->objectForKey(ConfigInstaller::codexFeatureWrittenKey));
}

TEST(ConfigInstaller, aFeatureLineTheAppWroteIsTakenBackAndAFileWeCannotEditStays) {
    InstallerFixtureHome home;
    home.write(".codex/config.toml", "model = \"o3\"\n");
    ASSERT_EQ(ConfigInstaller::enableCodexHooksConfig(home.host, home.path(".codex/config.toml")), std::nullopt);
    EXPECT_TRUE(home.host.defaults->boolForKey(ConfigInstaller::codexFeatureWrittenKey));
    EXPECT_TRUE(ConfigInstaller::revertCodexHooksFeature(home.host));
    // Only the hooks line is taken back. The blank line and the `[features]` header that were
    // appended with it stay, so the text does not return to its first form.
    EXPECT_EQ(home.read(".codex/config.toml"), "model = \"o3\"\n\n[features]\n");
    home.write(".codex/config.toml", "features.hooks = false\n");
    EXPECT_EQ(ConfigInstaller::enableCodexHooksConfig(home.host, home.path(".codex/config.toml")),
              ConfigInstaller::CodexFeatureFailure::unknownShape);
    // A refused shape is reported as a failure and the file keeps its exact bytes.
    EXPECT_EQ(home.read(".codex/config.toml"), "features.hooks = false\n");
}

TEST(CodexConfigFile, replacementWritesThroughALinkAndKeepsTheMode) {
    InstallerFixtureHome home;
    const std::string target = home.write("dotfiles/config.toml", "a = 1\n");
    ::chmod(target.c_str(), 0640);
    // The config path becomes a link into another folder, as in a home whose settings live in a
    // dotfiles directory.
    home.makeFolder(".codex");
    ASSERT_EQ(::symlink(target.c_str(), home.path(".codex/config.toml").c_str()), 0);
    const std::optional<ApprovalFile> file = CodexConfigFile::readApprovalFile(home.path(".codex/config.toml"), false);
    ASSERT_TRUE(file);
    EXPECT_TRUE(CodexConfigFile::replaceApprovalFile(*file, "a = 2\n"));
    struct stat info {};
    // `lstat` looks at the link itself, where `stat` would follow it. Replacing the path by a
    // plain rename would turn the link into a regular file and fail here.
    ASSERT_EQ(::lstat(home.path(".codex/config.toml").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(home.read("dotfiles/config.toml"), "a = 2\n");
    // The snapshot still describes `a = 1` while the disk now holds `a = 2`, so a second write
    // from the same snapshot would overwrite a newer version.
    EXPECT_FALSE(CodexConfigFile::replaceApprovalFile(*file, "a = 3\n")) << "a version that changed since the read is refused";
    EXPECT_EQ(home.read("dotfiles/config.toml"), "a = 2\n");
}

TEST(CodexConfigFile, filesThatMayNotBeEditedAreNotRead) {
    InstallerFixtureHome home;
    EXPECT_FALSE(CodexConfigFile::readApprovalFile(home.path("missing.toml"), false));
    // The second argument lets a missing path count as readable. It excuses nothing else: the
    // dangling link, the folder and the badly encoded file below are refused although it is true.
    EXPECT_TRUE(CodexConfigFile::readApprovalFile(home.path("missing.toml"), true));
    ASSERT_EQ(::symlink(home.path("nowhere").c_str(), home.path("dangling.toml").c_str()), 0);
    EXPECT_FALSE(CodexConfigFile::readApprovalFile(home.path("dangling.toml"), true));
    home.makeFolder("folder.toml");
    EXPECT_FALSE(CodexConfigFile::readApprovalFile(home.path("folder.toml"), true));
    // Byte E9 opens a three-byte sequence in UTF-8, but a quote follows it, so the text is not
    // valid UTF-8.
    home.write("latin1.toml", "a = \"\xe9\"");
    EXPECT_FALSE(CodexConfigFile::readApprovalFile(home.path("latin1.toml"), true));
}

TEST(CodexConfigFile, tableSegmentsOfHeaderLines) {
    using Segments = std::optional<std::vector<std::string>>;
    EXPECT_EQ(CodexConfigFile::tomlTableSegments("[features] # x"), Segments({"features"}));
    // Spaces around the dots are dropped, while a dot inside quotes belongs to the name, which
    // gives two segments and not three.
    EXPECT_EQ(CodexConfigFile::tomlTableSegments("[ a . \"b.c\" ]"), Segments({"a", "b.c"}));
    EXPECT_EQ(CodexConfigFile::tomlTableSegments("[[features]]"), std::nullopt);
    EXPECT_EQ(CodexConfigFile::tomlTableSegments("[]"), std::nullopt);
    // The `#` inside the string is no comment, and the space before the real one is kept.
    EXPECT_EQ(CodexConfigFile::stripTomlComment("a = \"#no\" # yes"), "a = \"#no\" ");
}

} // namespace torvel
