/*
 * Tests the text rules behind the herdr jump as plain functions, without a daemon or socket.
 * Folders and titles are brought to a common form first: spaces, slashes and a status glyph are
 * removed. The comparisons then decide whether a pane that shows no session id belongs to the
 * card's own agent. The last test checks which roster rows may serve as evidence for a codex pane.
 */
#include "TorvelCore/Jump/HerdrStrategy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace torvel;
namespace Strategy = torvel::HerdrStrategy;

TEST(HerdrStrategyText, readsEnvironmentsAndFolders) {
    // The key's presence is enough, so an empty value still proves herdr.
    EXPECT_TRUE(Strategy::environmentProvesHerdr({{"HERDR_PANE_ID", ""}}));
    EXPECT_TRUE(Strategy::environmentProvesHerdr({{"HERDR_ENV", "1"}}));
    EXPECT_FALSE(Strategy::environmentProvesHerdr({{"TMUX", "/tmp/t"}}));
    EXPECT_FALSE(Strategy::envIsTrustworthy({{"TMUX", "/tmp/t"}}));
    EXPECT_FALSE(Strategy::envIsTrustworthy({{"ZELLIJ_PANE_ID", "3"}}));
    // An environment is doubted for what it contains, such as TMUX or ZELLIJ_PANE_ID. An empty one
    // therefore passes.
    EXPECT_TRUE(Strategy::envIsTrustworthy({}));
    EXPECT_TRUE(Strategy::envIsTrustworthy({{"TERM", "xterm"}}));

    struct Case {
        std::optional<std::string> path;
        std::optional<std::string> normalized;
    };
    // Outer spaces and trailing slashes go, but the root keeps its only slash. A blank path counts
    // as no path. Dot segments are folded in the text, so "/a/./b/../c" becomes "/a/c", and
    // /private/tmp is not shortened to /tmp.
    const std::vector<Case> cases = {
        {"  /tmp/proj//  ", "/tmp/proj"}, {"/", "/"},          {"   ", std::nullopt},
        {std::nullopt, std::nullopt},     {"/a/./b/../c", "/a/c"}, {"/private/tmp/x", "/private/tmp/x"},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(Strategy::normalizedFolder(testCase.path), testCase.normalized) << testCase.path.value_or("none");
    }
}

TEST(HerdrStrategyText, readsPaneTitleLines) {
    struct GlyphCase {
        std::string text;
        std::string stripped;
    };
    // One known glyph is removed, so two circles leave one, and the star is not in the set. The
    // space around the text is trimmed only when a glyph was removed: "  Build  " stays as it is.
    const std::vector<GlyphCase> glyphs = {
        {"\u280B Build", "Build"}, {"\u25CF Build", "Build"}, {"\u2605 Build", "\u2605 Build"},
        {"\u25CF", ""},           {"\u25CF\u25CFx", "\u25CFx"}, {"  Build  ", "  Build  "},
        {"\u23F3\tBuild\t", "Build"}, {"", ""},
    };
    for (const GlyphCase& testCase : glyphs) {
        EXPECT_EQ(Strategy::strippingLeadingStatusGlyph(testCase.text), testCase.stripped) << testCase.text;
    }

    // Both the single ellipsis character and three dots mark a cut line, and spaces after the mark
    // are ignored.
    EXPECT_TRUE(Strategy::occupantLineIsTruncated("abc\u2026  "));
    EXPECT_TRUE(Strategy::occupantLineIsTruncated("\u2026"));
    EXPECT_TRUE(Strategy::occupantLineIsTruncated("abc..."));
    EXPECT_FALSE(Strategy::occupantLineIsTruncated("abc"));
    EXPECT_FALSE(Strategy::occupantLineIsTruncated(std::nullopt));

    const std::string title = "Fix login";
    const std::string folder = "/work/webapp";
    // The last argument says whether part of the folder's name is enough. With true, "web" matches
    // "webapp", but an empty remainder or "api" does not. With false the whole name must stand
    // before the mark.
    EXPECT_TRUE(Strategy::truncatedOccupantLineMatches("\u25CF Fix login | web\u2026", title, folder, true));
    EXPECT_FALSE(Strategy::truncatedOccupantLineMatches("\u25CF Fix login | web\u2026", title, folder, false));
    EXPECT_FALSE(Strategy::truncatedOccupantLineMatches("Fix login | \u2026", title, folder, true));
    EXPECT_FALSE(Strategy::truncatedOccupantLineMatches("Fix login | api\u2026", title, folder, true));
    EXPECT_TRUE(Strategy::truncatedOccupantLineMatches("Fix login | webapp...", title, folder, false));
    EXPECT_FALSE(Strategy::truncatedOccupantLineMatches("Fix login | web", title, folder, false));
    EXPECT_FALSE(Strategy::truncatedOccupantLineMatches("Fix login | web\u2026", std::nullopt, folder, false));

    EXPECT_EQ(Strategy::occupantPaneTitle("\u280B Fix login | webapp"), "Fix login");
    // Only the part after the last separator is taken as the folder, so a title may itself contain
    // " | ".
    EXPECT_EQ(Strategy::occupantPaneTitle("a | b | c"), "a | b");
    EXPECT_EQ(Strategy::occupantPaneTitle("Fix login"), "Fix login");
    // A line with no title left yields nothing instead of an empty string, which could otherwise
    // equal another empty title.
    EXPECT_EQ(Strategy::occupantPaneTitle(" | webapp"), std::nullopt);
    EXPECT_EQ(Strategy::occupantPaneTitle("\u25CF"), std::nullopt);
}

