/*
 * Reads a transcript's time and size, and searches its end for the newest real interaction. The
 * search reads a window at the end of the file and hands it to the transcript parser, widening the
 * window while the parser answers Unknown. A file that cannot be opened, is empty or is not a
 * regular file also gives Unknown, so callers cannot tell these cases apart.
 */
#include "TorvelCore/Liveness/TranscriptFacts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

namespace torvel::TranscriptEvidence {

namespace {

constexpr std::uint64_t firstWindow = 256 * 1024;
// Doubling from 256 KiB gives windows of 512 KiB, 1, 2 and 4 MiB, so at most five reads for one
// search.
constexpr std::uint64_t lastWindow = 4 * 1024 * 1024;

TimePoint modificationTime(const struct stat& status) {
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(
        std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
}

// pread may return fewer bytes than asked, so it is repeated until the buffer is full. Reaching
// the end early, as when the file shrank after its size was taken, counts as failure.
bool readAt(int fd, std::uint64_t offset, std::string& into) {
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t got = ::pread(fd, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

std::optional<TranscriptFacts> transcriptFacts(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return TranscriptFacts{modificationTime(status), static_cast<std::uint64_t>(status.st_size)};
}

TranscriptInteraction::Newest readNewestRealInteraction(const std::string& path, std::optional<TimePoint> horizon) {
    // O_NONBLOCK keeps the open from waiting on a FIFO with no writer; the regular-file test below
    // then turns it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return TranscriptInteraction::Unknown{};
    TranscriptInteraction::Newest answer = TranscriptInteraction::Unknown{};
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        const auto size = static_cast<std::uint64_t>(status.st_size);
        for (std::uint64_t window = firstWindow;; window = std::min(window * 2, lastWindow)) {
            // A 300 KiB file is read first for its last 256 KiB, then whole, and the loop ends
            // there.
            const std::uint64_t length = std::min(window, size);
            std::string bytes(length, '\0');
            if (!readAt(fd, size - length, bytes)) break;
            std::string_view tail = bytes;
            if (length < size) {
                // The window's first line is most likely cut.
                if (const std::size_t newline = tail.find('\n'); newline != std::string_view::npos) {
                    // The dropped line is not lost for good, since a wider window starts earlier
                    // and takes it in.
                    tail.remove_prefix(newline + 1);
                }
            }
            answer = TranscriptInteraction::newestRealInteraction(tail, horizon);
            // A definite answer ends the search, as older lines could not hold anything newer.
            if (!std::holds_alternative<TranscriptInteraction::Unknown>(answer)) break;
            if (length == size || window >= lastWindow) break;
        }
    }
    ::close(fd);
    return answer;
}

} // namespace torvel::TranscriptEvidence
