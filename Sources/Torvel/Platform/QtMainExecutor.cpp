/*
 * Hands work to the application object as queued calls, and builds a delay from such a call plus a
 * single-shot timer.
 */
#include "Torvel/Platform/QtMainExecutor.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <cmath>

namespace torvel {

QtMainExecutor& QtMainExecutor::shared() {
    static QtMainExecutor executor;
    return executor;
}

void QtMainExecutor::post(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

DelayedWork QtMainExecutor::postAfter(double seconds, std::function<void()> work) {
    DelayedWork handle = DelayedWork::holding(std::move(work));
    // Rounding up keeps a tiny wait from becoming none: 0.0004 s gives 1 ms, while zero or a
    // negative time gives 0.
    const int milliseconds = seconds > 0 ? static_cast<int>(std::ceil(seconds * 1000)) : 0;
    // The timer belongs to the main thread whichever thread asks for it.
    post([handle, milliseconds] {
        QTimer::singleShot(milliseconds, QCoreApplication::instance(), [handle] {
            if (const auto claimed = handle.claim()) claimed();
        });
    });
    return handle;
}

} // namespace torvel
