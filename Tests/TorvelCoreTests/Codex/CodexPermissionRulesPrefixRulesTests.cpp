/*
 * Checks how a permission request becomes a command-prefix rule, and how that rule is written as
 * text and read back. Requests are built as JSON, turned into a HookEvent by the two helpers and
 * handed to prefixPattern or alwaysAllowRule. On the text side, token lists go through ruleBlock
 * and must come back unchanged from parsedPrefixRules, and the last test covers the splitting and
 * quoting helpers. The functions under test are static and get their input as arguments, so no
 * test depends on another.
 */
#include "TorvelCore/Codex/CodexPermissionRules.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

namespace {

using Tokens = std::vector<std::string>;
using Rules = CodexPermissionRules;

// The largest possible token limit, so only the command itself ends the list: "git push origin
// main" then gives four tokens instead of three.
constexpr std::size_t wholeCommand = std::numeric_limits<std::size_t>::max();

// Fills in the fields a request needs. A caller's own _source stays, which lets a case pose as
// another agent. The result of make is dereferenced unchecked, so the payload must be one that it
// accepts.
HookEvent event(JSON payload) {
    payload["hook_event_name"] = "PermissionRequest";
    payload["session_id"] = "s1";
    if (!payload.contains("_source")) payload["_source"] = "codex";
    return *HookEvent::make(payload.dump());
}

// The command is added to whatever tool_input the caller passed, so a prefix_rule placed in there
// survives beside it.
HookEvent bash(const std::string& command, JSON extra = JSON::object()) {
    extra["tool_name"] = "Bash";
    extra["tool_input"]["command"] = command;
    return event(extra);
}

} // namespace

