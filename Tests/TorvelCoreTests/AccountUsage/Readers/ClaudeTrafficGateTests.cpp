/*
 * Checks how settings from several places become one verdict on a variable. Raw JSON values are
 * coerced to text and wrapped as layers that are undefined, unreadable or a value. Managed sources
 * fold into a single policy layer, and the verdict pairs the switch with whether it is settled, so
 * that no unreadable layer could have overruled it. The folder tests run that whole path over an
 * in-memory file set whose reader also logs the paths it is asked for, which lets the reading
 * order be checked.
 */
#include "TorvelCore/AccountUsage/Readers/ClaudeTrafficGate.h"

#include <gtest/gtest.h>

#include <map>

using namespace torvel;
using namespace torvel::ClaudeTrafficGate;

namespace {

const std::string home = "/home/u";

// The value is spliced in as raw JSON, so a string must bring its own quotes: envFile("null") sets
// a JSON null, not the text.
std::string envFile(const std::string& value) {
    return R"({"env":{")" + std::string(variable) + R"(":)" + value + "}}";
}

struct Files {
    std::map<std::string, std::string> contents;
    std::map<std::string, TimePoint> written;
    // Mutable because reader() is const, yet its callback logs every path asked for, missing ones
    // included.
    mutable std::vector<std::string> asked;

    ReadFile reader() const {
        // The callback holds this, so the Files object must outlive it; contents added later are
        // seen by later reads.
        return [this](const std::string& path) -> std::optional<Bytes> {
            asked.push_back(path);
            const auto found = contents.find(path);
            if (found == contents.end()) return std::nullopt;
            return bytesOf(found->second);
        };
    }
    ClaudeConfigPaths::LastWrite lastWrite() const {
        return [this](const std::string& path) -> std::optional<TimePoint> {
            // An explicit time wins. A file with contents but no time is dated to the clock's
            // epoch, and a path in neither map has no time at all.
            if (const auto found = written.find(path); found != written.end()) return found->second;
            if (contents.contains(path)) return TimePoint{};
            return std::nullopt;
        };
    }
};

} // namespace

TEST(ClaudeTrafficGate, coercesSettingsValuesAsClaudeCodeReadsThem) {
    // Arrays join their elements with commas and null elements become empty, so [1,null,"x"] gives
    // "1,,x", while a null on its own gives "null". A whole number loses its fraction: 2.0 gives
    // "2".
    const std::pair<std::string, std::string> cases[] = {
        {R"("1")", "1"},       {R"("")", ""},           {"true", "true"},   {"false", "false"},
        {"0", "0"},            {"2.0", "2"},            {"2.5", "2.5"},     {"null", "null"},
        {"[]", ""},            {R"([1,null,"x"])", "1,,x"}, {R"({"a":1})", "[object Object]"},
        {"-3", "-3"},          {"[[1,2],3]", "1,2,3"},
    };
    for (const auto& [json, text] : cases) EXPECT_EQ(coerced(JSON::parse(json)), text) << json;
}

TEST(ClaudeTrafficGate, layersOfDataTellSilentFromUnreadable) {
    // Missing data is silent, but data that is there and is no JSON object is unreadable, since
    // nobody can tell whether it set the variable.
    EXPECT_EQ(layerOfSettingsData(std::nullopt), Layer::undefined());
    EXPECT_EQ(layerOfSettingsData(bytesOf("not json")), Layer::unreadable());
    EXPECT_EQ(layerOfSettingsData(bytesOf("[1]")), Layer::unreadable());
    EXPECT_EQ(layerOfSettingsData(bytesOf("\"text\"")), Layer::unreadable());
    // An env of the wrong type sits in a readable object, so it counts as silent and not as
    // unreadable.
    EXPECT_EQ(layerOfSettingsData(bytesOf(R"({"env":[1]})")), Layer::undefined());
    EXPECT_EQ(layerOfSettingsData(bytesOf(R"({"env":{"OTHER":"1"}})")), Layer::undefined());
    // A JSON null and an empty string both count as set, so either one hides the layers below it.
    EXPECT_EQ(layerOfSettingsData(bytesOf(envFile("null"))), Layer::value("null"));
    EXPECT_EQ(layerOfEnvironmentValue(std::nullopt), Layer::undefined());
    EXPECT_EQ(layerOfEnvironmentValue(""), Layer::value(""));
}

