#pragma once

#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "Torvel/Shell/ApplicationActivationWatch.h"
#include "Torvel/HotKeys/ArrangeUndoKey.h"
#include "Torvel/Usage/ClaudeUsageAskChildren.h"
#include "Torvel/Usage/Codex/CodexUsageAskClients.h"
#include "Torvel/HotKeys/GlobalHotKeyManager.h"
#include "Torvel/Installer/HookInstaller.h"
#include "Torvel/HookServer/HookServer.h"
#include "Torvel/HookServer/HookSocketListener.h"
#include "Torvel/HotKeys/HotKeyBackend.h"
#include "Torvel/Jump/JumpPresentation.h"
#include "Torvel/HotKeys/KeyDownMonitor.h"
#include "Torvel/Creatures/MascotAnimationGate.h"
#include "Torvel/Onboarding/OnboardingWindowController.h"
#include "Torvel/Panel/Window/PanelWindowController.h"
#include "Torvel/Shell/QuietState.h"
#include "Torvel/Shell/QuitGate.h"
#include "Torvel/Remote/RemoteManager.h"
#include "Torvel/SettingsUI/SettingsWindowController.h"
#include "Torvel/HotKeys/ShortcutAction.h"
#include "Torvel/AppIntents/AppIntentsHost.h"
#include "Torvel/AppIntents/IntentsService.h"
#include "Torvel/AppIntents/ShortcutRunCenter.h"
#include "Torvel/Done/SoundManager.h"
#include "Torvel/Shell/StatusItemController.h"
#include "Torvel/Store/StoreWatchers.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Support/Time.h"
#include "Torvel/Shell/UpdaterHookup.h"
#include "Torvel/Analytics/UsageStatistics.h"
#include "TorvelCore/WhatsNew/WhatsNewCatalog.h"
#include "TorvelCore/WhatsNew/WhatsNewEntry.h"
#include "TorvelCore/WhatsNew/WhatsNewLaunch.h"
#include "Torvel/WhatsNew/WhatsNewWindowController.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

class AppState;
class StoreCore;

