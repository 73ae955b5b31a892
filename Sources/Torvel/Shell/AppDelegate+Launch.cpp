#include "Torvel/Shell/AppDelegate.h"

#include "Torvel/Discovery/Discovery.h"
#include "Torvel/Panel/Island/PanelCommands.h"
#include "Torvel/Shell/AppVersion.h"
#include "Torvel/Shell/UpdaterPublicKey.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Asks/SurfaceRules.h"
#include "Torvel/Store/Cards/RemoteRemoval.h"
#include "Torvel/Terminal/TerminalTabTitles.h"
#include "Torvel/Usage/Bridge/UsageBridgeConsentQueue.h"
#include "Torvel/Usage/UsageUpkeep.h"
#include "TorvelCore/Bridge/SocketPath.h"
#include "TorvelCore/Claudechat/ClaudechatWorkingFolder.h"
#include "TorvelCore/Onboarding/OnboardingPresentationStore.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/WhatsNew/WhatsNewMarkerStore.h"

#include <QGuiApplication>
#include <QIcon>

#include <sys/stat.h>

namespace torvel {

namespace {

// Thread-pool priorities of the launch's background work, highest first.
constexpr int userInitiatedPriority = 2;

constexpr std::string_view applicationIcon = ":/icons/torvel.png";

void rearmProjectsWatch(AppState& store) {
    // The store's discovery keeps at most one watch: a running one is torn down and started anew.
    store.discovery().service.tearDownProjectsWatcher();
    store.discovery().service.startProjectsWatcher();
}

} // namespace

void AppDelegate::applicationDidFinishLaunching() {
    if (launched) return;
    launched = true;

    // The intents' name is claimed first, so that a call made while the app starts waits for the
    // store instead of finding no one.
    if (outside.startIntentsService) intentsService = outside.startIntentsService();

    // Closing the last window never ends the app: the panel and the hooks must stay.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::setQuitOnLastWindowClosed(false);

    // Usage-statistics bookkeeping, before What's New can write its marker.
    UsageStatistics& statistics = *outside.usageStatistics;
    statistics.recordCountsDisclosureRequirement(AppVersion::current());
    statistics.recordDisclosureRequirement();
    statistics.recordSessionSeen(store->totalSessionCount());

    // What's New for this version, held for the onboarding task.
    std::optional<WhatsNewEntry> whatsNewEntry =
        outside.prepareWhatsNew(SettingsStore::defaults(), AppVersion::current(), false,
                                statistics.buildAllowsSending());

    // Usage statistics: where this copy came from.
    statistics.recordOrigin();

    // The window icon.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setWindowIcon(QIcon(QString::fromUtf8(applicationIcon.data(), applicationIcon.size())));
    }

    // The settings window reads the store.
    outside.settingsWindow->appState = store.get();

    // Status item: the observation is kept even while the item is hidden, so turning the setting on shows it.
    QPointer<AppDelegate> weakDelegate(this);
    outside.statusItem->terminateApplication = [weakDelegate] {
        if (weakDelegate) weakDelegate->terminate();
    };
    // The island's quit button runs the same quit sequence.
    PanelCommands::shared().terminateApplication = outside.statusItem->terminateApplication;
    outside.statusItem->syncVisibility();
    outside.statusItem->startObserving();

    // Hook server: the launch goes on whatever becomes of the listener; the server logs its own failure.
    RemoteManager& remoteManager = outside.remoteManager();
    server = std::make_unique<HookServer>(*store, [&remoteManager] { return remoteManager.hosts(); });
    remoteManager.setForwardEndpoints(server.get());
    server->start();
    if (server->isListening()) {
        struct stat info {};
        const std::string path = SocketPath::path();
        if (::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
            hookSocketFile = HookSocketListener::FileIdentity{
                info.st_dev, info.st_ino, static_cast<std::int64_t>(info.st_ctim.tv_sec), info.st_ctim.tv_nsec};
        }
    }

    // Remote disconnects reach the store.
    remoteManager.onDisconnect = store->remoteRemoval().remoteDisconnectHandler();

    // Delayed usage refresh.
    startDelayedUsageRefresh();

    // Status-line chaining, only with the usage bridge on.
    if (SettingsStore::defaults()->boolForKey("usageBridgeEnabled")) startStatusLineChaining();

    // Onboarding and What's New.
    startOnboardingAndWhatsNew(std::move(whatsNewEntry));

    // Mascot gate, quiet state and the usage-statistics ping.
    outside.mascotAnimationGate->start();
    outside.quietState->start();
    statistics.start();

    // The panel.
    panelController = outside.makePanelWindowController(*store);
    panelController->showPanel();

    // The arrange-undo key.
    installArrangeUndoKeyMonitor();

    // The private copies of the desktop app's chats that reads ended with the last run left behind.
    ClaudechatWorkingFolder::removeLeftovers(ClaudechatWorkingFolder::defaultParent());

    // Session discovery and the store's watchers.
    store->startSessionDiscovery();
    store->terminalTabTitles().armTerminalTabTitleReader();
    outside.storeWatchers.startCodexAppServerWatcher();
    outside.storeWatchers.startHostAppTerminationWatch();
    outside.storeWatchers.startCodexCLIQuestions();

    // Remote hosts and the updater.
    remoteManager.startup();
    startUpdaterIfKeyed();

    // Hook repair.
    armHookRepairTimer();
    observeApplicationActivation();

