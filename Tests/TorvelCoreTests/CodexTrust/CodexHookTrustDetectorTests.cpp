/*
 * Tests how Codex's hooks.json and config.toml are turned into one trust state for the app's
 * hooks. The detector's positions finds the app's own handlers and gives each a key of path, event
 * label, group and handler index; hookStates reads the records filed under such keys from the TOML
 * text; detect joins the two into a state and the keys still waiting. The fixture tests work in a
 * temporary home and build their input with the helpers below, while the plain tests feed the
 * small TOML reader single texts, keys and values.
 */
#include "TorvelCore/CodexTrust/CodexHookTrustDetector.h"

#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace torvel {

namespace {

namespace Detector = CodexHookTrustDetector;
using State = CodexHookTrustState;

// An empty type leaves the field out, which matters because a handler without a type counts like
// one of type command, while one of type prompt does not.
std::string handler(const std::string& command, const std::string& type = "") {
    JSON entry = {{"command", command}};
    if (!type.empty()) entry["type"] = type;
    return entry.dump();
}

// hooks.json with the given groups of handlers under each event.
std::string hooksJSON(const std::vector<std::pair<std::string, std::vector<std::vector<std::string>>>>& events) {
    JSON hooks = JSON::object();
    for (const auto& [event, groups] : events) {
        JSON list = JSON::array();
        for (const auto& group : groups) {
            JSON handlers = JSON::array();
            // Handlers arrive as JSON text and are parsed again so that they nest as objects;
            // pushed as they are, they would become strings.
            for (const std::string& entry : group) handlers.push_back(JSON::parse(entry));
            list.push_back({{"matcher", ""}, {"hooks", handlers}});
        }
        hooks[event] = list;
    }
    return JSON{{"hooks", hooks}}.dump();
}

// The key is quoted because it holds a path with dots, and a bare dot in a TOML header would split
// it into several segments.
std::string record(const std::string& key, const std::string& body) {
    return "[hooks.state.\"" + key + "\"]\n" + body + "\n";
}

// Member order matters: home comes first because codexHome is built from it, and expectedCommand
// gives a path inside the temporary home that is current when it is called.
struct TrustDetection : ::testing::Test {
    testing::TemporaryHome home;
    std::string codexHome = home.path() + "/.codex";
    std::string ours = Detector::expectedCommand();
    std::string keyOf(const std::string& label, int group, int handler = 0) const {
        return codexHome + "/hooks.json:" + label + ":" + std::to_string(group) + ":" + std::to_string(handler);
    }
};

} // namespace

TEST_F(TrustDetection, findsTheAppsHandlersInKeyOrder) {
    EXPECT_EQ(ours, home.path() + "/.torvel/torvel-bridge --source codex");
    const std::string other = handler("/usr/bin/other --source codex");
    // PreToolUse has the app's command in groups 2 and 10, the first with a line feed at its end
    // that is tolerated. Not counted are a handler of type prompt, a command with more text after
    // it, the event spelled preToolUse, and Notification, which has no label.
    const std::string text = hooksJSON({
        {"PreToolUse", {{other}, {other}, {handler(ours + "\n")}, {}, {}, {}, {}, {}, {}, {}, {handler(ours)}}},
        {"Stop", {{other, handler(ours, "command")}}},
        {"PostToolUse", {{handler(ours, "prompt")}, {handler(ours + " x")}}},
        {"preToolUse", {{handler(ours)}}},
        {"Notification", {{handler(ours)}}},
    });
    const auto found = Detector::positions(text, codexHome + "/hooks.json");
    ASSERT_TRUE(found);
    std::vector<std::string> keys;
    for (const auto& position : *found) keys.push_back(position.key);
    // Keys are ordered as text, not by number, so group 10 comes before group 2: the first
    // differing characters are 1 and 2.
    EXPECT_EQ(keys, (std::vector<std::string>{keyOf("pre_tool_use", 10), keyOf("pre_tool_use", 2), keyOf("stop", 0, 1)}));
    EXPECT_EQ((*found)[2], (CodexHookPosition{"Stop", "stop", 0, 1, keyOf("stop", 0, 1)}));

    for (const char* notAnObject : {"[]", "not json", "\"text\""}) {
        EXPECT_EQ(Detector::positions(notAnObject, "x"), std::nullopt) << notAnObject;
    }
    // An object without usable hooks gives an empty list, unlike the texts above, which give no
    // value; detect tells the two apart as notInstalled and unknown.
    for (const char* empty : {"{}", "{\"hooks\":{}}", "{\"hooks\":[]}"}) {
        EXPECT_EQ(Detector::positions(empty, "x"), std::vector<CodexHookPosition>{}) << empty;
    }
}

