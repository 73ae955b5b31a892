/*
 * Makes a private folder, copies directory trees into it and deletes it again. `create` makes the
 * parent when needed and then a uniquely named folder, `copyFolder` fills one subfolder of it, and
 * the destructor removes the lot. Below the two starting folders the copy goes from descriptor to
 * descriptor instead of by path, so renaming a folder midway does not change where it reads or
 * writes. `removeLeftovers` goes by name, type and owner alone and cannot tell a folder in use
 * from an abandoned one, so it must run before any is created.
 */
#include "TorvelCore/Claudechat/ClaudechatWorkingFolder.h"

#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Support/XDGBaseDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>

namespace torvel {

namespace {

constexpr mode_t folderMode = 0700;
constexpr mode_t fileMode = 0600;

// Owns one file descriptor. Copying is deleted because two owners would close the same number
// twice. A negative value means the open failed, and testing for it leaves errno as the open set
// it.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd; }
    explicit operator bool() const { return fd >= 0; }

private:
    int fd;
};

// Makes the folder and the missing ones on its way, each the user's alone.
bool makeFolders(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
    const std::string parent = PathString::deletingLastPathComponent(path);
    // The recursion ends at the first folder that exists, or at a path whose parent is empty or
    // the path itself.
    if (!parent.empty() && parent != path && !makeFolders(parent)) return false;
    // EEXIST counts as success because another process may have made the folder since the stat
    // above.
    return ::mkdir(path.c_str(), folderMode) == 0 || errno == EEXIST;
}

bool copyBytes(int from, int to) {
    char buffer[65536];
    while (true) {
        const ssize_t count = ::read(from, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        if (count == 0) return true;
        // A write may take fewer bytes than asked. If 65536 were read and the first write takes
        // 40000, the next one starts at 40000 and asks for 25536.
        for (ssize_t written = 0; written < count;) {
            const ssize_t step = ::write(to, buffer + written, static_cast<std::size_t>(count - written));
            if (step < 0 && errno == EINTR) continue;
            if (step <= 0) return false;
            written += step;
        }
    }
}

bool copyFile(int sourceFolder, int targetFolder, const char* name, const ClaudechatWorkingFolder::FileFilter& keep) {
    // Opened without blocking and without following a link, and checked once open, so what is
    // copied is the regular file that was looked at.
    const Descriptor source(::openat(sourceFolder, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    // ENOENT means the file vanished after it was listed, and ELOOP is how O_NOFOLLOW reports a
    // link; both are skipped without failing the whole copy.
    if (!source) return errno == ENOENT || errno == ELOOP;
    struct stat status {};
    if (::fstat(source.get(), &status) != 0) return false;
    if (!S_ISREG(status.st_mode) || !keep(source.get(), status)) return true;
    // The filter is given the descriptor and may have read from it, which moves its offset;
    // without the rewind the copy would lack the start of the file.
    if (::lseek(source.get(), 0, SEEK_SET) != 0) return false;
    // O_EXCL makes an existing target an error, so a copy never overwrites a file.
    const Descriptor target(::openat(targetFolder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, fileMode));
    if (!target || !copyBytes(source.get(), target.get())) return false;
    // The times are set after the last write, since each write would move the modification time
    // again.
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    return ::futimens(target.get(), times) == 0;
}

bool copyTree(int sourceFolder, int targetFolder, const ClaudechatWorkingFolder::FileFilter& keep) {
    // closedir closes the descriptor that fdopendir was given, so it gets a duplicate and
    // `sourceFolder` stays the caller's to close.
    const int listed = ::dup(sourceFolder);
    if (listed < 0) return false;
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::fdopendir(listed), ::closedir);
    // When fdopendir fails it has not taken the duplicate over, so it is closed by hand here.
    if (!directory) {
        ::close(listed);
        return false;
    }
    while (true) {
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // It is cleared each round because the calls below may have left it set.
        errno = 0;
        const dirent* item = ::readdir(directory.get());
        if (!item) return errno == 0;
        const std::string_view name = item->d_name;
        if (name == "." || name == "..") continue;
        struct stat status {};
        if (::fstatat(sourceFolder, item->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) continue;
            return false;
        }
        if (S_ISREG(status.st_mode)) {
            if (!copyFile(sourceFolder, targetFolder, item->d_name, keep)) return false;
        } else if (S_ISDIR(status.st_mode)) {
            const Descriptor source(::openat(sourceFolder, item->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
            if (!source) {
                if (errno == ENOENT) continue;
                return false;
            }
            if (::mkdirat(targetFolder, item->d_name, folderMode) != 0) return false;
            const Descriptor target(::openat(targetFolder, item->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
            if (!target || !copyTree(source.get(), target.get(), keep)) return false;
        }
    }
}

// Errors are dropped because the destructor has nobody to report them to; what could not be
// deleted stays on disk.
void removeTree(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

} // namespace

std::string ClaudechatWorkingFolder::defaultParent() {
    return PathString::appendingPathComponent(XDGBaseDirectory::cacheHome(), "torvel");
}

std::optional<ClaudechatWorkingFolder> ClaudechatWorkingFolder::create(const std::string& parent) {
    if (!makeFolders(parent)) return std::nullopt;
    std::string name(namePrefix);
    name.append("XXXXXX");
    // mkdtemp overwrites the six X's in place, so this string must be writable and afterwards
    // holds the real path.
    std::string pattern = PathString::appendingPathComponent(parent, name);
    // mkdtemp makes the folder 0700 under a name no other read has.
    if (!::mkdtemp(pattern.data())) return std::nullopt;
    return ClaudechatWorkingFolder(std::move(pattern));
}

void ClaudechatWorkingFolder::removeLeftovers(const std::string& parent) {
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(parent.c_str()), ::closedir);
    if (!directory) return;
    const uid_t user = ::getuid();
    while (const dirent* item = ::readdir(directory.get())) {
        const std::string_view name = item->d_name;
        // The prefix has 11 characters and mkdtemp fills in 6, so only names of 17 characters
        // match, such as "claudechat-a1B2c3".
        if (!name.starts_with(namePrefix) || name.size() != namePrefix.size() + 6) continue;
        struct stat status {};
        // A link with a matching name is seen as a link here, fails the folder test below and is
        // left alone.
        if (::fstatat(::dirfd(directory.get()), item->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISDIR(status.st_mode) || status.st_uid != user) continue;
        removeTree(PathString::appendingPathComponent(parent, name));
    }
}

ClaudechatWorkingFolder::ClaudechatWorkingFolder(ClaudechatWorkingFolder&& other) noexcept
    : folder(std::move(other.folder)) {
    // A moved-from string may hold anything, and the destructor deletes whatever path it finds, so
    // the old value must be emptied or it would remove the folder the new one owns.
    other.folder.clear();
}

ClaudechatWorkingFolder::~ClaudechatWorkingFolder() {
    if (!folder.empty()) removeTree(folder);
}

bool ClaudechatWorkingFolder::copyFolder(const std::string& source, std::string_view name, const FileFilter& keep) const {
    // Without O_NOFOLLOW the source itself may be a link to a folder, unlike the entries below it.
    const Descriptor from(::open(source.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!from) return false;
    const Descriptor inside(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    if (!inside) return false;
    const std::string target(name);
    // An existing `name` is an error, so each name can be filled once. A copy that fails later
    // leaves its partial subfolder until this value goes.
    if (::mkdirat(inside.get(), target.c_str(), folderMode) != 0) return false;
    const Descriptor to(::openat(inside.get(), target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    return to && copyTree(from.get(), to.get(), keep);
}

} // namespace torvel
