/*
 * Finds the working tree and the common repository of a local folder by looking at files, without
 * running git. The walk climbs from the resolved input folder to the nearest folder with a ".git"
 * entry, then follows git's pointer files until it reaches a git folder without "commondir". Both
 * stages have a step limit, and a repeated entry ends the second one. File access goes through the
 * two operations in `Files`, so the walk itself does not depend on the local file system.
 */
#include "TorvelCore/Organization/Projects/ProjectIdentityReader.h"

#include "TorvelCore/Git/GitBranchReader.h"
#include "TorvelCore/Organization/Grouping/PanelGrouping.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel::ProjectIdentityReader {

namespace {

// Counts the folders searched for ".git", the input included: the input and at most eleven folders
// above it.
constexpr int walkLimit = 12;
// Counts the pointers followed from the ".git" entry. A linked worktree needs two: its ".git" file
// names a git folder, whose "commondir" names the shared one.
constexpr int pointerLimit = 4;

bool holdsNul(const std::string& text) { return text.find('\0') != std::string::npos; }

std::variant<std::optional<Metadata>, ReadFailure> localMetadata(const std::string& path) {
    // A C string would end at the NUL and name another file.
    if (holdsNul(path)) return ReadFailure{EINVAL};
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) {
        // Only ENOENT means missing, which lets the climb go on. Other errors, such as a denied
        // permission, leave open whether something is there, so they count as failures.
        if (errno == ENOENT) return std::optional<Metadata>();
        return ReadFailure{errno};
    }
    struct stat info {};
    if (::stat(resolved, &info) != 0) {
        // The path can disappear between the two calls, so this is again a missing path and not a
        // failure.
        if (errno == ENOENT) return std::optional<Metadata>();
        return ReadFailure{errno};
    }
    return std::optional<Metadata>(Metadata{resolved, std::to_string(static_cast<unsigned long long>(info.st_dev)),
                                            S_ISDIR(info.st_mode)});
}

std::variant<std::string, ReadFailure> localSmallFile(const std::string& path) {
    if (holdsNul(path)) return ReadFailure{EINVAL};
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return ReadFailure{errno};
    // Error 0 remains when the content is refused: not a regular file, empty, too large or not
    // valid UTF-8.
    std::variant<std::string, ReadFailure> result = ReadFailure{};
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
        // One byte above the limit tells a file of exactly 8,192 bytes, which is accepted, from a
        // longer one, which fills the buffer and is refused.
        std::string content(largestSmallFile + 1, '\0');
        std::size_t filled = 0;
        bool failed = false;
        while (filled < content.size()) {
            const ssize_t got = ::read(descriptor, content.data() + filled, content.size() - filled);
            // A signal interrupted the call before any data arrived, so the same read is tried
            // again.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                failed = true;
                result = ReadFailure{errno};
                break;
            }
            if (got == 0) break;
            filled += static_cast<std::size_t>(got);
        }
        content.resize(filled);
        if (!failed && filled > 0 && filled <= largestSmallFile && Text::isValidUTF8(content)) result = std::move(content);
    }
    ::close(descriptor);
    return result;
}

// Holds references to the host and the operations, so it must not outlive them; `read` uses it as
// a temporary within one call.
struct Walk {
    const std::string& host;
    const Files& files;
    bool isScratch;

    ProjectIdentityRead unknown() const { return {ProjectReadState::unknown, std::nullopt, std::nullopt, std::nullopt, isScratch}; }

    ProjectPathIdentity identity(const Metadata& metadata) const { return {host, metadata.volume, metadata.canonicalPath}; }

    // The metadata of an existing path; none for a failure or a missing path.
    std::optional<Metadata> existing(const std::string& path, bool& failed) const {
        auto answer = files.metadata(path);
        // The flag is set here but not cleared, so callers start with false and test it after a
        // call. An empty result alone does not tell a missing path from a failed one.
        if (const auto* failure = std::get_if<ReadFailure>(&answer)) {
            (void)failure;
            failed = true;
            return std::nullopt;
        }
        return std::get<std::optional<Metadata>>(answer);
    }

