/*
 * Feeds the git readers literal text, real files and JSON, and compares what comes back with
 * tables of expected values. The two parsers take plain strings, so their tests need no disk. The
 * folder walk runs against small repositories built under a temporary root, where a .git may be a
 * folder, a pointer file or something unreadable. The fixture swaps the process-wide home for one
 * inside that root before a test and puts the old one back afterwards, so tests that use it share
 * global state for as long as they run.
 */
#include "TorvelCore/Git/GitBranchReader.h"
#include "TorvelCore/Git/SessionGitFacts.h"

#include "TorvelCore/Support/TorvelHome.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace torvel;

namespace {

// Gives a test its own temporary root and a home inside it. The home is global, so it is saved
// before the swap and restored in TearDown.
class GitBranchReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running. With an empty root,
        // write("repo/.git/HEAD") would aim at /repo on the real disk.
        ASSERT_FALSE(temporary.path().empty());
        root = temporary.path();
        savedHome = TorvelHome::current();
        TorvelHome::setCurrent(TorvelHome(root + "/home"));
    }
    void TearDown() override {
        TorvelHome::setCurrent(savedHome);
    }

    // Creates the missing parent folders first, since opening an ofstream does not. Binary mode
    // puts bytes such as \xff on disk as they are given.
    void write(const std::string& relativePath, std::string_view contents) const {
        const std::filesystem::path path = root + "/" + relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
    }
    // Returns the absolute path, so a table row can create a folder and name it in one expression.
    // A folder that is already there is no error.
    std::string folder(const std::string& relativePath) const {
        std::filesystem::create_directories(root + "/" + relativePath);
        return root + "/" + relativePath;
    }

    torvel::testing::TemporaryFolder temporary{"torvel-git"};
    std::string root;
    TorvelHome savedHome{"/"};
};

// nested(3) gives "/d0/d1/d2". The leading slash lets it be appended straight to a root, and
// nothing is created on disk.
std::string nested(int levels) {
    std::string path;
    for (int i = 0; i < levels; ++i) path += "/d" + std::to_string(i);
    return path;
}

} // namespace

