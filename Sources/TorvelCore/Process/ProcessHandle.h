#pragma once

#include <sys/types.h>

namespace torvel {

// A pidfd owned by whoever holds it: it names one process for as long as it is open, so a signal
// sent through it can never reach a process that was handed the same pid later. Move-only; closes
// itself unless released. Invalid (-1) where the kernel has no pidfds.
class ProcessHandle {
public:
    ProcessHandle() = default;
    explicit ProcessHandle(int descriptor) : fd(descriptor) {}
    ProcessHandle(ProcessHandle&& other) noexcept : fd(other.release()) {}
    ProcessHandle& operator=(ProcessHandle&& other) noexcept;
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;
    ~ProcessHandle() { reset(); }

    // A duplicate of `descriptor` (-1 gives an invalid handle).
    static ProcessHandle duplicate(int descriptor);

    bool isValid() const { return fd >= 0; }
    int descriptor() const { return fd; }
    int release();
    void reset();

    // False when the handle is invalid or the process has been reaped.
    bool sendSignal(int signal) const;

private:
    int fd = -1;
};

} // namespace torvel