    // The error number is dropped because the walk answers `unknown` for whatever reason a pointer
    // cannot be read.
    std::optional<std::string> content(const std::string& path) const {
        auto answer = files.smallFile(path);
        if (auto* text = std::get_if<std::string>(&answer)) return std::move(*text);
        return std::nullopt;
    }

    ProjectIdentityRead run(const std::string& path) const {
        // A relative path would be resolved against the working directory of this process, which
        // says nothing about the folder meant.
        if (host != "local" || !path.starts_with('/') || holdsNul(path)) return unknown();
        bool failed = false;
        const auto input = existing(path, failed);
        if (failed || !input || !input->isDirectory) return unknown();

        Metadata current = *input;
        std::optional<Metadata> gitEntry;
        for (int folder = 1; !gitEntry; ++folder) {
            gitEntry = existing(PathString::appendingPathComponent(current.canonicalPath, ".git"), failed);
            if (failed) return unknown();
            if (gitEntry) break;
            const std::string parent = PathString::deletingLastPathComponent(current.canonicalPath);
            // The top was reached without a ".git" entry. That is a definite answer: the input
            // folder serves as its own root and there is no repository.
            if (parent.empty() || parent == current.canonicalPath) {
                return {ProjectReadState::verified, identity(*input), std::nullopt, identity(*input), isScratch};
            }
            // Tested after the top of the tree, so a twelfth folder that has no parent still gives
            // a verified read.
            if (folder == walkLimit) return unknown();
            const auto above = existing(parent, failed);
            if (failed || !above || !above->isDirectory) return unknown();
            current = *above;
        }
        // The root is fixed before pointers are followed, since these can lead to git folders
        // outside the working tree.
        const Metadata root = current;

        // Canonical paths are compared, so a loop is noticed even when links give the same entry
        // different names.
        std::set<std::string> visited{gitEntry->canonicalPath};
        Metadata entry = *gitEntry;
        for (int followed = 0;; ++followed) {
            std::optional<Metadata> target;
            if (entry.isDirectory) {
                const std::string commondir = PathString::appendingPathComponent(entry.canonicalPath, "commondir");
                const auto pointer = existing(commondir, failed);
                if (failed) return unknown();
                // Without "commondir" this git folder is the common one, and the walk ends. The
                // pointer limit is tested after this, so a fourth pointer may still lead to a
                // verified result.
                if (!pointer) {
                    return {ProjectReadState::verified, identity(root), identity(entry), identity(*input), isScratch};
                }
                if (followed >= pointerLimit) return unknown();
                const auto text = content(commondir);
                if (!text) return unknown();
                std::string named = Text::trimmed(*text);
                if (named.empty() || named.find('\n') != std::string::npos || holdsNul(named)) return unknown();
                // A relative name counts from the git folder that holds the file: "../.." in
                // "/r/.git/worktrees/a" leads to "/r/.git" once resolved.
                if (!named.starts_with('/')) named = PathString::appendingPathComponent(entry.canonicalPath, named);
                target = existing(named, failed);
                if (failed || !target || !target->isDirectory) return unknown();
            } else {
                if (followed >= pointerLimit) return unknown();
                const auto text = content(entry.canonicalPath);
                if (!text) return unknown();
                const auto named = GitBranchReader::parseGitdirPointer(
                    *text, PathString::deletingLastPathComponent(entry.canonicalPath));
                if (!named) return unknown();
                target = existing(*named, failed);
                // The target may be a file or a folder here; the next round treats it accordingly.
                if (failed || !target) return unknown();
            }
            if (!visited.insert(target->canonicalPath).second) return unknown();
            entry = *target;
        }
    }
};

} // namespace

const Files& Files::local() {
    // Built once on the first call, and the language makes that initialisation thread-safe.
    static const Files files{localMetadata, localSmallFile};
    return files;
}

ProjectIdentityRead read(const std::string& path, const std::string& host, const Files& files) {
    // Decided from the path before the walk starts, so an `unknown` read carries the flag too.
    const bool isScratch = !path.empty() && PanelGrouping::isCodexManagedWorktree(path, std::nullopt);
    return Walk{host, files, isScratch}.run(path);
}

} // namespace torvel::ProjectIdentityReader
