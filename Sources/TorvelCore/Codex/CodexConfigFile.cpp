/*
 * Reads a configuration file together with the metadata that identifies its version, and swaps in
 * new text only while that version is still on disk. An edit starts with readApprovalFile, whose
 * result goes to replaceApprovalFile; that one calls stillMatches before writing and again just
 * before placing the new file. The caller must hold persistenceLock from the read to the
 * replacement, since no function here takes it. Two line-level TOML helpers work on single lines
 * without touching the disk.
 */
#include "TorvelCore/Codex/CodexConfigFile.h"

#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Support/UUID.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

namespace torvel::CodexConfigFile {

namespace {

// A relative path is taken from the working directory, or from "/" when that can't be read: "a/b"
// under "/tmp" becomes "/tmp/a/b".
std::string absoluteStandardized(const std::string& path) {
    if (!path.empty() && path.front() == '/') return PathString::standardized(path, "");
    char buffer[PATH_MAX];
    const std::string cwd = ::getcwd(buffer, sizeof buffer) ? buffer : "/";
    return PathString::standardized(cwd + "/" + path, "");
}

// Every link resolved; for a missing file its folder is resolved and the name kept.
std::string resolvedPath(const std::string& logical) {
    // With a null buffer realpath allocates its result, so each branch copies it and frees it.
    if (char* real = ::realpath(logical.c_str(), nullptr)) {
        std::string result(real);
        std::free(real);
        return result;
    }
    const std::string folder = PathString::deletingLastPathComponent(logical);
    if (char* real = ::realpath(folder.c_str(), nullptr)) {
        std::string result(real);
        std::free(real);
        return PathString::appendingPathComponent(result, PathString::lastPathComponent(logical));
    }
    return logical;
}

// None on an open or read error. Reading stops once the content passes maximumSize, so the result
// may be cut short there; the caller has to reject an oversized result.
std::optional<std::string> readAll(const std::string& path) {
    // With O_NONBLOCK, opening a FIFO that took the file's place returns at once instead of
    // waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    while (true) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (count == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(count));
        if (bytes.size() > maximumSize) break;
    }
    ::close(fd);
    return bytes;
}

// write may accept only part of the bytes, so the loop goes on from `done`; an interrupted call is
// repeated, and a call that makes no progress counts as failure.
bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// Whole time in one integer, so two times compare in one step: 2 s and 5 ns give 2'000'000'005.
std::int64_t nanoseconds(const struct timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

// The mutex is never deleted, so code that still runs during static destruction at exit can lock
// it.
std::mutex& persistenceLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

// Keeps both the path as asked and the path with links resolved: the first is read again later,
// the second is where the replacement lands, so a symbolic link stays a link. A permitted missing
// file comes back with just these two paths filled in.
std::optional<ApprovalFile> readApprovalFile(const std::string& path, bool allowMissing) {
    ApprovalFile file;
    file.logical = absoluteStandardized(path);
    file.resolved = resolvedPath(file.logical);
    struct stat info {};
    if (::stat(file.resolved.c_str(), &info) != 0) {
        if (errno != ENOENT || !allowMissing) return std::nullopt;
        struct stat linkInfo {};
        // Something at the path whose target is missing (a dangling link) is not ours to create.
        if (::lstat(file.logical.c_str(), &linkInfo) == 0) return std::nullopt;
        return file;
    }
    if (!S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) > maximumSize) return std::nullopt;
    // The size is checked again after reading because the file may have grown since the stat.
    std::optional<std::string> bytes = readAll(file.resolved);
    if (!bytes || bytes->size() > maximumSize || !Text::isValidUTF8(*bytes)) return std::nullopt;
    file.text = *bytes;
    file.data = std::move(bytes);
    // The mask drops the file type and keeps the permission, set-id and sticky bits.
    file.permissions = info.st_mode & 07777;
    file.inode = static_cast<std::uint64_t>(info.st_ino);
    file.modifiedNanoseconds = nanoseconds(info.st_mtim);
    file.owner = info.st_uid;
    file.group = info.st_gid;
    return file;
}

// Reads the file afresh from its logical path, so a link that now leads elsewhere shows up as a
// different resolved path. The inode tells apart a file swapped in with the same bytes. A file
// that was missing must still be missing.
bool stillMatches(const ApprovalFile& file) {
    const std::optional<ApprovalFile> current = readApprovalFile(file.logical, !file.exists());
    if (!current) return false;
    if (!file.exists()) return !current->exists() && current->resolved == file.resolved;
    return current->resolved == file.resolved && current->data == file.data && current->inode == file.inode &&
           current->permissions == file.permissions && current->modifiedNanoseconds == file.modifiedNanoseconds;
}

bool replaceApprovalFile(const ApprovalFile& file, std::string_view text) {
    if (!stillMatches(file)) return false;
    if (file.data && *file.data == text) return true;
    const std::string folder = PathString::deletingLastPathComponent(file.resolved);
    // The temporary file shares the target's folder, which keeps rename within one file system,
    // where it replaces the target in one step.
    const std::string temporary = PathString::appendingPathComponent(folder, ".skerrow-" + UUID::random().uuidString() + ".tmp");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, file.permissions);
    if (fd < 0) return false;
    // The umask can remove bits from the mode given to open (0666 under umask 022 creates 0644),
    // so fchmod sets the exact mode.
    bool written = writeAll(fd, text) && ::fchmod(fd, file.permissions) == 0;
    // Keeping the owner needs privileges we normally lack; our own files already have it.
    if (written && file.owner && file.group) (void)::fchown(fd, *file.owner, *file.group);
    // Content reaches the disk before the name points to it, and the version check is repeated
    // because writing and syncing took time.
    written = written && ::fsync(fd) == 0 && stillMatches(file);
    bool placed = false;
    // After a rename the temporary name is gone and the unlink below finds nothing; after a link,
    // or a failure, the unlink removes the leftover name.
    if (written) {
        placed = file.exists() ? ::rename(temporary.c_str(), file.resolved.c_str()) == 0
                               : ::link(temporary.c_str(), file.resolved.c_str()) == 0;
    }
    ::close(fd);
    ::unlink(temporary.c_str());
    return placed;
}

