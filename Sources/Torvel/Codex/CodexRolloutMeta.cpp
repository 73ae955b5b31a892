/*
 * Turns the head of a rollout into a small record in three steps: a bounded read of the first
 * line, a JSON parse, and a pick of fields from the payload. A failure in the first two steps
 * gives no answer at all, while a missing cwd or originator just leaves that field empty.
 */
#include "Torvel/Codex/CodexRolloutMeta.h"

#include "Torvel/Codex/CodexThreadClassifier.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Text/Text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel {

namespace {

constexpr std::size_t firstLineLimit = 2'000'000;
constexpr std::size_t readChunk = 65'536;

// The path is taken from hook payloads, so only a regular file is read, and never past the limit.
std::optional<std::string> readFirstLine(const std::string& path, std::size_t maxBytes) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer. The file type is then
    // checked on the open descriptor, so the file tested is the file read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string line;
    std::string chunk(readChunk, '\0');
    bool failed = false;
    while (line.size() < maxBytes) {
        const ssize_t count = ::read(fd, chunk.data(), chunk.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            failed = true;
            break;
        }
        // At the end of the file the text gathered so far counts as the line, newline or not.
        if (count == 0) break;
        const auto bytes = std::string_view(chunk.data(), static_cast<std::size_t>(count));
        if (const auto newline = bytes.find('\n'); newline != std::string_view::npos) {
            line.append(bytes.substr(0, newline));
            break;
        }
        line.append(bytes);
    }
    ::close(fd);
    // UTF-8 is checked on the joined line because a chunk edge can split a character.
    if (failed || line.empty() || !Text::isValidUTF8(line)) return std::nullopt;
    return line;
}

} // namespace

std::optional<CodexRolloutMeta> readCodexRolloutMeta(const std::string& path) {
    const std::optional<std::string> line = readFirstLine(path, firstLineLimit);
    if (!line) return std::nullopt;
    const std::optional<JSON> record = JSONReading::parse(*line);
    if (!record || !record->is_object()) return std::nullopt;
    const JSON* payload = JSONReading::member(*record, "payload");
    if (!payload || !payload->is_object()) return std::nullopt;

    CodexRolloutMeta meta;
    // Only the originator depends on the record type; cwd and kind are taken from any payload
    // object.
    if (JSONReading::string(*record, "type") == "session_meta") {
        if (const auto originator = JSONReading::string(*payload, "originator")) {
            std::string trimmed = Text::trimmed(*originator);
            if (!trimmed.empty()) meta.originator = std::move(trimmed);
        }
    }
    meta.cwd = JSONReading::string(*payload, "cwd");
    meta.kind = CodexThreadClassifier::classify(JSONReading::member(*payload, "source"),
                                                JSONReading::member(*payload, "thread_source"));
    return meta;
}

} // namespace torvel
