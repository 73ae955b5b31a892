#include "TorvelCore/Transcripts/FileWindow.h"

#include "TorvelCore/Transcripts/RegularFileReader.h"

#include <algorithm>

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
    const RegularFileReader file(path);
    if (!file) return std::nullopt;
    const std::uint64_t size = file.size();
    const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(size, maxBytes));
    const std::uint64_t offset = fromEnd ? size - length : 0;
    cutStart = offset > 0;
    cutEnd = offset + length < size;
    return file.read(offset, length);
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
