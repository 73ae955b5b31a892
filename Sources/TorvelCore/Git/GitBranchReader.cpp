/*
 * Climbs from a folder towards the root until one holds a ".git" entry, then turns that entry into
 * a branch name. A directory is taken as the git folder itself; anything else is read as a pointer
 * file naming it. Both ways end in branchFromHEAD, which hands the text of HEAD to parseHEAD. A
 * failure at any step after the entry is found ends the search with nothing, and no state is kept
 * between calls.
 */
#include "TorvelCore/Git/GitBranchReader.h"

#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel::GitBranchReader {

namespace {

constexpr int foldersTried = 12;
// HEAD and gitdir files are a line long; anything this large is not one.
constexpr std::size_t largestFileRead = 65536;

// Works on a whole grapheme, so a digit carrying a combining mark has two scalars and is refused.
// Fullwidth digits and letters count as hex besides the ASCII ones.
bool isHexDigit(std::string_view grapheme) {
    const std::u32string scalars = Text::scalars(grapheme);
    if (scalars.size() != 1) return false;
    const char32_t c = scalars.front();
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F') ||
           (c >= U'\uFF10' && c <= U'\uFF19') || (c >= U'\uFF21' && c <= U'\uFF26') ||
           (c >= U'\uFF41' && c <= U'\uFF46');
}

// The file's text, when it is a small regular file holding valid UTF-8. Non-blocking so
// that a FIFO planted in a repository cannot hang the reader.
std::optional<std::string> readUTF8File(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    // Checks the open descriptor rather than the path, so the file examined is the one read even
    // if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) > largestFileRead) {
        ::close(fd);
        return std::nullopt;
    }
    std::string contents;
    char buffer[4096];
    // Counts the bytes again because a file can grow after fstat. The loop may overshoot the limit
    // by at most one buffer, and the test after it refuses such a file.
    while (contents.size() <= largestFileRead) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (count == 0) break;
        contents.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    if (contents.size() > largestFileRead || !Text::isValidUTF8(contents)) return std::nullopt;
    return contents;
}

std::optional<GitBranchInfo> branchFromHEAD(const std::string& gitFolder, bool isWorktree) {
    const auto head = readUTF8File(gitFolder + "/HEAD");
    if (!head) return std::nullopt;
    auto branch = parseHEAD(*head);
    if (!branch) return std::nullopt;
    return GitBranchInfo{std::move(*branch), isWorktree};
}

} // namespace

std::optional<GitBranchInfo> read(std::string_view cwd) {
    std::string dir = PathString::standardized(cwd, TorvelHome::current().path);
    if (dir.empty()) return std::nullopt;  // no folder, so no repository (not the root's)
    for (int tried = 0; tried < foldersTried; ++tried) {
        const std::string dotGit = dir + "/.git";
        struct stat info {};
        if (::stat(dotGit.c_str(), &info) == 0) {
            // The nearest repository decides, even when it is broken.
            if (S_ISDIR(info.st_mode)) return branchFromHEAD(dotGit, false);
            const auto pointer = readUTF8File(dotGit);
            if (!pointer) return std::nullopt;
            const auto gitFolder = parseGitdirPointer(*pointer, dir);
            if (!gitFolder) return std::nullopt;
            // A pointer to "/src/app/.git/worktrees/fix" marks a worktree, while a submodule's
            // "/src/app/.git/modules/lib" does not.
            return branchFromHEAD(*gitFolder, Text::contains(*gitFolder, "/.git/worktrees/"));
        }
        std::string parent = PathString::deletingLastPathComponent(dir);
        // A parent equal to the folder, or empty, means there is nothing further up, so the climb
        // stops before its tries run out.
        if (parent == dir || parent.empty()) return std::nullopt;
        dir = std::move(parent);
    }
    return std::nullopt;
}

std::optional<std::string> parseHEAD(std::string_view contents) {
    const std::string text = Text::trimmed(contents);
    if (text.empty()) return std::nullopt;
    if (text.starts_with("ref: ")) {
        std::string_view ref = std::string_view(text).substr(5);
        // "ref: refs/heads/feature/x" gives "feature/x", slashes kept; "ref:
        // refs/remotes/origin/main" keeps its whole path. A bare "refs/heads/" leaves nothing and
        // is refused.
        if (ref.starts_with("refs/heads/")) ref.remove_prefix(11);
        if (ref.empty()) return std::nullopt;
        return std::string(ref);
    }
    const auto characters = Text::graphemes(text);
    // At least seven digits are needed to fill the short id. There is no upper bound, so 40-digit
    // SHA-1 and 64-digit SHA-256 ids both pass.
    if (characters.size() <= 6 || !std::all_of(characters.begin(), characters.end(), isHexDigit)) return std::nullopt;
    return Text::graphemePrefix(text, 7);
}

std::optional<std::string> parseGitdirPointer(std::string_view contents, std::string_view relativeTo) {
    const std::string text = Text::trimmed(contents);
    if (!text.starts_with("gitdir:")) return std::nullopt;
    std::string path = Text::trimmedSpacesAndTabs(std::string_view(text).substr(7));
    if (path.empty()) return std::nullopt;
    if (!path.starts_with('/')) path = PathString::appendingPathComponent(relativeTo, path);
    return PathString::standardized(path, TorvelHome::current().path);
}

} // namespace torvel::GitBranchReader
