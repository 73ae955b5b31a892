#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <functional>
#include <memory>

namespace torvel {

// Runs `work` on the thread pool and hands its result to `done` on `context`'s thread, unless
// `context` is gone by then. The settings' file work never runs on the main thread.
// Runs `work` on the thread pool at low priority.
inline void runOffMainThread(std::function<void()> work) {
    QThreadPool::globalInstance()->start(std::move(work), static_cast<int>(QThread::LowPriority));
}

template <typename Result>
void runInBackground(QObject* context, std::function<Result()> work, std::function<void(Result)> done) {
    QPointer<QObject> guard(context);
    QThreadPool::globalInstance()->start([guard, work = std::move(work), done = std::move(done)]() mutable {
        auto result = std::make_shared<Result>(work());
        if (!guard) return;
        QMetaObject::invokeMethod(
            guard.data(), [guard, result, done = std::move(done)] { if (guard) done(std::move(*result)); },
            Qt::QueuedConnection);
    });
}

} // namespace torvel
