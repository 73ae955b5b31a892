/*
 * Checks a strict line-based reader of Codex's config, the edits built on it that approve one MCP
 * tool or remove leftover approval blocks, and the repair that applies the removal to a file. Text
 * first goes through `parse`, and a refused text yields no document to ask or edit. The edits
 * return a whole new text, or nothing when they decline. The last test runs the repair on disk,
 * where a backup and file modes matter as well.
 */
#include "TorvelCore/Codex/CodexMCPApprovalDocument.h"
#include "TorvelCore/Codex/CodexPermissionRules.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace torvel {

namespace {

const std::string marker(CodexMCPApprovalDocument::markerComment);
const std::string approval(CodexMCPApprovalDocument::approvalLine);

// The exact form in which the app writes an approval. Orphan removal recognises a block by these
// three lines, so the tests build it in one place.
std::string block(const std::string& header) { return marker + "\n" + header + "\n" + approval + "\n"; }

// Reads bytes unchanged. A file that cannot be opened gives an empty string, so a comparison with
// real content fails rather than passing by accident.
std::string read(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    std::stringstream buffer;
    buffer << stream.rdbuf();
    return buffer.str();
}

} // namespace

// Many refused rows are valid TOML, such as dates, dotted keys, inline tables and arrays over
// several lines. The reader turns down what lies outside its subset instead of guessing at it.
TEST(CodexMCPApprovalDocument, readsItsOneLineSubsetOfTOMLAndNothingElse) {
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    // The limits are tested on both sides. 4,095 line feeds make 4,096 lines, because the empty
    // piece after the last feed counts. In the size rows `a = "` is 5 bytes and the closing quote
    // with its line feed 2, so 1,048,576 - 7 letters fill exactly 1 MiB and one more letter
    // exceeds it. `[a]` may follow `[a.b]`, since `a` was only implied until then, but `b = 1`
    // under it clashes with the table `a.b`.
    const std::vector<Case> cases{
        {"keys, tables, comments and values", "model = \"o3\" # mine\n\n[mcp_servers.docs]\ncommand = 'npx'\nargs = [\"a\", 'b',]\n"
                                              "enabled = true\nn = 1_000.5e3\n[\"quoted key\".x]\ny = -inf\n", true},
        {"an empty text", "", true},
        {"4,096 lines", std::string(4095, '\n'), true},
        {"4,097 lines", std::string(4096, '\n'), false},
        {"exactly 1 MiB", "a = \"" + std::string(1024 * 1024 - 7, 'x') + "\"\n", true},
        {"one byte more", "a = \"" + std::string(1024 * 1024 - 6, 'x') + "\"\n", false},
        {"a carriage return", "a = 1\r\n", false},
        {"an array of tables", "[[profiles]]\na = 1\n", false},
        {"a dotted key", "a.b = 1\n", false},
        {"an inline table", "a = { b = 1 }\n", false},
        {"a multi-line basic string", "a = \"\"\"\nx\n\"\"\"\n", false},
        {"a multi-line literal string", "a = '''\nx\n'''\n", false},
        {"a one-line triple-quoted string", "a = \"\"\"x\"\"\"\n", false},
        {"an array over several lines", "a = [\n  1,\n]\n", false},
        {"a table defined twice", "[a]\n[a]\n", false},
        {"a table over a value", "a = 1\n[a.b]\n", false},
        {"a table on a value", "a = 1\n[a]\n", false},
        {"a key defined twice", "a = 1\na = 2\n", false},
        {"a key over a table", "[a.b]\n[x]\n[a]\nb = 1\n", false},
        {"a shorter header after a longer one", "[a.b]\nc = 1\n[a]\nd = 2\n", true},
        {"a date", "a = 1979-05-27\n", false},
        {"a base prefix", "a = 0x1F\n", false},
        {"a leading zero", "a = 012\n", false},
        {"a trailing underscore", "a = 1_\n", false},
        {"numbers, signs, exponents and inf/nan", "a = +1_000\nb = -0.5E-3\nc = nan\nd = -inf\ne = 0\n", true},
        {"a four-digit escape", "a = \"\\u00e9\"\n", true},
        {"an eight-digit escape", "a = \"\\U0001F600\"\n", false},
        {"an escape TOML does not know", "a = \"\\e\"\n", false},
        {"a nested array", "a = [[1]]\n", false},
        {"an array of only a comma", "a = [,]\n", false},
        {"an empty quoted key", "\"\" = 1\n", false},
        {"a quoted key with a dot", "\"a.b\" = 1\n", true},
        {"an unclosed header", "[a\nb = 1\n", false},
        {"a bare word", "model = o3\n", false},
        {"a line without a key", "= 1\n", false},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(CodexMCPApprovalDocument::parse(testCase.text).has_value(), testCase.accepted) << testCase.name;
    }
}

