#pragma once

#include "Torvel/AppIntents/ShortcutRunning.h"
#include "TorvelCore/NeedsYouShortcut/ShortcutEntry.h"
#include "TorvelCore/NeedsYouShortcut/ShortcutRunOutcome.h"
#include "TorvelCore/Process/ProcessHandle.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace torvel {

// The needs-you command's run state that the settings section shows: whether a run goes on, how
// the last one ended and when, and the commands folder as last listed. Main thread, but for the
// in-flight child, which the run's own thread records under `pidLock` and the quit interrupts.
class ShortcutRunCenter : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY runStateChanged)
    Q_PROPERTY(bool lastWasTest READ lastWasTest NOTIFY runStateChanged)
    Q_PROPERTY(QDateTime lastAt READ lastAt NOTIFY runStateChanged)
    Q_PROPERTY(bool libraryListed READ libraryListed NOTIFY libraryChanged)
    Q_PROPERTY(QVariantList library READ libraryForViews NOTIFY libraryChanged)

public:
    struct Last {
        ShortcutRunOutcome outcome;
        QDateTime at;
    };
    // Runs work away from the main thread.
    using Dispatch = std::function<void(std::function<void()> work)>;

    explicit ShortcutRunCenter(QObject* parent = nullptr);
    static ShortcutRunCenter& shared();

    bool isRunning() const { return running; }
    bool lastWasTest() const { return lastTest; }
    const std::optional<Last>& last() const { return lastRun; }
    QDateTime lastAt() const { return lastRun ? lastRun->at : QDateTime(); }
    // None until listed, or when the last listing found no folder the app runs from.
    const std::optional<std::vector<ShortcutEntry>>& library() const { return libraryValue; }
    bool libraryListed() const { return libraryValue.has_value(); }
    QVariantList libraryForViews() const;

    // A run was launched.
    void runStarted(bool test);
    // Records how the run ended, now; forgets its child.
    void runFinished(const ShortcutRunOutcome& outcome);
    // Lists the commands away from the main thread, then publishes them here.
    Q_INVOKABLE void refreshLibrary();
    void setLibrary(std::optional<std::vector<ShortcutEntry>> library);

    // The run's thread, right after the start.
    static void recordInFlight(pid_t pid, ProcessHandle handle);
    // The pid of the run in flight, 0 when none.
    static pid_t inFlightPid();
    // At quit: SIGINT to the run in flight through its pidfd, so a pid handed on since is never
    // signalled; by pid only where the kernel gave no pidfd. Nothing waits for it.
    static void interruptInFlight(const std::function<void(pid_t pid, int signal)>& sendSignal);

    // What lists the commands and where; tests put their own.
    std::shared_ptr<const ShortcutRunning> runner;
    Dispatch dispatch;

Q_SIGNALS:
    void runStateChanged();
    void libraryChanged();
    // Each finish of a run, after its outcome was recorded.
    void runEnded();

private:
    bool running = false;
    bool lastTest = false;
    bool currentIsTest = false;
    std::optional<Last> lastRun;
    std::optional<std::vector<ShortcutEntry>> libraryValue;
};

} // namespace torvel
