#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace torvel::testing {

// Turns the main event loop until the condition holds or the time is up; true when it held. The
// loop turns at least once, however long a busy machine kept this thread from running, so what
// was posted before the call has been delivered when it gives up.
inline bool runEventLoopUntil(const std::function<bool()>& condition, double timeoutSeconds = 5) {
    QElapsedTimer timer;
    timer.start();
    for (bool turned = false; !condition(); turned = true) {
        if (turned && timer.elapsed() > static_cast<qint64>(timeoutSeconds * 1000)) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::usleep(200);
    }
    return true;
}

// Turns the main event loop for a while (to show that something does not happen).
inline void runEventLoopFor(double seconds) {
    runEventLoopUntil([] { return false; }, seconds);
}

} // namespace torvel::testing