TEST_F(TrustDetection, onlyTheQuotedPathCountsWhenTheBridgePathHasASpace) {
    testing::TemporaryHome spaced("torvel home");
    // This must be called after spaced exists, since the command follows the newest temporary
    // home; the fixture's ours still names the old one.
    const std::string quoted = Detector::expectedCommand();
    EXPECT_TRUE(quoted.starts_with("\"")) << quoted;
    const std::string bare = spaced.path() + "/.torvel/torvel-bridge --source codex";
    const auto found = Detector::positions(hooksJSON({{"PreToolUse", {{handler(bare), handler(quoted)}}}}), "/c/hooks.json");
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front().handlerIndex, 1);
}

TEST_F(TrustDetection, foldsTheRecordsIntoOneState) {
    // Three handlers of the app, at pre_tool_use:0:0, stop:0:0 and stop:1:0, so without any
    // records three keys are pending.
    const std::string three = hooksJSON({{"PreToolUse", {{handler(ours)}}}, {"Stop", {{handler(ours)}, {handler(ours)}}}});
    const std::string hash = "trusted_hash = \"sha256:1\"";
    struct Case {
        const char* name;
        std::optional<std::string> hooks;
        std::optional<std::string> config;
        State state;
        std::size_t pending = 0;
    };
    // The cases also fix which finding wins. A false hooks feature beats missing records and a
    // later true, and one record with enabled = false beats two handlers still waiting. A handler
    // waits when its record is missing or its hash is blank: with two good hashes and one of
    // spaces, one of three is pending. Table, inline table and dotted keys must all lead to the
    // same records.
    const std::vector<Case> cases{
        {"no hooks.json", std::nullopt, std::nullopt, State::notInstalled()},
        {"not an object", "[]", std::nullopt, State::unknown()},
        {"none of ours", hooksJSON({{"Stop", {{handler("x")}}}}), std::nullopt, State::notInstalled()},
        {"no config.toml", three, std::nullopt, State::needsTrust(3), 3},
        {"hooks off in a table", three, "[features]\nhooks = false\n", State::featureOff()},
        {"hooks off as a dotted key", three, "features.hooks = false\n", State::featureOff()},
        {"false as text is not off", three, "[features]\nhooks = \"false\"\n", State::needsTrust(3), 3},
        {"a later true does not undo it", three, "features.hooks = false\n[features]\nhooks = true\n", State::featureOff()},
        {"all trusted", three,
         record(keyOf("pre_tool_use", 0), hash) + record(keyOf("stop", 0), hash) + record(keyOf("stop", 1), hash), State::trusted()},
        {"one switched off while another waits", three, record(keyOf("stop", 1), "enabled = false"), State::turnedOffInCodex()},
        {"a blank hash waits", three,
         record(keyOf("pre_tool_use", 0), "trusted_hash = \"  \"") + record(keyOf("stop", 0), hash) + record(keyOf("stop", 1), hash),
         State::needsTrust(1), 1},
        {"an inline table under hooks.state", three,
         "[hooks.state]\n\"" + keyOf("pre_tool_use", 0) + "\" = { trusted_hash = \"sha256:1\", enabled = true }\n" +
             record(keyOf("stop", 0), hash) + record(keyOf("stop", 1), hash),
         State::trusted()},
        {"dotted keys at the root", three,
         "hooks.state.\"" + keyOf("pre_tool_use", 0) + "\".trusted_hash = \"sha256:1\"\n" + record(keyOf("stop", 0), hash) +
             record(keyOf("stop", 1), hash),
         State::trusted()},
    };
    for (const Case& c : cases) {
        const CodexHookTrustDetection detection = Detector::detect(codexHome, c.hooks, c.config, false);
        EXPECT_EQ(detection.state, c.state) << c.name;
        EXPECT_EQ(detection.pendingKeys.size(), c.pending) << c.name;
        EXPECT_EQ(detection.hooksJSONPath, codexHome + "/hooks.json");
        EXPECT_FALSE(detection.verifiedByCodex);
    }
    const CodexHookTrustDetection waiting = Detector::detect(codexHome, three, std::nullopt, true);
    EXPECT_EQ(waiting.pendingKeys, (std::vector<std::string>{keyOf("pre_tool_use", 0), keyOf("stop", 0), keyOf("stop", 1)}));
    EXPECT_TRUE(waiting.appInstalled);
}

