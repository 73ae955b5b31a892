/*
 * Drives the installer's edits of the YAML file `.trae/traecli.yaml` in a throwaway home folder
 * and compares the bytes before and after. Tests write a starting text, call install or uninstall
 * on `home.host`, and read the file back. Where an edit is possible, the app's item goes into the
 * `hooks` list and the surrounding text stays; where it is not, install returns false and the file
 * keeps its bytes. The last test checks the text-level helpers directly.
 */
#include "TorvelCore/Installer/Dialects/ConfigInstaller+TraeCli.h"
#include "TorvelCore/Installer/YAMLNode.h"
#include "TorvelCoreTests/Installer/InstallerFixtureHome.h"

#include <gtest/gtest.h>

namespace torvel {

using testing::InstallerFixtureHome;

namespace {

// Comments sit both on the `hooks` line and above the user's item, and some values are quoted.
// Loading this and dumping it again would lose such details, so comparing bytes shows that the
// edit works on the text itself.
const std::string userFile = "# my trae\n"
                             "model: big\n"
                             "hooks: # keep this note\n"
                             "  # my audit hook\n"
                             "  - type: command\n"
                             "    command: './audit.sh'\n"
                             "    timeout: '5s'\n"
                             "    matchers:\n"
                             "      - event: stop\n"
                             "other: '123'\n";

} // namespace

TEST(ConfigInstaller, traeCliItemIsInsertedFirstAndTheUsersTextStays) {
    InstallerFixtureHome home;
    home.write(".trae/traecli.yaml", userFile);
    ASSERT_TRUE(ConfigInstaller::installTraecliHooks(home.host));
    const std::string installed = *home.read(".trae/traecli.yaml");
    // The rendered item carries no final newline, so one is added here. It lands directly under
    // the `hooks` line and above the user's comment, which keeps that comment attached to its own
    // item.
    EXPECT_EQ(installed, "# my trae\nmodel: big\nhooks: # keep this note\n" + ConfigInstaller::renderManagedTraecliHooksText("traecli", home.host) +
                             "\n  # my audit hook\n  - type: command\n    command: './audit.sh'\n    timeout: '5s'\n    matchers:\n"
                             "      - event: stop\nother: '123'\n");
    EXPECT_TRUE(ConfigInstaller::isTraecliHooksInstalled(home.host));
    const auto stamp = home.stamp(".trae/traecli.yaml");
    ASSERT_TRUE(ConfigInstaller::installTraecliHooks(home.host));
    EXPECT_EQ(home.stamp(".trae/traecli.yaml"), stamp) << "a second install writes nothing";
    ConfigInstaller::uninstallTraecliHooks(home.host);
    EXPECT_EQ(home.read(".trae/traecli.yaml"), userFile) << "the user's comment above their own item stays";
}

TEST(ConfigInstaller, traeCliFileWithoutHooksGainsTheListAtItsEnd) {
    InstallerFixtureHome home;
    home.write(".trae/traecli.yaml", "model: big\n\n\n");
    ASSERT_TRUE(ConfigInstaller::installTraecliHooks(home.host));
    // The run of blank lines at the end shrinks to a single one before the new key.
    EXPECT_EQ(home.read(".trae/traecli.yaml"), "model: big\n\nhooks:\n" + ConfigInstaller::renderManagedTraecliHooksText("traecli", home.host) + "\n");
    // An empty list, a null and an empty map count as having no hooks. The value is replaced by a
    // block list, and the remark behind `~` goes with it.
    for (const char* empty : {"hooks: []\n", "hooks: ~ # none\n", "hooks: {}\n"}) {
        home.write(".trae/traecli.yaml", empty);
        ASSERT_TRUE(ConfigInstaller::installTraecliHooks(home.host)) << empty;
        EXPECT_TRUE(home.read(".trae/traecli.yaml")->starts_with("hooks:\n  - type: command\n")) << empty;
    }
}

TEST(ConfigInstaller, traeCliFilesWeCannotEditSafelyStayAsTheyAre) {
    // In order: a one-line list, a merge from an anchor, items indented by four spaces where the
    // app's item uses two, a root that is a list, and a bracket that never closes.
    const std::string cases[] = {
        "hooks: [{type: command, command: mine}]\n",
        "base: &b {a: 1}\nhooks:\n  - <<: *b\n",
        "hooks:\n    - type: command\n      command: mine\n",
        "- a\n- b\n",
        "hooks: [\n",
    };
    for (const std::string& original : cases) {
        InstallerFixtureHome home;
        home.write(".trae/traecli.yaml", original);
        EXPECT_FALSE(ConfigInstaller::installTraecliHooks(home.host)) << original;
        EXPECT_EQ(home.read(".trae/traecli.yaml"), original);
    }
}

TEST(ConfigInstaller, traeCliRecognisesOnlyItsExactItem) {
    InstallerFixtureHome home;
    const std::string bridge = home.path(".torvel/torvel-bridge");
    const std::string text = "hooks:\n  - type: command\n    command: '" + bridge + " --source traecli --event stop'\n";
    EXPECT_EQ(ConfigInstaller::removeManagedTraecliHooks(text, "traecli", home.host), text) << "an extra argument makes it the user's";
    // Blanks around the scalar are dropped, and a doubled quote inside single quotes stands for
    // one.
    EXPECT_EQ(ConfigInstaller::parseYAMLScalar(" 'it''s' "), "it's");
    EXPECT_EQ(ConfigInstaller::parseYAMLScalar("\"a\\\"b\""), "a\"b");
    EXPECT_FALSE(YAMLNode::parse("a: 1\na: 2\n")) << "a key written twice";
}

} // namespace torvel