TEST(CodexPermissionRulesPrefixRules, cutsTheFirstWordsOffAShellCommandAsTheShellReadsThem) {
    struct Case {
        std::string command;
        std::optional<Tokens> tokens;
        std::size_t maxTokens = Rules::shellPrefixTokens;
    };
    // Words end at the first unquoted operator, redirection, line feed or "$(", while "$HOME" and
    // a lone "$" stay as literal text. Quotes are removed and an empty quoted word is dropped. A
    // leading NAME=value gives no tokens at all, even with the name in quotes or with a letter
    // like é. "a-b=1" and "=x" are plain words, since a hyphen or a missing name makes no
    // assignment, and so is FOO=1 after the first word.
    const std::vector<Case> cases{
        {"git status --short", Tokens{"git", "status", "--short"}},
        {"git commit -m \"fix the parser\"", Tokens{"git", "commit", "-m"}},
        {"git push origin main", Tokens{"git", "push", "origin"}},
        {"git push origin main", Tokens{"git", "push", "origin", "main"}, wholeCommand},
        {"cd src && make", Tokens{"cd", "src"}},
        {"ls|wc", Tokens{"ls"}},
        {"echo $(date)", Tokens{"echo"}},
        {"echo $HOME $", Tokens{"echo", "$HOME", "$"}},
        {"cat <in >out", Tokens{"cat"}},
        {"ls\nrm -rf /", Tokens{"ls"}},
        {"a; b", Tokens{"a"}},
        {"echo 'a|b' \"c;d\"", Tokens{"echo", "a|b", "c;d"}},
        {"echo a\\ b c", Tokens{"echo", "a b", "c"}},
        {"echo 'it\\'s'", Tokens{"echo", "it's"}},
        {"  spaced\t\tout  ", Tokens{"spaced", "out"}},
        {"echo \"\" x", Tokens{"echo", "x"}},
        {"|", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"FOO=1 npm test", std::nullopt},
        {"\"FOO\"=1 npm test", std::nullopt},
        {"é_2=x npm", std::nullopt},
        {"a-b=1 npm", Tokens{"a-b=1", "npm"}},
        {"=x npm", Tokens{"=x", "npm"}},
        {"npm test FOO=1", Tokens{"npm", "test", "FOO=1"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::shellPrefix(c.command, c.maxTokens), c.tokens) << c.command;
    }
}

// A suggestion is compared token by token with the start of the command. If it does not match, the
// command's first words are used in its place; a tool other than Bash has no command to compare
// with, so its suggestion is taken as it is.
TEST(CodexPermissionRulesPrefixRules, aSuggestedRuleCountsForACommandOnlyWhenItLeadsThatCommand) {
    const JSON npmTest = JSON::array({"npm", "test"});
    struct Case {
        const char* name;
        HookEvent event;
        std::optional<Tokens> pattern;
    };
    // The suggested git push origin main is four tokens and matches the first four of five words,
    // so the three-word limit does not shorten it. For "npm && rm x" the words stop before "&&",
    // so the two-token suggestion cannot match and the result is just npm. A bell, an escape
    // character or U+2028 in a token leaves no pattern, whereas tab, line feed and carriage return
    // are accepted.
    const std::vector<Case> cases{
        {"the command's first three words", bash("git status --short"), Tokens{"git", "status", "--short"}},
        {"a list at the top", bash("npm test --watch", {{"prefix_rule", npmTest}}), Tokens{"npm", "test"}},
        {"an object with a pattern, deep down", bash("npm test --watch", {{"meta", JSON::array({{{"x", 1}}, {{"prefixRule", {{"pattern", npmTest}}}}})}}),
         Tokens{"npm", "test"}},
        {"inside the model's own input", bash("npm test", {{"tool_input", {{"command", "npm test"}, {"prefix_rule", npmTest}}}}),
         Tokens{"npm", "test"}},
        {"longer than three words, still the command's own",
         bash("git push origin main --force", {{"prefix_rule", JSON::array({"git", "push", "origin", "main"})}}),
         Tokens{"git", "push", "origin", "main"}},
        {"another program: the command's words instead", bash("npm test", {{"prefix_rule", JSON::array({"rm", "-rf"})}}),
         Tokens{"npm", "test"}},
        {"longer than the command", bash("npm", {{"prefix_rule", npmTest}}), Tokens{"npm"}},
        {"past the command's first operator", bash("npm && rm x", {{"prefix_rule", JSON::array({"npm", "&&"})}}), Tokens{"npm"}},
        {"an assignment first: nothing at all", bash("FOO=1 npm test", {{"prefix_rule", JSON::array({"FOO=1"})}}), std::nullopt},
        {"an empty list does not count", bash("ls -la", {{"prefix_rule", JSON::array()}}), Tokens{"ls", "-la"}},
        {"a list with a number does not count", bash("ls -la", {{"prefix_rule", JSON::array({"ls", 1})}}), Tokens{"ls", "-la"}},
        {"a Bash ask without its command", event({{"tool_name", "Bash"}, {"prefix_rule", npmTest}}), std::nullopt},
        {"another tool takes the suggestion", event({{"tool_name", "apply_patch"}, {"prefixRule", npmTest}}), Tokens{"npm", "test"}},
        {"another tool without one", event({{"tool_name", "apply_patch"}}), std::nullopt},
        {"a token with a bell", bash("echo a\\\ab"), std::nullopt},
        {"a suggestion with an escape character",
         event({{"tool_name", "apply_patch"}, {"prefix_rule", JSON::array({"a\x1b[0m"})}}), std::nullopt},
        {"a token with a line separator", event({{"tool_name", "apply_patch"}, {"prefix_rule", JSON::array({"a\u2028b"})}}),
         std::nullopt},
        {"a tab, a line feed and a carriage return are written escaped",
         event({{"tool_name", "apply_patch"}, {"prefix_rule", JSON::array({"a\tb", "c\nd\re"})}}), Tokens{"a\tb", "c\nd\re"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::prefixPattern(c.event), c.pattern) << c.name;
    }
}

TEST(CodexPermissionRulesPrefixRules, theCardNamesTheRuleInTheShellsOwnWords) {
    // Tokens are joined by spaces, and one is put in double quotes only when it holds a space, a
    // quote or a line feed. A backslash alone does not cause quoting, so x\y is shown bare.
    EXPECT_EQ(Rules::shownRule({"git", "status", "--short"}), "git status --short");
    EXPECT_EQ(Rules::shownRule({"echo", "a b", "c\"d", "it's", "x\\y"}), "echo \"a b\" \"c\\\"d\" \"it's\" x\\y");
    EXPECT_EQ(Rules::shownRule({"a\nb"}), "\"a\\nb\"");

    // The shown form of the same pattern: three words are kept, so main is left out. A command
    // without any word, such as "|", yields no rule.
    EXPECT_EQ(Rules::alwaysAllowRule(bash("git push origin main")), "git push origin");
    EXPECT_EQ(Rules::alwaysAllowRule(bash("|")), std::nullopt);
    EXPECT_EQ(Rules::alwaysAllowRule(event({{"tool_name", "mcp__docs__search"}, {"prefix_rule", JSON::array({"a"})}})),
              std::nullopt)
        << "an MCP tool stores its approval, no rule";
    // The source is set here so that event() does not fill in codex; the same command from a Codex
    // request would give a rule.
    EXPECT_EQ(Rules::alwaysAllowRule(event({{"_source", "claude"}, {"tool_name", "Bash"}, {"tool_input", {{"command", "ls"}}}})),
              std::nullopt);
}

TEST(CodexPermissionRulesPrefixRules, everyTokenReadsBackFromTheBlockItIsWrittenIn) {
    // These tokens hold the characters the reader itself acts on: "#", commas, brackets,
    // parentheses, both quotes, and the call's own name. A trailing backslash matters because,
    // left unescaped, it would swallow the closing quote.
    const std::vector<Tokens> patterns{
        {"git", "status", "--short"},
        {"say", "\"quoted\"", "back\\slash", "trailing\\"},
        {"lines\nand\rreturns", "a\ttab"},
        {"a # not a comment", "'single'", "comma, and ] bracket", "paren ) here", "prefix_rule(x)"},
        {"naïve", "日本語", ""},
    };
    for (const Tokens& pattern : patterns) {
        const std::string block = Rules::ruleBlock(pattern);
        // Equality demands exactly one rule, so the comment line at the top of the block must be
        // skipped. The extra parentheses keep the macro from splitting its arguments at the comma
        // inside the braces.
        EXPECT_EQ(Rules::parsedPrefixRules(block), (std::vector<Rules::ParsedPrefixRule>{{pattern, "allow"}})) << block;
        EXPECT_TRUE(Rules::rulesAlreadyAllow(pattern, block)) << block;
    }
    // Quote, backslash, line feed and carriage return are written as escapes, while the tab goes
    // through as a raw character.
    EXPECT_EQ(Rules::patternLine({"a\"b", "c\\d", "e\nf", "g\rh", "i\tj"}),
              "pattern = [\"a\\\"b\", \"c\\\\d\", \"e\\nf\", \"g\\rh\", \"i\tj\"]");
    EXPECT_EQ(Rules::ruleBlock({"git", "status", "--short"}),
              "# Added by Skerrow when \"Always Allow\" is clicked for Codex.\n"
              "prefix_rule(\n"
              "    pattern = [\"git\", \"status\", \"--short\"],\n"
              "    decision = \"allow\",\n"
              "    justification = \"Allowed from Skerrow Always Allow\",\n"
              ")\n");
}

TEST(CodexPermissionRulesPrefixRules, readsTheRulesOfARulesFileAsCodexWritesThem) {
    using Parsed = std::vector<Rules::ParsedPrefixRule>;
    struct Case {
        const char* name;
        std::string text;
        Parsed rules;
    };
    // A call whose pattern or decision cannot be read is dropped and reading goes on with the next
    // one. An unclosed call is different: the second call's parentheses only open and close a
    // nested level, so the first one never ends and neither rule is returned.
    const std::vector<Case> cases{
        {"no decision means allow", "prefix_rule(pattern = [\"git\", \"status\"])", {{{"git", "status"}, "allow"}}},
        {"single quotes, a deny and space before the call",
         "prefix_rule (\n  pattern=['rm'],\n  decision='forbidden',\n)\nprefix_rule(pattern=[\"ls\"])",
         {{{"rm"}, "forbidden"}, {{"ls"}, "allow"}}},
        {"commented out", "# prefix_rule(pattern = [\"git\"])\n", {}},
        {"a # inside a token", "prefix_rule(pattern = [\"a#b\"]) # after", {{{"a#b"}, "allow"}}},
        {"a comment between the arguments", "prefix_rule(\n  pattern = [\"a\"], # why\n  decision = \"allow\",\n)", {{{"a"}, "allow"}}},
        {"positional and unknown arguments count for nothing",
         "prefix_rule(\"x\", pattern = [\"a\"], justification = \"because (so)\", match = [\"a b\"])", {{{"a"}, "allow"}}},
        {"a repeated key overrides", "prefix_rule(pattern = [\"a\"], pattern = [\"b\"])", {{{"b"}, "allow"}}},
        {"an escape the file does not know", "prefix_rule(pattern = [\"a\\qb\"])", {}},
        {"a pattern that is no list of strings", "prefix_rule(pattern = [\"a\", b])\nprefix_rule(pattern = \"a\")", {}},
        {"an empty pattern", "prefix_rule(pattern = [])", {}},
        {"no pattern", "prefix_rule(decision = \"allow\")", {}},
        {"a decision that is no string", "prefix_rule(pattern = [\"a\"], decision = allow)", {}},
        {"a call never closed ends the reading", "prefix_rule(pattern = [\"a\"]\nprefix_rule(pattern = [\"b\"])", {}},
        {"the name alone", "prefix_rule\nprefix_rule = 1\nprefix_rule(pattern = [\"c\"])", {{{"c"}, "allow"}}},
        {"a parenthesis inside a string", "prefix_rule(pattern = [\")\", \"(\"])", {{{")", "("}, "allow"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::parsedPrefixRules(c.text), c.rules) << c.name;
    }

    // Each refusal below fails on one point only: git status has the right tokens but the wrong
    // decision, and the npm lists differ from the rule only in length. Whole lists are compared,
    // so a rule for npm test --watch is not taken to cover the same command with x after it.
    const std::string file = "prefix_rule(pattern = [\"git\", \"status\"], decision = \"deny\")\n"
                             "prefix_rule(pattern = [\"npm\", \"test\", \"--watch\"])\n";
    EXPECT_FALSE(Rules::rulesAlreadyAllow({"git", "status"}, file)) << "another decision";
    EXPECT_FALSE(Rules::rulesAlreadyAllow({"npm", "test"}, file)) << "a longer rule";
    EXPECT_FALSE(Rules::rulesAlreadyAllow({"npm", "test", "--watch", "x"}, file)) << "a shorter rule";
    EXPECT_TRUE(Rules::rulesAlreadyAllow({"npm", "test", "--watch"}, file));
}

TEST(CodexPermissionRulesPrefixRules, splitsArgumentsAndReadsQuotedStrings) {
    // Commas inside brackets, parentheses or quotes do not split. Blank pieces vanish, but the
    // leading space of the others stays, so whoever uses a piece has to allow for it.
    EXPECT_EQ(Rules::topLevelRulePieces("a = [1, 2], b = f(3, 4), c = \"5, 6\", , "),
              (Tokens{"a = [1, 2]", " b = f(3, 4)", " c = \"5, 6\""}));
    // The stray bracket takes the depth to -1, and a comma splits only at exactly 0.
    EXPECT_EQ(Rules::topLevelRulePieces("] a, b"), (Tokens{"] a, b"})) << "below depth 0 no comma splits";
    // The quote after the backslash closes the string, which puts the next comma at the top level.
    EXPECT_EQ(Rules::topLevelRulePieces("'a, \\' , b"), (Tokens{"'a, \\' ", " b"})) << "no escapes in single quotes";

    struct Case {
        std::string text;
        std::optional<std::string> value;
    };
    // The text must open and close with the same quote, and the closing one must be its last
    // character. In "a\" the final quote is escaped, so the string never closes. An unknown escape
    // such as \x rejects the whole string, and the known ones are decoded in single quotes too.
    const std::vector<Case> cases{
        {"\"a\\n\\r\\t\\\\\\\"\\'b\"", "a\n\r\t\\\"'b"},
        {"'a\\nb'", "a\nb"},
        {"\"\"", ""},
        {"\"", std::nullopt},
        {"\"a'", std::nullopt},
        {"\"a\"b\"", std::nullopt},
        {"'a\"b'", "a\"b"},
        {"\"a\\\"", std::nullopt},
        {"\"a\\x\"", std::nullopt},
        {"bare", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Rules::ruleQuotedString(c.text), c.value) << c.text;
    // An empty list is a valid result here, distinct from nullopt; it is parsedPrefixRules that
    // gives no rule for an empty pattern.
    EXPECT_EQ(Rules::ruleStringList("[]"), Tokens{});
    EXPECT_EQ(Rules::ruleStringList("[ \"a\" , 'b', ]"), (Tokens{"a", "b"}));
    EXPECT_EQ(Rules::ruleStringList("[\"a\"] x"), std::nullopt);
}

} // namespace torvel
