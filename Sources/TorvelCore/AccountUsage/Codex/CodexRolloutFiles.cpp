/*
 * Lists the rollout files under a Codex home and reads either end of one. The listing walks the
 * "sessions" tree and records each file's path and modification time. The tail is trimmed to start
 * at a line, and the head is the first line up to a size cap. Failed reads give no value, while
 * unreadable folders simply add nothing to the list.
 */
#include "TorvelCore/AccountUsage/Codex/CodexRolloutFiles.h"

#include "TorvelCore/Transcripts/FileWindow.h"
#include "TorvelCore/Transcripts/SessionFileSearch.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel::CodexRolloutFiles {

namespace {

// Codex files its rollouts by year, month and day; a little deeper is tolerated, links are not followed.
constexpr int deepestLevel = 6;

// "sessions" itself is level 0, so files in a year/month/day folder are found at level 3, and
// folders below level 6 are not entered.
void collect(const std::string& folder, int level, std::vector<CodexUsageReader::Rollout>& into) {
    for (const std::string& name : SessionFileSearch::entryNames(folder).value_or(std::vector<std::string>{})) {
        const std::string path = folder + "/" + name;
        struct stat info {};
        // Being `lstat`, this reports a link as a link, which matches neither branch below; a
        // linked folder therefore cannot lead the walk into a loop. An entry that has vanished
        // since the listing is skipped.
        if (::lstat(path.c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            if (level < deepestLevel) collect(path, level + 1, into);
        } else if (S_ISREG(info.st_mode) && name.starts_with("rollout-") && name.ends_with(".jsonl")) {
            into.push_back({path, saturatingTimePoint(info.st_mtim.tv_sec, info.st_mtim.tv_nsec)});
        }
    }
}

} // namespace

std::vector<CodexUsageReader::Rollout> list(const std::string& home) {
    std::vector<CodexUsageReader::Rollout> rollouts;
    collect(home + "/sessions", 0, rollouts);
    return rollouts;
}

std::optional<Bytes> tail(const std::string& path, std::size_t byteCount) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::optional<Bytes> window = FileWindow::tail(path, byteCount);
    // A file that fits whole starts at a real line, so nothing is cut: with a limit of 100, a file
    // of 100 bytes is kept as it is and one of 101 is trimmed.
    if (!window || static_cast<std::uint64_t>(info.st_size) <= byteCount) return window;
    // The read starts inside a line: begin at the next one.
    const auto feed = std::find(window->begin(), window->end(), static_cast<std::uint8_t>('\n'));
    // Without any newline in the window, the bytes are returned untrimmed.
    if (feed != window->end()) window->erase(window->begin(), feed + 1);
    return window;
}

std::optional<Bytes> head(const std::string& path) {
    // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; the `fstat` check then
    // rejects it, testing the very file that was opened.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return std::nullopt;
    }
    Bytes line;
    std::array<std::uint8_t, 65'536> chunk{};
    while (line.size() < CodexUsageReader::headBytes) {
        // Asking for no more than the remaining room keeps the line within `headBytes`; a longer
        // line comes back cut at that size.
        const std::size_t wanted = std::min(chunk.size(), CodexUsageReader::headBytes - line.size());
        const ssize_t count = ::read(descriptor, chunk.data(), wanted);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            ::close(descriptor);
            return std::nullopt;
        }
        // At the end of the file, what was gathered is the result: a last line without a newline
        // counts, and an empty file gives empty bytes, not none.
        if (count == 0) break;
        const auto end = chunk.begin() + count;
        const auto feed = std::find(chunk.begin(), end, static_cast<std::uint8_t>('\n'));
        line.insert(line.end(), chunk.begin(), feed);
        if (feed != end) break;
    }
    ::close(descriptor);
    return line;
}

} // namespace torvel::CodexRolloutFiles
