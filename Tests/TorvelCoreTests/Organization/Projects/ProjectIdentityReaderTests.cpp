/*
 * Checks how a folder path is resolved to its project root and to the repository it shares with
 * other work trees. The reader walks upwards to a .git entry, follows pointer files and a
 * commondir if there are any, and answers with either a verified read or an unknown one. Most
 * cases use a fake tree, which can also fail on demand and count its calls. One test repeats the
 * main path on a real file system.
 */
#include "TorvelCore/Organization/Projects/ProjectIdentityReader.h"
#include "TorvelCore/Support/TorvelHome.h"

#include "Support/FakeProjectTree.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace torvel;
using namespace torvel::ProjectIdentityReader;

namespace {

using FakeTree = torvel::testing::FakeProjectTree;

ProjectPathIdentity local(const std::string& path, const std::string& volume = "vol") { return {"local", volume, path}; }

ProjectIdentityRead verified(const std::string& root, std::optional<std::string> common, const std::string& input) {
    return {ProjectReadState::verified, local(root), common ? std::optional(local(*common)) : std::nullopt, local(input), false};
}

// A default-built read stands for every refusal, so comparing with it also proves that no partial
// identity was filled in.
const ProjectIdentityRead unknownRead{};

} // namespace

TEST(ProjectIdentityReader, readsRootsAndCommonRepositoriesFromAFakeTree) {
    FakeTree tree;
    tree.folder("/w/app/.git");
    tree.folder("/w/app/src");
    // The relative path counts from the folder holding commondir, so "../.." leads from
    // /w/app/.git/worktrees/fix to /w/app/.git. The line break at the end is not part of it.
    tree.file("/w/app/.git/worktrees/fix/commondir", "../..\n");
    tree.file("/w/app-fix/.git", "gitdir: /w/app/.git/worktrees/fix\n");
    tree.folder("/w/notes");
    tree.folder("/w/super/.git/modules/lib");
    // A relative gitdir counts from the folder of the pointer file: /w/super/lib and
    // ../.git/modules/lib give /w/super/.git/modules/lib. There is no commondir there, so that
    // folder is itself the common repository.
    tree.file("/w/super/lib/.git", "gitdir: ../.git/modules/lib");
    tree.file("/w/bad/.git", "not a pointer");
    tree.file("/w/empty/.git", "");
    // A commondir must name one other folder. Two lines, blanks only and a path to itself are each
    // refused, instead of falling back to the .git folder that holds it.
    tree.file("/w/two/.git/commondir", "a\nb");
    tree.file("/w/blank/.git/commondir", " \n\t");
    tree.file("/w/loop/.git/commondir", "/w/loop/.git");
    tree.file("/w/file", "text");
    tree.folder("/w/broken");
    // A .git that cannot be examined differs from one that is absent: /w/notes is verified without
    // a repository, while this folder must stay unknown.
    tree.failing.insert("/w/broken/.git");
    // A chain of four pointer files ends in a git folder; a fifth is one too many.
    tree.file("/c/p1/.git", "gitdir: /c/p2/.git");
    tree.file("/c/p2/.git", "gitdir: /c/p3/.git");
    tree.file("/c/p3/.git", "gitdir: /c/p4/.git");
    tree.file("/c/p4/.git", "gitdir: /c/repo/.git");
    tree.folder("/c/repo/.git");
    tree.file("/c/p0/.git", "gitdir: /c/p1/.git");

    struct Case {
        std::string path;
        ProjectIdentityRead expected;
    };
    // The root is the folder where the walk met a .git, whatever the pointers lead to: /c/p1 keeps
    // itself as root with /c/repo/.git as repository. The last path is given with its length
    // because a plain literal would end at the null character and read as /w/notes, which is
    // verified.
    const std::vector<Case> cases{
        {"/w/app/src", verified("/w/app", "/w/app/.git", "/w/app/src")},
        {"/w/app-fix", verified("/w/app-fix", "/w/app/.git", "/w/app-fix")},
        {"/w/notes", verified("/w/notes", std::nullopt, "/w/notes")},
        {"/w/super/lib", verified("/w/super/lib", "/w/super/.git/modules/lib", "/w/super/lib")},
        {"/c/p1", verified("/c/p1", "/c/repo/.git", "/c/p1")},
        {"/c/p0", unknownRead},
        {"/w/bad", unknownRead},
        {"/w/empty", unknownRead},
        {"/w/two", unknownRead},
        {"/w/blank", unknownRead},
        {"/w/loop", unknownRead},
        {"/w/file", unknownRead},
        {"/w/missing", unknownRead},
        {"/w/broken", unknownRead},
        {std::string("/w/notes\0/x", 10), unknownRead},
    };
    const Files files = tree.files();
    for (const Case& c : cases) EXPECT_EQ(read(c.path, "local", files), c.expected) << c.path;
}

TEST(ProjectIdentityReader, walksTwelveFoldersAtMost) {
    FakeTree tree;
    // There is no .git here, so the walk must reach the top, with "/" counted too. From folder 11
    // that makes 12 folders and is allowed; from folder 12 it would take 13.
    tree.folder("/1/2/3/4/5/6/7/8/9/10/11/12");
    const Files files = tree.files();
    EXPECT_EQ(read("/1/2/3/4/5/6/7/8/9/10/11", "local", files).state, ProjectReadState::verified);
    EXPECT_EQ(read("/1/2/3/4/5/6/7/8/9/10/11/12", "local", files), unknownRead);
}

