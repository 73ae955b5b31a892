#include "Torvel/Liveness/ProcessExitWatch.h"

#include "TorvelCore/Liveness/ProcessLiveness.h"
#include "TorvelCore/Process/ChildSpawn.h"

#include <QMetaObject>

#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace torvel {

ProcessExitWatch::ProcessExitWatch(const ProcessIdentity& process, std::function<void()> onExit)
    : onExit(std::move(onExit)) {
    if (process.pid < 1) return;
    descriptor = ChildSpawn::openExitWatch(process.pid);
    if (descriptor < 0) return;
    // The pid may have been handed on between the identity's reading and the opening.
    const bool stillTheSame =
        !process.startTime || ProcessLiveness::system().reader().startTime(process.pid) == process.startTime;
    if (!stillTheSame) {
        // Another process's descriptor: never kept, so nothing can be sent to that process.
        ::close(descriptor);
        descriptor = -1;
        QMetaObject::invokeMethod(this, [this] { fire(); }, Qt::QueuedConnection);
        return;
    }
    notifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, this, [this] { fire(); });
}

ProcessExitWatch::~ProcessExitWatch() {
    notifier.reset();
    if (descriptor >= 0) ::close(descriptor);
}

void ProcessExitWatch::fire() {
    if (!onExit) return;
    if (notifier) notifier->setEnabled(false);
    // The handler may destroy this watch; it runs last.
    std::function<void()> handler = std::move(onExit);
    onExit = nullptr;
    handler();
}

bool ProcessExitWatch::sendSignal(int signal) {
#ifdef SYS_pidfd_send_signal
    if (descriptor < 0) return false;
    return ::syscall(SYS_pidfd_send_signal, descriptor, signal, nullptr, 0) == 0;
#else
    (void)signal;
    return false;
#endif
}

} // namespace torvel
