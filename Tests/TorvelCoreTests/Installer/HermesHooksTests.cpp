/*
 * Checks the edits to `.hermes/config.yaml`, where hooks are lists grouped under event names and
 * not one flat list. Install puts the app's entry at the head of an event's list and adds events
 * that are absent; uninstall must give back the exact starting bytes. Files whose layout the text
 * edit cannot handle make install return false and stay unchanged.
 */
#include "TorvelCore/Installer/ConfigInstaller+Hermes.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCoreTests/Installer/InstallerFixtureHome.h"

#include <gtest/gtest.h>

namespace torvel {

using testing::InstallerFixtureHome;

TEST(ConfigInstaller, hermesEntriesLeadEachEventAndComeOutAgain) {
    InstallerFixtureHome home;
    // Holds a comment inside an event's list and an event of the user's own, `my_event`. Both have
    // to survive the round trip.
    const std::string original = "# my hermes\nmodel: big # the big one\nhooks:\n  pre_tool_call:\n    # audit first\n"
                                 "    - command: ./audit.sh\n      timeout: 3\n  my_event:\n    - command: mine\nother: '123'\n";
    home.write(".hermes/config.yaml", original);
    ASSERT_TRUE(ConfigInstaller::installHermesHooks(home.host));
    const std::string installed = *home.read(".hermes/config.yaml");
    const std::string entry = "    - command: '" + ConfigInstaller::hermesInjectedCommand(home.host) + "'\n      timeout: 5\n";
    // The entry goes between the event's key and the user's comment, so "audit first" still stands
    // above `./audit.sh`.
    EXPECT_TRUE(installed.starts_with("# my hermes\nmodel: big # the big one\nhooks:\n  pre_tool_call:\n" + entry +
                                      "    # audit first\n    - command: ./audit.sh\n      timeout: 3\n"))
        << installed;
    EXPECT_TRUE(ConfigInstaller::isHermesHooksInstalled(home.host));
    const auto stamp = home.stamp(".hermes/config.yaml");
    ASSERT_TRUE(ConfigInstaller::installHermesHooks(home.host));
    EXPECT_EQ(home.stamp(".hermes/config.yaml"), stamp) << "a second install writes nothing";
    ConfigInstaller::uninstallHermesHooks(home.host);
    EXPECT_EQ(home.read(".hermes/config.yaml"), original);
}

TEST(ConfigInstaller, hermesFileWithoutHooksGetsThemAndLosesThemExactly) {
    // The empty file is a case of its own: after uninstall it must still exist and be empty, since
    // a missing file would not compare equal to an empty string.
    for (const std::string& original : {std::string("model: big\n"), std::string()}) {
        InstallerFixtureHome home;
        home.write(".hermes/config.yaml", original);
        ASSERT_TRUE(ConfigInstaller::installHermesHooks(home.host)) << original;
        EXPECT_TRUE(Text::contains(*home.read(".hermes/config.yaml"), "hooks:\n  pre_tool_call:\n    - command: '")) << *home.read(".hermes/config.yaml");
        ConfigInstaller::uninstallHermesHooks(home.host);
        EXPECT_EQ(home.read(".hermes/config.yaml"), original);
    }
}

TEST(ConfigInstaller, hermesFilesWeCannotEditSafelyStayAsTheyAre) {
    // In order: a one-line map, list items at the same indent as their key where the app's are
    // indented further, a root that is a list, and an anchor with an alias.
    for (const std::string& original : {std::string("hooks: {pre_tool_call: []}\n"), std::string("hooks:\n  pre_tool_call:\n  - command: mine\n"),
                                       std::string("- a\n"), std::string("a: &x 1\nb: *x\n")}) {
        InstallerFixtureHome home;
        home.write(".hermes/config.yaml", original);
        EXPECT_FALSE(ConfigInstaller::installHermesHooks(home.host)) << original;
        EXPECT_EQ(home.read(".hermes/config.yaml"), original);
    }
}

} // namespace torvel
