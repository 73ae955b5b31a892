#include "Torvel/Shell/AppDelegate.h"

#include "Torvel/Diagnostics/DiagnosticsExporter.h"
#include "Torvel/Discovery/Discovery.h"
#include "Torvel/Herdr/HerdrWitness.h"
#include "Torvel/Jump/HerdrTabRename.h"
#include "Torvel/Jump/JumpPresenter.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Cards/SessionNames.h"
#include "Torvel/Store/StoreServices.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Status/Done/DoneRecordLog.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <QCoreApplication>

namespace torvel {

namespace {

// The private done record is kept only when the user asked for it.
std::shared_ptr<DoneRecordLog> doneRecordLogIfWanted() {
    if (!SettingsStore::defaults()->boolForKey("privateDoneRecordEnabled")) return nullptr;
    return std::make_shared<DoneRecordLog>(true, TorvelHome::current().path + "/.torvel/done-record.jsonl",
                                           AppDelegate::doneRecordMaximumBytes);
}

} // namespace

AppDelegate::AppDelegate() : AppDelegate(Services()) {}

AppDelegate::AppDelegate(Services services, QObject* parent)
    : QObject(parent), outside(std::move(services)) {
    if (!outside.quitEventLoop) {
        outside.quitEventLoop = [] { QCoreApplication::exit(0); };
    }
    if (!outside.cancelDiagnosticsExports) {
        outside.cancelDiagnosticsExports = [] { DiagnosticsExporter::shared().cancelRunningExports(); };
    }
    hotKeyManager = std::make_unique<GlobalHotKeyManager>(outside.hotKeyBackend());
    const std::function<TimePoint()> clock = outside.clock;
    store = std::make_unique<AppState>([clock] { return clock(); }, doneRecordLogIfWanted());
    store->usageStatistics = outside.usageStatistics;
    store->sessionNames().herdrTabs.renameTab = HerdrTabRename::rename;
    store->discovery().installSessionDiscovery();
    store->herdrWitness().installHerdrRosters();
    outside.storeWatchers.fillUnsetFrom(store->ownWatchers());
    // The list's cards are made by its views, so they take the app's presenter from the list.
    JumpPresenter::useForTheApp(outside.jumpPresenter);
}

StoreCore& AppDelegate::plainStore() { return *store; }

AppDelegate::~AppDelegate() {
    // The monitors and the gate reach into the store: they go before it.
    localShortcutMonitor.reset();
    arrangeUndoKeyMonitor.reset();
    activationWatch.reset();
    quitGate.reset();
    hookRecoveryTimer.reset();
    hotKeyManager.reset();
    if (launched) outside.remoteManager().setForwardEndpoints(nullptr);
    server.reset();
    panelController.reset();
    store.reset();
}

} // namespace torvel