TEST(GitBranchReader, parsesHEADContents) {
    struct Case {
        const char* contents;
        std::optional<std::string> branch;
    };
    // A ref under refs/heads/ loses that prefix, while another ref stays whole. Text that is no
    // ref needs at least seven hex digits and is cut to the first seven, in the case it came in.
    // Digits are counted as characters, not bytes: the full-width row has eight digits of three
    // bytes and keeps seven.
    const Case cases[] = {
        {"ref: refs/heads/main\n", "main"},
        {"ref: refs/heads/feature/login", "feature/login"},
        {"  ref: refs/heads/x \n\n", "x"},
        {"ref: refs/remotes/origin/main\n", "refs/remotes/origin/main"},
        {"ref: ", std::nullopt},              // trimmed to "ref:", too short for an id
        {"ref: refs/heads/", std::nullopt},
        {"ref:refs/heads/main", std::nullopt},  // neither a ref nor hexadecimal
        {"3f2b8c1e9a4d4e7fb2c10d9e8f7a6b5c4d3e2f1a\n", "3f2b8c1"},
        {"ABCDEF0", "ABCDEF0"},
        {"abcdef", std::nullopt},    // 6 characters
        {"abcdefg1", std::nullopt},  // g is no hex digit
        {"\uFF10\uFF11\uFF12\uFF41\uFF42\uFF23\uFF14\uFF15", "\uFF10\uFF11\uFF12\uFF41\uFF42\uFF23\uFF14"},
        {"\uFF47bcdef12", std::nullopt},  // a full-width g
        {"e\u0301bcdef12", std::nullopt}, // a combined character is not a digit
        {"", std::nullopt},
        {" \n", std::nullopt},
        {"hello world", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(GitBranchReader::parseHEAD(c.contents), c.branch) << c.contents;
}

TEST(GitBranchReader, parsesGitdirPointers) {
    struct Case {
        const char* contents;
        const char* base;
        std::optional<std::string> path;
    };
    // A relative target is joined to the base and normalised as text: "./x/../y//z/" on "/w"
    // becomes "/w/y/z". An absolute target ignores the base. The keyword is case-sensitive, its
    // colon must follow at once, and blank space after the colon is optional.
    const Case cases[] = {
        {"gitdir: ../main/.git/worktrees/feat\n", "/work/feat", "/work/main/.git/worktrees/feat"},
        {"gitdir:\t/abs/repo/.git/modules/lib  \n", "/elsewhere", "/abs/repo/.git/modules/lib"},
        {"gitdir:.git-real", "/w/p", "/w/p/.git-real"},
        {"gitdir: ./x/../y//z/", "/w", "/w/y/z"},
        {"gitdir:   ", "/w", std::nullopt},
        {"GITDIR: /x", "/w", std::nullopt},
        {"gitdir : /x", "/w", std::nullopt},
        {"not a pointer", "/w", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GitBranchReader::parseGitdirPointer(c.contents, c.base), c.path) << c.contents;
    }
}

TEST_F(GitBranchReaderTest, readsTheBranchOfTheNearestRepository) {
    write("repo/.git/HEAD", "ref: refs/heads/feature/login\n");
    write("detached/.git/HEAD", "3f2b8c1e9a4d4e7fb2c10d9e8f7a6b5c4d3e2f1a\n");
    write("home/proj/.git/HEAD", "ref: refs/heads/home-branch\n");
    struct Case {
        std::string cwd;
        std::optional<GitBranchInfo> info;
    };
    // The start is cleaned of "." and ".." and need not exist, as the not/created/yet row shows.
    // The `plain` row also needs the folders above the temporary root to hold no repository within
    // reach of the walk.
    const Case cases[] = {
        {root + "/repo", GitBranchInfo{"feature/login", false}},
        {folder("repo/src/deep"), GitBranchInfo{"feature/login", false}},
        {root + "/repo/src/./deep/../deep/", GitBranchInfo{"feature/login", false}},
        {root + "/repo/not/created/yet", GitBranchInfo{"feature/login", false}},
        {root + "/detached", GitBranchInfo{"3f2b8c1", false}},
        {"~/proj", GitBranchInfo{"home-branch", false}},  // the injected home, not $HOME
        {folder("plain"), std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(GitBranchReader::read(c.cwd), c.info) << c.cwd;
}

TEST_F(GitBranchReaderTest, followsGitdirFilesOfWorktreesAndSubmodules) {
    write("main/.git/HEAD", "ref: refs/heads/main\n");
    write("main/.git/worktrees/feat/HEAD", "ref: refs/heads/feat\n");
    write("main/.git/modules/lib/HEAD", "ref: refs/heads/vendored\n");
    write("feat/.git", "gitdir: ../main/.git/worktrees/feat\n");
    write("main/lib/.git", "gitdir: " + root + "/main/.git/modules/lib\n");
    folder("main/lib/src");
    struct Case {
        const char* cwd;
        std::optional<GitBranchInfo> info;
    };
    // The flag is true for a pointer into .git/worktrees and false for one into .git/modules,
    // though both are .git files. One pointer is relative to its own folder, the other absolute.
    const Case cases[] = {
        {"/feat", GitBranchInfo{"feat", true}},
        {"/main/lib/src", GitBranchInfo{"vendored", false}},
        {"/main", GitBranchInfo{"main", false}},
    };
    for (const auto& c : cases) EXPECT_EQ(GitBranchReader::read(root + c.cwd), c.info) << c.cwd;
}

TEST_F(GitBranchReaderTest, givesUpTwelveFoldersAboveTheStart) {
    write("repo/.git/HEAD", "ref: refs/heads/main\n");
    // The start counts as the first folder. Eleven levels plus repo make twelve, so repo is the
    // last one looked at; with twelve levels it would be the thirteenth.
    EXPECT_EQ(GitBranchReader::read(root + "/repo" + nested(11)), (GitBranchInfo{"main", false}));
    EXPECT_EQ(GitBranchReader::read(root + "/repo" + nested(12)), std::nullopt);
}

// Whatever form the inner .git takes, finding one ends the walk, so a broken repository gives
// nothing rather than the branch of its parent.
TEST_F(GitBranchReaderTest, aBrokenInnerRepositoryHidesTheOuterOne) {
    write("outer/.git/HEAD", "ref: refs/heads/outer\n");
    folder("outer/missingHEAD/.git");
    folder("outer/folderHEAD/.git/HEAD");
    write("outer/badHEAD/.git/HEAD", "not a head at all\n");
    write("outer/invalidUTF8/.git/HEAD", "ref: refs/heads/\xff\xfe\n");
    write("outer/garbledPointer/.git", "this is not a pointer\n");
    write("outer/danglingPointer/.git", "gitdir: ../nowhere/.git/worktrees/x\n");
    // A FIFO must not hang the reader.
    ASSERT_EQ(::mkfifo((folder("outer/fifoHEAD/.git") + "/HEAD").c_str(), 0600), 0);
    for (const char* inner :
         {"missingHEAD", "folderHEAD", "badHEAD", "invalidUTF8", "garbledPointer", "danglingPointer", "fifoHEAD"}) {
        EXPECT_EQ(GitBranchReader::read(root + "/outer/" + inner), std::nullopt) << inner;
    }
    // Shows that the outer repository can be read, so the empty results above come from the inner
    // folders.
    EXPECT_EQ(GitBranchReader::read(root + "/outer"), (GitBranchInfo{"outer", false}));
}

TEST(GitBranchReader, theRootFolderWithoutARepositoryGivesNothing) {
    struct stat info {};
    if (::stat("/.git", &info) == 0) GTEST_SKIP() << "this machine has a repository at /";
    EXPECT_EQ(GitBranchReader::read("/"), std::nullopt);
}

TEST(SessionGitFacts, roundTripsThroughJSONAndRefusesPartialRecords) {
    const SessionGitFacts facts{true, true, 3};
    EXPECT_EQ(facts.toJSON(), JSON::parse(R"({"treeClean": true, "hasUpstream": true, "unpushedCount": 3})"));
    EXPECT_EQ(SessionGitFacts::fromJSON(facts.toJSON()), facts);
    // An unknown key is ignored, so a record with extra fields still loads.
    EXPECT_EQ(SessionGitFacts::fromJSON(JSON::parse(
                  R"({"treeClean": false, "hasUpstream": false, "unpushedCount": 0, "future": 1})")),
              (SessionGitFacts{false, false, 0}));
    // A missing key, a string for a boolean, a fractional count and an array are each refused
    // whole; no default fills the gap.
    for (const char* text : {R"({"treeClean": true, "hasUpstream": true})",
                             R"({"treeClean": "yes", "hasUpstream": true, "unpushedCount": 1})",
                             R"({"treeClean": true, "hasUpstream": true, "unpushedCount": 1.5})", R"([])"}) {
        EXPECT_EQ(SessionGitFacts::fromJSON(JSON::parse(text)), std::nullopt) << text;
    }
}
