/*
 * Checks how sources and folders become group labels, and how those labels are read back and
 * ordered. PanelFamily encodes a source into a header that can be decoded again, and its seat
 * names sort the families. PanelGrouping labels folders by their last part and adds more of the
 * path only where labels clash. Several results depend on the process-wide home, so those tests
 * set it first through ScopedHome.
 */
#include "TorvelCore/Organization/Grouping/PanelFamily.h"
#include "TorvelCore/Organization/Grouping/PanelGrouping.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// Points the process-wide home at a fixed folder for one test.
class ScopedHome {
public:
    // The old home is copied in the initializer, before the body replaces it.
    explicit ScopedHome(std::string path) : saved(TorvelHome::current()) { TorvelHome::setCurrent(TorvelHome(std::move(path))); }
    // Restoring in the destructor also covers a test that ends early, so later tests do not
    // inherit this home.
    ~ScopedHome() { TorvelHome::setCurrent(saved); }

private:
    TorvelHome saved;
};

} // namespace

TEST(PanelFamily, foldsSourcesIntoTheirFamilies) {
    struct Case {
        std::string source;
        std::string family;
    };
    const std::vector<Case> cases{
        {"claude", "claude"},       {"claudechat", "claude"}, {"cowork", "claude"},     {"cursor-cli", "cursor"},
        {"qoder-cli", "qoder"},     {"traecli", "trae"},      {"traecn", "trae"},       {"codybuddycn", "codebuddy"},
        {"gemini", "gemini"},       {"codex", "codex"},
    };
    for (const Case& c : cases) EXPECT_EQ(PanelFamily::canonicalSource(c.source), c.family) << c.source;
}

