/*
 * Runs a diagnostics export from the save dialog to the final reveal or alert. exportDiagnostics
 * takes the time stamp and asks for a path; startJob copies app state into plain inputs on the
 * calling thread and hands a builder to the pool; the outcome is posted back to the application's
 * thread, where finished acts on it. The list of cancellation flags, one per running job, is
 * changed by startJob and finished without a lock, so both belong on that same thread.
 * cancelRunningExports sets the flags without waiting for the jobs.
 */
#include "Torvel/Diagnostics/DiagnosticsExporter.h"

#include "Torvel/L10n/L10n.h"
#include "Torvel/Platform/DesktopOpener.h"
#include "Torvel/SettingsUI/SettingsWindowController.h"
#include "Torvel/Shell/AppVersion.h"
#include "Torvel/Store/AppState.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Bridge/SocketPath.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/DiagnosticsRedactor.h"
#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/Text/Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTimeZone>

#include <algorithm>

namespace torvel {

namespace {

// The archive shows just the start of a session id. Session summaries carry 8 characters and hook
// events 12, so matching the two means comparing the first 8.
constexpr std::size_t summaryIdLength = 8;
constexpr std::size_t hookEventIdLength = 12;

// These lists decide what leaves the defaults: a setting whose key isn't named here or in
// settings() stays out of the export. Each key must sit in the list of its type, as the lists are
// read with different getters.
constexpr std::string_view booleanSettings[] = {"hideInFullscreen", "hideWhenNoSession", "collapseOnMouseLeave"};
constexpr std::string_view integerSettings[] = {"sessionTimeout", "autoArchiveAfterHours", "archiveRetentionHours",
                                                "maxVisibleSessions", "mascotSpeed"};

// Modal to the settings window, so a click on that window cannot send the alert behind it.
void showAlert(const QString& title, const QString& message, QWindow* over) {
    // show() returns at once, so the box lives on the heap and deletes itself on closing.
    auto* box = new QMessageBox(QMessageBox::Warning, title, title);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setInformativeText(message);
    if (over) {
        // Asking for winId creates the native window; before that windowHandle() can be null, and
        // there would be nothing to attach to the parent window.
        box->winId();
        if (QWindow* handle = box->windowHandle()) handle->setTransientParent(over);
        box->setWindowModality(Qt::WindowModal);
    } else {
        box->setWindowModality(Qt::ApplicationModal);
    }
    box->show();
}

} // namespace

// The store, home and texts are callables, looked up when an export needs them, while the
// temporary folder and executable path are read once here. applicationFilePath needs the
// QCoreApplication to exist first.
DiagnosticsExporter::Services DiagnosticsExporter::Services::production() {
    Services services;
    services.store = [] { return SettingsWindowController::shared().appState.data(); };
    services.defaults = &SettingsStore::defaults;
    services.home = [] { return TorvelHome::current().path; };
    services.text = [](std::string_view key) { return L10n::shared()[key]; };
    services.reveal = [](const QString& path) { DesktopOpener::desktop().reveal(path); };
    services.alert = &showAlert;
    services.temporaryRoot = QDir::tempPath().toStdString();
    services.executablePath = QCoreApplication::applicationFilePath().toStdString();
    return services;
}

DiagnosticsExporter::DiagnosticsExporter(Services services, QObject* parent)
    : QObject(parent), services(std::move(services)) {}

DiagnosticsExporter& DiagnosticsExporter::shared() {
    static auto* exporter = new DiagnosticsExporter(Services::production());
    return *exporter;
}

std::string DiagnosticsExporter::proposedFileName(TimePoint now) {
    return std::string(DiagnosticsArchiveBuilder::rootPrefix) + DiagnosticsArchiveBuilder::localStamp(now) + ".zip";
}

std::string DiagnosticsExporter::withZipSuffix(std::string path) {
    // The test ignores case: "a.ZIP" stays, while "a.zip.bak" becomes "a.zip.bak.zip".
    if (!Text::lowercased(path).ends_with(".zip")) path += ".zip";
    return path;
}

// Builds each summary field by field, so a new session member stays out until added here. Absent
// optional values get no key rather than a null, and a missing store gives an empty array.
JSON DiagnosticsExporter::sessionSnapshots(const AppState* store) {
    JSON summaries = JSON::array();
    if (!store) return summaries;
    for (const auto& [id, session] : store->sessionMap()) {
        JSON summary = JSON::object();
        summary["id"] = Text::graphemePrefix(id, summaryIdLength);
        summary["status"] = rawValue(session.status);
        summary["source"] = session.source;
        summary["lastActivity"] = ISO8601::format(session.lastActivity);
        if (const auto cwd = DiagnosticsRedactor::basename(session.cwd)) summary["cwd"] = *cwd;
        if (session.currentTool) summary["currentTool"] = *session.currentTool;
        if (session.model) summary["model"] = *session.model;
        if (const auto terminal = session.terminalName()) summary["terminal"] = *terminal;
        if (session.cliPid) summary["pid"] = *session.cliPid;
        summary["subagentCount"] = session.subagents.size();
        summary["toolHistoryCount"] = session.toolHistory.size();
        summaries.push_back(DiagnosticsRedactor::redactSession(summary));
    }
    return summaries;
}

JSON DiagnosticsExporter::recentHookEvents(AppState* store) {
    JSON records = JSON::array();
    if (!store) return records;
    // The prompt preview never leaves the machine.
    for (const DiagnosticHookEvent& event : store->recentHookEvents()) {
        JSON record = JSON::object();
        record["timestamp"] = ISO8601::formatWithMilliseconds(event.timestamp);
        record["eventName"] = event.eventName;
        record["viaPlugin"] = event.viaPlugin;
        record["payloadKeys"] = event.payloadKeys;
        if (event.source) record["source"] = *event.source;
        if (event.sessionId) record["sessionId"] = Text::graphemePrefix(*event.sessionId, hookEventIdLength);
        if (event.toolName) record["toolName"] = *event.toolName;
        records.push_back(std::move(record));
    }
    return records;
}

JSON DiagnosticsExporter::settings(const UserDefaults& defaults) {
    JSON settings = JSON::object();
    for (const std::string_view key : booleanSettings) settings[std::string(key)] = defaults.boolForKey(key);
    settings["smartSuppress"] = true;
    for (const std::string_view key : integerSettings) settings[std::string(key)] = defaults.integerForKey(key);
    settings["displayChoice"] = defaults.stringForKey("displayChoice").value_or("auto");
    return settings;
}

// Must run on the thread that owns the store, since it reads live objects; the result holds copies
// the job can use elsewhere. Without a store the two arrays are empty, and without defaults the
// settings stay an empty object.
DiagnosticsArchiveBuilder::Inputs DiagnosticsExporter::inputs(TimePoint stampedAt) const {
    DiagnosticsArchiveBuilder::Inputs inputs;
    inputs.stampedAt = stampedAt;
    AppState* store = services.store ? services.store() : nullptr;
    inputs.sessions = sessionSnapshots(store);
    inputs.hookEvents = recentHookEvents(store);
    if (const std::shared_ptr<UserDefaults> defaults = services.defaults ? services.defaults() : nullptr) {
        inputs.settings = settings(*defaults);
    }
    inputs.appVersion = AppVersion::current();
    inputs.appBuild = AppVersion::build();
    inputs.locale = QLocale::system().name().toStdString();
    inputs.timeZone = QTimeZone::systemTimeZoneId().toStdString();
    inputs.home = services.home();
    inputs.socketPath = SocketPath::path();
    // A reference into inputs, so inputs.home has to be filled before the paths below are built
    // from it.
    const std::string& home = inputs.home;
    // Files that don't exist may be listed: the builder leaves them out.
    inputs.configs = {
        {"configs/claude-settings.json", ClaudeConfigPaths::configDir() + "/settings.json"},
        {"configs/codex-hooks.json", home + "/.codex/hooks.json"},
        {"configs/gemini-settings.json", home + "/.gemini/settings.json"},
        {"configs/cursor-hooks.json", home + "/.cursor/hooks.json"},
        {"configs/qoder-settings.json", home + "/.qoder/settings.json"},
        {"configs/factory-settings.json", home + "/.factory/settings.json"},
        {"configs/codebuddy-settings.json", home + "/.codebuddy/settings.json"},
    };
    inputs.savedSessionsPath = home + "/.torvel/sessions.json";
    inputs.executablePath = services.executablePath;
    inputs.temporaryRoot = services.temporaryRoot;
    return inputs;
}

void DiagnosticsExporter::exportDiagnostics(QWindow* over) {
    QPointer<DiagnosticsExporter> self(this);
    const TimePoint stampedAt = services.builder.clock();
    QPointer<QWindow> window(over);
    // The answer may come after this method has returned, so it holds guarded pointers and a copy
    // of the stamp. No path or an empty one starts no job.
    const auto chosen = [self, stampedAt, window](std::optional<std::string> path) {
        if (!self || !path || path->empty()) return;
        self->startJob(withZipSuffix(std::move(*path)), stampedAt, window);
    };
    services.chooser->choose(proposedFileName(stampedAt), over, chosen);
}

void DiagnosticsExporter::startJob(const std::string& destination, TimePoint stampedAt, const QPointer<QWindow>& over) {
    DiagnosticsArchiveBuilder::Services builderServices = services.builder;
    // A fresh flag for each job. The copied services would otherwise share the one in
    // services.builder, and setting it would also stop exports started later.
    builderServices.cancellation = std::make_shared<std::atomic<bool>>(false);
    const std::shared_ptr<std::atomic<bool>> cancellation = builderServices.cancellation;
    running.push_back(cancellation);
    // The inputs are read here, before the pool takes over. The closure's shared pointer keeps the
    // builder alive until the work is done, even if the exporter goes.
    auto builder = std::make_shared<DiagnosticsArchiveBuilder>(inputs(stampedAt), std::move(builderServices));
    QPointer<DiagnosticsExporter> self(this);
    services.pool->start([self, builder, cancellation, destination, over] {
        const DiagnosticsExportOutcome outcome = builder->buildArchive(destination);
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) return;
        // The application outlives the pool's work; the exporter may not, hence the guard.
        QMetaObject::invokeMethod(
            application,
            [self, cancellation, destination, outcome, over] {
                if (self) self->finished(cancellation, destination, outcome, over);
            },
            Qt::QueuedConnection);
    });
}

