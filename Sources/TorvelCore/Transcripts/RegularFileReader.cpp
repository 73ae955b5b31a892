/*
 * Opens a file once, keeps the descriptor only if it is a regular file, and serves positioned
 * reads from it until destruction.
 */
#include "TorvelCore/Transcripts/RegularFileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel {

RegularFileReader::RegularFileReader(const std::string& path) {
    const int opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (opened < 0) return;
    struct stat info {};
    // Checking the open descriptor, not the path, ensures that the file tested is the one later
    // read.
    if (::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(opened);
        return;
    }
    descriptor = opened;
    length = static_cast<std::uint64_t>(info.st_size);
}

RegularFileReader::~RegularFileReader() {
    if (descriptor >= 0) ::close(descriptor);
}

std::optional<Bytes> RegularFileReader::read(std::uint64_t offset, std::size_t count) const {
    if (descriptor < 0) return std::nullopt;
    Bytes bytes(count);
    std::size_t filled = 0;
    while (filled < count) {
        // An explicit offset leaves the descriptor's file position alone, so reads do not depend
        // on each other's order.
        const ssize_t got = ::pread(descriptor, bytes.data() + filled, count - filled, static_cast<off_t>(offset + filled));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;   // the file shrank while it was read
        filled += static_cast<std::size_t>(got);
    }
    // Drops the unfilled end, so the result's size is the number of bytes read.
    bytes.resize(filled);
    return bytes;
}

} // namespace torvel
