/*
 * Holds the state of the command's runs and the last listing of commands, and signals each change
 * to its views. A run goes through `runStarted`, `recordInFlight` from its own thread, then
 * `runFinished`. The child's pid and handle live outside the object behind a mutex, so static
 * functions can reach them from other threads.
 */
#include "Torvel/AppIntents/ShortcutRunCenter.h"

#include "Torvel/AppIntents/SystemShortcutRunner.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <QVariantMap>

#include <csignal>

namespace torvel {

namespace {

std::mutex& pidLock() {
    static std::mutex lock;
    return lock;
}

// A pid of 0 means that no child is recorded.
struct InFlight {
    pid_t pid = 0;
    ProcessHandle handle;
};

// Guarded by `pidLock`.
InFlight& inFlight() {
    static InFlight child;
    return child;
}

} // namespace

ShortcutRunCenter::ShortcutRunCenter(QObject* parent)
    : QObject(parent),
      runner(std::make_shared<SystemShortcutRunner>(SystemShortcutRunner::forThisUser())),
      dispatch([](std::function<void()> work) { QThreadPool::globalInstance()->start(std::move(work)); }) {}

ShortcutRunCenter& ShortcutRunCenter::shared() {
    // Never deleted, so it stays valid for callers during the shutdown of statics.
    static ShortcutRunCenter* const center = new ShortcutRunCenter();
    return *center;
}

QVariantList ShortcutRunCenter::libraryForViews() const {
    QVariantList entries;
    // Unlisted and listed-but-empty both give an empty list here; `libraryListed` tells them
    // apart.
    if (!libraryValue) return entries;
    for (const ShortcutEntry& entry : *libraryValue) {
        entries.push_back(QVariantMap{{"id", QString::fromStdString(entry.id)},
                                      {"name", QString::fromStdString(entry.name)}});
    }
    return entries;
}

void ShortcutRunCenter::runStarted(bool test) {
    running = true;
    // Kept apart from `lastTest`, which goes on describing the previous run until this one
    // finishes.
    currentIsTest = test;
    Q_EMIT runStateChanged();
}

void ShortcutRunCenter::runFinished(const ShortcutRunOutcome& outcome) {
    {
        const std::lock_guard guard(pidLock());
        // Forgets the child in a scope of its own, so the lock is released before the signals run
        // their slots.
        inFlight() = InFlight();
    }
    running = false;
    lastTest = currentIsTest;
    lastRun = Last{outcome, QDateTime::currentDateTime()};
    Q_EMIT runStateChanged();
    Q_EMIT runEnded();
}

void ShortcutRunCenter::refreshLibrary() {
    // The worker holds its own reference to the runner, and `center` is checked only back on the
    // main thread.
    const std::shared_ptr<const ShortcutRunning> lister = runner;
    QPointer<ShortcutRunCenter> center(this);
    dispatch([lister, center] {
        std::optional<std::vector<ShortcutEntry>> listed = lister->list();
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) return;
        QMetaObject::invokeMethod(
            application,
            [center, listed = std::move(listed)]() mutable {
                if (center) center->setLibrary(std::move(listed));
            },
            Qt::QueuedConnection);
    });
}

void ShortcutRunCenter::setLibrary(std::optional<std::vector<ShortcutEntry>> library) {
    // An equal listing emits nothing, so views are not rebuilt for a refresh that found no change.
    if (library == libraryValue) return;
    libraryValue = std::move(library);
    Q_EMIT libraryChanged();
}

void ShortcutRunCenter::recordInFlight(pid_t pid, ProcessHandle handle) {
    const std::lock_guard guard(pidLock());
    inFlight() = InFlight{pid, std::move(handle)};
}

pid_t ShortcutRunCenter::inFlightPid() {
    const std::lock_guard guard(pidLock());
    return inFlight().pid;
}

void ShortcutRunCenter::interruptInFlight(const std::function<void(pid_t pid, int signal)>& sendSignal) {
    // Held while the signal is sent, so `runFinished` cannot clear the child midway. `sendSignal`
    // must not call back into these functions, as the mutex is not recursive.
    const std::lock_guard guard(pidLock());
    const InFlight& child = inFlight();
    // Besides meaning "none", 0 passed to `kill` would signal the whole process group.
    if (child.pid <= 0) return;
    if (child.handle.isValid()) {
        child.handle.sendSignal(SIGINT);
        return;
    }
    sendSignal(child.pid, SIGINT);
}

} // namespace torvel
