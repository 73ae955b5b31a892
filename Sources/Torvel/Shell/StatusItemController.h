#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <QObject>

#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace torvel {

// The small tray icon with Settings and Quit, there exactly while "hideWhenNoSession" is on: the
// island then hides whenever no session is active, and the icon keeps the app reachable.
// Main thread only.
class StatusItemController : public QObject {
    Q_OBJECT

public:
    static constexpr std::string_view settingKey = "hideWhenNoSession";
    static constexpr std::string_view tooltip = "Skerrow";
    static constexpr std::string_view iconResource = ":/icons/torvel.png";

    explicit StatusItemController(QObject* parent = nullptr);
    ~StatusItemController() override;

    static StatusItemController& shared();

    // Shows or removes the icon as the setting says.
    void syncVisibility();
    // Follows every later change of the setting.
    void startObserving();

    // The icon exists (whether or not the desktop has a tray to show it in).
    bool isShown() const { return statusItem != nullptr; }
    QSystemTrayIcon* trayIcon() const { return statusItem.get(); }
    // Built on first show, then reused.
    QMenu* menu() const { return itemMenu.get(); }

    void openSettings();
    // Quits the way every quit does, through the quit gate.
    void quitApp();
    // What Quit asks; the app delegate sets it to its termination.
    std::function<void()> terminateApplication;

private:
    void showStatusItem();
    void makeMenu();

    std::unique_ptr<QSystemTrayIcon> statusItem;
    UserDefaults::Observation observation;
    std::unique_ptr<QMenu> itemMenu;
    bool noTrayLogged = false;
};

} // namespace torvel