TEST(ClaudeTrafficGate, theHighestLayerThatSetsTheVariableDecides) {
    struct Case {
        const char* name;
        Layers layers;
        Verdict expected;
    };
    const Layer on = Layer::value("1");
    const Layer empty = Layer::value("");
    const Layer bad = Layer::unreadable();
    // The first field is true when the deciding value is not empty, the second when no unreadable
    // layer stands above it. With user 1 under an unreadable policy the 1 still decides, but the
    // policy might say otherwise, hence {true, false}.
    const Case cases[] = {
        {"nothing", {}, {false, true}},
        {"inherited 1", {.inherited = on}, {true, true}},
        {"user empty over inherited 1", {.inherited = on, .user = empty}, {false, true}},
        {"unreadable user alone", {.user = bad}, {false, false}},
        {"unreadable policy above user 1", {.user = on, .policy = bad}, {true, false}},
        {"unreadable global config below flag", {.globalConfig = bad, .flag = on}, {true, true}},
        {"local over project", {.project = on, .local = empty}, {false, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(verdict(c.layers), c.expected) << c.name;
}

TEST(ClaudeTrafficGate, policyFoldsManagedFilesAndTakesTheFirstDefinedSource) {
    const Layer on = Layer::value("1");
    const Layer empty = Layer::value("");
    const Layer bad = Layer::unreadable();
    const Layer none = Layer::undefined();
    // Among managed files the last one that sets the variable wins and silent ones change nothing,
    // but one unreadable file makes the fold unreadable even when a later file sets a value.
    EXPECT_EQ(policy(none, none, {on, empty}), empty);
    EXPECT_EQ(policy(none, none, {on, none}), on);
    EXPECT_EQ(policy(none, none, {on, bad, empty}), bad);
    // The arguments are tried in order and the search stops at the first that is not undefined; an
    // unreadable source stops it as well.
    EXPECT_EQ(policy(on, bad, {empty}), on);
    EXPECT_EQ(policy(none, bad, {on}), bad);
    EXPECT_EQ(policy(none, none, {}), none);
    // A main file that sets 1, then an unreadable drop-in: the policy is unreadable, so a user
    // file's 1 decides without being settled.
    EXPECT_EQ(verdict(Layers{.user = on, .policy = policy(none, none, {on, bad})}), (Verdict{true, false}));
}

TEST(ClaudeTrafficGate, settingsValuesTurnChecksOffUnlessTheirTextIsEmpty) {
    // It is the text that counts, not its truth: false, 0 and null coerce to non-empty words and
    // switch on, while [] coerces to nothing.
    const std::pair<std::string, bool> cases[] = {
        {R"("1")", true}, {"false", true}, {"0", true}, {"null", true}, {R"("")", false}, {"[]", false},
    };
    for (const auto& [value, off] : cases) {
        Files files;
        files.contents[home + "/.claude-b/settings.json"] = envFile(value);
        EXPECT_EQ(verdict(home + "/.claude-b", home, MachineLayers::none(), files.reader(), files.lastWrite()),
                  (Verdict{off, true}))
            << value;
    }
}

TEST(ClaudeTrafficGate, folderVerdictReadsTheAccountFileThenRemoteThenUserSettings) {
    Files files;
    files.contents[home + "/.claude-w/.claude.json"] = envFile(R"("1")");
    EXPECT_EQ(verdict(home + "/.claude-w", home, MachineLayers::none(), files.reader(), files.lastWrite()),
              (Verdict{true, true}));
    // The whole log is compared, so an extra read or a changed order fails here too. Managed
    // layers arrive ready-made in MachineLayers and cost no read.
    EXPECT_EQ(files.asked, (std::vector<std::string>{home + "/.claude-w/.claude.json", home + "/.claude-w/remote-settings.json",
                                                     home + "/.claude-w/settings.json"}));

    // With cowork user settings the folder's "settings.json" is not read at all.
    Files cowork;
    cowork.contents[home + "/.claude-w/settings.json"] = envFile(R"("1")");
    MachineLayers machine;
    machine.coworkUserSettings = true;
    // settings.json still holds a 1 at this point, so a false verdict shows that it was passed
    // over.
    EXPECT_EQ(verdict(home + "/.claude-w", home, machine, cowork.reader(), cowork.lastWrite()), (Verdict{false, true}));
    cowork.contents[home + "/.claude-w/cowork_settings.json"] = envFile(R"("1")");
    EXPECT_EQ(verdict(home + "/.claude-w", home, machine, cowork.reader(), cowork.lastWrite()), (Verdict{true, true}));
    // The app reads its own CLAUDE_CODE_USE_COWORK_PLUGINS: only a non-empty value switches.
    EXPECT_TRUE(MachineLayers::coworkUserSettingsFrom("1"));
    EXPECT_TRUE(MachineLayers::coworkUserSettingsFrom("0"));
    EXPECT_FALSE(MachineLayers::coworkUserSettingsFrom(""));
    EXPECT_FALSE(MachineLayers::coworkUserSettingsFrom(std::nullopt));

    // The remote settings decide over an unreadable managed preferences layer.
    Files remote;
    remote.contents[home + "/.claude-w/remote-settings.json"] = envFile(R"("1")");
    // Starting again from none() also clears the cowork switch set above.
    machine = MachineLayers::none();
    machine.mdm = Layer::unreadable();
    EXPECT_EQ(verdict(home + "/.claude-w", home, machine, remote.reader(), remote.lastWrite()), (Verdict{true, true}));
}

TEST(ClaudeTrafficGate, defaultFolderTakesTheAccountFileInUse) {
    const TimePoint t = TimePoint(std::chrono::seconds(1'750'000'000));
    Files files;
    // The default folder has two candidate account files, one inside it and one beside it in the
    // home folder. Only the first sets the variable, so the verdict shows which one was taken.
    files.contents[home + "/.claude/.claude.json"] = envFile(R"("1")");
    // Only the inner file: it is used.
    EXPECT_EQ(verdict(home + "/.claude", home, MachineLayers::none(), files.reader(), files.lastWrite()),
              (Verdict{true, true}));
    // Both, the home file newer: it is the one in use.
    files.contents[home + "/.claude.json"] = "{}";
    files.written[home + "/.claude.json"] = t + std::chrono::seconds(5);
    // Five seconds older than the home file, whose empty object sets nothing, so the verdict falls
    // to false.
    files.written[home + "/.claude/.claude.json"] = t;
    EXPECT_EQ(verdict(home + "/.claude", home, MachineLayers::none(), files.reader(), files.lastWrite()),
              (Verdict{false, true}));
    // The inner file written last wins.
    files.written[home + "/.claude/.claude.json"] = t + std::chrono::seconds(9);
    EXPECT_EQ(verdict(home + "/.claude", home, MachineLayers::none(), files.reader(), files.lastWrite()),
              (Verdict{true, true}));
}

TEST(ClaudeTrafficGate, anAccountFileThatIsNoObjectUnsettlesTheLayersBelow) {
    Files files;
    MachineLayers machine;
    machine.inherited = Layer::value("1");
    // This overload takes the parsed account file and a flag that the file exists. No object with
    // the flag true is an unreadable layer above the inherited 1, so the 1 decides unsettled; with
    // the flag false there is no such layer.
    EXPECT_EQ(verdict(home + "/.claude-w", std::nullopt, true, machine, files.reader()), (Verdict{true, false}));
    EXPECT_EQ(verdict(home + "/.claude-w", std::nullopt, false, machine, files.reader()), (Verdict{true, true}));
    EXPECT_EQ(verdict(home + "/.claude-w", JSON::parse(envFile(R"("")")), true, machine, files.reader()),
              (Verdict{false, true}));
}
