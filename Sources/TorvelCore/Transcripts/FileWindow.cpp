#include "TorvelCore/Transcripts/FileWindow.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel::FileWindow {

namespace {

bool isContinuationByte(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none.
std::size_t sequenceLength(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

// The window's bytes, and whether it cut the file before and after them; fewer bytes when the
// file shrinks while it is read.
std::optional<Bytes> readRange(const std::string& path, bool fromEnd, std::size_t maxBytes, bool& cutStart,
                               bool& cutEnd) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    const std::size_t length = std::min(size, maxBytes);
    const std::size_t offset = fromEnd ? size - length : 0;
    cutStart = offset > 0;
    cutEnd = offset + length < size;
    Bytes bytes(length);
    std::size_t filled = 0;
    while (filled < length) {
        const ssize_t count =
            ::pread(descriptor, bytes.data() + filled, length - filled, static_cast<off_t>(offset + filled));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            ::close(descriptor);
            return std::nullopt;
        }
        if (count == 0) break;   // the file shrank while it was read
        filled += static_cast<std::size_t>(count);
    }
    ::close(descriptor);
    bytes.resize(filled);
    return bytes;
}

void dropCutCharacterAtStart(Bytes& bytes) {
    std::size_t skip = 0;
    while (skip < bytes.size() && skip < 3 && isContinuationByte(bytes[skip])) ++skip;
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(skip));
}

void dropCutCharacterAtEnd(Bytes& bytes) {
    // Find the last lead byte among the final four; drop it and its tail when its sequence is incomplete.
    for (std::size_t back = 1; back <= std::min<std::size_t>(4, bytes.size()); ++back) {
        const std::uint8_t byte = bytes[bytes.size() - back];
        if (isContinuationByte(byte)) continue;
        const std::size_t needed = sequenceLength(byte);
        if (needed > back) bytes.resize(bytes.size() - back);
        return;
    }
}

} // namespace

std::optional<Bytes> head(const std::string& path, std::size_t maxBytes) {
    bool cutStart = false, cutEnd = false;
    std::optional<Bytes> bytes = readRange(path, false, maxBytes, cutStart, cutEnd);
    if (bytes && cutEnd) dropCutCharacterAtEnd(*bytes);
    return bytes;
}

std::optional<Bytes> tail(const std::string& path, std::size_t maxBytes) {
    bool cutStart = false, cutEnd = false;
    std::optional<Bytes> bytes = readRange(path, true, maxBytes, cutStart, cutEnd);
    if (bytes && cutStart) dropCutCharacterAtStart(*bytes);
    return bytes;
}

} // namespace torvel::FileWindow
