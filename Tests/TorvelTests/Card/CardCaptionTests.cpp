/*
 * Checks three text helpers of the card against tables of inputs and expected results: a
 * four-character session id, the caption of an asking row, and the one-line summary of an
 * approval. The tables put blank, missing and oddly shaped input beside the ordinary cases.
 */
#include "Torvel/Card/ApprovalInlineSummary.h"
#include "Torvel/Card/AskRowCaption.h"
#include "Torvel/Card/ShortSessionId.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace torvel;

// The hyphens in the accented id are gone from its expected text, so they are dropped before the
// last four are taken. A short id such as abc-12 gives its first four as written. With too little
// after the prefix, as in cowork:ab, the last four of the whole id are used, giving k:ab.
TEST(ShortSessionId, takesFourCharactersByTheIdsShape) {
    const struct {
        std::string id;
        std::string expected;
    } cases[] = {
        {"8f14e45f-ceea-4e7a-9d3b-2a1c0b9e6d71", "6d71"},
        {"abc-12", "abc-"},
        {"cowork:cse_0123456789", "6789"},
        {"cowork:ditto_ab-cd_ef12", "ef12"},
        {"cowork:7e9b2d41-5c3a", "7e9b"},
        {"cowork:ab", "k:ab"},
        {"", ""},
        // Characters, not bytes: eight accented letters keep their last four.
        {"\u00E9-\u00FC-\u00F1-\u00F8-\u00E5-\u00E7-\u00DF-\u00F6", "\u00E5\u00E7\u00DF\u00F6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(shortSessionId(c.id), c.expected);
    }
}

// The slug loses its ~ and outer spaces and is compared with the trimmed title without regard to
// case: ~skerrow and SKERROW match, so there is no name and the title is spoken with its spaces
// intact. A blank slug or title has the same result.
TEST(AskRowCaption, namesTheSessionOnlyWhenItSaysMoreThanTheWorkspace) {
    const struct {
        std::optional<std::string> slug;
        std::string title;
        std::optional<std::string> name;
        std::string spoken;
    } cases[] = {
        {std::nullopt, "  Fix login  ", std::nullopt, "  Fix login  "},
        {"~ ", "Fix login", std::nullopt, "Fix login"},
        {"skerrow", "   ", std::nullopt, "   "},
        {"~skerrow", "  SKERROW ", std::nullopt, "  SKERROW "},
        {"~skerrow", "  Fix login ", "Fix login", "skerrow \u00B7 Fix login"},
        {" panel ", "Tidy tabs", "Tidy tabs", "panel \u00B7 Tidy tabs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(AskRowCaption::sessionName(c.slug, c.title), c.name);
        EXPECT_EQ(AskRowCaption::spoken(c.slug, c.title), c.spoken);
    }
}

// A description that is not blank wins for Edit as well as Bash. Without one, the tool must be
// exactly Bash and its command a string with something left after trimming; otherwise there is no
// summary.
TEST(ApprovalInlineSummary, prefersTheDescriptionThenABashCommand) {
    using Kind = ApprovalInlineSummary::Kind;
    const struct {
        const char* label;
        std::string tool;
        std::optional<std::string> description;
        std::optional<nlohmann::json> input;
        std::optional<ApprovalInlineSummary> expected;
    } cases[] = {
        {"description wins", "Bash", " List files \n", nlohmann::json{{"command", "ls"}}, ApprovalInlineSummary{Kind::description, "List files"}},
        {"blank description is absent", "Bash", " \n\t", nlohmann::json{{"command", " ls -la\n"}}, ApprovalInlineSummary{Kind::command, "ls -la"}},
        {"lower-case bash", "bash", std::nullopt, nlohmann::json{{"command", "ls"}}, std::nullopt},
        {"no input", "Bash", std::nullopt, std::nullopt, std::nullopt},
        {"empty input", "Bash", std::nullopt, nlohmann::json::object(), std::nullopt},
        {"command not text", "Bash", std::nullopt, nlohmann::json{{"command", 3}}, std::nullopt},
        {"blank command", "Bash", std::nullopt, nlohmann::json{{"command", " \n "}}, std::nullopt},
        {"other tool", "Edit", std::nullopt, nlohmann::json{{"command", "ls"}}, std::nullopt},
        {"other tool with description", "Edit", "Edit main.cpp", std::nullopt, ApprovalInlineSummary{Kind::description, "Edit main.cpp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(approvalInlineSummary(c.tool, c.description, c.input), c.expected);
    }
}

} // namespace
