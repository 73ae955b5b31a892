#pragma once

#include <csignal>
#include <pthread.h>

namespace torvel {

// Writing to a child that stopped reading raises SIGPIPE, which would end this whole program.
// While a shield lives, the signal is blocked on its thread, and one that a write raised is taken
// back before the thread's mask is restored.
class SigpipeShield {
public:
    SigpipeShield() {
        sigemptyset(&pipeOnly);
        sigaddset(&pipeOnly, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
    }
    ~SigpipeShield() {
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        if (!wasPending && sigismember(&pending, SIGPIPE) == 1) {
            const timespec noWait{0, 0};
            sigtimedwait(&pipeOnly, nullptr, &noWait);
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
    SigpipeShield(const SigpipeShield&) = delete;
    SigpipeShield& operator=(const SigpipeShield&) = delete;

private:
    sigset_t pipeOnly{};
    sigset_t previous{};
    bool wasPending = false;
};

} // namespace torvel
