/*
 * Keeps a tray icon in step with a stored setting and offers settings and quit from its menu. A
 * change to the setting is passed to the main thread, where syncVisibility reads the value again
 * and creates or drops the icon. The menu is built once and reused by later icons.
 */
#include "Torvel/Shell/StatusItemController.h"

#include "Torvel/L10n/L10n.h"
#include "Torvel/Settings/SettingsManager.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "Torvel/SettingsUI/SettingsWindowController.h"
#include "TorvelCore/Log/Log.h"

#include <QIcon>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QSystemTrayIcon>

namespace torvel {

namespace {

const Log& log() {
    static const Log logger("AppDelegate");
    return logger;
}

} // namespace

StatusItemController::StatusItemController(QObject* parent) : QObject(parent) {}

StatusItemController::~StatusItemController() = default;

StatusItemController& StatusItemController::shared() {
    // Allocated once and not destroyed, so no tray object is torn down during static destruction.
    static auto* controller = new StatusItemController;
    return *controller;
}

void StatusItemController::syncVisibility() {
    // The registered defaults must be in place before the setting is read.
    SettingsManager::shared();
    if (SettingsStore::defaults()->boolForKey(settingKey)) {
        showStatusItem();
    } else if (statusItem) {
        statusItem->hide();
        statusItem.reset();
    }
}

// Only later writes are reported through here, so the first icon needs its own syncVisibility
// call. The queued call ignores the value it was handed and reads the current one, so several
// quick writes settle on the last.
void StatusItemController::startObserving() {
    QPointer<StatusItemController> controller(this);
    // Writes may come from any thread; the tray is touched only on the main thread.
    observation = SettingsStore::defaults()->observe(std::string(settingKey),
                                                     [controller](const std::optional<UserDefaults::Value>&) {
        QMetaObject::invokeMethod(
            controller.data(),
            [controller] {
                if (controller) controller->syncVisibility();
            },
            Qt::QueuedConnection);
    });
}

void StatusItemController::showStatusItem() {
    if (statusItem) return;
    statusItem = std::make_unique<QSystemTrayIcon>(QIcon(QString::fromUtf8(iconResource.data(), iconResource.size())));
    statusItem->setToolTip(QString::fromUtf8(tooltip.data(), tooltip.size()));
    if (!itemMenu) makeMenu();
    // The tray icon does not take ownership of the menu, which is why itemMenu holds it and it
    // outlasts a reset of statusItem.
    statusItem->setContextMenu(itemMenu.get());
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        // Not reached again while statusItem exists, because of the early return above.
        statusItem->show();
    } else if (!noTrayLogged) {
        // The icon is kept, so it appears as soon as it is shown on a desktop with a tray.
        noTrayLogged = true;
        log().info("status item: this desktop offers no system tray, so the icon is not visible");
    }
}

// The labels are looked up once, here, so the menu keeps the texts it was built with.
void StatusItemController::makeMenu() {
    itemMenu = std::make_unique<QMenu>();
    QAction* settings = itemMenu->addAction(QString::fromStdString(L10n::shared()["settings_ellipsis"]));
    connect(settings, &QAction::triggered, this, &StatusItemController::openSettings);
    itemMenu->addSeparator();
    QAction* quit = itemMenu->addAction(QString::fromStdString(L10n::shared()["quit"]));
    connect(quit, &QAction::triggered, this, &StatusItemController::quitApp);
}

void StatusItemController::openSettings() {
    // Queued so that the menu's triggered signal has returned before the settings window is shown.
    QMetaObject::invokeMethod(
        this, [] { SettingsWindowController::shared().show(); }, Qt::QueuedConnection);
}

void StatusItemController::quitApp() {
    if (terminateApplication) {
        terminateApplication();
    } else {
        log().error("status item: Quit chosen, but no application is there to end");
    }
}

} // namespace torvel
