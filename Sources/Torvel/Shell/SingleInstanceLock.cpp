/*
 * Takes a non-blocking exclusive flock on a file in a private folder and ties it to the object's
 * life through the descriptor. The folder is checked before the file is opened, and each failure
 * becomes a state with a text instead of an exception.
 */
#include "Torvel/Shell/SingleInstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace torvel {

namespace {

std::string errorText(const std::string& what, int error) { return what + ": " + std::strerror(error); }

} // namespace

std::string SingleInstanceLock::runtimeFolder(const std::optional<std::string>& xdgRuntimeDir, uid_t uid) {
    // An unset, empty or relative value falls through, so user 1000 gets "/tmp/torvel-1000".
    if (xdgRuntimeDir && !xdgRuntimeDir->empty() && xdgRuntimeDir->front() == '/') return *xdgRuntimeDir + "/torvel";
    return "/tmp/torvel-" + std::to_string(uid);
}

SingleInstanceLock SingleInstanceLock::acquire(const std::string& folder) {
    const std::string path = folder + "/" + std::string(fileName);
    const auto unavailable = [&path](std::string why) {
        return SingleInstanceLock(State::unavailable, path, -1, std::move(why));
    };

    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return unavailable(errorText("mkdir " + folder, errno));
    struct stat info {};
    // lstat does not follow a link, so a link to a folder fails the folder test below.
    if (::lstat(folder.c_str(), &info) != 0) return unavailable(errorText("lstat " + folder, errno));
    // Under /tmp anyone may have made the folder first, to read or steer what we put there.
    if (!S_ISDIR(info.st_mode)) return unavailable(folder + " is not a folder");
    if (info.st_uid != ::getuid()) return unavailable(folder + " belongs to another user");
    // Mode 0755 gives 0755 & 077 = 055, so it is tightened; 0700 gives 0 and is left alone.
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        return unavailable(errorText("chmod " + folder, errno));
    }

    // The lock belongs to the open file, so a started program that inherited the descriptor could
    // keep it held after this process ends; O_CLOEXEC prevents that.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) return unavailable(errorText("open " + path, errno));
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        ::close(descriptor);
        if (error == EWOULDBLOCK) return SingleInstanceLock(State::heldByAnotherCopy, path, -1, {});
        return unavailable(errorText("flock " + path, error));
    }
    return SingleInstanceLock(State::held, path, descriptor, {});
}

SingleInstanceLock::SingleInstanceLock(State state, std::string path, int descriptor, std::string failure)
    : lockState(state), lockPath(std::move(path)), descriptor(descriptor), failureText(std::move(failure)) {}

SingleInstanceLock::SingleInstanceLock(SingleInstanceLock&& other) noexcept
    : lockState(other.lockState),
      lockPath(std::move(other.lockPath)),
      descriptor(std::exchange(other.descriptor, -1)),
      failureText(std::move(other.failureText)) {}

SingleInstanceLock& SingleInstanceLock::operator=(SingleInstanceLock&& other) noexcept {
    if (this == &other) return *this;
    if (descriptor >= 0) ::close(descriptor);
    lockState = other.lockState;
    lockPath = std::move(other.lockPath);
    descriptor = std::exchange(other.descriptor, -1);
    failureText = std::move(other.failureText);
    return *this;
}

SingleInstanceLock::~SingleInstanceLock() {
    if (descriptor >= 0) ::close(descriptor);
}

} // namespace torvel
