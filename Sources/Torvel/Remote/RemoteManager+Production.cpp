#include "Torvel/Remote/RemoteInstaller.h"
#include "Torvel/Remote/RemoteManager.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QThreadPool>
#include <QTimer>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <ctime>

namespace torvel {

namespace {

// Hands the result of work done on a pool thread back to the main thread. The application waits
// for the global pool before it goes, so it is there to receive it; the completion itself checks
// that its manager still exists.
template <typename Work>
void onMainThread(Work work) {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
    }
}

RemoteManager::Cancel cancelling(QObject* alarm) {
    QPointer<QObject> guard(alarm);
    return [guard] {
        if (!guard) return;
        if (auto* notifier = qobject_cast<QSocketNotifier*>(guard.data())) notifier->setEnabled(false);
        if (auto* timer = qobject_cast<QTimer*>(guard.data())) timer->stop();
        guard->deleteLater();
    };
}

RemoteManager::Cancel monotonicAlarm(double seconds, std::function<void()> task) {
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, task = std::move(task)] {
        timer->deleteLater();
        task();
    });
    timer->start(static_cast<int>(std::lround(seconds * 1000)));
    return cancelling(timer);
}

} // namespace

RemoteManager::Scheduler RemoteManager::continuousClockScheduler() {
    return [](double seconds, std::function<void()> task) -> Cancel {
        const int descriptor = ::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (descriptor < 0) return monotonicAlarm(seconds, std::move(task));
        const double whole = std::floor(std::max(seconds, 0.0));
        itimerspec due{};
        due.it_value.tv_sec = static_cast<time_t>(whole);
        due.it_value.tv_nsec = static_cast<long>((std::max(seconds, 0.0) - whole) * 1e9);
        if (due.it_value.tv_sec == 0 && due.it_value.tv_nsec == 0) due.it_value.tv_nsec = 1;  // zero would disarm it
        if (::timerfd_settime(descriptor, 0, &due, nullptr) != 0) {
            ::close(descriptor);
            return monotonicAlarm(seconds, std::move(task));
        }
        auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read);
        QObject::connect(notifier, &QObject::destroyed, [descriptor] { ::close(descriptor); });
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, descriptor, task = std::move(task)] {
            std::uint64_t expirations = 0;
            if (::read(descriptor, &expirations, sizeof expirations) != static_cast<ssize_t>(sizeof expirations)) return;
            notifier->setEnabled(false);
            notifier->deleteLater();
            task();
        });
        return cancelling(notifier);
    };
}

RemoteManager& RemoteManager::shared() {
    // Never destroyed: it lives as long as the app, and its tunnels end with the process.
    static RemoteManager* const instance = new RemoteManager(Services{
        .makeForwarder = [] { return std::make_shared<SSHForwarder>(); },
        .prepareRemoteSocketPath =
            [](const RemoteHost& host, std::function<void(std::string)> done) {
                QThreadPool::globalInstance()->start([host, done = std::move(done)]() mutable {
                    std::string path = RemoteInstaller::prepareRemoteSocketPath(host);
                    onMainThread([done = std::move(done), path = std::move(path)] { done(path); });
                });
            },
        .installAll =
            [](const RemoteHost& host, const std::string& remoteSocketPath,
               std::function<void(RemoteInstallResult)> done) {
                QThreadPool::globalInstance()->start([host, remoteSocketPath, done = std::move(done)]() mutable {
                    RemoteInstallResult result = RemoteInstaller::installAll(host, remoteSocketPath);
                    onMainThread([done = std::move(done), result = std::move(result)] { done(result); });
                });
            },
        .scheduleAfter = continuousClockScheduler(),
    });
    return *instance;
}

} // namespace torvel
