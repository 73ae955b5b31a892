#pragma once

#include "Torvel/Codex/CodexHookTrustModel.h"
#include "Torvel/SettingsUI/Pages/AboutPageModel.h"
#include "Torvel/SettingsUI/Pages/AdvancedPageModel.h"
#include "Torvel/SettingsUI/CLIStatusRowModel.h"
#include "Torvel/SettingsUI/Pages/GeneralPageModel.h"
#include "Torvel/SettingsUI/Pages/HiddenFoldersSheetModel.h"
#include "Torvel/SettingsUI/Pages/NotchMiniAnimView.h"
#include "Torvel/SettingsUI/Pages/AgentsPageModel.h"
#include "Torvel/SettingsUI/Pages/RemoteMacsListModel.h"
#include "Torvel/SettingsUI/SettingsShellModel.h"
#include "Torvel/SettingsUI/ShortcutRowsModel.h"
#include "Torvel/SettingsUI/SettingsValue.h"
#include "Torvel/SettingsUI/UserSettings.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqml.h>

namespace torvel {

// The one settings object of an engine, over `SettingsStore::defaults()`: every page binds its
// keys through it.
struct UserSettingsForeign {
    Q_GADGET
    QML_FOREIGN(torvel::UserSettings)
    QML_NAMED_ELEMENT(UserSettings)
    QML_SINGLETON

public:
    static UserSettings* create(QQmlEngine* engine, QJSEngine* scriptEngine);
};

struct SettingsValueForeign {
    Q_GADGET
    QML_FOREIGN(torvel::SettingsValue)
    QML_NAMED_ELEMENT(SettingsValue)
};

struct SettingsShellModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::SettingsShellModel)
    QML_NAMED_ELEMENT(SettingsShellModel)
    QML_UNCREATABLE("The settings window hands in its shell.")
};

struct NotchMiniAnimViewForeign {
    Q_GADGET
    QML_FOREIGN(torvel::NotchMiniAnimView)
    QML_NAMED_ELEMENT(NotchMiniAnimView)
};

struct CLIStatusRowModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::CLIStatusRowModel)
    QML_NAMED_ELEMENT(CLIStatusRowModel)
    QML_UNCREATABLE("The Agents page builds its rows.")
};

struct CodexHookTrustModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::CodexHookTrustModel)
    QML_NAMED_ELEMENT(CodexHookTrustModel)
    QML_UNCREATABLE("There is one trust model; the Codex row hands it in.")
};

// The pages' models as the views see them through the live models below.
struct AgentsPageModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::AgentsPageModel)
    QML_ANONYMOUS
};

struct AdvancedPageModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::AdvancedPageModel)
    QML_ANONYMOUS
};

struct AboutPageModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::AboutPageModel)
    QML_ANONYMOUS
};

struct ShortcutRowsModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::ShortcutRowsModel)
    QML_ANONYMOUS
};

struct GeneralPageModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::GeneralPageModel)
    QML_ANONYMOUS
};

struct HiddenFoldersSheetModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::HiddenFoldersSheetModel)
    QML_ANONYMOUS
};

struct RemoteMacsListModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::RemoteMacsListModel)
    QML_ANONYMOUS
};

// The Agents page's model over the app's installer, its write gate and the desktop.
class LiveAgentsPageModel : public torvel::AgentsPageModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(AgentsPageModel)

public:
    explicit LiveAgentsPageModel(QObject* parent = nullptr);
};

// The Advanced page's model over the app's installer and its write gate.
class LiveAdvancedPageModel : public torvel::AdvancedPageModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(AdvancedPageModel)

public:
    explicit LiveAdvancedPageModel(QObject* parent = nullptr);
};

// The General page over the app's localiser and its autostart entry.
class LiveGeneralPageModel : public torvel::GeneralPageModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(GeneralPageModel)

public:
    explicit LiveGeneralPageModel(QObject* parent = nullptr);
};

// The hidden-folders sheet over the settings window's store.
class LiveHiddenFoldersSheetModel : public torvel::HiddenFoldersSheetModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(HiddenFoldersSheetModel)

public:
    explicit LiveHiddenFoldersSheetModel(QObject* parent = nullptr);
};

// The About page's model over the settings window's hooks, the desktop and the quit sequence.
class LiveAboutPageModel : public torvel::AboutPageModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(AboutPageModel)

public:
    explicit LiveAboutPageModel(QObject* parent = nullptr);
};

// Hot-key rows for the actions named by their raw values, over the settings window's hooks.
class LiveShortcutRowsModel : public torvel::ShortcutRowsModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(ShortcutRowsModel)
    Q_PROPERTY(QStringList actionNames READ actionNames WRITE setActionNames NOTIFY rowsChanged)

public:
    explicit LiveShortcutRowsModel(QObject* parent = nullptr);

    QStringList actionNames() const { return names; }
    void setActionNames(const QStringList& actions);

private:
    QStringList names;
};

// The remote hosts of the app's one remote-host manager.
class LiveRemoteMacsListModel : public torvel::RemoteMacsListModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(RemoteMacsListModel)

public:
    explicit LiveRemoteMacsListModel(QObject* parent = nullptr);
};

} // namespace torvel
