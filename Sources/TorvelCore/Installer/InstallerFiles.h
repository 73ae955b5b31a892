#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The plain file-system questions and moves of the installer. Writes of other programs' files go
// through `writeText`, which is atomic, keeps the file's mode and writes through a link; the app's
// own files go through `writeOwnFile`, which never does.
namespace torvel::InstallerFiles {

bool exists(const std::string& path);       // anything at the path, links followed
bool isDirectory(const std::string& path);
bool isExecutableFile(const std::string& path);
bool isRegularFileNotLink(const std::string& path);
void createDirectories(const std::string& path);  // errors ignored
// The app's own folder: missing levels owner-only (0700), existing ones left as they are; errors ignored.
void createOwnDirectories(const std::string& path);
bool removeItem(const std::string& path);          // a file, link or empty folder
void removeTree(const std::string& path);          // errors ignored
std::vector<std::string> listNames(const std::string& folder);  // empty when it cannot be listed

// The file's text; none when it is missing, unreadable or not UTF-8.
std::optional<std::string> readText(const std::string& path);

// What a read found: no file, a file that cannot be read as UTF-8 text, or its text.
struct TextRead {
    bool exists = false;
    std::optional<std::string> text;  // none when the file exists but cannot be read as text
};
TextRead readExisting(const std::string& path);

// Replaces (or creates, with `newFileMode`) the file's contents; equal contents are not written.
// True when the file holds `text` afterwards.
bool writeText(const std::string& path, std::string_view text, mode_t newFileMode = 0644);
// The app's own file (its hook script, plugin files and records): a link at the path is replaced
// by a regular file and its target left alone; a regular file with equal contents only gets
// `mode`. True when a regular file at the path holds `text` with `mode` afterwards.
bool writeOwnFile(const std::string& path, std::string_view text, mode_t mode = 0644);
// The folder part of a path.
std::string folderOf(const std::string& path);

} // namespace torvel::InstallerFiles
