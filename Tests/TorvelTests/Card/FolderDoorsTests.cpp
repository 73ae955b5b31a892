/*
 * Checks which paths a folder door may open, and the texts that describe such doors. The first
 * test builds real files, links and a directory on disk and hands FolderDoors an opener that only
 * records, so nothing opens on the desktop. The second works on path strings alone, with English
 * wording looked up by key.
 */
#include "Torvel/Card/FolderDoors.h"
#include "Torvel/L10n/L10n.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace torvel;

class RecordingOpener final : public FolderOpener {
public:
    std::vector<QUrl> opened;
    void openDirectory(const QUrl& directory) override { opened.push_back(directory); }
};

const TextLookup english = [](std::string_view key) { return L10n::text(key, "en"); };

TEST(FolderDoors, opensOnlyWhatResolvesToADirectory) {
    torvel::testing::TemporaryFolder folder;
    std::filesystem::create_directories(folder.file("project"));
    const std::string script = folder.write("run.sh", "#!/bin/sh\necho hi\n");
    // The script is made executable, so its refusal shows that the rule asks for a directory.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const std::string launcher = folder.write("app.desktop", "[Desktop Entry]\nExec=true\n");
    std::filesystem::create_symlink(script, folder.file("link-to-script"));
    std::filesystem::create_symlink(folder.file("project"), folder.file("link-to-project"));
    // The path is resolved once the directory exists, as canonical fails on a missing path. The
    // plain, slashed and linked rows must all open this one URL, ending in a slash.
    const std::string canonicalProject = std::filesystem::canonical(folder.file("project")).string() + "/";

    const struct {
        std::string path;
        bool opens;
    } cases[] = {
        {folder.file("project"), true},
        {folder.file("project") + "/", true},
        {folder.file("link-to-project"), true},
        {folder.file("readme.txt"), false},
        {script, false},
        {launcher, false},
        {folder.file("link-to-script"), false},
        {folder.file("missing"), false},
        {"", false},
    };
    // The table holds only path strings, so the file may be written after it, but it must exist
    // before the loop. Otherwise this row would merely repeat the missing-path case.
    folder.write("readme.txt", "text");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        RecordingOpener opener;
        EXPECT_EQ(FolderDoors::open(c.path, opener), c.opens);
        // This must stop the test on a mismatch, because the next check reads the first recorded
        // URL.
        ASSERT_EQ(opener.opened.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(opener.opened[0], QUrl::fromLocalFile(QString::fromStdString(canonicalProject)));
        }
    }
}

// Blank entries are skipped when choosing the destination and when listing the rest. A chosen path
// keeps its own spaces: "Open " followed by "  /x/Spaced  " gives three spaces in a row.
TEST(FolderDoors, coworkDoorNamesItsFirstFolderAndListsTheRest) {
    const struct {
        std::vector<std::string> folders;
        std::optional<std::string> destination;
        std::string tooltip;
    } cases[] = {
        {{"", "   ", "/x/Project"}, "/x/Project", "Open /x/Project"},
        {{"  /x/Spaced  "}, "  /x/Spaced  ", "Open   /x/Spaced  "},
        {{}, std::nullopt, ""},
        {{"/a/Reports", " ", "/b/Notes", "/c/Drafts"}, "/a/Reports", "Open /a/Reports\n/b/Notes\n/c/Drafts"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderDoors::coworkDestination(c.folders), c.destination);
        EXPECT_EQ(FolderDoors::coworkTooltip(c.folders, english), c.tooltip);
    }
    EXPECT_EQ(FolderDoors::coworkSpokenLabel("/x/Project", english), "Open folder Project");
    // A trailing slash must not leave the spoken name empty.
    EXPECT_EQ(FolderDoors::coworkSpokenLabel("/Users/me/Reports/", english), "Open folder Reports");
    EXPECT_EQ(FolderDoors::terminalDoorText("/home/me/project", english), "Open /home/me/project");
}

} // namespace