void DiagnosticsExporter::finished(const std::shared_ptr<std::atomic<bool>>& cancellation, const std::string& destination,
                                   const DiagnosticsExportOutcome& outcome, const QPointer<QWindow>& over) {
    // Shared pointers compare by address, so this removes this job's flag and no other.
    running.erase(std::remove(running.begin(), running.end(), cancellation), running.end());
    // A cancelled job stays silent, even if the flag was set after the archive had been saved.
    if (cancellation->load()) return;
    switch (outcome.kind) {
    case DiagnosticsExportOutcome::Kind::saved:
        if (services.reveal) services.reveal(QString::fromStdString(destination));
        break;
    case DiagnosticsExportOutcome::Kind::failed:
        if (services.alert) {
            // The reason names folders as the user's own, from "~", as everything else the export shows.
            const std::string reason = DiagnosticsRedactor::redactHome(outcome.failure, services.home());
            const std::string body = L10n::format(services.text("export_failed_body"), {reason});
            services.alert(QString::fromStdString(services.text("export_failed_title")), QString::fromStdString(body),
                           over.data());
        }
        break;
    // The builder reports this only when the flag is set, and that has returned above; the case
    // completes the switch.
    case DiagnosticsExportOutcome::Kind::cancelled:
        break;
    }
}

void DiagnosticsExporter::cancelRunningExports() {
    // The flags stay in the list; finished removes each one when its outcome arrives.
    for (const std::shared_ptr<std::atomic<bool>>& cancellation : running) cancellation->store(true);
}

} // namespace torvel