TEST_F(TrustDetection, readsTheFilesOfTheHomeAndRecordsUnderTheResolvedPath) {
    std::filesystem::create_directories(codexHome);
    EXPECT_EQ(Detector::detect(codexHome, false).state, State::notInstalled());
    home.write(".codex/hooks.json", "\xff\xfe");
    EXPECT_EQ(Detector::detect(codexHome, false).state, State::unknown()) << "not UTF-8";

    home.write(".codex/hooks.json", hooksJSON({{"PreToolUse", {{handler(ours)}}}}));
    const std::string linked = home.path() + "/linked-codex";
    std::filesystem::create_directory_symlink(codexHome, linked);
    // Codex keyed the record with the links resolved; the app reads the home through the link.
    home.write(".codex/config.toml", record(codexHome + "/hooks.json:pre_tool_use:0:0", "trusted_hash = \"sha256:1\""));
    // Position keys keep the path the caller gave, here through the link, so the record has to be
    // found under the resolved path as well; comparing only the given one would leave the state at
    // needsTrust.
    const CodexHookTrustDetection detection = Detector::detect(linked, false);
    EXPECT_EQ(detection.state, State::trusted());
    EXPECT_EQ(detection.positions.front().key, linked + "/hooks.json:pre_tool_use:0:0");
}

