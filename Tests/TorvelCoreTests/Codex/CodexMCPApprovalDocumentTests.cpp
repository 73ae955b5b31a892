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

std::string block(const std::string& header) { return marker + "\n" + header + "\n" + approval + "\n"; }

std::string read(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    std::stringstream buffer;
    buffer << stream.rdbuf();
    return buffer.str();
}

} // namespace

TEST(CodexMCPApprovalDocument, readsEveryTOMLTextAndNothingElse) {
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    const std::vector<Case> cases{
        {"keys, tables, comments and values", "model = \"o3\" # mine\n\n[mcp_servers.docs]\ncommand = 'npx'\nargs = [\"a\", 'b',]\n"
                                              "enabled = true\nn = 1_000.5e3\n[\"quoted key\".x]\ny = -inf\n", true},
        {"an empty text", "", true},
        {"a carriage return", "a = 1\r\n", false},
        {"an array of tables", "[[profiles]]\na = 1\n", true},
        {"a dotted key", "a.b = 1\n", true},
        {"an inline table", "a = { b = 1 }\n", true},
        {"a multi-line string", "a = \"\"\"\nx\n\"\"\"\n", true},
        {"an array over several lines", "a = [\n  1,\n]\n", true},
        {"a table defined twice", "[a]\n[a]\n", false},
        {"a table over a value", "a = 1\n[a.b]\n", false},
        {"a key defined twice", "a = 1\na = 2\n", false},
        {"a date", "a = 1979-05-27\n", true},
        {"an escape TOML does not know", "a = \"\\e\"\n", false},
        {"a nested array", "a = [[1]]\n", true},
        {"an unclosed header", "[a\nb = 1\n", false},
        {"a bare word", "model = o3\n", false},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(CodexMCPApprovalDocument::parse(testCase.text).has_value(), testCase.accepted) << testCase.name;
    }
}

TEST(CodexMCPApprovalDocument, removesOnlyTheAppsBlocksOfServersThatAreGone) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> repaired;
    };
    const std::string server = "[mcp_servers.docs]\ncommand = \"npx\"\nenabled_tools = [\"search\"]\n";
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
        {"beside an array of tables", "[[profiles]]\na = 1\n\n" + block("[mcp_servers.gone.tools.x]"), "[[profiles]]\na = 1\n\n"},
        {"the server set with a dotted key", "mcp_servers.gone.command = \"x\"\n\n" + block("[mcp_servers.gone.tools.x]"), std::nullopt},
        {"a block inside a multi-line string is text", "a = \"\"\"\n" + block("[mcp_servers.gone.tools.x]") + "\"\"\"\n", std::nullopt},
    };
    for (const Case& testCase : cases) {
        const std::optional<CodexMCPApprovalDocument> document = CodexMCPApprovalDocument::parse(testCase.text);
        ASSERT_TRUE(document) << testCase.name;
        EXPECT_EQ(document->removingOwnedOrphans(), testCase.repaired) << testCase.name;
    }
}

TEST(CodexPermissionRules, orphanRepairKeepsACopyOfTheOldFileAndWritesOnlyWhenThereIsAnOrphan) {
    testing::TemporaryFolder home;
    EXPECT_FALSE(CodexPermissionRules::repairOwnedOrphanMCPRules(home.path())) << "no config.toml";

    const std::string clean = "model = \"o3\"\n";
    const std::string config = home.write("config.toml", clean);
    EXPECT_FALSE(CodexPermissionRules::repairOwnedOrphanMCPRules(home.path()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.path()), {}), 1) << "no backup without a change";

    const std::string orphaned = clean + "\n" + block("[mcp_servers.gone.tools.search]");
    home.write("config.toml", orphaned);
    ::chmod(config.c_str(), 0640);
    ASSERT_TRUE(CodexPermissionRules::repairOwnedOrphanMCPRules(home.path()));
    EXPECT_EQ(read(config), clean + "\n");
    struct stat info {};
    ASSERT_EQ(::stat(config.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the file keeps its mode";
    std::vector<std::string> backups;
    for (const auto& entry : std::filesystem::directory_iterator(home.path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("config.toml.skerrow-") && name.ends_with(".bak")) backups.push_back(entry.path().string());
    }
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(read(backups[0]), orphaned);
    ASSERT_EQ(::stat(backups[0].c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(CodexPermissionRules::repairOwnedOrphanMCPRules(home.path())) << "nothing left to repair";
}

} // namespace torvel
