#pragma once

#include "Torvel/Diagnostics/DiagnosticsArchiveBuilder.h"
#include "Torvel/Diagnostics/DiagnosticsSaveChooser.h"
#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/Support/JSON.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QWindow>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace torvel {

class AppState;

// The About page's "Export diagnostics…": asks where the zip goes, copies the store's sessions and
// recent hook events on the main thread, builds the archive on the thread pool and then reveals
// it, or says in one alert why it failed. Main thread only; one per process.
class DiagnosticsExporter : public QObject {
    Q_OBJECT

public:
    struct Services {
        DiagnosticsSaveChooser* chooser = &DiagnosticsSaveChooser::production();
        // The store the settings window reaches; none before launch.
        std::function<AppState*()> store;
        std::function<std::shared_ptr<UserDefaults>()> defaults;
        std::function<std::string()> home;
        std::function<std::string(std::string_view key)> text;
        std::function<void(const QString& path)> reveal;
        // Modal to `over`, the window the export was asked from, while it is still open.
        std::function<void(const QString& title, const QString& message, QWindow* over)> alert;
        std::string temporaryRoot;
        std::string executablePath;
        QThreadPool* pool = QThreadPool::globalInstance();
        // Runner, clock, system facts and file writes of every job; each job gets its own cancellation.
        DiagnosticsArchiveBuilder::Services builder;

        // The settings window's store, the settings file, the desktop and the system temporary folder.
        static Services production();
    };

    explicit DiagnosticsExporter(Services services, QObject* parent = nullptr);
    static DiagnosticsExporter& shared();

    // Returns at once; a cancelled save dialog makes nothing.
    void exportDiagnostics(QWindow* over = nullptr);
    // At quit: every export stops at its next step, reveals and alerts nothing and leaves no
    // staging folder; an earlier archive at its destination stays as it was.
    void cancelRunningExports();
    int runningExportCount() const { return static_cast<int>(running.size()); }

    // "Skerrow-Diagnostics-yyyyMMdd-HHmmss.zip" in local time.
    static std::string proposedFileName(TimePoint now);
    static std::string withZipSuffix(std::string path);

    // The store's cards and received hook events as the archive shows them; empty without a store.
    static JSON sessionSnapshots(const AppState* store);
    static JSON recentHookEvents(AppState* store);
    // The ten settings of "metadata.json".
    static JSON settings(const UserDefaults& defaults);
    // Everything the job reads of the main thread's state; the archive is named for `stampedAt`.
    DiagnosticsArchiveBuilder::Inputs inputs(TimePoint stampedAt) const;

private:
    void startJob(const std::string& destination, TimePoint stampedAt, const QPointer<QWindow>& over);
    void finished(const std::shared_ptr<std::atomic<bool>>& cancellation, const std::string& destination,
                  const DiagnosticsExportOutcome& outcome, const QPointer<QWindow>& over);

    Services services;
    std::vector<std::shared_ptr<std::atomic<bool>>> running;
};

} // namespace torvel
