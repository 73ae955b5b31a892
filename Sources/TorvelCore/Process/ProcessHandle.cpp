/*
 * Keeps one owner per pidfd: a move goes through release, which empties the source, so the two
 * handles do not both close the descriptor.
 */
#include "TorvelCore/Process/ProcessHandle.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace torvel {

ProcessHandle& ProcessHandle::operator=(ProcessHandle&& other) noexcept {
    if (this != &other) {
        reset();
        fd = other.release();
    }
    return *this;
}

ProcessHandle ProcessHandle::duplicate(int descriptor) {
    if (descriptor < 0) return ProcessHandle();
    // A failed fcntl returns -1, which makes the result an invalid handle.
    return ProcessHandle(::fcntl(descriptor, F_DUPFD_CLOEXEC, 0));
}

int ProcessHandle::release() {
    const int released = fd;
    fd = -1;
    return released;
}

void ProcessHandle::reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool ProcessHandle::sendSignal(int signal) const {
#ifdef SYS_pidfd_send_signal
    // An empty handle is refused before the kernel is asked.
    if (fd < 0) return false;
    return ::syscall(SYS_pidfd_send_signal, fd, signal, nullptr, 0) == 0;
#else
    (void)signal;
    return false;
#endif
}

} // namespace torvel
