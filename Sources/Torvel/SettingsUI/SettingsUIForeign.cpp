/*
 * Fills the settings pages' models with the app's shared services, so that QML can create them
 * with just a parent. The constructors mostly pass pointers and callbacks to the base models.
 * Shared services go in as pointers, while what may be absent or change, such as the window's
 * store, is looked up by a callback when it is called. Two of the models also follow the live
 * sessions and refresh when those change.
 */
#include "Torvel/SettingsUI/SettingsUIForeign.h"

#include "Torvel/Analytics/UsageStatistics.h"
#include "Torvel/Codex/CodexHookTrustModel.h"
#include "Torvel/Diagnostics/DiagnosticsExporter.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/Platform/DesktopOpener.h"
#include "Torvel/SettingsUI/AgentHookMutation.h"
#include "Torvel/SettingsUI/Documents/BundledDocuments.h"
#include "Torvel/Installer/HookInstaller.h"
#include "Torvel/Panel/Island/PanelCommands.h"
#include "Torvel/Remote/RemoteManager.h"
#include "Torvel/Settings/SettingsManager.h"
#include "Torvel/SettingsUI/SettingsWindowController.h"
#include "Torvel/Shell/AppVersion.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/StoreServices.h"
#include "Torvel/WhatsNew/WhatsNewWindowController.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/WhatsNew/WhatsNewCatalog.h"

#include <QQmlEngine>

namespace torvel {

// QML calls this once for each engine. The engine becomes the parent, so the settings object is
// deleted with it.
UserSettings* UserSettingsForeign::create(QQmlEngine* engine, QJSEngine*) {
    return new UserSettings(SettingsStore::defaults(), engine);
}

LiveAgentsPageModel::LiveAgentsPageModel(QObject* parent)
    : AgentsPageModel(
          CLIStatusRowModel::Services{
              .writes = AgentHookWrites::live(),
              .mutation = &AgentHookMutation::shared(),
              .l10n = &L10n::shared(),
              .opener = &DesktopOpener::desktop(),
              .codexTrust = &CodexHookTrustModel::shared(),
          },
          parent) {}

LiveAdvancedPageModel::LiveAdvancedPageModel(QObject* parent)
    : AdvancedPageModel(
          AdvancedPageModel::Services{
              .writes = AgentHookWrites::live(),
              .mutation = &AgentHookMutation::shared(),
              .l10n = &L10n::shared(),
              .claudeConfigShown = [] {
                  return ClaudeConfigPaths::displayPath(ClaudeConfigPaths::configDir(), HookInstaller::appHost().homeDir);
              },
              .store = StoreSessions::live(),
              .codexCLIQuestions = []() -> CodexCLIQuestionsController* {
                  // The store is looked up on each call, since the settings window may have none;
                  // the caller then gets null. This callback hands out the controller the store
                  // already holds, the next one has the store start it.
                  AppState* store = SettingsWindowController::shared().appState;
                  return store ? store->services().codexCLIQuestionsController : nullptr;
              },
              .startCodexCLIQuestions = []() -> CodexCLIQuestionsController* {
                  AppState* store = SettingsWindowController::shared().appState;
                  return store ? &store->startCodexCLIQuestions() : nullptr;
              },
          },
          parent) {
    StoreSessions::followLive(this, [this] { sessionsChanged(); });
    // Without a store at this moment there is nothing to connect to. The questions can start after
    // this model is built, and the page picks up the controller then.
    if (AppState* store = SettingsWindowController::shared().appState) {
        connect(store, &AppState::codexCLIQuestionsStarted, this, [this] { followCodexCLIQuestions(); });
    }
}

// The autostart state is read and written through SettingsManager on each call, so no copy of it
// is kept here.
LiveGeneralPageModel::LiveGeneralPageModel(QObject* parent)
    : GeneralPageModel(
          GeneralPageModel::Services{
              .l10n = &L10n::shared(),
              .launchesAtLogin = [] { return SettingsManager::shared().launchAtLogin(); },
              .setLaunchesAtLogin = [](bool enabled) { SettingsManager::shared().setLaunchAtLogin(enabled); },
              .usageStatistics = &UsageStatistics::shared(),
          },
          parent) {}

LiveHiddenFoldersSheetModel::LiveHiddenFoldersSheetModel(QObject* parent)
    : HiddenFoldersSheetModel(StoreSessions::live(), &L10n::shared(), parent) {
    StoreSessions::followLive(this, [this] { sessionsChanged(); });
}

// The What's New entry is chosen once, for the running version, when the model is built; the
// callbacks do their work when the page calls them.
LiveAboutPageModel::LiveAboutPageModel(QObject* parent)
    : AboutPageModel(
          AboutPageModel::Services{
              .l10n = &L10n::shared(),
              .window = &SettingsWindowController::shared(),
              .readReleaseNotes = BundledDocuments::releaseNotes,
              .readNotices = BundledDocuments::notices,
              .openURL = [](const QString& url) { DesktopOpener::desktop().openURL(QUrl(url)); },
              .quit = [] { PanelCommands::shared().terminate(); },
              .whatsNew = WhatsNewCatalog::shipped().entryForAbout(AppVersion::current()),
              .openWhatsNew =
                  [](const WhatsNewEntry& entry) {
                      WhatsNewWindowController::shared().openFromAbout(entry, AppVersion::current(),
                                                                        SettingsStore::defaults());
                  },
              .exportDiagnostics = [](QWindow* over) { DiagnosticsExporter::shared().exportDiagnostics(over); },
          },
          parent) {}

// Starts with no actions; the rows come once actionNames is set.
LiveShortcutRowsModel::LiveShortcutRowsModel(QObject* parent)
    : ShortcutRowsModel({}, &L10n::shared(), &SettingsWindowController::shared(), parent) {}

void LiveShortcutRowsModel::setActionNames(const QStringList& actions) {
    // The list is kept as given, while rows are made for known names in the same order: of three
    // names with one unknown, two reach setActions and actionNames still returns three. It is
    // stored first, so code run by setActions reads the new list.
    names = actions;
    std::vector<ShortcutAction> shown;
    for (const QString& name : actions)
        if (const auto action = ShortcutActions::fromRaw(name.toStdString())) shown.push_back(*action);
    setActions(std::move(shown));
}

LiveRemoteMacsListModel::LiveRemoteMacsListModel(QObject* parent)
    : RemoteMacsListModel(RemoteManager::shared(), &L10n::shared(), parent) {}

} // namespace torvel