// `value` reads a single right-hand side and separates three outcomes: a kind the app works with,
// a valid value it only needs to pass over, and text it refuses.
TEST(CodexMCPApprovalDocument, readsValuesAsCodexWrites) {
    using Value = CodexMCPApprovalDocument::Value;
    struct Case {
        const char* text;
        std::optional<Value> value;
    };
    // A mixed array or a number is read as `other`, while a nested array or inline table gives no
    // value. Quotes decide the kind, so `"false"` stays a string and cannot pass for a boolean.
    // Single quotes keep the backslash as written.
    const std::vector<Case> cases{
        {"\"a # b\"", Value::string("a # b")},
        {"'C:\\x'", Value::string("C:\\x")},
        {"[\"a\", \"b\",]", Value::strings({"a", "b"})},
        {"[]", Value::strings({})},
        {"[\"a\", 1]", Value::other()},
        {"[[\"a\"]]", std::nullopt},
        {"true", Value::boolean(true)},
        {"\"false\"", Value::string("false")},
        {"1e5", Value::other()},
        {"{ a = 1 }", std::nullopt},
    };
    for (const Case& testCase : cases) EXPECT_EQ(CodexMCPApprovalDocument::value(testCase.text), testCase.value) << testCase.text;
    // The spaces before the comment go too, unlike `CodexConfigFile::stripTomlComment`, which
    // leaves them.
    EXPECT_EQ(CodexMCPApprovalDocument::uncomment("a = \"#x\" # note"), "a = \"#x\"");
    // With the quote left open there is no telling where a comment would start, so there is no
    // result.
    EXPECT_EQ(CodexMCPApprovalDocument::uncomment("a = \"open"), std::nullopt);
    EXPECT_EQ(CodexMCPApprovalDocument::keyPath(" \"a.b\" . c "), (CodexMCPApprovalDocument::KeyPath{"a.b", "c"}));
    // The equals sign at index 2 lies inside the quotes, so the one that separates key and value
    // is at index 6.
    EXPECT_EQ(CodexMCPApprovalDocument::unquotedEquals("\"a=b\" = 1"), 6u);
}

TEST(CodexMCPApprovalDocument, supportsOnlyAToolItCanNameWithoutAmbiguity) {
    const std::string docs = "[mcp_servers.docs]\ncommand = \"docs-mcp\"\nenabled_tools = [\"search\"]\n";
    // The defaults describe the common row: tool `search` of server `docs`, not supported. A row
    // therefore spells out the last three fields only when it differs.
    struct Case {
        const char* name;
        std::string text;
        std::string server = "docs";
        std::string tool = "search";
        bool supported = false;
    };
    // A server qualifies with either a non-empty command or a lower-case http(s) url, not both,
    // and must list the tool in `enabled_tools`. Names that differ only in an underscore, hyphen
    // or space count as the same, so `se_arch` beside `se-arch` is ambiguous and refused, even
    // when the second spelling appears only in `disabled_tools` or in a tool table. A value of the
    // wrong type, such as `enabled = "true"`, refuses the tool instead of being ignored.
    const std::vector<Case> cases{
        {"a command server listing the tool", docs, "docs", "search", true},
        {"an http url server", "[mcp_servers.docs]\nurl = \"https://example.test/mcp\"\nenabled_tools = [\"search\"]\n", "docs", "search", true},
        {"a url of another scheme", "[mcp_servers.docs]\nurl = \"HTTPS://example.test\"\nenabled_tools = [\"search\"]\n"},
        {"both command and url", docs + "url = \"https://example.test\"\n"},
        {"an empty command", "[mcp_servers.docs]\ncommand = \"\"\nenabled_tools = [\"search\"]\n"},
        {"switched off", docs + "enabled = false\n"},
        {"enabled as a string", docs + "enabled = \"true\"\n"},
        {"switched on", docs + "enabled = true\n", "docs", "search", true},
        {"no enabled_tools", "[mcp_servers.docs]\ncommand = \"docs-mcp\"\n"},
        {"a tool not listed", docs, "docs", "fetch"},
        {"a server set by a header under it only", "[mcp_servers.docs.env]\nA = \"1\"\n"},
        {"a second server read the same", "[mcp_servers.do_cs]\ncommand = \"x\"\nenabled_tools = [\"search\"]\n[mcp_servers.do-cs]\ncommand = \"y\"\n",
         "do_cs", "search"},
        {"a server named with a hyphen", "[mcp_servers.do-cs]\ncommand = \"x\"\nenabled_tools = [\"search\"]\n", "do-cs", "search"},
        {"a plugin's server of the same name", docs + "[plugins.p.mcp_servers.docs]\ncommand = \"y\"\n"},
        {"the apps server", "[mcp_servers.codex_apps]\ncommand = \"x\"\nenabled_tools = [\"search\"]\n", "codex_apps", "search"},
        {"the tool disabled", docs + "disabled_tools = [\"search\"]\n"},
        {"disabled_tools not a list of strings", docs + "disabled_tools = true\n"},
        {"another tool read the same", "[mcp_servers.docs]\ncommand = \"x\"\nenabled_tools = [\"se_arch\", \"se-arch\"]\n", "docs", "se_arch"},
        {"a tool table of another name read the same",
         "[mcp_servers.docs]\ncommand = \"x\"\nenabled_tools = [\"se_arch\"]\n[mcp_servers.docs.tools.\"se arch\"]\napproval_mode = \"prompt\"\n",
         "docs", "se_arch"},
        {"the tool disabled under another spelling", "[mcp_servers.docs]\ncommand = \"x\"\nenabled_tools = [\"se_arch\"]\ndisabled_tools = [\"se-arch\"]\n",
         "docs", "se_arch"},
    };
    for (const Case& testCase : cases) {
        const auto document = CodexMCPApprovalDocument::parse(testCase.text);
        // Each text has to parse, so that an unsupported result comes from `supports` and not from
        // the reader.
        ASSERT_TRUE(document) << testCase.name;
        EXPECT_EQ(document->supports(testCase.server, testCase.tool), testCase.supported) << testCase.name;
    }

    const auto document = CodexMCPApprovalDocument::parse(docs);
    EXPECT_EQ(document->verifiedTarget("mcp__docs__search"), (std::pair<std::string, std::string>{"docs", "search"}));
    EXPECT_EQ(document->verifiedTarget("docs__search"), std::nullopt);
    // `a__b__c` can be cut into server `a` with tool `b__c` or server `a__b` with tool `c`. Both
    // are configured here, so the name points at no single tool and gives no target.
    const std::string both = "[mcp_servers.a]\ncommand = \"x\"\nenabled_tools = [\"b__c\"]\n"
                             "[mcp_servers.a__b]\ncommand = \"y\"\nenabled_tools = [\"c\"]\n";
    EXPECT_EQ(CodexMCPApprovalDocument::parse(both)->verifiedTarget("mcp__a__b__c"), std::nullopt) << "two supported splits";
    const std::string one = "[mcp_servers.a__b]\ncommand = \"y\"\nenabled_tools = [\"c\"]\n";
    // With only `a__b` configured, the same name has one supported cut left and resolves to it.
    EXPECT_EQ(CodexMCPApprovalDocument::parse(one)->verifiedTarget("mcp__a__b__c"), (std::pair<std::string, std::string>{"a__b", "c"}));
}