// A "#" counts only outside quotes: `a = "x#y" # z` becomes `a = "x#y" ` with its trailing space.
std::string stripTomlComment(std::string_view line) {
    char quote = 0;
    for (std::size_t index = 0; index < line.size(); ++index) {
        const char c = line[index];
        // Backslash escapes exist only in double quotes; skipping the next character keeps `\"`
        // from closing the string.
        if (quote == '"' && c == '\\') {
            ++index;
            continue;
        }
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '#') return std::string(line.substr(0, index));
        if (c == '"' || c == '\'') quote = c;
    }
    return std::string(line);
}

// Dots split only outside quotes, and the quotes themselves are dropped: `[a."b.c"] # z` gives "a"
// and "b.c".
std::optional<std::vector<std::string>> tomlTableSegments(std::string_view line) {
    const std::string s = Text::trimmed(stripTomlComment(line));
    if (s.size() < 2 || s.front() != '[' || s.back() != ']' || s.starts_with("[[")) return std::nullopt;
    const std::string inner = s.substr(1, s.size() - 2);
    std::vector<std::string> segments;
    std::string current;
    char quote = 0;
    for (std::size_t index = 0; index < inner.size(); ++index) {
        const char c = inner[index];
        if (quote) {
            if (c == quote) {
                quote = 0;
            } else if (quote == '"' && c == '\\' && index + 1 < inner.size()) {
                current += inner[++index];
            } else {
                current += c;
            }
            continue;
        }
        if (c == '.') {
            segments.push_back(current);
            current.clear();
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else {
            current += c;
        }
    }
    segments.push_back(current);
    // Blank segments are discarded, so `[ ]` names no table and gives none.
    std::vector<std::string> kept;
    for (const std::string& segment : segments) {
        std::string trimmedSegment = Text::trimmed(segment);
        if (!trimmedSegment.empty()) kept.push_back(std::move(trimmedSegment));
    }
    if (kept.empty()) return std::nullopt;
    return kept;
}

} // namespace torvel::CodexConfigFile