TEST(ProjectIdentityReader, refusesOtherHostsAndRelativePathsWithoutTouchingFiles) {
    // The home is shared by the whole process, so it is put back at the end. An ASSERT that failed
    // in between would return early and skip that.
    const TorvelHome saved = TorvelHome::current();
    TorvelHome::setCurrent(TorvelHome("/home/ana"));
    FakeTree tree;
    tree.folder("/home/ana/Documents/Codex/w");
    const Files files = tree.files();
    EXPECT_EQ(read("/w", "remote:box", files), unknownRead);
    EXPECT_EQ(read("w/app", "local", files), unknownRead);
    // Must come before the reads below, because the local one does go to the files.
    EXPECT_EQ(tree.calls, 0);
    // Being scratch is decided from the path alone, so it is reported even for a host whose files
    // cannot be read.
    EXPECT_TRUE(read("/home/ana/Documents/Codex/w", "remote:box", files).isScratch);
    const ProjectIdentityRead scratch = read("/home/ana/Documents/Codex/w", "local", files);
    EXPECT_TRUE(scratch.isScratch);
    EXPECT_EQ(scratch.state, ProjectReadState::verified);
    TorvelHome::setCurrent(saved);
}

TEST(ProjectIdentityReader, readsARealTreeAndNeverBlocksOnAFifo) {
    torvel::testing::TemporaryFolder folder;
    // The temporary folder may itself lie behind a link, and the reader answers with resolved
    // paths, so the expected ones must start from the resolved base.
    const std::string base = std::filesystem::canonical(folder.path()).string();
    const auto write = [](const std::string& path, const std::string& content) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before anything reads it.
        std::ofstream(path) << content;
    };
    std::filesystem::create_directories(base + "/app/.git/worktrees/fix");
    std::filesystem::create_directories(base + "/app/src");
    write(base + "/app/.git/worktrees/fix/commondir", "../..\n");
    write(base + "/fix/.git", "gitdir: " + base + "/app/.git/worktrees/fix\n");
    // The link lies outside app, so its root can be found only by walking up from the target.
    std::filesystem::create_symlink(base + "/app/src", base + "/link");
    std::filesystem::create_directories(base + "/fifo");
    // Opening a fifo for reading normally waits for a writer, and none ever comes here; a reader
    // that opened it without checking would hang the test.
    ASSERT_EQ(::mkfifo((base + "/fifo/.git").c_str(), 0600), 0);
    std::filesystem::create_directories(base + "/big/.git");
    // One byte over the limit of 8192, while the file below fits it exactly.
    write(base + "/big/.git/commondir", std::string(8193, 'a'));
    std::filesystem::create_directories(base + "/fits/.git");
    write(base + "/fits/.git/commondir", std::string(8192, 'a'));

    const Files& files = Files::local();
    const ProjectIdentityRead clone = read(base + "/link", "local", files);
    // ASSERT, because the lines below dereference identities that only a verified read is sure to
    // hold.
    ASSERT_EQ(clone.state, ProjectReadState::verified);
    EXPECT_EQ(clone.inputPath->path, base + "/app/src") << "a link reads as the folder it names";
    EXPECT_EQ(clone.root->path, base + "/app");
    EXPECT_EQ(clone.commonRepository->path, base + "/app/.git");
    EXPECT_FALSE(clone.root->volume.empty());

    const ProjectIdentityRead linked = read(base + "/fix", "local", files);
    ASSERT_EQ(linked.state, ProjectReadState::verified);
    EXPECT_EQ(linked.root->path, base + "/fix");
    // Clone and linked work tree have different roots but the same repository identity, volume
    // included, which is what lets them be recognised as one project.
    EXPECT_EQ(linked.commonRepository, clone.commonRepository);

    EXPECT_EQ(read(base + "/fifo", "local", files), unknownRead);
    EXPECT_EQ(std::get<ReadFailure>(files.smallFile(base + "/big/.git/commondir")), ReadFailure{});
    EXPECT_EQ(std::get<std::string>(files.smallFile(base + "/fits/.git/commondir")).size(), 8192u);
    EXPECT_EQ(read(base + "/fits", "local", files), unknownRead) << "read, then refused for naming nothing";
    // A missing path is a successful answer with nothing in it, not a ReadFailure; on a failure
    // std::get would throw.
    EXPECT_FALSE(std::get<std::optional<Metadata>>(files.metadata(base + "/nothing")).has_value());
}

TEST(ProjectIdentityRead, survivesEncodingWithAbsentIdentitiesLeftOut) {
    const ProjectIdentityRead read = verified("/w", std::nullopt, "/w");
    const JSON json = read.toJSON();
    EXPECT_FALSE(json.contains("commonRepository"));
    EXPECT_EQ(ProjectIdentityRead::fromJSON(json), read);
    // A verified state without its root and input path is refused as a whole, not read with gaps.
    EXPECT_EQ(ProjectIdentityRead::fromJSON(JSON{{"state", "verified"}}), std::nullopt);
}
