/*
 * Checks how a session's folder, agent name, tab label or terminal title becomes a short name
 * worth showing, or nothing when it says too little. Folder answers depend on the current home, so
 * each test runs with a temporary one that is put back afterwards. Most tests walk a table of
 * inputs and expected answers. Those for Cursor's encoded project folders also create real
 * folders, because decoding consults the file system and keeps its answers, which makes the order
 * of creating and asking matter.
 */
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/TorvelHome.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// A home folder ".../me" inside a fresh temporary folder, current while the value lives.
class TemporaryHome {
public:
    TemporaryHome() : previous(TorvelHome::current()) {
        root = temporary.path();
        home = root + "/me";
        std::filesystem::create_directories(home);
        TorvelHome::setCurrent(TorvelHome(home));
    }
    ~TemporaryHome() {
        // This body runs before the members are destroyed, so the old home is current again by the
        // time the temporary folder goes.
        TorvelHome::setCurrent(previous);
    }
    // A copy would put the previous home back a second time, possibly while another home was in
    // use.
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    // The home path as Cursor encodes it: without the leading slash, slashes turned into hyphens.
    std::string stem() const {
        // "/tmp/x/me" becomes "tmp-x-me". Slashes and hyphens look alike afterwards, so the
        // encoded name alone cannot tell where a folder ends.
        std::string encoded = home.substr(1);
        for (char& c : encoded) {
            if (c == '/') c = '-';
        }
        return encoded;
    }
    // The tail brings its own leading hyphen, as in "-code-app"; without it the tail would run
    // into the home folder's name.
    std::string cursorProject(const std::string& encodedTail) const {
        return home + "/.cursor/projects/" + stem() + encodedTail;
    }
    void makeFolder(const std::string& relative) const { std::filesystem::create_directories(home + "/" + relative); }

    std::string home;

private:
    torvel::testing::TemporaryFolder temporary{"torvel-labels"};
    TorvelHome previous;
    std::string root;
};

class ProjectFolderLabels : public ::testing::Test {
protected:
    TemporaryHome temporaryHome;
    // Declared after temporaryHome because it copies that member's path while the fixture is being
    // built.
    const std::string home = temporaryHome.home;
};

using Optional = std::optional<std::string>;

} // namespace

