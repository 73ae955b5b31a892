#pragma once

namespace torvel {

// One armed watch of a process's exit. Destroying it cancels the watch.
class ProcessExitSource {
public:
    virtual ~ProcessExitSource() = default;
    // Sends the signal to the very process watched, never to a later owner of its pid; false when
    // it could not be sent (no descriptor, or the process is gone).
    virtual bool sendSignal(int signal) = 0;
};

} // namespace torvel
