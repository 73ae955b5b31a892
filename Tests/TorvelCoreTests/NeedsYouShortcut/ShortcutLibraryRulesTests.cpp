/*
 * Checks the rules that decide which folder and which files may supply shortcuts, and how the
 * result of a run is described and compared. The rules work on plain facts, a mode and an owner,
 * so the tables cover other owners, symlinks and odd permissions without touching the disk.
 * Folders are judged more strictly than files: root may own a file but not the folder.
 */
#include "TorvelCore/NeedsYouShortcut/ShortcutLibraryRules.h"
#include "TorvelCore/NeedsYouShortcut/ShortcutRunOutcome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace torvel {
namespace {

using ShortcutLibraryRules::FileFacts;
using ShortcutLibraryRules::FolderState;

// The user id every rule is asked about; 1001 in the tables stands for somebody else and 0 for
// root.
constexpr uid_t user = 1000;

TEST(ShortcutLibraryRules, runsOnlyFromAFolderOnlyTheUserCanWriteTo) {
    struct Case {
        const char* label;
        std::optional<FileFacts> folder;
        FolderState state;
    };
    // A usable folder is a real directory, owned by the user, with no write bit for group or
    // others. 0755 passes because it adds only read and search; 0770 fails on the group's write
    // bit alone.
    const std::vector<Case> cases{
        {"missing", std::nullopt, FolderState::missing},
        {"the user's, 0700", FileFacts{S_IFDIR | 0700, user}, FolderState::usable},
        {"the user's, 0755", FileFacts{S_IFDIR | 0755, user}, FolderState::usable},
        {"0777", FileFacts{S_IFDIR | 0777, user}, FolderState::unsafe},
        {"group-writable", FileFacts{S_IFDIR | 0770, user}, FolderState::unsafe},
        {"another user's", FileFacts{S_IFDIR | 0700, 1001}, FolderState::unsafe},
        {"root's", FileFacts{S_IFDIR | 0755, 0}, FolderState::unsafe},
        {"a symlink", FileFacts{S_IFLNK | 0777, user}, FolderState::unsafe},
        {"a file", FileFacts{S_IFREG | 0600, user}, FolderState::unsafe},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortcutLibraryRules::folderState(c.folder, user), c.state) << c.label;
}

TEST(ShortcutLibraryRules, listsTheUsersOwnExecutablesByTheirPlainNames) {
    // A leading dot, an empty name or a slash is enough to refuse a name. Spaces, digits and
    // non-ASCII letters are accepted.
    for (const char* name : {".hidden", "", ".", "..", "a/b"}) EXPECT_FALSE(ShortcutLibraryRules::acceptsName(name)) << name;
    for (const char* name : {"notify", "cmd2", "with space", "ünï"}) EXPECT_TRUE(ShortcutLibraryRules::acceptsName(name)) << name;

    struct Case {
        const char* label;
        FileFacts file;
        // Passed in beside the mode, since whether this user can run a file is a separate answer
        // from its permission bits.
        bool executable;
        bool accepted;
    };
    // The file must be regular, executable, owned by the user or root, and not writable by group
    // or others. The last row is marked executable and still fails, because a directory is no
    // regular file.
    const std::vector<Case> cases{
        {"the user's executable", {S_IFREG | 0700, user}, true, true},
        {"not executable", {S_IFREG | 0600, user}, false, false},
        {"root's, through a symlink", {S_IFREG | 0755, 0}, true, true},
        {"group-writable, through a symlink", {S_IFREG | 0775, user}, true, false},
        {"world-writable", {S_IFREG | 0757, user}, true, false},
        {"another user's", {S_IFREG | 0755, 1001}, true, false},
        {"a folder", {S_IFDIR | 0700, user}, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortcutLibraryRules::acceptsFile(c.file, c.executable, user), c.accepted) << c.label;
    }
}

TEST(ShortcutRunOutcome, describesItselfForTheLog) {
    // The seconds are rounded to two decimals, 0.5234 to 0.52.
    EXPECT_EQ(ShortcutRunOutcome::ran(0.5234).description(), "ran(seconds: 0.52)");
    EXPECT_EQ(ShortcutRunOutcome::timedOut().description(), "timedOut");
    EXPECT_EQ(ShortcutRunOutcome::ran(1), ShortcutRunOutcome::ran(1));
    // The duration is part of equality, so two runs that both succeeded still differ when their
    // times do.
    EXPECT_NE(ShortcutRunOutcome::ran(1), ShortcutRunOutcome::ran(2));
    EXPECT_NE(ShortcutRunOutcome::missing(), ShortcutRunOutcome::failed());
}

} // namespace
} // namespace torvel