TEST_F(ProjectFolderLabels, labelsWorkingFoldersAndFindsTheirProjectFolder) {
    struct Case {
        Optional cwd;
        Optional label;
        Optional path;
    };
    // Label and path are either both present or both absent. Home and the metadata folders
    // directly in it give nothing, while one inside a project gives the project. A name of eight
    // digits yields to its parent, so "work/12345678" becomes "work", but the seven digits of
    // "1234567" stand. "/12345678" keeps its own name, as there is no parent name to use.
    const Case cases[] = {
        {home + "/code/app", "app", home + "/code/app"},
        {home + "/code/app/", "app", home + "/code/app"},
        {home + "/code//app", "app", home + "/code/app"},
        {"~/code/app", "app", home + "/code/app"},
        {home, std::nullopt, std::nullopt},
        {home + "/", std::nullopt, std::nullopt},
        {"~", std::nullopt, std::nullopt},
        {home + "/.claude", std::nullopt, std::nullopt},
        {home + "/.torvel", std::nullopt, std::nullopt},
        {home + "/code/app/.claude", "app", home + "/code/app"},
        {home + "/code/.hidden/.codex", ".hidden", home + "/code/.hidden"},
        // A hyphenated parent is not taken for the project: the metadata folder keeps its own name.
        {home + "/code/my-app/.claude", ".claude", home + "/code/my-app/.claude"},
        {home + "/.claude/projects", "projects", home + "/.claude/projects"},
        {home + "/work/12345678", "work", home + "/work"},
        {home + "/work/1234567", "1234567", home + "/work/1234567"},
        // Directly under home the parent's name is the home folder's own, which is still used.
        {home + "/12345678", "me", home},
        {"/12345678", "12345678", "/12345678"},
        {"/srv/me", "me", "/srv/me"},
        {"/", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string shown = c.cwd.value_or("<absent>");
        EXPECT_EQ(SessionSnapshot::projectFolderLabel(c.cwd), c.label) << shown;
        EXPECT_EQ(SessionSnapshot::projectFolderPath(c.cwd), c.path) << shown;
    }
}

TEST_F(ProjectFolderLabels, followTheHomeFolderSetLater) {
    EXPECT_EQ(SessionSnapshot::projectFolderLabel(home), std::nullopt);
    EXPECT_EQ(SessionSnapshot::projectFolderLabel(home + "/code/app"), "app");
    // Once another folder is home, the old one is a project like any other.
    EXPECT_TRUE(SessionSnapshot::isUnhelpfulHookCwd(home + "/.codex"));
    TorvelHome::setCurrent(TorvelHome("/srv/other"));
    EXPECT_EQ(SessionSnapshot::projectFolderLabel(home), "me");
    EXPECT_EQ(SessionSnapshot::projectFolderLabel("/srv/other"), std::nullopt);
    EXPECT_FALSE(SessionSnapshot::isUnhelpfulHookCwd(home + "/.codex"));
    EXPECT_TRUE(SessionSnapshot::isUnhelpfulHookCwd("/srv/other/.codex"));
    // Going back to the first home must bring back the first answers, so neither result may be
    // remembered from the time another home was set.
    TorvelHome::setCurrent(TorvelHome(home));
    EXPECT_EQ(SessionSnapshot::projectFolderLabel(home), std::nullopt);
    EXPECT_TRUE(SessionSnapshot::isUnhelpfulHookCwd(home + "/.codex"));
}

TEST_F(ProjectFolderLabels, recognisesUnhelpfulHookFolders) {
    // Only home itself and a metadata folder directly in it are unhelpful, after "~" and "." are
    // resolved. A folder below the metadata folder, or a metadata folder inside "code", is still
    // useful.
    const std::pair<std::string, bool> cases[] = {
        {home, true},
        {home + "/", true},
        {home + "/.claude", true},
        {home + "/./.codex", true},
        {home + "/.torvel", true},
        {"~/.gemini", true},
        {home + "/.claude/projects", false},
        {home + "/code/.claude", false},
        {home + "/.trae-cn", true},
        {"/", false},
        {"/tmp", false},
    };
    for (const auto& [cwd, unhelpful] : cases) EXPECT_EQ(SessionSnapshot::isUnhelpfulHookCwd(cwd), unhelpful) << cwd;

    // Two things must hold: the name is the last part of the home path, and the folder is home or
    // a metadata folder directly in it. "me" fails for "code", and "code" fails for home.
    EXPECT_TRUE(SessionSnapshot::isHomeDirectoryBasename("me", home));
    EXPECT_TRUE(SessionSnapshot::isHomeDirectoryBasename("me", home + "/.claude"));
    EXPECT_FALSE(SessionSnapshot::isHomeDirectoryBasename("me", home + "/code"));
    EXPECT_FALSE(SessionSnapshot::isHomeDirectoryBasename("code", home));
}

TEST_F(ProjectFolderLabels, decodesCursorProjectFoldersAgainstTheFileSystem) {
    struct Case {
        const char* name;
        std::vector<std::string> folders;  // made under home before the first lookup
        std::string encodedTail;           // follows the home stem
        Optional leaf;
        Optional label;
    };
    // With both "code/my/app" and "code/my-app" on disk, "-code-my-app" gives "app", the shorter
    // match. If nothing matches, the whole tail without its first hyphen is the leaf. Leaf and
    // label differ only when a metadata folder is found on disk: the leaf is ".claude" and the
    // label "proj".
    const Case cases[] = {
        {"the shortest existing tail wins", {"code/my/app", "code/my-app"}, "-code-my-app", "app", "app"},
        {"a hyphen inside a folder name", {"code/my-app"}, "-code-my-app", "my-app", "my-app"},
        {"nothing on disk", {}, "-code-my-app", "code-my-app", "code-my-app"},
        {"a metadata folder peeled to its project", {"proj/.claude"}, "-proj-.claude", ".claude", "proj"},
        {"a metadata folder not on disk", {}, "-proj-.claude", "proj-.claude", "proj-.claude"},
        {"a trailing hyphen", {"code/app"}, "-code-app-", "code-app-", "code-app-"},
    };
    for (const Case& c : cases) {
        // Each case has its own home, so its paths are new to the process-wide leaf cache.
        const TemporaryHome caseHome;
        // The folders must exist before the lookups below, since the first answer for a path is
        // kept.
        for (const std::string& folder : c.folders) caseHome.makeFolder(folder);
        const std::string cwd = caseHome.cursorProject(c.encodedTail);
        EXPECT_EQ(SessionSnapshot::displayNameLeafFromCursorProjectsPath(cwd), c.leaf) << c.name;
        EXPECT_EQ(SessionSnapshot::projectFolderLabel(cwd), c.label) << c.name;
        // Decoding affects the label only; the project folder path remains the encoded folder as
        // given.
        EXPECT_EQ(SessionSnapshot::projectFolderPath(cwd), cwd) << c.name;
    }
}

TEST_F(ProjectFolderLabels, readsCursorProjectsPathsOfEveryShape) {
    // This folder is what lets "-code-app" decode to "app" below; without it the answer would be
    // "code-app".
    temporaryHome.makeFolder("code/app");
    const std::string stem = temporaryHome.stem();
    const std::string projects = home + "/.cursor/projects/";

    // The home folder itself has no leaf: the plain last component is the label.
    EXPECT_EQ(SessionSnapshot::displayNameLeafFromCursorProjectsPath(projects + stem), std::nullopt);
    // The label here is the full encoded home name, hyphens included.
    EXPECT_EQ(SessionSnapshot::projectFolderLabel(projects + stem), stem);

    // A folder below the encoded project still names it, and the project folder path stops there.
    const std::string transcripts = projects + stem + "-code-app/agent-transcripts";
    EXPECT_EQ(SessionSnapshot::projectFolderLabel(transcripts), "app");
    EXPECT_EQ(SessionSnapshot::projectFolderPath(transcripts), projects + stem + "-code-app");

    // An encoding of a folder outside home is decoded against home all the same.
    EXPECT_EQ(SessionSnapshot::displayNameLeafFromCursorProjectsPath(projects + "opt-tools-kit"), "opt-tools-kit");

    // No leaf comes from the projects folder without an entry, from a path outside it, or from
    // ".Cursor", as the match heeds letter case.
    EXPECT_EQ(SessionSnapshot::displayNameLeafFromCursorProjectsPath(projects), std::nullopt);
    EXPECT_EQ(SessionSnapshot::displayNameLeafFromCursorProjectsPath(home + "/code/app"), std::nullopt);
    EXPECT_EQ(SessionSnapshot::displayNameLeafFromCursorProjectsPath(home + "/.Cursor/projects/" + stem + "-code-app"),
              std::nullopt);
}

TEST_F(ProjectFolderLabels, keepsAnAnswerOnceGiven) {
    const std::string cwd = temporaryHome.cursorProject("-code-my-app");
    // Nothing is on disk yet, so the fallback is the whole tail. That answer stays even after the
    // folder is made, though a fresh lookup would find "my-app".
    EXPECT_EQ(SessionSnapshot::displayNameLeafFromCursorProjectsPath(cwd), "code-my-app");
    temporaryHome.makeFolder("code/my-app");
    EXPECT_EQ(SessionSnapshot::displayNameLeafFromCursorProjectsPath(cwd), "code-my-app");
    // A new path string is decoded afresh.
    EXPECT_EQ(SessionSnapshot::displayNameLeafFromCursorProjectsPath(cwd + "/"), "my-app");
}

TEST_F(ProjectFolderLabels, peelsTheProjectBeforeAMetadataFolder) {
    const std::string stem = temporaryHome.stem();
    // The answer is the single piece just before the metadata name, so "opt-proj-.cursor" gives
    // "proj". With only the home stem or nothing in front there is no project to name.
    const std::pair<std::string, Optional> encoded[] = {
        {stem + "-proj-.claude", "proj"},
        {"proj-.claude", "proj"},
        {"opt-proj-.cursor", "proj"},
        {stem + "-.claude", std::nullopt},
        {"-.claude", std::nullopt},
        {".claude", std::nullopt},
        {"proj-.trae-cn", std::nullopt},  // hyphenated names never form one piece
        {"proj-app", std::nullopt},
    };
    for (const auto& [name, expected] : encoded) {
        EXPECT_EQ(SessionSnapshot::peelEncodedProjectTailBeforeMetadataDir(name), expected) << name;
    }

    // The second argument must be the metadata folder's own name; passing "app" gives nothing. The
    // parent must also be usable: home, the root and the hyphenated "my-app" are all refused.
    EXPECT_EQ(SessionSnapshot::peelProjectNameBeforeMetadataDir(home + "/code/app/.claude", ".claude"), "app");
    EXPECT_EQ(SessionSnapshot::peelProjectNameBeforeMetadataDir(home + "/code/app/.claude", "app"), std::nullopt);
    EXPECT_EQ(SessionSnapshot::peelProjectNameBeforeMetadataDir(home + "/.claude", ".claude"), std::nullopt);
    EXPECT_EQ(SessionSnapshot::peelProjectNameBeforeMetadataDir(home + "/code/my-app/.claude", ".claude"),
              std::nullopt);
    EXPECT_EQ(SessionSnapshot::peelProjectNameBeforeMetadataDir("/.claude", ".claude"), std::nullopt);
}

TEST_F(ProjectFolderLabels, rejectsLaunchKindsAsAgentNames) {
    // A name is junk when it is a known launch word in any letter case, followed by nothing or by
    // digits alone. A hyphen, a space, a further letter or leading digits make it a real name, and
    // so does the empty string.
    const std::pair<std::string, bool> cases[] = {
        {"claude", true},       {"Claude", true},     {"codex2", true},   {"qodercli12", true},
        {"pi", true},           {"GROK\u0663", true},  // digits of any script
        {"claude-main", false}, {"claude 2", false},  {"2claude", false}, {"codex2b", false},
        {"", false},            {"claudes", false},   {"opencode-2", false},
    };
    for (const auto& [name, junk] : cases) EXPECT_EQ(SessionSnapshot::isJunkAgentName(name), junk) << name;
}

TEST_F(ProjectFolderLabels, acceptsOnlyInformativePaneNamesTabLabelsAndTitles) {
    // Surrounding white space is trimmed and a blank result counts as absent. A launch word such
    // as "claude" is accepted here, although isJunkAgentName rejects it.
    EXPECT_EQ(SessionSnapshot::usableHerdrPaneName(" claude\n"), "claude");
    EXPECT_EQ(SessionSnapshot::usableHerdrPaneName(" \t"), std::nullopt);
    EXPECT_EQ(SessionSnapshot::usableHerdrPaneName(std::nullopt), std::nullopt);

    const std::pair<Optional, Optional> tabs[] = {
        {"   ", std::nullopt}, {" 3 ", std::nullopt}, {"12", std::nullopt}, {"\u00BD", std::nullopt},
        {"tab 3", "tab 3"},     {" Build\n", "Build"}, {std::nullopt, std::nullopt},
    };
    for (const auto& [label, expected] : tabs) {
        EXPECT_EQ(SessionSnapshot::usableTabLabel(label), expected) << label.value_or("<absent>");
    }

    // Leading status glyphs and spaces are removed first, and what is left is then compared as a
    // whole. So "* codex" gives nothing, while "Claude Code Review" survives although it begins
    // with a rejected title. A "*" further inside the text is left alone.
    const std::pair<Optional, Optional> titles[] = {
        {"\u2802 Refactor parser", "Refactor parser"},
        {"\u2733 Claude Code", std::nullopt},
        {"\u25D0 \u25D1\u25CF * \u25CB", std::nullopt},
        {"\u2736  Fix flaky test \n", "Fix flaky test"},
        {"* codex", std::nullopt},
        {"TERMINAL", std::nullopt},
        {"Claude Code Review", "Claude Code Review"},
        {"Fix * in parser", "Fix * in parser"},
        // A glyph with a variation selector is another character and stays.
        {"\u2733\uFE0F Deploy", "\u2733\uFE0F Deploy"},
        {"  ", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [title, expected] : titles) {
        EXPECT_EQ(SessionSnapshot::usableTerminalTitle(title), expected) << title.value_or("<absent>");
    }
}

TEST_F(ProjectFolderLabels, namesASnapshotAfterItsProjectFolder) {
    // Without a folder there is no label, so the name falls back to "Session".
    SessionSnapshot snapshot(std::nullopt, TorvelClock::system());
    EXPECT_EQ(snapshot.projectDisplayName(), "Session");
    snapshot.cwd = home + "/code/app/.claude";
    EXPECT_EQ(snapshot.projectDisplayName(), "app");
    // Home has no label, so the fallback returns; the earlier "app" must not linger after the
    // folder changes.
    snapshot.cwd = home;
    EXPECT_EQ(snapshot.projectDisplayName(), "Session");
}
