/*
 * Answers two questions about an open Codex rollout file: whether its first line names a desktop
 * app as originator, and when the file was last modified. Nullopt means the question can't be
 * answered, which differs from false.
 */
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace torvel {

std::optional<bool> JSONLTailer::codexRolloutDesktopAnswer(int fd) {
    if (fd < 0) return std::nullopt;
    constexpr std::size_t chunk = 64 * 1024;
    // Checked before each read: after 30 full chunks (1,966,080 bytes) reading goes on, after 31
    // (2,031,616) it gives up.
    constexpr std::size_t maxGathered = 1'999'999;
    std::string gathered;
    std::string buffer(chunk, '\0');
    off_t offset = 0;
    while (true) {
        if (gathered.size() > maxGathered) return std::nullopt;
        // pread leaves the descriptor's own position alone, so other readers of fd are not
        // disturbed.
        const ssize_t got = ::pread(fd, buffer.data(), chunk, offset);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (got == 0) return std::nullopt;  // the first line is not complete yet
        const std::string_view read(buffer.data(), static_cast<std::size_t>(got));
        if (const std::size_t newline = read.find('\n'); newline != std::string_view::npos) {
            gathered.append(read.substr(0, newline));
            return codexFirstLineDesktopAnswer(gathered);
        }
        gathered.append(read);
        offset += got;
    }
}

// A session_meta record with an object payload always gets an answer; without an originator it is
// false.
std::optional<bool> JSONLTailer::codexFirstLineDesktopAnswer(std::string_view firstLine) {
    const std::optional<JSON> record = JSONReading::parse(firstLine);
    if (!record || !record->is_object() || JSONReading::string(*record, "type") != "session_meta") return std::nullopt;
    const JSON* payload = JSONReading::member(*record, "payload");
    if (!payload || !payload->is_object()) return std::nullopt;
    return isCodexAppOriginator(JSONReading::string(*payload, "originator"));
}

std::optional<TimePoint> JSONLTailer::codexRolloutModificationDate(int fd) {
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) return std::nullopt;
    return saturatingTimePoint(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
}

} // namespace torvel