TEST(CodexMCPApprovalDocument, setsTheApprovalTouchingNothingElse) {
    const std::string docs = "[mcp_servers.docs]\ncommand = \"docs-mcp\"\nenabled_tools = [\"search\"]\n";
    // Starts with the blank line that separates the new block from the text above it.
    const std::string appended = "\n" + marker + "\n[mcp_servers.docs.tools.search]\n" + approval + "\n";
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> result;
    };
    // The three appending rows end in the same text: a missing final line feed is added, and an
    // empty last line already there serves as the separator. Under an existing tool table the line
    // goes right below the header, because at the end of the file it could fall into another
    // table. An existing string value is swapped in place, so spacing and comment survive, and
    // `'approve'` is left in its single quotes. A value that is no string is not overwritten, and
    // the whole edit is declined.
    const std::vector<Case> cases{
        {"a block appended after a blank line", docs, docs + appended},
        {"a text without a final line feed", docs.substr(0, docs.size() - 1), docs + appended},
        {"a text ending in an empty line", docs + "\n", docs + appended},
        {"under an existing tool table, above its keys", docs + "[mcp_servers.docs.tools.search]\nmine = 1\n",
         docs + "[mcp_servers.docs.tools.search]\n" + approval + "\nmine = 1\n"},
        {"an existing prompt keeps its spacing and comment", docs + "[mcp_servers.docs.tools.search]\napproval_mode  =   \"prompt\"  # mine\n",
         docs + "[mcp_servers.docs.tools.search]\napproval_mode  =   \"approve\"  # mine\n"},
        {"an existing approve is left as it is", docs + "[mcp_servers.docs.tools.search]\napproval_mode = 'approve'\n",
         docs + "[mcp_servers.docs.tools.search]\napproval_mode = 'approve'\n"},
        {"a setting that is no string is never overwritten", docs + "[mcp_servers.docs.tools.search]\napproval_mode = true\n", std::nullopt},
        {"an unsupported tool", "[mcp_servers.docs]\ncommand = \"docs-mcp\"\n", std::nullopt},
        {"an empty text", "", std::nullopt},
    };
    for (const Case& testCase : cases) {
        const auto document = CodexMCPApprovalDocument::parse(testCase.text);
        ASSERT_TRUE(document) << testCase.name;
        EXPECT_EQ(document->settingApproval("docs", "search"), testCase.result) << testCase.name;
    }
}

