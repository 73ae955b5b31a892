#include "TorvelCore/Status/Done/DoneRecordLog.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel {

namespace {

// Closes its descriptor when it goes; -1 holds nothing.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int fd) : fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// A plain single-link regular file of the owner with mode 0600; looser bits are tightened once.
bool isPrivateFile(int fd, uid_t owner, struct stat& info) {
    if (::fstat(fd, &info) != 0) return false;
    if (!S_ISREG(info.st_mode) || info.st_uid != owner || info.st_nlink != 1) return false;
    if ((info.st_mode & 07777) == 0600) return true;
    if (::fchmod(fd, 0600) != 0 || ::fstat(fd, &info) != 0) return false;
    return S_ISREG(info.st_mode) && info.st_uid == owner && info.st_nlink == 1 && (info.st_mode & 07777) == 0600;
}

// Writes every byte, retrying interrupted and partial writes; false when the file stopped taking them.
bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

} // namespace

void DoneRecordLog::append(const std::string& bytes) const {
    const auto length = static_cast<std::int64_t>(bytes.size());
    if (length > cap) return;
    const std::size_t slash = filePath.rfind('/');
    if (slash == std::string::npos) return;
    const std::string folder = filePath.substr(0, slash);
    const std::string name = filePath.substr(slash + 1);
    if (folder.empty() || name.empty()) return;

    ::mkdir(folder.c_str(), 0700);
    const Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (directory.fd < 0) return;
    struct stat folderInfo {};
    if (::fstat(directory.fd, &folderInfo) != 0 || folderInfo.st_uid != ownerID) return;

    const Descriptor file(::openat(directory.fd, name.c_str(),
                                   O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.fd < 0) return;
    // Another copy of the app may be writing: its row is never waited for, ours is dropped.
    if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0) return;
    struct stat info {};
    if (isPrivateFile(file.fd, ownerID, info) && info.st_size >= 0 && info.st_size <= cap - length) {
        // A row cut short by a failed write would glue itself to the next row: take it back.
        if (!writeAll(file.fd, bytes)) {
            while (::ftruncate(file.fd, info.st_size) != 0 && errno == EINTR) {}
        }
    }
    ::flock(file.fd, LOCK_UN);
}

} // namespace torvel