TEST(HerdrStrategyText, tellsAnIdLessOccupantThatIsTheCardsOwnAgent) {
    const std::optional<std::string> folder = "/work/webapp";
    const std::optional<std::string> title = "Fix login";
    struct Case {
        const char* name;
        HerdrUnjoinableOccupant occupant;
        bool same;
    };
    // Folder and title must both agree. The first row differs only by a trailing slash and a
    // glyph, which are removed before comparing. An occupant without a folder is refused even
    // though its title fits, and so is a codex line that shows only the folder's name.
    const std::vector<Case> cases = {
        {"same folder and title", {"p1", "/work/webapp/", "\u25CF Fix login | webapp", "claude"}, true},
        {"another folder", {"p1", "/work/api", "Fix login | api", "claude"}, false},
        {"another title", {"p1", "/work/webapp", "Write docs | webapp", "claude"}, false},
        {"a cut line", {"p1", "/work/webapp", "\u25CF Fix login | web\u2026", "gemini"}, true},
        {"no folder", {"p1", std::nullopt, "Fix login", "claude"}, false},
        {"codex goes through the pane proof", {"p1", "/work/webapp", "Fix login | webapp", "codex"}, true},
        {"codex with only the folder shown", {"p1", "/work/webapp", "webapp", "codex"}, false},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(Strategy::idLessOccupantIsSameAgent(testCase.occupant, folder, title), testCase.same) << testCase.name;
    }
    // Here the folder agrees, but a blank card title gives nothing to compare and must not count
    // as a match.
    EXPECT_FALSE(Strategy::idLessOccupantIsSameAgent({"p1", "/work/webapp", "Fix login", "claude"}, folder, "  "));
}

TEST(HerdrStrategyText, keepsCodexEvidenceOfPanesWithOneRow) {
    HerdrRoster roster;
    roster.agents = {
        HerdrAgent{"s1", HerdrAgent::SessionRefKind::id, "p1", "", "", false, "codex", "/a", "A | a"},
        HerdrAgent{"s2", HerdrAgent::SessionRefKind::id, "p2", "", "", false, "codex", "/b", "B | b"},
        HerdrAgent{"s3", HerdrAgent::SessionRefKind::id, "p3", "", "", false, "claude", "/c", "C | c"},
    };
    // p2 now appears both as an agent and as an occupant without a session. With two rows for one
    // pane it is unclear which one describes it, so neither is kept.
    roster.unjoinableOccupants = {{"p2", {"p2", "/b", "B | b", "codex"}}, {"p4", {"p4", "/d", "D | d", "codex"}}};
    // p3 drops out because it is not codex. The rows from the agents come first, then the
    // occupants, and the session ids are left out.
    const std::vector<HerdrUnjoinableOccupant> expected{{"p1", "/a", "A | a", "codex"}, {"p4", "/d", "D | d", "codex"}};
    EXPECT_EQ(Strategy::codexPaneEvidence(roster), expected);
}
