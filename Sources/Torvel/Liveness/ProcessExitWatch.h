#pragma once

#include "Torvel/Liveness/ProcessExitSource.h"
#include "TorvelCore/Process/ProcessIdentity.h"

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace torvel {

// A process's exit seen through a pidfd on the main thread's event loop. The pidfd names the
// process itself, so a reused pid can neither fire the watch nor receive its signals. After
// opening, the start time is read again: when it differs the pid already belonged to another
// process, and the watch fires at once, as for an exit that came before the watch.
class ProcessExitWatch : public QObject, public ProcessExitSource {
public:
    // Calls `onExit` once, on the event loop, when the process ends. Without a pidfd (an old
    // kernel, another user's process) nothing fires and the heartbeat's probe must notice.
    ProcessExitWatch(const ProcessIdentity& process, std::function<void()> onExit);
    ~ProcessExitWatch() override;

    bool hasDescriptor() const { return descriptor >= 0; }
    bool sendSignal(int signal) override;

private:
    void fire();

    int descriptor = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::function<void()> onExit;
};

} // namespace torvel
