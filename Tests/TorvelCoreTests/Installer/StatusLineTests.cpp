/*
 * Runs the status line part of the installer on fixture homes and checks what it leaves in
 * .claude/settings.json. Installing puts the bridge's command into statusLine, chains the user's
 * command after --then and keeps the whole former entry in a stash file. Uninstalling restores the
 * entry from the stash, or the command from the --then part when the stash is gone. Each call
 * returns a list of kinds and folders, and an empty list means there was nothing to report.
 */
#include "TorvelCore/Installer/ConfigInstaller+JSON.h"
#include "TorvelCore/Installer/ConfigInstaller+StatusLine.h"
#include "TorvelCoreTests/Installer/InstallerFixtureHome.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace torvel {

using testing::InstallerFixtureHome;
using Kind = StatusLineInstallFailure::Kind;

TEST(ConfigInstaller, statusLineChainsTheUsersCommandAndRestoresIt) {
    InstallerFixtureHome home;
    const std::string dir = home.path(".claude");
    const std::string original = "{\n  // mine\n  \"statusLine\": {\"type\": \"command\", \"command\": \"echo 'hi'\", \"refreshInterval\": 30, \"x\": 1},\n"
                                 "  \"model\": \"opus\"\n}\n";
    home.write(".claude/settings.json", original);
    EXPECT_TRUE(ConfigInstaller::installStatusLine(dir, home.host).empty());
    const OrderedJSON entry = (*ConfigInstaller::parseJSONFile(dir + "/settings.json"))["statusLine"];
    // The user's command is wrapped in single quotes for the shell, and each quote inside it is
    // written as '"'"', which closes the string, adds a quoted quote and opens it again.
    EXPECT_EQ(entry["command"], "~/.torvel/torvel-bridge --statusline --then 'echo '\"'\"'hi'\"'\"''");
    EXPECT_EQ(entry["refreshInterval"], 30);
    // The member x is left out of the bridge's entry but not lost: the stash holds it, and it is
    // back after the uninstall below.
    EXPECT_FALSE(entry.contains("x"));
    struct stat info {};
    ASSERT_EQ(::stat(ConfigInstaller::statusLineStashPath(dir, home.host).c_str(), &info), 0);
    // The mask drops the file type bits; what remains must be read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const auto stamp = home.stamp(".claude/settings.json");
    EXPECT_TRUE(ConfigInstaller::installStatusLine(dir, home.host).empty());
    EXPECT_EQ(home.stamp(".claude/settings.json"), stamp) << "a second install writes nothing";
    EXPECT_EQ(ConfigInstaller::stashedStatusLineDirs(home.host), std::vector<std::string>{dir});
    // The list of folders is empty, yet this folder is still restored.
    EXPECT_TRUE(ConfigInstaller::uninstallStatusLineBridge({}, home.host).empty());
    // Only the statusLine value is laid out anew, over several lines. The comment and the model
    // line around it stay as they were.
    EXPECT_EQ(home.read(".claude/settings.json"), "{\n  // mine\n  \"statusLine\": {\n    \"type\" : \"command\",\n    \"command\" : \"echo 'hi'\",\n"
                                                  "    \"refreshInterval\" : 30,\n    \"x\" : 1\n  },\n  \"model\": \"opus\"\n}\n");
    EXPECT_TRUE(ConfigInstaller::stashedStatusLineDirs(home.host).empty());
}

TEST(ConfigInstaller, aFolderWithoutASettingsFileGetsThePlainLineAndLosesItAgain) {
    InstallerFixtureHome home;
    const std::string dir = home.path(".claude");
    home.makeFolder(".claude");
    // This entry is a notice, not a refusal: the line was written, as the next check shows.
    EXPECT_EQ(ConfigInstaller::installStatusLine(dir, home.host), (std::vector<StatusLineInstallFailure>{{Kind::addedEmptyStatusLine, dir}}));
    EXPECT_EQ((*ConfigInstaller::parseJSONFile(dir + "/settings.json"))["statusLine"]["command"], "~/.torvel/torvel-bridge --statusline");
    // The folder counts as having no status line even with the bridge's line in it, because there
    // is no command of the user's behind it.
    EXPECT_EQ(ConfigInstaller::dirsWithoutStatusLine({dir}, home.host), std::vector<std::string>{dir});
    EXPECT_TRUE(ConfigInstaller::uninstallStatusLine(dir, home.host).empty());
    EXPECT_EQ(home.read(".claude/settings.json"), "{}\n");
}

TEST(ConfigInstaller, aLostStashDoesNotLoseTheUsersCommand) {
    InstallerFixtureHome home;
    const std::string dir = home.path(".claude");
    home.write(".claude/settings.json", "{\"statusLine\": {\"type\": \"command\", \"command\": \"my-line --fast\"}}");
    ASSERT_TRUE(ConfigInstaller::installStatusLine(dir, home.host).empty());
    // With the stash deleted, the command can only come from the quoted text after --then.
    std::remove(ConfigInstaller::statusLineStashPath(dir, home.host).c_str());
    EXPECT_TRUE(ConfigInstaller::uninstallStatusLine(dir, home.host).empty());
    EXPECT_EQ((*ConfigInstaller::parseJSONFile(dir + "/settings.json"))["statusLine"]["command"], "my-line --fast");
}

TEST(ConfigInstaller, statusLineLeavesBrokenSettingsAndTheUsersOwnLineAlone) {
    InstallerFixtureHome home;
    const std::string dir = home.path(".claude");
    // Comments are accepted, as the first test shows, but a trailing comma is not. Both directions
    // then report the folder and leave the bytes alone.
    home.write(".claude/settings.json", "{\"a\": 1,}");
    EXPECT_EQ(ConfigInstaller::installStatusLine(dir, home.host), (std::vector<StatusLineInstallFailure>{{Kind::unparseable, dir}}));
    EXPECT_EQ(ConfigInstaller::uninstallStatusLine(dir, home.host), (std::vector<StatusLineInstallFailure>{{Kind::unparseable, dir}}));
    EXPECT_EQ(home.read(".claude/settings.json"), "{\"a\": 1,}");
    EXPECT_TRUE(ConfigInstaller::dirsWithoutStatusLine({dir}, home.host).empty());
    // A command made of blanks counts as no command.
    home.write(".claude/settings.json", "{\"statusLine\": {\"command\": \"   \"}}");
    EXPECT_EQ(ConfigInstaller::dirsWithoutStatusLine({dir}, home.host), std::vector<std::string>{dir});
}

TEST(ConfigInstaller, refreshIntervalKeepsOnlyUsefulValues) {
    // Each pair is the value found and the value expected. 30 and 1.5 are kept, 0.5 is too small
    // and 120 too large, and true and "10" are not numbers, so those four become 60.
    const OrderedJSON cases[][2] = {{30, 30}, {0.5, 60}, {60, 60}, {120, 60}, {true, 60}, {"10", 60}, {1.5, 1.5}};
    for (const auto& c : cases) EXPECT_EQ(ConfigInstaller::refreshInterval(&c[0]), c[1]) << c[0].dump();
    EXPECT_EQ(ConfigInstaller::refreshInterval(nullptr), 60);
}

} // namespace torvel
