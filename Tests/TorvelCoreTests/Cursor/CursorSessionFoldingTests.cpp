/*
 * Feeds fixed path strings through the two folding calls: one reads a parent conversation id out
 * of a transcript path, the other decides from a child id and the same path whether the child
 * folds into that parent. Both tests are table driven, and an empty optional stands for no parent
 * or no fold. The file system is not touched here, as the paths are plain text.
 */
#include "TorvelCore/Cursor/CursorSessionFolding.h"

#include <gtest/gtest.h>

#include <vector>

using namespace torvel;

namespace {

// Mixes upper and lower case on purpose: the results are compared as exact strings, so an
// implementation that normalised the case would fail.
constexpr const char* parentId = "0A1b2C3d-4e5F-6789-abcd-EF0123456789";

std::string transcriptIn(const std::string& folder) {
    return "/home/me/.cursor/projects/home-me-app/agent-transcripts/" + folder + "/child.jsonl";
}

} // namespace

TEST(CursorSessionFolding, readsTheParentConversationFromTheFolderAfterTheLastTranscriptsFolder) {
    struct Case {
        std::string name;
        std::optional<std::string> path;
        std::optional<std::string> parent;
    };
    const std::vector<Case> cases = {
        {"uuid folder, case kept", transcriptIn(parentId), parentId},
        {"padded path", "  " + transcriptIn(parentId) + "\n", parentId},
        {"last transcripts folder wins",
         "/x/agent-transcripts/11111111-2222-3333-4444-555555555555/agent-transcripts/" + std::string(parentId) + "/a",
         parentId},
        {"not a uuid", transcriptIn("0A1b2C3d-4e5F-6789-abcd-EF012345678"), std::nullopt},
        {"uuid with a tail", transcriptIn(std::string(parentId).append("x")), std::nullopt},
        {"non-hex digit", transcriptIn("gA1b2C3d-4e5F-6789-abcd-EF0123456789"), std::nullopt},
        {"ends with the transcripts folder", "/home/me/agent-transcripts", std::nullopt},
        {"other letter case", "/home/me/Agent-Transcripts/" + std::string(parentId) + "/a", std::nullopt},
        {"blank", "  ", std::nullopt},
        {"absent", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The view borrows from the string in the case table, so it must not outlive `cases`.
        const std::optional<std::string_view> path =
            c.path ? std::optional<std::string_view>(*c.path) : std::nullopt;
        EXPECT_EQ(CursorSessionFolding::parentConversationId(path), c.parent);
    }
}

TEST(CursorSessionFolding, foldsASubSessionIntoItsParentButNeverIntoItself) {
    const std::string path = transcriptIn(parentId);
    struct Case {
        std::string name;
        std::string child;
        std::optional<std::string> path;
        std::optional<std::string> target;
    };
    // Ids are trimmed before they are compared: " " plus the parent id still counts as the parent
    // itself and gives no target, while " child-1 " folds.
    const std::vector<Case> cases = {
        {"child of the parent", " child-1 ", path, parentId},
        {"the parent itself", std::string(" ") + parentId, path, std::nullopt},
        {"blank child", " \n", path, std::nullopt},
        {"no transcript", "child-1", std::nullopt, std::nullopt},
        {"main session transcript", "child-1", "/home/me/.cursor/chats/child-1.jsonl", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string_view> p = c.path ? std::optional<std::string_view>(*c.path) : std::nullopt;
        EXPECT_EQ(CursorSessionFolding::foldTarget(c.child, p), c.target);
    }
}