TEST(PanelFamily, readsOnlyStrictFamilyHeadersBack) {
    EXPECT_EQ(PanelFamily::header("claude"), "No workspace \u00B7 family:Y2xhdWRl");
    // The bucket is the header without its "No workspace" prefix. The source is encoded as given:
    // cursor-cli is not folded to cursor at this point.
    EXPECT_EQ(PanelFamily::bucket("cursor-cli"), "family:Y3Vyc29yLWNsaQ==");
    struct Case {
        std::string label;
        std::optional<std::string> source;
    };
    // Only text that header could have produced is accepted. A missing pad or a trailing line end
    // is enough for a refusal, so one source cannot appear under two spellings.
    const std::vector<Case> cases{
        {PanelFamily::header("claude"), "claude"},
        {PanelFamily::header("cursor-cli"), "cursor-cli"},
        {"No workspace \u00B7 Terminal", std::nullopt},
        {"No workspace \u00B7 family:", std::nullopt},               // decodes to nothing
        {"No workspace \u00B7 family:not base64!", std::nullopt},
        {"No workspace \u00B7 family:Y3Vyc29yLWNsaQ", std::nullopt},  // padding left out
        {"No workspace \u00B7 family:Y2xhdWRl\n", std::nullopt},
        {"No workspace \u00B7 family:/w==", std::nullopt},           // the byte 0xFF is no UTF-8
        {"api", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(PanelFamily::source(c.label), c.source) << c.label;
}

TEST(PanelFamily, seatsClaudeCodeThenCodexThenTheOthersByDisplayLabel) {
    EXPECT_EQ(PanelFamily::seatName(PanelFamily::header("claude")), "0");
    EXPECT_EQ(PanelFamily::seatName(PanelFamily::header("codex")), "1");
    EXPECT_EQ(PanelFamily::seatName("No workspace \u00B7 Terminal"), std::nullopt);
    // The name is "2", the label, a NUL and the source: 7 + 1 + 6 characters for gemini. That puts
    // the NUL at index 7, and the leading 2 sorts these families after claude's 0 and codex's 1.
    const std::string gemini = *PanelFamily::seatName(PanelFamily::header("gemini"));
    EXPECT_EQ(gemini.size(), std::string("2gemini").size() + 1 + std::string("gemini").size())
        << "the NUL between label and source stays in the text";
    EXPECT_EQ(gemini[7], '\0');
    EXPECT_LT(*PanelFamily::seatName(PanelFamily::header("codex")), gemini);
    EXPECT_LT(*PanelFamily::seatName(PanelFamily::header("cursor")), gemini);
}

TEST(PanelGrouping, recognisesTheCodexManagedWorktreeRoot) {
    // Cases without a home of their own are measured against this one.
    ScopedHome home("/home/ana");
    struct Case {
        std::optional<std::string> cwd;
        std::optional<std::string> home;
        bool managed;
    };
    // CodexOld shares the root's spelling but is not inside it, so a plain prefix test would not
    // do. A home given in the case replaces the current one, as the last two rows show, and its
    // trailing slash does not matter.
    const std::vector<Case> cases{
        {"/home/ana/Documents/Codex", std::nullopt, true},
        {"/home/ana/Documents/Codex/", std::nullopt, true},
        {"/home/ana/Documents/Codex/fix-1/", std::nullopt, true},
        {"/home/ana/Documents/Codex/a/../b", std::nullopt, true},
        {"/home/ana/Documents/CodexOld", std::nullopt, false},
        {"/home/ana/Documents", std::nullopt, false},
        {"", std::nullopt, false},
        {std::nullopt, std::nullopt, false},
        {"/srv/u/Documents/Codex/x", "/srv/u/", true},
        {"/home/ana/Documents/Codex/x", "/srv/u", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PanelGrouping::isCodexManagedWorktree(c.cwd, c.home), c.managed) << c.cwd.value_or("<none>");
    }
}

TEST(PanelGrouping, qualifiesFolderLabelsUntilTheyDiffer) {
    struct Case {
        std::string path;
        std::string leaf;
        std::string label;
    };
    // The label joins the parent folder's name to the given leaf, which need not match the path:
    // /x/y with z gives x/z. Directly under the root there is no parent, so the leaf stands alone.
    const std::vector<Case> cases{
        {"/u/work/api", "api", "work/api"},
        {"/api", "api", "api"},
        {"/x/y", "z", "x/z"},
        {"/y", "z", "z"},
    };
    for (const Case& c : cases) EXPECT_EQ(PanelGrouping::qualifiedFolderLabel(c.path, c.leaf), c.label) << c.path;

    ScopedHome home("/u");
    // Four folders share the leaf api. One parent is enough to tell work/api from home/api, but
    // the two under /u would both become x/api, so they get their path from the home instead. The
    // leaf web is unique and stays short.
    const auto labels = PanelGrouping::folderGroupLabels(
        {{"/a/work/api", "api"}, {"/b/home/api", "api"}, {"/u/a/x/api", "api"}, {"/u/b/x/api", "api"}, {"/w/web", "web"}});
    EXPECT_EQ(labels, (std::map<std::string, std::string>{{"/a/work/api", "work/api"},
                                                          {"/b/home/api", "home/api"},
                                                          {"/u/a/x/api", "~/a/x/api"},
                                                          {"/u/b/x/api", "~/b/x/api"},
                                                          {"/w/web", "web"}}));
}

TEST(PanelGrouping, stripsWorkspaceLabelsAndTrailingSlashes) {
    // Spaces and tabs go from both ends first, then one leading tilde.
    EXPECT_EQ(strippedWorkspaceLabel(" \t~api \t"), "api");
    EXPECT_EQ(strippedWorkspaceLabel("~"), "");
    EXPECT_EQ(strippedWorkspaceLabel("~ api"), " api") << "nothing is trimmed after the tilde goes";
    EXPECT_EQ(strippedWorkspaceLabel("api\n"), "api\n") << "line ends are no spaces or tabs";
    // The root keeps its slash, since removing it would leave an empty path.
    EXPECT_EQ(PanelGrouping::trimmingTrailingSlashes("/"), "/");
    EXPECT_EQ(PanelGrouping::trimmingTrailingSlashes("/a//"), "/a");
    // The seats place Terminal ahead of Cowork.
    EXPECT_EQ(PanelGrouping::unrankedTailSeat("Terminal"), 1);
    EXPECT_EQ(PanelGrouping::unrankedTailSeat("Cowork"), 2);
}
