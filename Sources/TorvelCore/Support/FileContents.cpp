/*
 * Reads a whole regular file into memory in chunks of up to 64 KiB. The size limit is checked
 * against the file's stated size first and against the bytes really read after that.
 */
#include "TorvelCore/Support/FileContents.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel::FileContents {

std::optional<Bytes> read(const std::string& path, std::size_t maximumSize) {
    // O_NONBLOCK has to be set in the open itself, since opening a FIFO with no writer would block
    // before its type can be checked.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) > maximumSize) {
        ::close(fd);
        return std::nullopt;
    }
    Bytes contents;
    // Only a hint: the loop reads to end of file, whatever size was stated.
    contents.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[65536];
    while (true) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        // A file that grows past the limit while it is read is refused as well.
        if (count < 0 || contents.size() + static_cast<std::size_t>(count > 0 ? count : 0) > maximumSize) {
            ::close(fd);
            return std::nullopt;
        }
        if (count == 0) break;
        contents.insert(contents.end(), buffer, buffer + count);
    }
    ::close(fd);
    return contents;
}

} // namespace torvel::FileContents