TEST(CodexHookTrustDetector, readsOnlyWhatTrustRecordsNeedOfConfigTOML) {
    const std::string key = "/c/hooks.json:stop:0:0";
    struct Case {
        const char* name;
        std::string text;
        std::optional<CodexHookStateEntry> entry;
    };
    // A case with no entry expects the key to be absent from the map, not present with empty
    // fields. Text that only looks like a record, in a multi-line string or an array, must not
    // count, and a header such as [[x]] or [] ends hooks.state, so the dotted key after it belongs
    // elsewhere. An escaped quote does not close the string, but after two backslashes, which
    // stand for one, the next quote does.
    const std::vector<Case> cases{
        {"a table with both fields", "[hooks.state.\"" + key + "\"]\ntrusted_hash = \"h\" # mine\nenabled = false\n",
         CodexHookStateEntry{"h", false}},
        {"an escaped quote keeps the run open", "[hooks.state.\"" + key + "\"]\ntrusted_hash = \"a\\\"#b\" # c\n",
         CodexHookStateEntry{"a\"#b", {}}},
        {"two backslashes end in the closing quote", "[hooks.state.\"" + key + "\"]\ntrusted_hash = \"a\\\\\" # c\n",
         CodexHookStateEntry{"a\\", {}}},
        {"a hash holding a hash sign", "[hooks.state.\"" + key + "\"]\ntrusted_hash = \"a#b\"\n", CodexHookStateEntry{"a#b", {}}},
        {"under an array of tables", "[hooks.state]\n[[x]]\n\"" + key + "\".trusted_hash = \"h\"\n", std::nullopt},
        {"under an unreadable header", "[hooks.state]\n[]\n\"" + key + "\".trusted_hash = \"h\"\n", std::nullopt},
        {"inside a multi-line string", "note = \"\"\"\n[hooks.state.\"" + key + "\"]\ntrusted_hash = \"h\"\n\"\"\"\n", std::nullopt},
        {"inside a multi-line literal", "note = '''\n[hooks.state.\"" + key + "\"]\ntrusted_hash = \"h\"\n'''\n", std::nullopt},
        {"inside an array over lines", "[hooks.state]\nlist = [\n\"" + key + "\".trusted_hash = \"h\",\n]\n", std::nullopt},
        {"an inline table's dotted member is skipped", "[hooks.state]\n\"" + key + "\" = { a.b = 1, trusted_hash = 'h' }\n",
         CodexHookStateEntry{"h", {}}},
        {"a value of the wrong type", "[hooks.state.\"" + key + "\"]\nenabled = \"false\"\ntrusted_hash = 1\n", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto states = CodexHookTrustDetector::hookStates(c.text).states;
        const auto found = states.find(key);
        EXPECT_EQ(found == states.end() ? std::nullopt : std::optional(found->second), c.entry) << c.name;
    }
    // A line after an array that closed reads again.
    EXPECT_EQ(CodexHookTrustDetector::hookStates("[features]\nlist = [\n1,\n]\nhooks = false\n").featureOff, true);
}

TEST(CodexHookTrustDetector, splitsKeysAndValuesAsTheReaderNeeds) {
    using Segments = std::optional<std::vector<std::string>>;
    // An empty bare segment makes the whole key invalid, while a quoted empty one is allowed; dots
    // inside quotes do not split, and spaces around a separating dot are dropped.
    EXPECT_EQ(CodexHookTrustDetector::splitDottedKey("a..b"), std::nullopt);
    EXPECT_EQ(CodexHookTrustDetector::splitDottedKey("a.\"\".b"), (Segments{{"a", "", "b"}}));
    EXPECT_EQ(CodexHookTrustDetector::splitDottedKey("\"x.y\" . z"), (Segments{{"x.y", "z"}}));
    EXPECT_EQ(CodexHookTrustDetector::splitDottedKey("\"open"), std::nullopt);
    EXPECT_EQ(CodexHookTrustDetector::stripComment("a = \"#\" # c"), "a = \"#\" ");
    using Value = CodexHookTrustDetector::TOMLValue;
    EXPECT_EQ(CodexHookTrustDetector::parseValue(" \"a\\tb\\\"\" "), Value::string("a\tb\""));
    EXPECT_EQ(CodexHookTrustDetector::parseValue("'C:\\x'"), Value::string("C:\\x"));
    EXPECT_EQ(CodexHookTrustDetector::parseValue("false"), Value::boolean(false));
    EXPECT_EQ(CodexHookTrustDetector::parseValue("12"), Value::other());
    const Value nested = CodexHookTrustDetector::parseValue("{ a = { b = true }, a = 'x' }");
    ASSERT_EQ(nested.kind, Value::Kind::inlineTable);
    EXPECT_EQ(*nested.member("a"), Value::string("x")) << "a later duplicate wins";
}

TEST(CodexHookTrustDetector, labelsTheEventsCodexLists) {
    // Both spellings get a label here, though positions skips an event written preToolUse in
    // hooks.json.
    EXPECT_EQ(CodexHookTrustDetector::eventLabel("preToolUse"), "pre_tool_use");
    EXPECT_EQ(CodexHookTrustDetector::eventLabel("PreToolUse"), "pre_tool_use");
    EXPECT_EQ(CodexHookTrustDetector::eventLabel("userPromptSubmit"), "user_prompt_submit");
    EXPECT_EQ(CodexHookTrustDetector::eventLabel("notification"), std::nullopt);
    EXPECT_EQ(CodexHookTrustDetector::eventLabel(""), std::nullopt);
    EXPECT_EQ(CodexHookTrustDetector::eventLabels().size(), 12u);
}

} // namespace torvel