// The one object that wires the app together: it makes the store, starts every long-lived service
// at launch in a fixed order, repairs the agents' hooks from time to time, turns the hot-key
// settings into live bindings, and ends the app through the quit gate. Main thread only; one per
// process.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    // What the delegate reaches outside itself. Each service is its subsystem's own or, until that
    // subsystem exists, its stand-in; tests hand in fakes.
    struct Services {
        std::function<TimePoint()> clock = [] { return WallClock::now(); };
        std::function<std::unique_ptr<HotKeyBackend>()> hotKeyBackend = &GlobalHotKeyManager::systemBackend;
        std::function<RemoteManager&()> remoteManager = &RemoteManager::shared;
        std::function<PanelWindowController(AppState& appState)> makePanelWindowController =
            &PanelWindowController::forThisDesktop;
        // Told whenever another application becomes active; none when no watch can be kept.
        std::function<std::unique_ptr<ApplicationActivationWatch>(std::function<void()> activated)>
            watchApplicationActivation = [](std::function<void()> activated) {
                return std::make_unique<ApplicationActivationWatch>(std::move(activated));
            };
        // The Claude configuration folders in use; lists the home folder, so never on the main thread.
        std::function<std::vector<std::string>()> liveClaudeConfigDirs = &ClaudeConfigPaths::allLiveConfigDirs;
        // Linux ships no software-update framework, so there is no controller to start.
        UpdaterHookup::Controller* updaterController = nullptr;

        SettingsWindowController* settingsWindow = &SettingsWindowController::shared();
        OnboardingWindowController* onboardingWindow = &OnboardingWindowController::shared();
        WhatsNewWindowController* whatsNewWindow = &WhatsNewWindowController::shared();
        StatusItemController* statusItem = &StatusItemController::shared();
        MascotAnimationGate* mascotAnimationGate = &MascotAnimationGate::shared();
        QuietState* quietState = &QuietState::shared();

        // The launch's What's New decision over the shipped catalogue.
        std::function<std::optional<WhatsNewEntry>(std::shared_ptr<UserDefaults> defaults,
                                                   const std::string& runningVersion, bool isFixtureRun,
                                                   bool statisticsCanBeSent)>
            prepareWhatsNew = [](std::shared_ptr<UserDefaults> defaults, const std::string& runningVersion,
                                 bool isFixtureRun, bool statisticsCanBeSent) {
                return WhatsNewLaunch::prepare(defaults, runningVersion, WhatsNewCatalog::shipped(), isFixtureRun,
                                               statisticsCanBeSent);
            };
        // The agents the first-run window lists; reads the disk, so never on the main thread.
        std::function<OnboardingInventory()> onboardingInventory = &shippedOnboardingInventory;
        HookInstaller hookInstaller = HookInstaller::live();
        SoundManager* soundManager = &SoundManager::shared();
        JumpPresenter jumpPresenter = JumpPresentation::live();
        ArrangeUndoKey arrangeUndoKey = ArrangeUndoKey::make();
        // The intents on the session bus, started when the launch begins; none where no bus is.
        std::function<std::unique_ptr<QObject>()> startIntentsService = &torvel::startIntentsService;
        AppIntentsHost* intentsHost = &AppIntentsHost::shared();
        ClaudeUsageAskChildren* claudeUsageAskChildren = &ClaudeUsageAskChildren::shared();
        CodexUsageAskClients* codexUsageAskClients = &CodexUsageAskClients::shared();
        UsageStatistics* usageStatistics = &UsageStatistics::shared();
        // Stops the diagnostics exports still running, at quit.
        std::function<void()> cancelDiagnosticsExports;
        StoreWatchers storeWatchers;

        std::function<void(std::int32_t pid, int signal)> sendSignal = [](std::int32_t pid, int signal) {
            ::kill(pid, signal);
        };
        // Ends the event loop once the app has terminated; QCoreApplication::exit when none is given.
        std::function<void()> quitEventLoop;
    };

    // A live hot-key binding.
    struct Binding {
        std::uint16_t keyCode = 0;
        std::uint32_t modifiers = 0;
        ShortcutAction action = ShortcutAction::togglePanel;

        bool operator==(const Binding&) const = default;
    };

    static constexpr double hookRepairIntervalSeconds = 300;
    static constexpr double hookRepairMinimumSpacingSeconds = 60;
    static constexpr int delayedUsageRefreshMilliseconds = 5000;
    static constexpr int bootPeekDelayMilliseconds = 500;
    static constexpr int bootPeekHoldMilliseconds = 1500;
    static constexpr std::int64_t doneRecordMaximumBytes = 8'388'608;
    static constexpr std::string_view whatsNewReshowKey = WhatsNewLaunch::reshowKey;

    // Makes the store; starts nothing.
    AppDelegate();
    explicit AppDelegate(Services services, QObject* parent = nullptr);
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    AppState& appState() { return *store; }
    HookServer* hookServer() { return server.get(); }
    Services& services() { return outside; }

    // ===== Launch (AppDelegate+Launch.cpp) =====

    void applicationDidFinishLaunching();

    // The launch's asynchronous tasks, each started once by the launch.
    // Delayed usage refresh: refreshes stale usage readings 5 s after launch.
    void startDelayedUsageRefresh();
    // Status-line chaining: chains the usage status line into new Claude folders, then re-arms the projects watch.
    void startStatusLineChaining();
    // Onboarding and What's New: installs the hooks, then shows onboarding when it is due, then What's New.
    void startOnboardingAndWhatsNew(std::optional<WhatsNewEntry> entry);
    // Boot peek: opens the session list once, briefly, unless something else opened the island.
    void startBootPeek();
    // Restarts the store's watch over the agents' project folders.
    void rearmProjectsWatcher();

    // ===== Termination (AppDelegate+Termination.cpp) =====

    // How every quit asks to end the app (Quit, the quit key, signals, the session manager): the
    // gate answers; a deferred end finishes when the gate replies.
    QuitGate::TerminateReply terminate();
    QuitGate::TerminateReply applicationShouldTerminate();
    // Stops child processes and services and saves the cards. Runs once.
    void applicationWillTerminate();
    bool hasTerminated() const { return terminated; }
    // After the event loop: removes the hook socket file when it is still the one this run made.
    void removeLeftoverHookSocket();

    // ===== Hook repair (AppDelegate+HookRepair.cpp) =====

    // Starts a background repair pass unless one started in the last 60 s.
    void checkAndRepairHooks();
    // What each firing of the 300 s timer does: the repair check, then the daily usage ping.
    void hookRepairTimerFired();
    TimePoint lastHookCheckTime() const { return lastHookCheck; }
    const QTimer* hookRepairTimer() const { return hookRecoveryTimer.get(); }

    // ===== Hot keys (AppDelegate+Shortcuts.cpp) =====

    // Rebuilds every binding from the settings.
    void setupGlobalShortcut();
    void teardownGlobalShortcut();
    void executeShortcut(ShortcutAction action);
    void installArrangeUndoKeyMonitor();
    const std::vector<Binding>& liveBindings() const { return bindings; }
    bool hasLocalShortcutMonitor() const { return localShortcutMonitor != nullptr; }
    bool hasArrangeUndoKeyMonitor() const { return arrangeUndoKeyMonitor != nullptr; }

