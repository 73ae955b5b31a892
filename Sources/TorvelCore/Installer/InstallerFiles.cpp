/*
 * Answers the installer's questions about files and makes its changes on disk. Reading separates a
 * missing file from one that cannot be taken as text, so a caller need not replace contents it
 * could not read. Writing takes two paths: `writeText` loads the current file state and hands it
 * back for replacement, while `writeOwnFile` looks at the path itself and puts a new file over
 * whatever is not already right.
 */
#include "TorvelCore/Installer/InstallerFiles.h"

#include "TorvelCore/Codex/CodexConfigFile.h"
#include "TorvelCore/Support/AtomicFile.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace torvel::InstallerFiles {

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    // `access` alone would also accept a folder that can be entered, so the regular-file test
    // comes first.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool isRegularFileNotLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void createDirectories(const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
}

void createOwnDirectories(const std::string& path) {
    // Starts past a root slash and makes one level per turn: "/a/b" tries "/a", then "/a/b".
    // `mkdir` fails on a level that exists and leaves its mode alone.
    std::size_t at = path.starts_with('/') ? 1 : 0;
    while (at <= path.size()) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        if (slash > 0) ::mkdir(path.substr(0, slash).c_str(), 0700);
        at = slash + 1;
    }
}

bool removeItem(const std::string& path) {
    std::error_code error;
    // `remove` reports a missing path as false without an error, so true means that something was
    // really removed.
    return std::filesystem::remove(path, error) && !error;
}

void removeTree(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::vector<std::string> listNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A failure midway ends the loop, and the names gathered so far are still returned.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    return names;
}

std::optional<std::string> readText(const std::string& path) {
    const std::optional<Bytes> bytes = FileContents::read(path);
    if (!bytes || !Text::isValidUTF8(asStringView(*bytes))) return std::nullopt;
    return std::string(asStringView(*bytes));
}

TextRead readExisting(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        struct stat linkInfo {};
        // A dangling link is something we must not write through.
        if (::lstat(path.c_str(), &linkInfo) == 0) return {true, std::nullopt};
        // A missing file reads as empty text, so `text` is none only when something is there.
        return {false, std::string()};
    }
    return {true, readText(path)};
}

bool writeText(const std::string& path, std::string_view text, mode_t newFileMode) {
    std::optional<ApprovalFile> file = CodexConfigFile::readApprovalFile(path, true);
    if (!file) return false;
    // Only a file about to be created takes `newFileMode`.
    if (!file->exists()) file->permissions = newFileMode;
    return CodexConfigFile::replaceApprovalFile(*file, text);
}

bool writeOwnFile(const std::string& path, std::string_view text, mode_t mode) {
    struct stat info {};
    // `lstat` keeps a link from passing as the file, even when its target holds equal text.
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        const std::optional<Bytes> current = FileContents::read(path);
        // The mask drops the file type, so only the permission bits are compared and `chmod` runs
        // just when they differ.
        if (current && asStringView(*current) == text) return (info.st_mode & 07777) == mode || ::chmod(path.c_str(), mode) == 0;
    }
    // Renamed over the path: a link there is replaced, never written through.
    return AtomicFile::write(path, text, mode).succeeded();
}

std::string folderOf(const std::string& path) { return PathString::deletingLastPathComponent(path); }

} // namespace torvel::InstallerFiles
