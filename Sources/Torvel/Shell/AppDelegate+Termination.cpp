/*
 * Ends the app in two stages: the quit gate is asked first, then everything is shut down and the
 * event loop stopped. terminate() finishes at once when the gate says now; when it says later, the
 * gate's reply hook finishes the job. Two flags keep this in order: terminationDeferred lets a
 * reply count only while a quit is waiting for it, and terminated makes the shutdown run once.
 */
#include "Torvel/Shell/AppDelegate.h"

#include "Torvel/Store/StoreCore.h"
#include "TorvelCore/Bridge/SocketPath.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <QPointer>
#include <QTimer>

#include <csignal>

namespace torvel {

QuitGate& AppDelegate::gate() {
    // The gate is built on first use and then kept, so repeated quit requests meet the same one.
    if (quitGate) return *quitGate;
    QuitGate::Hooks hooks;
    // This hook can hold the bare pointer because the delegate owns the gate and destroys it
    // before the store.
    hooks.denyHeldGateCommands = [this] { return plainStore().denyHeldGateCommands(std::string(QuitGate::reason)); };
    QPointer<AppDelegate> weakDelegate(this);
    hooks.whenRepliesWritten = [weakDelegate](std::set<std::string> promptIds, std::function<void()> completion) {
        // Without a hook server no reply can still be on its way.
        if (!weakDelegate || !weakDelegate->server) {
            completion();
            return;
        }
        // The ledger returns the callbacks that are already due, and they are run here once its
        // call is over.
        const std::vector<std::function<void()>> due =
            weakDelegate->server->quitReplyLedger().whenRepliesWritten(std::move(promptIds), std::move(completion));
        for (const std::function<void()>& run : due) run();
    };
    // Starts a one-shot timer and returns a function that cancels it. The timer has no parent, so
    // it must delete itself on either path. A bound of 1.5 seconds becomes 1500 ms; a fraction of
    // a millisecond is cut off.
    hooks.armBound = [](double seconds, std::function<void()> fire) -> std::function<void()> {
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, fire = std::move(fire)] {
            // Deletion waits for the event loop, so the timer and the `fire` it holds outlive the
            // call on the next line.
            timer->deleteLater();
            fire();
        });
        timer->start(static_cast<int>(seconds * 1000));
        QPointer<QTimer> guard(timer);
        return [guard] {
            // The guard turns null once the timer is deleted, so cancelling after it has fired and
            // gone does nothing.
            if (!guard) return;
            guard->stop();
            guard->deleteLater();
        };
    };
    hooks.replyToAppKit = [weakDelegate] {
        if (weakDelegate) weakDelegate->replyToApplicationShouldTerminate(true);
    };
    hooks.log = [weakDelegate](const std::string& message) {
        if (weakDelegate) weakDelegate->log.info(message);
    };
    quitGate = std::make_unique<QuitGate>(std::move(hooks));
    return *quitGate;
}

QuitGate::TerminateReply AppDelegate::applicationShouldTerminate() { return gate().shouldTerminate(); }

QuitGate::TerminateReply AppDelegate::terminate() {
    // Once shutdown has begun, a further quit request is answered without asking the gate again.
    if (terminated) return QuitGate::TerminateReply::now;
    const QuitGate::TerminateReply reply = applicationShouldTerminate();
    switch (reply) {
    case QuitGate::TerminateReply::now:
        finishTermination();
        break;
    case QuitGate::TerminateReply::later:
        terminationDeferred = true;
        break;
    case QuitGate::TerminateReply::cancel:
        break;
    }
    return reply;
}

void AppDelegate::replyToApplicationShouldTerminate(bool shouldTerminate) {
    if (!terminationDeferred) return;
    // Cleared before finishing, so a second reply finds nothing waiting.
    terminationDeferred = false;
    if (shouldTerminate) finishTermination();
}

void AppDelegate::finishTermination() {
    if (terminated) return;
    applicationWillTerminate();
    outside.quitEventLoop();
}

void AppDelegate::applicationWillTerminate() {
    if (terminated) return;
    // Set before the work starts, so a call that comes in during the shutdown returns instead of
    // running it twice.
    terminated = true;

    // Child processes (the shortcut run, the usage asks): signals are not waited for.
    ShortcutRunCenter::interruptInFlight(outside.sendSignal);
    for (const std::int32_t pid : outside.claudeUsageAskChildren->livePids()) {
        // A pid of 0 or below would signal a whole process group.
        if (pid > 0) outside.sendSignal(pid, SIGTERM);
    }
    outside.codexUsageAskClients->stopAll();

    // Diagnostics exports stop where they are and leave nothing behind.
    outside.cancelDiagnosticsExports();

    // Hook recovery and the global shortcut.
    hookRecoveryTimer.reset();
    teardownGlobalShortcut();

    // The cards and the visibility census.
    plainStore().saveNow();
    if (const auto defaults = SettingsStore::defaults()) defaults->writeIfUnsaved();

    // Remote hosts, then the hook server.
    if (launched) outside.remoteManager().shutdown();
    if (server) server->stop();

    // The store's watchers and session discovery.
    outside.storeWatchers.shutdownCodexCLIQuestions();
    outside.storeWatchers.removeCodexAppServerEnablementObserver();
    outside.storeWatchers.disarmCodexAppServerWatcher(StatusRemovalReason::sessionEnded);
    outside.storeWatchers.shutdownClaudeWindowObserver();
    plainStore().stopSessionDiscovery();
}

void AppDelegate::removeLeftoverHookSocket() {
    // Nothing is removed when this run recorded no socket file, or while the server still listens
    // on it.
    if (!hookSocketFile || (server && server->isListening())) return;
    HookSocketListener::removeIfSameFile(SocketPath::path(), *hookSocketFile);
}

} // namespace torvel