    // Boot sound and the global shortcut.
    outside.soundManager->playBoot();
    setupGlobalShortcut();
    outside.settingsWindow->reregisterShortcuts = [weakDelegate] {
        if (weakDelegate) weakDelegate->setupGlobalShortcut();
    };
    outside.settingsWindow->suspendShortcuts = [weakDelegate] {
        if (weakDelegate) weakDelegate->teardownGlobalShortcut();
    };

    // Boot peek.
    startBootPeek();

    // The intents that waited for the launch are answered on the next turn.
    if (outside.intentsHost) outside.intentsHost->launchFinished();
}

void AppDelegate::startDelayedUsageRefresh() {
    // Timed on the store: a store that is gone refreshes nothing.
    AppState* usageStore = store.get();
    QTimer::singleShot(delayedUsageRefreshMilliseconds, usageStore, [usageStore] { usageStore->usageUpkeep().refreshClaudeUsageIfStale(); });
}

void AppDelegate::startStatusLineChaining() {
    const HookInstaller installer = outside.hookInstaller;
    const std::function<std::vector<std::string>()> liveDirs = outside.liveClaudeConfigDirs;
    // Which folders are live is read off the main thread too: it lists the home folder. It edits
    // the same settings files as a consent, so it waits its turn on their queue.
    UsageBridgeConsentQueue::shared().submit<std::vector<std::string>>(
        this, [installer, liveDirs] { return installer.chainNewStatusLineDirs(liveDirs(), TorvelHome::current().path); },
        // Failures are not acted on: the next launch tries again.
        [this](std::vector<std::string>) { rearmProjectsWatcher(); });
}

void AppDelegate::rearmProjectsWatcher() {
    if (store) rearmProjectsWatch(*store);
}

void AppDelegate::installHooksThen(std::function<void()> next) {
    // Hooks are written before onboarding looks at the agents.
    inBackground<std::vector<InstallFailure>>(
        outside.hookInstaller.install,
        [this, next = std::move(next)](std::vector<InstallFailure> failures) {
            if (failures.empty()) {
                log.info("Hooks installed");
            } else {
                log.error("Failed to install hooks");
                const Log installerLog("Installer");
                for (const InstallFailure& failure : failures) installerLog.error(failure.sentence());
            }
            next();
        },
        userInitiatedPriority);
}

void AppDelegate::startOnboardingAndWhatsNew(std::optional<WhatsNewEntry> entry) {
    QPointer<AppState> weakStore(store.get());
    const std::function<void()> rearm = [weakStore] {
        if (weakStore) rearmProjectsWatch(*weakStore);
    };
    outside.onboardingWindow->rearmUsageWatch = rearm;
    outside.whatsNewWindow->rearmUsageWatch = rearm;
    const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();

    installHooksThen([this, defaults, entry = std::move(entry)] {
        inBackground<OnboardingInventory>(
            outside.onboardingInventory,
            [this, defaults, entry](OnboardingInventory inventory) {
                OnboardingWindowController& onboarding = *outside.onboardingWindow;
                bool onboardingShown = false;
                // The one-time claim is spent only on a window that really opens.
                if (onboarding.canShow()) {
                    OnboardingPresentationStore presentation(defaults);
                    if (presentation.claimPresentation()) {
                        onboarding.show(inventory);
                        onboardingShown = true;
                    }
                }
                if (!entry) return;

                QPointer<AppDelegate> weakDelegate(this);
                const WhatsNewEntry shown = *entry;
                const auto present = [weakDelegate, defaults, shown](const std::string& version) {
                    if (!weakDelegate) return;
                    WhatsNewWindowController& whatsNew = *weakDelegate->outside.whatsNewWindow;
                    if (!whatsNew.canShow()) return;
                    WhatsNewMarkerStore marker(defaults);
                    if (marker.claim(version)) {
                        whatsNew.show(shown);
                    } else if (defaults->boolForKey(whatsNewReshowKey)) {
                        defaults->removeObject(whatsNewReshowKey);
                        whatsNew.show(shown);
                    }
                };
                outside.whatsNewWindow->loadReleaseNotes([weakDelegate, onboardingShown, present] {
                    if (!weakDelegate) return;
                    const std::string version = AppVersion::current();
                    const auto afterOnboarding = [weakDelegate, present, version] {
                        if (!weakDelegate) return;
                        weakDelegate->outside.settingsWindow->waitUntilClosed([present, version] { present(version); });
                    };
                    if (onboardingShown) {
                        weakDelegate->outside.onboardingWindow->waitUntilClosed(afterOnboarding);
                    } else {
                        afterOnboarding();
                    }
                });
            },
            userInitiatedPriority);
    });
}

void AppDelegate::startBootPeek() {
    QPointer<AppState> weakStore(store.get());
    QTimer::singleShot(bootPeekDelayMilliseconds, store.get(), [weakStore] {
        // Something already opened the island: it stays as it is.
        if (!weakStore || weakStore->surface() != IslandSurface::collapsed()) return;
        weakStore->surfaceRules().openLaunchPeek();
        QTimer::singleShot(bootPeekHoldMilliseconds, weakStore.data(), [weakStore] {
            // The user or an ask took the island over meanwhile: leave it to them.
            if (weakStore) weakStore->surfaceRules().foldLaunchPeek();
        });
    });
}

void AppDelegate::startUpdaterIfKeyed() {
    UpdaterHookup::Controller* controller = outside.updaterController;
    const UpdaterHookup::Result result = UpdaterHookup::start(UpdaterPublicKey::raw(), controller);
    if (result.started && controller) {
        outside.settingsWindow->checkForUpdates = [controller] { controller->checkForUpdates(); };
        outside.settingsWindow->updaterControls = &controller->updater();
    }
    log.info(result.logLine);
}

} // namespace torvel
