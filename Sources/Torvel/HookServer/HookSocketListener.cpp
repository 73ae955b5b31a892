/*
 * Opens an owner-only Unix-domain socket and holds it until the listener object goes away. Opening
 * first probes whatever sits at the path, then creates, binds, tightens and listens; a failure
 * closes the descriptor in use and comes back as text. The device, inode and change time read
 * along the way identify the socket file, so a later removal can tell it from a successor.
 */
#include "Torvel/HookServer/HookSocketListener.h"

#include "TorvelCore/Bridge/SocketPath.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace torvel {

namespace {

HookSocketListener::FileIdentity identityOf(const struct stat& info) {
    return {info.st_dev, info.st_ino, static_cast<std::int64_t>(info.st_ctim.tv_sec), info.st_ctim.tv_nsec};
}

std::string errorText(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

// Copies without checking the length, so open tests the path with fitsSunPath before anything
// calls this.
sockaddr_un addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    return address;
}

// Clears the way for a new socket at the path; the reason when the path must be left alone.
std::optional<std::string> clearStaleSocket(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return errorText(("cannot inspect " + path).c_str(), errno);
    }
    // A regular file, a folder or a link may be someone's data: never removed.
    if (!S_ISSOCK(info.st_mode)) return path + " exists and is not a socket; left in place";
    if (info.st_uid != ::geteuid()) return path + " is another user's socket; left in place";

    // Connecting is how a live server is told from a leftover file; the non-blocking socket keeps
    // the probe from waiting on a full backlog.
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (probe < 0) return errorText("socket", errno);
    const sockaddr_un address = addressOf(path);
    const int connected = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int connectError = errno;
    ::close(probe);
    // A full backlog (EAGAIN) is a live server too.
    if (connected == 0 || connectError == EAGAIN || connectError == EINPROGRESS) {
        return "a running server already listens at " + path;
    }
    // Only a refused connection shows that nobody listens; any other error, such as missing
    // permission, leaves the file alone.
    if (connectError != ECONNREFUSED) return errorText(("cannot probe " + path).c_str(), connectError);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return errorText(("cannot remove the stale socket " + path).c_str(), errno);
    }
    return std::nullopt;
}

} // namespace

std::variant<HookSocketListener, std::string> HookSocketListener::open(const std::string& path) {
    if (path.empty() || !SocketPath::fitsSunPath(path)) return "the path does not fit a socket address: " + path;
    if (std::optional<std::string> refusal = clearStaleSocket(path)) return *refusal;

    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) return errorText("socket", errno);
    const sockaddr_un address = addressOf(path);
    // The socket file is owner-only from the moment it exists, not only after the chmod below.
    const mode_t previousMask = ::umask(077);
    // The mask belongs to the whole process, so it is put back right after bind, before any
    // return.
    const int bound = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int bindError = errno;
    ::umask(previousMask);
    if (bound != 0) {
        ::close(socket);
        return errorText(("bind " + path).c_str(), bindError);
    }
    ::chmod(path.c_str(), 0700);

    // Read after the chmod because that moves the change time, which is part of the identity. Any
    // group or other bit refuses the socket: 0700 & 077 is 0, while 0755 & 077 is 055.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) || (info.st_mode & 077) != 0) {
        ::close(socket);
        // After a failed lstat the zeroed info has no socket mode, so nothing is removed.
        if (S_ISSOCK(info.st_mode)) removeIfSameFile(path, identityOf(info));
        return "the socket at " + path + " could not be made owner-only";
    }
    if (::listen(socket, SOMAXCONN) != 0) {
        const int listenError = errno;
        ::close(socket);
        removeIfSameFile(path, identityOf(info));
        return errorText(("listen " + path).c_str(), listenError);
    }
    return HookSocketListener(socket, path, identityOf(info));
}

HookSocketListener::HookSocketListener(int socket, std::string path, FileIdentity identity)
    : socket(socket), socketPath(std::move(path)), fileIdentity(identity) {}

// The notifier keeps watching the same descriptor, which now belongs to this object; -1 stops the
// old one from closing it.
HookSocketListener::HookSocketListener(HookSocketListener&& other) noexcept
    : remoteHostId(std::move(other.remoteHostId)),
      notifier(std::move(other.notifier)),
      socket(std::exchange(other.socket, -1)),
      socketPath(std::move(other.socketPath)),
      fileIdentity(other.fileIdentity) {}

HookSocketListener& HookSocketListener::operator=(HookSocketListener&& other) noexcept {
    if (this == &other) return *this;
    // Released in the destructor's order, notifier first, because the old descriptor must not be
    // closed while still watched.
    notifier.reset();
    if (socket >= 0) ::close(socket);
    remoteHostId = std::move(other.remoteHostId);
    notifier = std::move(other.notifier);
    socket = std::exchange(other.socket, -1);
    socketPath = std::move(other.socketPath);
    fileIdentity = other.fileIdentity;
    return *this;
}

HookSocketListener::~HookSocketListener() {
    // The notifier goes before the descriptor it watches.
    notifier.reset();
    if (socket >= 0) ::close(socket);
}

// Looks without following links and gives up quietly when the file is gone, is no socket or has
// another identity.
void HookSocketListener::removeIfSameFile(const std::string& path, const FileIdentity& identity) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return;
    if (!S_ISSOCK(info.st_mode) || identityOf(info) != identity) return;
    ::unlink(path.c_str());
}

} // namespace torvel
