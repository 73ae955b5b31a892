#include "Torvel/Shell/TorvelMain.h"

#include "Torvel/Shell/AppDelegate.h"
#include "Torvel/Shell/HostInputs.h"
#include "Torvel/HotKeys/KeyDownMonitor.h"
#include "Torvel/Shell/OldInstanceGuard.h"
#include "Torvel/Settings/SettingsManager.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "Torvel/Shell/SingleInstanceLock.h"
#include "Torvel/Platform/SceneGraphChoice.h"
#include "Torvel/Settings/Migrations/StartupMigrations.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Log/LogSink.h"
#include "TorvelCore/Process/OpenFileLimit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMetaObject>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>

namespace torvel::TorvelMain {

namespace {

constexpr const char* previousBundleIdentifier = "es.mirelund.torvel";

const Log& log() {
    static const Log logger("AppDelegate");
    return logger;
}

// With TORVEL_LOG_STDERR=1 every line also goes to standard error, for whoever ran the app.
class StandardErrorCopySink final : public LogSink {
public:
    explicit StandardErrorCopySink(std::shared_ptr<LogSink> system) : system(std::move(system)) {}

    void write(LogLevel level, std::string_view category, std::string_view message) override {
        system->write(level, category, message);
        const std::lock_guard guard(lock);
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(category.size()), category.data(),
                     static_cast<int>(message.size()), message.data());
        std::fflush(stderr);
    }

private:
    std::shared_ptr<LogSink> system;
    std::mutex lock;
};

void copyLogToStandardErrorIfAsked() {
    const char* wanted = std::getenv("TORVEL_LOG_STDERR");
    if (!wanted || std::string_view(wanted) != "1") return;
    std::shared_ptr<LogSink> system = Log::installSink(nullptr);
    Log::installSink(std::make_shared<StandardErrorCopySink>(std::move(system)));
}

// SIGTERM and SIGINT end the app through the quit gate like any other quit: the handler only
// writes a byte, which the event loop reads.
int signalPipe[2] = {-1, -1};

void signalArrived(int) {
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

bool catchQuitSignals() {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction action {};
    action.sa_handler = signalArrived;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

void drainSignalPipe() {
    char buffer[64];
    while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
    }
}

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

} // namespace

int main(int argc, char** argv) {
    copyLogToStandardErrorIfAsked();
    OpenFileLimit::raiseSoftToHard();

    // One copy per user: a second one leaves the first, and its socket, alone. The lock is
    // held until the process ends.
    SingleInstanceLock instanceLock =
        SingleInstanceLock::acquire(SingleInstanceLock::runtimeFolder(environmentValue("XDG_RUNTIME_DIR"), ::getuid()));
    switch (instanceLock.state()) {
    case SingleInstanceLock::State::held:
        break;
    case SingleInstanceLock::State::heldByAnotherCopy:
        log().info("Torvel is already running: " + instanceLock.path() + " is held by another copy, so this one ends");
        return 0;
    case SingleInstanceLock::State::unavailable:
        // Refusing to start would leave the user without the app; running unguarded only risks a
        // second copy.
        log().error("single-instance lock unavailable (" + instanceLock.failure() + "); starting without it");
        break;
    }

    // Migrations: the settings of earlier versions, before anything reads them.
    runStartupMigrations([] { return SettingsStore::defaults(); });
    // Old instances: the result matters only through the guard's own log.
    OldInstanceGuard::endOldInstances(previousBundleIdentifier);
    // Host inputs.
    HostInputs::install();
    // The registered defaults, now that the migrations saw only what was really stored.
    SettingsManager::shared();

    // The application; the delegate takes over.
    QApplication application(argc, argv);
    QApplication::setApplicationName("Torvel");
    QApplication::setQuitOnLastWindowClosed(false);
    // How Qt Quick draws, before the first window of any kind.
    SceneGraphChoice::applyForThisDisplay();

    AppDelegate delegate;
    QPointer<AppDelegate> weakDelegate(&delegate);
    const auto terminate = [weakDelegate] {
        if (weakDelegate) weakDelegate->terminate();
    };

    std::unique_ptr<QSocketNotifier> signalNotifier;
    if (catchQuitSignals()) {
        signalNotifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(signalNotifier.get(), &QSocketNotifier::activated, &delegate, [terminate] {
            drainSignalPipe();
            terminate();
        });
    } else {
        log().error("quit signals cannot be caught; SIGTERM ends the app without saving");
    }

    // The quit key in any of the app's windows.
    const KeyDownMonitor quitKey([terminate](const QKeyEvent& event, QWindow*) {
        if (!event.matches(QKeySequence::Quit)) return false;
        QMetaObject::invokeMethod(QCoreApplication::instance(), terminate, Qt::QueuedConnection);
        return true;
    });

    // Logging out asks too; a refused quit asks the session manager to cancel the logout.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &delegate,
                     [weakDelegate](QSessionManager& manager) {
                         if (!weakDelegate) return;
                         if (weakDelegate->terminate() == QuitGate::TerminateReply::cancel) manager.cancel();
                     });

    delegate.applicationDidFinishLaunching();
    const int status = application.exec();
    // However the loop ended, the cards are saved and the services stopped.
    if (!delegate.hasTerminated()) delegate.applicationWillTerminate();
    delegate.removeLeftoverHookSocket();
    return status;
}

} // namespace torvel::TorvelMain
