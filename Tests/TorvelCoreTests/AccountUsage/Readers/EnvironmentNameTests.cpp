/*
 * Pins the rules that turn folder paths into short environment names, sort them, and trace a
 * session back to the folder it ran in. Naming works on the last path component, and ordering
 * builds on the same product and number. The session lookup ends in such a name, reached through
 * the Claude folder or through the Codex home that holds the rollout file.
 */
#include "TorvelCore/AccountUsage/Readers/EnvironmentName.h"

#include <gtest/gtest.h>

using namespace torvel;

// The bare folder is number 1, so .claude1 keeps its own name instead of becoming a second Claude
// 1. A leading zero, a capital or a number beyond the signed 64-bit range also leaves the
// component as it is, while a trailing slash is ignored.
TEST(EnvironmentName, namesNumberedProductFoldersAndKeepsEveryOtherComponent) {
    const std::pair<std::string, std::string> cases[] = {
        {"/home/u/.claude", "Claude 1"},       {"/home/u/.claude2/", "Claude 2"},   {"/home/u/.claude1", ".claude1"},
        {"/home/u/.claude02", ".claude02"},    {"/home/u/.claude-work", ".claude-work"},
        {"/home/u/.codex", "Codex 1"},         {"/home/u/.codex3", "Codex 3"},      {"/home/u/.Claude2", ".Claude2"},
        {"/srv/agents/work", "work"},          {"/", "/"},
        {"/home/u/.claude99999999999999999999", ".claude99999999999999999999"},
    };
    for (const auto& [folder, expected] : cases) EXPECT_EQ(EnvironmentName::name(folder), expected) << folder;
}

// Within a product the numbered folders come before the others, so .claude3 precedes .claude-x.
// The input has /h/.codex twice and the result has it once.
TEST(EnvironmentName, ordersClaudeFoldersThenCodexHomesThenTheRestOnce) {
    const std::vector<std::string> folders{"/h/work", "/h/.codex-b", "/h/.codex2", "/h/.codex",  "/h/.claude-x",
                                           "/h/.claude", "/h/.claude3", "/h/.codex"};
    EXPECT_EQ(EnvironmentName::ordered(folders),
              (std::vector<std::string>{"/h/.claude", "/h/.claude3", "/h/.claude-x", "/h/.codex", "/h/.codex2",
                                        "/h/.codex-b", "/h/work"}));
    // Numbers compare as numbers, equal components by their whole paths.
    EXPECT_EQ(EnvironmentName::ordered({"/h/.claude10", "/h/.claude9", "/b/.claude-a", "/a/.claude-a"}),
              (std::vector<std::string>{"/h/.claude9", "/h/.claude10", "/a/.claude-a", "/b/.claude-a"}));
    // Capitals sort before small letters.
    EXPECT_EQ(EnvironmentName::ordered({"/h/beta", "/h/Alpha", "/h/alpha"}),
              (std::vector<std::string>{"/h/Alpha", "/h/alpha", "/h/beta"}));
}

// No value means the folder is unknown, but an empty or blank value means the default folder.
// Outer spaces are trimmed before the tilde is expanded, and a relative path even keeps its
// trailing slash.
TEST(EnvironmentName, claudeFolderOfAStoreExpandsTheHomeAndTakesTheRestAsItStands) {
    const std::string home = "/home/u";
    EXPECT_EQ(EnvironmentName::claudeFolder(std::nullopt, home), std::nullopt);
    EXPECT_EQ(EnvironmentName::claudeFolder("", home), "/home/u/.claude");
    EXPECT_EQ(EnvironmentName::claudeFolder(" \n", home), "/home/u/.claude");
    EXPECT_EQ(EnvironmentName::claudeFolder("~", home), "/home/u");
    EXPECT_EQ(EnvironmentName::claudeFolder(" ~/.claude2 ", home), "/home/u/.claude2");
    EXPECT_EQ(EnvironmentName::claudeFolder("rel/dir/", home), "rel/dir/");
}

// A home matches at a component border, so .codex does not claim a file below .codex2. The answer
// comes without the trailing slash its entry may have.
TEST(EnvironmentName, codexHomeOfARolloutIsTheLongestKnownHomeComparedExactly) {
    EXPECT_EQ(EnvironmentName::codexHome("/a/b/x", {"/a", "/a/b"}), "/a/b");
    EXPECT_EQ(EnvironmentName::codexHome("/a/b/x", {"/a/b/", "/a/b"}), "/a/b");
    EXPECT_EQ(EnvironmentName::codexHome("/home/u/.codex2/x", {"/home/u/.codex"}), std::nullopt);
    // Folder names are case-sensitive here: another spelling is another folder.
    EXPECT_EQ(EnvironmentName::codexHome("/home/u/.CODEX/x", {"/home/u/.codex"}), std::nullopt);
    EXPECT_EQ(EnvironmentName::codexHome("/home/u/.codex/sessions/r.jsonl", {"/home/u/.codex/"}), "/home/u/.codex");
}

TEST(EnvironmentName, sessionEnvironmentFollowsTheSessionsSource) {
    const std::string home = "/home/u";
    const std::vector<std::string> homes{"/home/u/.codex", "/home/u/.codex3"};
    EXPECT_EQ(EnvironmentName::sessionEnvironment("claude", std::nullopt, "/home/u/.claude2", std::nullopt, homes, home),
              "Claude 2");
    // A store value wins over the folder beside it, even when empty: it stands for the default
    // folder, hence Claude 1 and not Claude 2.
    EXPECT_EQ(EnvironmentName::sessionEnvironment("claude", "", "/home/u/.claude2", std::nullopt, homes, home), "Claude 1");
    EXPECT_EQ(EnvironmentName::sessionEnvironment("claude", std::nullopt, std::nullopt, std::nullopt, homes, home),
              std::nullopt);
    // The rollout path lies below /home/u/.codex3, a listed home, and that home gives the name.
    EXPECT_EQ(EnvironmentName::sessionEnvironment("codex", std::nullopt, std::nullopt, "/home/u/.codex3/sessions/r.jsonl",
                                                  homes, home),
              "Codex 3");
    EXPECT_EQ(EnvironmentName::sessionEnvironment("codex", std::nullopt, std::nullopt, std::nullopt, homes, home),
              std::nullopt);
    // A source other than these two gets no name, even with an empty store value and a path inside
    // a known Codex home.
    EXPECT_EQ(EnvironmentName::sessionEnvironment("gemini", "", std::nullopt, "/home/u/.codex/x", homes, home),
              std::nullopt);
}
