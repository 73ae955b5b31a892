/*
 * Exercises the installer for agents that keep their hooks in JSON files, from the single entry an
 * agent's dialect produces up to whole install and uninstall rounds. Tests take an agent's row
 * from the built-in table, put a file into a throwaway home and inspect what the installer leaves
 * there. Install reports success as a bool, while uninstall returns a value only when something
 * went wrong, so a false result from uninstall is the good case. Files that do not parse or have
 * an unexpected shape must keep their bytes.
 */
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+ExternalHooks.h"
#include "TorvelCore/Installer/ConfigInstaller+JSON.h"
#include "TorvelCoreTests/Installer/InstallerFixtureHome.h"

#include <gtest/gtest.h>

namespace torvel {

using testing::InstallerFixtureHome;

namespace {

// Returns a copy of the table row, so it outlives the list built for the loop. An unknown source
// marks the test as failed but does not stop it; the caller goes on with an empty row.
CLIConfig builtIn(const InstallerFixtureHome& home, const std::string& source) {
    for (CLIConfig& cli : ConfigInstaller::builtInCLIs(home.host)) {
        if (cli.source == source) return cli;
    }
    ADD_FAILURE() << "no row " << source;
    return {};
}

} // namespace

TEST(ConfigInstaller, cursorHooksAreAddedBesideTheUsersAndTakenBackExactly) {
    InstallerFixtureHome home;
    // The comment and the one-line entry are there to show how far the rewrite reaches: text
    // outside the edited values stays, while the `stop` list is laid out anew.
    const std::string original = "{\n  // mine\n  \"version\": 1,\n  \"hooks\": {\n    \"stop\": [\n      { \"command\": \"./audit.sh\" }\n    ]\n  }\n}\n";
    home.write(".cursor/hooks.json", original);
    const CLIConfig cursor = builtIn(home, "cursor");
    ASSERT_TRUE(ConfigInstaller::installExternalHooks(cursor, home.host));
    const std::string installed = *home.read(".cursor/hooks.json");
    // The user's entry keeps first place and the app's follows it. The space before the colon
    // appears only in the rewritten part, as in `"stop" :`, while `"version": 1` keeps its old
    // spelling.
    EXPECT_TRUE(installed.starts_with("{\n  // mine\n  \"version\": 1,\n  \"hooks\": {\n    \"stop\" : [\n      {\n        \"command\" : \"./audit.sh\"\n      },\n"
                                      "      {\n        \"command\" : \"" + home.path(".torvel/torvel-bridge") +
                                      " --source cursor --event stop\"\n      }\n    ],\n"))
        << installed;
    EXPECT_TRUE(ConfigInstaller::isHooksInstalled(cursor, home.host));
    const auto stamp = home.stamp(".cursor/hooks.json");
    ASSERT_TRUE(ConfigInstaller::installExternalHooks(cursor, home.host));
    // The stamp includes the inode number, so replacing the file with one of identical content
    // would normally show up too, which comparing text could not reveal.
    EXPECT_EQ(home.stamp(".cursor/hooks.json"), stamp) << "a second install writes nothing";
    EXPECT_FALSE(ConfigInstaller::uninstallHooks(cursor, home.host));
    // The user's data is back but not the old layout: the `stop` list keeps the spacing install
    // gave it. Events that held nothing but the app's entry are gone along with their keys.
    EXPECT_EQ(home.read(".cursor/hooks.json"),
              "{\n  // mine\n  \"version\": 1,\n  \"hooks\": {\n    \"stop\" : [\n      {\n        \"command\" : \"./audit.sh\"\n      }\n    ]\n  }\n}\n");
}

TEST(ConfigInstaller, hooksOfOnlyOursDisappearWithTheirKeyOnUninstall) {
    InstallerFixtureHome home;
    const std::string original = "{\n  \"theme\": \"dark\"\n}\n";
    home.write(".gemini/settings.json", original);
    const CLIConfig gemini = builtIn(home, "gemini");
    ASSERT_TRUE(ConfigInstaller::installExternalHooks(gemini, home.host));
    const OrderedJSON hooks = (*ConfigInstaller::parseJSONFile(home.path(".gemini/settings.json")))["hooks"];
    EXPECT_EQ(hooks["BeforeTool"][0]["hooks"][0]["command"], home.path(".torvel/torvel-bridge") + " --source gemini --event BeforeTool");
    EXPECT_EQ(hooks["BeforeTool"][0]["hooks"][0]["timeout"], 86400000);
    EXPECT_FALSE(ConfigInstaller::uninstallHooks(gemini, home.host));
    // Here the bytes do match the original, because install added the whole `hooks` key and
    // uninstall can cut it out again without having reformatted a value of the user's.
    EXPECT_EQ(home.read(".gemini/settings.json"), original);
}

TEST(ConfigInstaller, eachDialectWritesItsOwnEntry) {
    InstallerFixtureHome home;
    const std::string bridge = home.path(".torvel/torvel-bridge");
    // The expected entry is held as compact JSON text, so the order of the keys is checked as well
    // as their values.
    struct Case {
        const char* source;
        const char* event;
        std::string entry;
    };
    // Rows differ in more than key names. The commands for codex, kiro and qoder carry no
    // `--event`, and `traecli-next` reports itself as `traecli`. Kiro counts its timeout in
    // milliseconds, 5000 for five seconds. Of the four copilot events, `permissionRequest` gets
    // 86400 seconds where the others get 5.
    const Case cases[] = {
        {"codex", "Stop", R"({"hooks":[{"type":"command","command":")" + bridge + R"( --source codex","timeout":5}]})"},
        {"traecli-next", "Stop", R"({"hooks":[{"type":"command","command":")" + bridge + R"( --source traecli --event Stop","timeout":5}]})"},
        {"trae", "stop", R"({"matcher":"*","loop_limit":5,"hooks":[{"type":"command","command":")" + bridge + R"( --source trae --event stop","timeout":5}]})"},
        {"copilot", "preToolUse", R"({"type":"command","bash":")" + bridge + R"( --source copilot --event preToolUse","timeoutSec":5})"},
        {"copilot", "agentStop", R"({"type":"command","bash":")" + bridge + R"( --source copilot --event agentStop","timeoutSec":5})"},
        {"copilot", "permissionRequest",
         R"({"type":"command","bash":")" + bridge + R"( --source copilot --event permissionRequest","timeoutSec":86400})"},
        {"copilot", "notification", R"({"type":"command","bash":")" + bridge + R"( --source copilot --event notification","timeoutSec":5})"},
        {"kiro", "stop", R"({"command":")" + bridge + R"( --source kiro","matcher":"*","timeout_ms":5000})"},
        {"google-antigravity", "Stop", R"({"hooks":[{"type":"command","command":")" + bridge + R"( --source google-antigravity --event Stop","timeout":5}]})"},
        {"qoder", "Stop", R"({"matcher":"*","hooks":[{"type":"command","command":")" + bridge + R"( --source qoder","timeout":5}]})"},
    };
    for (const Case& c : cases) {
        const CLIConfig cli = builtIn(home, c.source);
        // The iterator points into `cli.events`, so `cli` has to stay alive as long as it is used.
        // The assertion after it stops the test before a missing event could be dereferenced.
        const auto event = std::find_if(cli.events.begin(), cli.events.end(), [&](const auto& e) { return e.name == c.event; });
        ASSERT_NE(event, cli.events.end()) << c.source;
        const std::optional<OrderedJSON> entry = ConfigInstaller::dialectEntry(cli, *event, bridge);
        ASSERT_TRUE(entry) << c.source;
        EXPECT_EQ(entry->dump(), c.entry) << c.source;
    }
}

TEST(ConfigInstaller, startDocumentsAndPresenceGates) {
    InstallerFixtureHome home;
    // A missing agent folder counts as success, not failure: install returns true and creates no
    // file.
    EXPECT_TRUE(ConfigInstaller::installExternalHooks(builtIn(home, "kiro"), home.host)) << "no .kiro: nothing to do";
    EXPECT_FALSE(home.read(".kiro/agents/torvel.json"));
    home.makeFolder(".trae");
    ASSERT_TRUE(ConfigInstaller::installExternalHooks(builtIn(home, "trae"), home.host));
    // With no file to edit, install starts from a document of its own, in which `version` comes
    // before `hooks`.
    EXPECT_TRUE(home.read(".trae/hooks.json")->starts_with("{\n  \"version\": 1,\n  \"hooks\": {\n"));
    // The folder that shows the agent is present is not the one written to:
    // `.gemini/antigravity-cli` opens the gate and the hooks go to `.gemini/config/hooks.json`,
    // under a `torvel` key.
    home.makeFolder(".gemini/antigravity-cli");
    ASSERT_TRUE(ConfigInstaller::installExternalHooks(builtIn(home, "google-antigravity"), home.host));
    EXPECT_TRUE((*ConfigInstaller::parseJSONFile(home.path(".gemini/config/hooks.json"))).contains("torvel"));
}

TEST(ConfigInstaller, filesWhoseShapeWeDoNotKnowAreLeftUntouched) {
    // In order: a list with a bare string among its entries, an object where the event needs a
    // list, a trailing comma, and a byte pair that is not UTF-8, since 0xC3 must be followed by a
    // continuation byte and 0x28 is not one.
    const std::string cases[] = {
        "{\"hooks\": {\"stop\": [{\"command\": \"a\"}, \"b\"]}}",
        "{\"hooks\": {\"stop\": {\"command\": \"a\"}}}",
        "{\"hooks\": {},}",
        "{\"a\": \"\xc3\x28\"}",
    };
    for (const std::string& original : cases) {
        InstallerFixtureHome home;
        home.write(".cursor/hooks.json", original);
        EXPECT_FALSE(ConfigInstaller::installExternalHooks(builtIn(home, "cursor"), home.host)) << original;
        EXPECT_EQ(home.read(".cursor/hooks.json"), original);
    }
}

TEST(ConfigInstaller, oursCollapseIntoOneEntryAtTheFirstPosition) {
    InstallerFixtureHome home;
    // Written with `~`, while install writes the full path. The entry must be recognised in this
    // spelling too, or a second one would be added beside it.
    const std::string ours = "{\"command\": \"~/.torvel/torvel-bridge --source cursor --event stop\"}";
    // The list goes in as ours, mine, ours. The first of ours is rewritten in place with the full
    // path and the last is dropped, leaving two entries with the user's in second place.
    home.write(".cursor/hooks.json", "{\"hooks\": {\"stop\": [" + ours + ", {\"command\": \"mine\"}, " + ours + "]}}");
    ASSERT_TRUE(ConfigInstaller::installExternalHooks(builtIn(home, "cursor"), home.host));
    const OrderedJSON stop = (*ConfigInstaller::parseJSONFile(home.path(".cursor/hooks.json")))["hooks"]["stop"];
    // Stops the test on a wrong size, because the next lines index positions 0 and 1.
    ASSERT_EQ(stop.size(), 2u);
    EXPECT_EQ(stop[0]["command"], home.path(".torvel/torvel-bridge") + " --source cursor --event stop");
    EXPECT_EQ(stop[1]["command"], "mine");
}

TEST(ConfigInstaller, uninstallFailuresSayWhatIsLeft) {
    InstallerFixtureHome home;
    const CLIConfig cursor = builtIn(home, "cursor");
    const std::string path = home.path(".cursor/hooks.json");
    // The comma after the `hooks` object makes the document invalid, although its text still names
    // a program in `~/.torvel`. That is why the message has to say that both the entries and the
    // programs remain.
    home.write(".cursor/hooks.json", "{\"hooks\": {\"stop\": [{\"command\": \"~/.torvel/x\"}]},}");
    EXPECT_EQ(ConfigInstaller::uninstallHooks(cursor, home.host),
              (UninstallFailure{"Cursor", path + " is not valid JSON, so Skerrow left it alone \xE2\x80\x94 its hook entries are still "
                                                 "there, and so are the programs they run in ~/.torvel. Fix the syntax and uninstall again."}));
    // Neither byte can occur in UTF-8, so this fails while the text is being read, before any JSON
    // parsing, and gets the other message.
    home.write(".cursor/hooks.json", "\xff\xfe");
    EXPECT_EQ(ConfigInstaller::uninstallHooks(cursor, home.host),
              (UninstallFailure{"Cursor", path + " could not be read, so Skerrow's hook entries are still in it."}));
}

TEST(ConfigInstaller, aPartlyRemovedSetIsKept) {
    InstallerFixtureHome home;
    const CLIConfig cursor = builtIn(home, "cursor");
    home.makeFolder(".cursor");
    ASSERT_TRUE(ConfigInstaller::installExternalHooks(cursor, home.host));
    const OrderedJSON hooks = (*ConfigInstaller::parseJSONFile(home.path(".cursor/hooks.json")))["hooks"];
    OrderedJSON thinned = hooks;
    // One event missing from an otherwise full set is taken as the user's choice.
    thinned.erase("stop");
    EXPECT_TRUE(ConfigInstaller::shouldPreservePartialHooks(thinned, cursor.events));
    // Nothing left at all is not a partial set, so a later install may write the hooks again.
    EXPECT_FALSE(ConfigInstaller::shouldPreservePartialHooks(OrderedJSON::object(), cursor.events));
    // With no events expected there is nothing that could be missing, so a full set does not count
    // as partial either.
    EXPECT_FALSE(ConfigInstaller::shouldPreservePartialHooks(hooks, {}));
}

} // namespace torvel
