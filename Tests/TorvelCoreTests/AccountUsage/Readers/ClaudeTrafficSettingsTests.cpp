/*
 * Checks how the machine-wide layers are gathered before any account folder is looked at. The
 * managed files, the ask folder's project and local settings, the inherited environment and the
 * command line's settings text each fill their own field of MachineLayers. File reads and folder
 * listings go through callbacks, so fakes stand in for the disk in all tests but the last, which
 * lists a real folder.
 */
#include "TorvelCore/AccountUsage/Readers/ClaudeTrafficSettings.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace torvel {
namespace {

using ClaudeTrafficGate::Layer;

Bytes bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Files by path; everything else is missing.
struct FakeFiles {
    std::map<std::string, std::string> files;
    // Nullopt stands for a managed folder that cannot be listed, which is distinct from an empty
    // list.
    std::optional<std::vector<std::string>> managedFolder;
    std::vector<std::string> reads;

    ClaudeTrafficGate::ReadFile reader() {
        // The callback holds this, so the object must outlive it, and a test may change the files
        // between calls.
        return [this](const std::string& path) -> std::optional<Bytes> {
            reads.push_back(path);
            const auto found = files.find(path);
            if (found == files.end()) return std::nullopt;
            return bytes(found->second);
        };
    }
    ClaudeTrafficSettings::ListDirectory lister() {
        return [this](const std::string& path) -> std::optional<std::vector<std::string>> {
            // Just the managed folder can be listed; asking for another path looks like a failed
            // listing.
            if (path != ClaudeTrafficSettings::managedSettingsFolder) return std::nullopt;
            return managedFolder;
        };
    }
};

// These settings have no env, so the flag layer they give is undefined and leaves the other layers
// to decide.
const std::vector<std::string> askArguments = {"-p", "/usage", "--settings", R"({"disableAllHooks":true})"};

TEST(ClaudeTrafficSettings, managedFilesAreTheMainFileThenTheFoldersJSONEntriesByName) {
    FakeFiles files;
    // Listed out of order on purpose. Sorting puts a.json before b.json, while the hidden name,
    // the upper-case suffix and the text file drop out.
    files.managedFolder = std::vector<std::string>{"b.json", "a.json", ".hidden.json", "c.JSON", "notes.txt"};
    EXPECT_EQ(ClaudeTrafficSettings::managedFilePaths(files.lister()),
              (std::vector<std::string>{"/etc/claude-code/managed-settings.json",
                                        "/etc/claude-code/managed-settings.d/a.json",
                                        "/etc/claude-code/managed-settings.d/b.json"}));
    files.managedFolder = std::nullopt;
    EXPECT_EQ(ClaudeTrafficSettings::managedFilePaths(files.lister()),
              (std::vector<std::string>{"/etc/claude-code/managed-settings.json"}))
        << "a folder that cannot be listed counts as empty";
}

TEST(ClaudeTrafficSettings, aMachineWithoutSettingsHasOneUndefinedManagedLayerAndNothingSet) {
    FakeFiles files;
    const ClaudeTrafficGate::MachineLayers machine =
        ClaudeTrafficSettings::machineLayers({{"PATH", "/usr/bin"}}, "/home/u/.torvel/usage-ask", askArguments,
                                             files.reader(), files.lister());
    // The main managed path is kept without checking that it exists, so its failed read still
    // yields one undefined layer and not an empty list.
    EXPECT_EQ(machine, ClaudeTrafficGate::MachineLayers{.managedFiles = {Layer::undefined()}});
}

TEST(ClaudeTrafficSettings, eachLayerComesFromItsOwnSource) {
    FakeFiles files;
    // The order matters below: a.json is read before b.json, so the unreadable layer has to come
    // second.
    files.managedFolder = std::vector<std::string>{"b.json", "a.json"};
    files.files = {
        {"/etc/claude-code/managed-settings.json", R"({"env":{"CLAUDE_CODE_DISABLE_NONESSENTIAL_TRAFFIC":"1"}})"},
        {"/etc/claude-code/managed-settings.d/a.json", "not json"},
        {"/etc/claude-code/managed-settings.d/b.json", R"({"env":{}})"},
        {"/ask/.claude/settings.json", R"({"env":{"CLAUDE_CODE_DISABLE_NONESSENTIAL_TRAFFIC":true}})"},
        {"/ask/.claude/settings.local.json", "[1]"},
    };
    const ClaudeTrafficGate::MachineLayers machine = ClaudeTrafficSettings::machineLayers(
        {{"CLAUDE_CODE_DISABLE_NONESSENTIAL_TRAFFIC", "1"}, {"CLAUDE_CODE_USE_COWORK_PLUGINS", "0"}}, "/ask",
        askArguments, files.reader(), files.lister());
    // One layer per managed file, unfolded: the main file's 1, the a.json that is not JSON, and
    // the b.json whose env is empty.
    EXPECT_EQ(machine.managedFiles, (std::vector<Layer>{Layer::value("1"), Layer::unreadable(), Layer::undefined()}));
    EXPECT_EQ(machine.inherited, Layer::value("1"));
    // The file holds the JSON value true, which reaches the layer as text.
    EXPECT_EQ(machine.project, Layer::value("true"));
    // An array parses, but it is no settings object.
    EXPECT_EQ(machine.local, Layer::unreadable());
    EXPECT_EQ(machine.flag, Layer::undefined()) << "the ask's own settings leave the variable alone";
    EXPECT_EQ(machine.mdm, Layer::undefined());
    EXPECT_TRUE(machine.coworkUserSettings) << "any text but the empty one, \"0\" included";
}

TEST(ClaudeTrafficSettings, coworkSettingsNeedANonEmptyValue) {
    FakeFiles files;
    // A variable that is set but empty counts the same as one that is absent.
    for (const auto& [environment, expected] : std::vector<std::pair<ClaudeTrafficSettings::Environment, bool>>{
             {{{"CLAUDE_CODE_USE_COWORK_PLUGINS", ""}}, false},
             {{{"CLAUDE_CODE_USE_COWORK_PLUGINS", "0"}}, true},
             {{}, false},
         }) {
        EXPECT_EQ(ClaudeTrafficSettings::machineLayers(environment, "/ask", askArguments, files.reader(), files.lister())
                      .coworkUserSettings,
                  expected);
    }
}

TEST(ClaudeTrafficSettings, theFlagLayerReadsTheTextAfterTheFirstSettingsFlag) {
    const std::string offSettings = R"({"env":{"CLAUDE_CODE_DISABLE_NONESSENTIAL_TRAFFIC":"yes"}})";
    // Just the first flag is looked at, so "{}" there hides a later one that sets the variable. A
    // flag with nothing after it gives no layer, and a path is not opened: taken as JSON text it
    // fails to parse and is unreadable.
    const std::vector<std::pair<std::vector<std::string>, Layer>> cases = {
        {{}, Layer::undefined()},
        {{"-p", "/usage"}, Layer::undefined()},
        {{"-p", "--settings"}, Layer::undefined()},
        {{"--settings", offSettings}, Layer::value("yes")},
        {{"--settings", offSettings, "--settings", "{}"}, Layer::value("yes")},
        {{"--settings", "{}", "--settings", offSettings}, Layer::undefined()},
        {{"--settings", "/etc/some/settings.json"}, Layer::unreadable()},
        {{"--settings", R"({"disableAllHooks":true})"}, Layer::undefined()},
    };
    for (const auto& [arguments, expected] : cases) {
        EXPECT_EQ(ClaudeTrafficSettings::flagLayer(arguments), expected) << ::testing::PrintToString(arguments);
    }
}

TEST(ClaudeTrafficSettings, listsARealFolderAndNoneForAMissingOne) {
    torvel::testing::TemporaryFolder folder("torvel-traffic-settings");
    // The temporary stream closes at the end of the statement, so the file exists before the
    // listing.
    std::ofstream(folder.file("a.json")) << "{}";
    std::filesystem::create_directory(folder.file("sub"));
    std::optional<std::vector<std::string>> names = ClaudeTrafficSettings::listDirectory(folder.path());
    ASSERT_TRUE(names);
    // A directory listing comes in no fixed order, so the names are sorted before they are
    // compared.
    std::sort(names->begin(), names->end());
    // Entries are bare names, not paths, and a subfolder is listed like a file.
    EXPECT_EQ(*names, (std::vector<std::string>{"a.json", "sub"}));
    // A missing folder gives nullopt, so callers can tell it from an empty one.
    EXPECT_EQ(ClaudeTrafficSettings::listDirectory(folder.file("missing")), std::nullopt);
}

} // namespace
} // namespace torvel