private:
    void armHookRepairTimer();
    void observeApplicationActivation();
    void startUpdaterIfKeyed();
    void installHooksThen(std::function<void()> next);
    void finishTermination();
    void replyToApplicationShouldTerminate(bool shouldTerminate);
    QuitGate& gate();
    // Runs `work` on the thread pool and `done` with its result back on the main thread, while
    // the delegate exists.
    template <typename Result>
    void inBackground(std::function<Result()> work, std::function<void(Result)> done, int priority = 0);

    Services outside;
    std::optional<PanelWindowController> panelController;
    std::unique_ptr<HookServer> server;
    std::optional<HookSocketListener::FileIdentity> hookSocketFile;
    std::unique_ptr<QTimer> hookRecoveryTimer;
    TimePoint lastHookCheck = distantPast();
    std::unique_ptr<GlobalHotKeyManager> hotKeyManager;
    std::vector<Binding> bindings;
    std::unique_ptr<KeyDownMonitor> localShortcutMonitor;
    std::unique_ptr<KeyDownMonitor> arrangeUndoKeyMonitor;
    std::unique_ptr<ApplicationActivationWatch> activationWatch;
    std::unique_ptr<AppState> store;
    // The store's plain side, for the shell's calls that need no more of it.
    StoreCore& plainStore();
    std::unique_ptr<QuitGate> quitGate;
    std::unique_ptr<QObject> intentsService;
    bool launched = false;
    bool terminationDeferred = false;
    bool terminated = false;
    Log log{"AppDelegate"};
};

template <typename Result>
void AppDelegate::inBackground(std::function<Result()> work, std::function<void(Result)> done, int priority) {
    QPointer<AppDelegate> delegate(this);
    QThreadPool::globalInstance()->start(
        [delegate, work = std::move(work), done = std::move(done)]() mutable {
            Result result = work();
            // The application outlives the pool's work, so it can take the result back; the
            // delegate may be gone by then.
            QCoreApplication* application = QCoreApplication::instance();
            if (!application) return;
            QMetaObject::invokeMethod(
                application,
                [delegate, done = std::move(done), result = std::move(result)]() mutable {
                    if (delegate) done(std::move(result));
                },
                Qt::QueuedConnection);
        },
        priority);
}

} // namespace torvel
