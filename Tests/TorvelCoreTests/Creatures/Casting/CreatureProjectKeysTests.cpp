/*
 * Checks how a session's folders become a project key and how its captured environment becomes a
 * pane key. The session() helper builds a snapshot from a working directory and a list of cowork
 * folders, and the key functions are then asked about it. Path cleaning is tested on its own
 * first, through a table of inputs and expected keys.
 */
#include "Support/TemporaryHome.h"
#include "TorvelCore/Creatures/Casting/CreatureProjectKeys.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <gtest/gtest.h>

namespace torvel {

using namespace CreatureProjectKeys;

namespace {

SessionSnapshot session(std::optional<std::string> cwd, std::vector<std::string> cowork = {}) {
    // Static, so the clock outlives the snapshots returned from here, even if one keeps a
    // reference to it.
    static const TorvelClock clock([] { return TimePoint{}; });
    SessionSnapshot snapshot(std::nullopt, clock);
    snapshot.cwd = std::move(cwd);
    snapshot.coworkFolderPaths = std::move(cowork);
    return snapshot;
}

} // namespace

TEST(CreatureProjectKeys, projectsAreStandardisedFoldersWithWorktreesCutBack) {
    // Set up before the home path is read, because h goes into both the inputs and the expected
    // keys below.
    testing::TemporaryHome home;
    const std::string h = TorvelHome::current().path;
    struct Case {
        std::optional<std::string> path;
        std::optional<std::string> key;
    };
    // A worktree path is cut back only when a name follows the worktrees folder, so the bare
    // folder keeps its own path. A relative path, the home folder itself and the .claude folder
    // inside it give no key.
    const std::vector<Case> cases{
        {"/work/repo/.claude/worktrees/feature-a", "/work/repo"},
        {"/work/repo/", "/work/repo"},
        {"  /work//repo/./src/.. ", "/work/repo"},
        {"/work/repo/.claude/worktrees/", "/work/repo/.claude/worktrees"},
        {"~/repo", h + "/repo"},
        {"repo", std::nullopt},
        {h, std::nullopt},
        {h + "/.claude", std::nullopt},
        {"   ", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.value_or("(none)"));
        EXPECT_EQ(normalizedProjectPath(c.path), c.key);
        // Asked twice so that a remembered answer, nullopt included, must match the first one.
        EXPECT_EQ(normalizedProjectPath(c.path), c.key);
    }
    // The relative folder yields no key and is passed over, so the next one wins, with its
    // trailing slash dropped.
    EXPECT_EQ(creatureProjectKey(session(std::nullopt, {"rel", "/tmp/a/", "/tmp/b"})), "/tmp/a");
    EXPECT_EQ(creatureProjectKey(session(std::nullopt)), std::nullopt);
    EXPECT_EQ(creatureProjectKey(session("/srv/x", {"/tmp/a"})), "/srv/x");
    // The memo empties itself past 256 paths and still answers the same.
    for (int i = 0; i < 300; ++i) EXPECT_EQ(normalizedProjectPath("/p/" + std::to_string(i)), "/p/" + std::to_string(i));
}

TEST(CreatureProjectKeys, panesComeFromTheCapturedHerdrPaneOutsideTheDesktopApp) {
    SessionSnapshot snapshot = session("/w");
    EXPECT_EQ(creaturePaneKey(snapshot, false), std::nullopt);
    // An empty value counts as no pane, yet " w3 " below keeps its spaces, unlike project paths,
    // which are trimmed.
    snapshot.capturedEnvironment["HERDR_PANE_ID"] = "";
    EXPECT_EQ(creaturePaneKey(snapshot, false), std::nullopt);
    snapshot.capturedEnvironment["HERDR_PANE_ID"] = " w3 ";
    EXPECT_EQ(creaturePaneKey(snapshot, false), " w3 ");
    EXPECT_EQ(creaturePaneKey(snapshot, true), std::nullopt);
}

} // namespace torvel
