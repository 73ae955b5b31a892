#include "TorvelCore/Claudechat/ClaudechatFiles.h"

#include "TorvelCore/Claudechat/IDBValueEnvelope.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace torvel::ClaudechatFiles {

namespace {

// The longest envelope header: a record version varint, 0xFF, a Blink version varint and the
// 13-byte trailer.
constexpr std::size_t headerProbeSize = 64;

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

bool readFully(int fd, std::uint8_t* into, std::size_t count, std::size_t& got) {
    got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, into + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

TimePoint modificationTime(const struct stat& status) {
    return saturatingTimePoint(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
}

std::optional<std::vector<Entry>> list(const std::string& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
    if (!directory) return std::nullopt;
    const int fd = ::dirfd(directory.get());
    std::vector<Entry> entries;
    while (const dirent* item = ::readdir(directory.get())) {
        const std::string name = item->d_name;
        if (name == "." || name == "..") continue;
        struct stat status {};
        Entry entry;
        entry.name = name;
        entry.path = folder + "/" + name;
        if (::fstatat(fd, item->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
            entry.regularFile = S_ISREG(status.st_mode);
            entry.folder = S_ISDIR(status.st_mode);
            entry.modified = modificationTime(status);
        }
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

void forEachRegularFileBeneath(const std::string& folder, const std::function<void(const Entry&)>& visit) {
    const std::optional<std::vector<Entry>> entries = list(folder);
    if (!entries) return;
    for (const Entry& entry : *entries) {
        if (entry.regularFile) visit(entry);
        if (entry.folder) forEachRegularFileBeneath(entry.path, visit);
    }
}

std::optional<Bytes> readStoredValue(const std::string& path) {
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)};
    if (file.fd < 0) return std::nullopt;
    struct stat status {};
    if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
        static_cast<std::uint64_t>(status.st_size) > storedValueMaximumSize) {
        return std::nullopt;
    }
    const std::size_t size = static_cast<std::size_t>(status.st_size);
    Bytes bytes(std::min(size, headerProbeSize));
    std::size_t got = 0;
    if (!readFully(file.fd, bytes.data(), bytes.size(), got)) return std::nullopt;
    bytes.resize(got);
    if (!IDBValueEnvelope::beginsWithHeader(bytes)) return std::nullopt;
    if (got < headerProbeSize) return bytes;
    // A file that grows while it is read is read to the size it had, which the cap allowed.
    bytes.resize(size);
    std::size_t rest = 0;
    if (!readFully(file.fd, bytes.data() + got, bytes.size() - got, rest)) return std::nullopt;
    bytes.resize(got + rest);
    return bytes;
}

} // namespace torvel::ClaudechatFiles
