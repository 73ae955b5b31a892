#pragma once

#include "TorvelCore/SettingsUI/SettingsWindowSize.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QQmlEngine;
class QQuickView;
class QScreen;

namespace torvel {

class SettingsShellModel;

// The one settings window: built on demand around the settings view, sized from the screen,
// dropped when it closes, so the next opening starts afresh. Main thread only.
class SettingsWindow : public QObject {
    Q_OBJECT

public:
    explicit SettingsWindow(QObject* parent = nullptr);
    ~SettingsWindow() override;

    static SettingsWindow& shared();

    // Opens the window, or raises the open one with its page and search kept.
    void show();
    void updateTitle(const QString& title);
    // Runs `closed` once no window is open: at once when none is, else after it has closed.
    void whenClosed(std::function<void()> closed);

    bool isOpen() const { return view != nullptr; }
    QQuickView* window() const { return view.get(); }
    SettingsShellModel* shell() const { return shellModel.get(); }

    // The main screen's full size, or none without any screen.
    static std::optional<SettingsWindowSize::Screen> mainScreen();

private:
    void build();
    void closing();
    void releaseCloseWaiters();

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<SettingsShellModel> shellModel;
    std::unique_ptr<QQuickView> view;
    std::vector<std::function<void()>> closeWaiters;
};

} // namespace torvel