TEST(CodexMCPApprovalDocument, removesOnlyTheAppsBlocksOfServersThatAreGone) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> repaired;
    };
    const std::string server = "[mcp_servers.docs]\ncommand = \"npx\"\nenabled_tools = [\"search\"]\n";
    // A block goes only if it matches the app's form to the byte and nothing else in the text
    // mentions its server. A changed marker, an indent, a second space or an added key makes it
    // the user's, and `[mcp_servers.gone.env]` alone is enough to keep it. Only the three lines
    // are cut, so the blank line before each block stays: two blocks after `a = 1` leave two empty
    // lines.
    const std::vector<Case> cases{
        {"an orphan block goes, the blank line before it stays", "model = \"o3\"\n\n" + block("[mcp_servers.gone.tools.search]"),
         "model = \"o3\"\n\n"},
        {"two blocks of one gone server", "a = 1\n\n" + block("[mcp_servers.gone.tools.x]") + "\n" + block("[mcp_servers.gone.tools.y]"),
         "a = 1\n\n\n"},
        {"a quoted segment rendered the same way", "\n" + block("[mcp_servers.\"my server\".tools.search]"), "\n"},
        {"the server still has its table", server + "\n" + block("[mcp_servers.docs.tools.search]"), std::nullopt},
        {"the user added a key to the block", "\n" + marker + "\n[mcp_servers.gone.tools.x]\n" + approval + "\nmine = 1\n", std::nullopt},
        {"an indented header is not ours", "\n" + marker + "\n  [mcp_servers.gone.tools.x]\n" + approval + "\n", std::nullopt},
        {"a changed marker is not ours", "\n# mine\n[mcp_servers.gone.tools.x]\n" + approval + "\n", std::nullopt},
        {"nothing of the app's", server, std::nullopt},
        {"another key under the server", "[mcp_servers.gone.env]\nA = \"1\"\n\n" + block("[mcp_servers.gone.tools.x]"), std::nullopt},
        {"a block changed by a space", "\n" + marker + "\n[mcp_servers.gone.tools.x]\napproval_mode =  \"approve\"\n", std::nullopt},
    };
    for (const Case& testCase : cases) {
        const std::optional<CodexMCPApprovalDocument> document = CodexMCPApprovalDocument::parse(testCase.text);
        ASSERT_TRUE(document) << testCase.name;
        // No value means nothing to remove, which lets a caller skip the write altogether.
        EXPECT_EQ(document->removingOwnedOrphans(), testCase.repaired) << testCase.name;
    }
}

TEST(CodexPermissionRules, orphanRepairKeepsACopyOfTheOldFileAndWritesOnlyWhenThereIsAnOrphan) {
    testing::TemporaryFolder home;
    EXPECT_FALSE(CodexPermissionRules{.codexHomePath = home.path()}.repairOwnedOrphanMCPRules()) << "no config.toml";

    const std::string clean = "model = \"o3\"\n";
    const std::string config = home.write("config.toml", clean);
    EXPECT_FALSE(CodexPermissionRules{.codexHomePath = home.path()}.repairOwnedOrphanMCPRules());
    // The one entry is `config.toml` itself, so a run that finds no orphan leaves no backup
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.path()), {}), 1) << "no backup without a change";

    const std::string orphaned = clean + "\n" + block("[mcp_servers.gone.tools.search]");
    // Overwrites the same path with one orphan block, and the mode set next is one the repair has
    // to carry over to the new content.
    home.write("config.toml", orphaned);
    ::chmod(config.c_str(), 0640);
    ASSERT_TRUE(CodexPermissionRules{.codexHomePath = home.path()}.repairOwnedOrphanMCPRules());
    EXPECT_EQ(read(config), clean + "\n");
    struct stat info {};
    ASSERT_EQ(::stat(config.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the file keeps its mode";
    std::vector<std::string> backups;
    for (const auto& entry : std::filesystem::directory_iterator(home.path())) {
        // The middle of the backup's name is not fixed, so it is found by prefix and suffix.
        const std::string name = entry.path().filename().string();
        if (name.starts_with("config.toml.skerrow-") && name.ends_with(".bak")) backups.push_back(entry.path().string());
    }
    ASSERT_EQ(backups.size(), 1u);
    // The backup holds the text from before the repair, orphan included, so the removal can be
    // undone by hand.
    EXPECT_EQ(read(backups[0]), orphaned);
    ASSERT_EQ(::stat(backups[0].c_str(), &info), 0);
    // The copy is readable by its owner only and does not take over the 0640 of the file it came
    // from.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(CodexPermissionRules{.codexHomePath = home.path()}.repairOwnedOrphanMCPRules()) << "nothing left to repair";
}

} // namespace torvel
