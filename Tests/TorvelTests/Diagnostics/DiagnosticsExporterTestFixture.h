/*
 * Runs a diagnostics export under a test's control and opens the resulting archive with the real
 * unzip. A test builds an exporter from services() and calls exportTo(), which sets the chooser's
 * answer, starts the export and turns the event loop until none is running; unpack(), read() and
 * files() then give access to the contents. The harness has to outlive the exporter, because the
 * services point to its chooser and pool and their lambdas capture it.
 */
#pragma once

#include "Torvel/Diagnostics/DiagnosticsExporter.h"
#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/FileContents.h"

#include "Support/EventLoop.h"
#include "Support/RecordingCommandRunner.h"
#include "Support/TemporaryFolder.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace torvel::testing {

// Answers the save dialog at once with the path it is given, or as a cancel without one.
class FakeDiagnosticsSaveChooser final : public DiagnosticsSaveChooser {
public:
    void choose(const std::string& proposedFileName, QWindow*, Answer answer) override {
        proposed.push_back(proposedFileName);
        // Calls back before choose() returns. exportTo() leans on this: with a later answer the
        // running count could still be 0 at its first look, and the wait would end before the job
        // began.
        answer(answerWith);
    }

    std::optional<std::string> answerWith;
    std::vector<std::string> proposed;
};

// An exporter whose dialog, commands, staging folder, desktop and alerts are the test's, and the
// unzip that reads back what it made.
class DiagnosticsExporterHarness {
public:
    DiagnosticsExporterHarness() {
        runner->answer = [](const CommandRequest& request) {
            // The journal command succeeds with no output and any other command is reported as not
            // installed, so no result depends on the machine. The name is matched whole, so a full
            // path to journalctl would count as missing.
            if (request.executable == "journalctl") return RecordingCommandRunner::output("");
            CommandResult missing;
            missing.failure = CommandFailure::executableNotFound;
            missing.executable = request.executable;
            return missing;
        };
    }

    // Over `home` and the store the function gives.
    DiagnosticsExporter::Services services(const std::string& home, std::function<AppState*()> store = [] {
        return static_cast<AppState*>(nullptr);
    }) {
        DiagnosticsExporter::Services services;
        services.chooser = &chooser;
        services.store = std::move(store);
        services.defaults = [] { return SettingsStore::defaults(); };
        // Captures a copy, since the reference parameter may be gone by the time the exporter
        // asks.
        services.home = [home] { return home; };
        services.text = [](std::string_view key) {
            // Every key but the title gives a bare placeholder, so a message filled from it holds
            // just the inserted detail.
            return key == "export_failed_title" ? std::string("Export failed") : std::string("%@");
        };
        services.reveal = [this](const QString& path) { revealed.push_back(path.toStdString()); };
        services.alert = [this](const QString& title, const QString& message, QWindow* over) {
            alerts.emplace_back(title.toStdString(), message.toStdString());
            alertedOver.push_back(over);
        };
        services.temporaryRoot = staging.path();
        services.executablePath = "/opt/skerrow/Torvel";
        services.pool = &pool;
        services.builder.runner = runner;
        // Reads the member at each call, so a test can change now or keepsJournal after the
        // exporter is built.
        services.builder.clock = [this] { return now; };
        services.builder.keepsJournal = [this] { return keepsJournal; };
        services.builder.osRelease = [] {
            OSRelease release;
            release.text = "PRETTY_NAME=\"Test Linux 1\"\nID=testlinux\nVERSION_ID=1\n";
            // Parsed from the text above, so the raw form and the fields cannot disagree.
            release.fields = OSRelease::parseFields(release.text);
            release.kernel = {"Linux", "6.1.0-test", "#1 SMP", "x86_64"};
            return release;
        };
        return services;
    }

    // Exports to `destination` and waits for the job to end.
    bool exportTo(DiagnosticsExporter& exporter, std::optional<std::string> destination, QWindow* over = nullptr) {
        chooser.answerWith = std::move(destination);
        exporter.exportDiagnostics(over);
        // True says only that no export is running any more, which also holds after a cancel or a
        // failed export; alerts tells those apart. False means the wait ran out.
        return runEventLoopUntil([&] { return exporter.runningExportCount() == 0; }, 60);
    }

    // Uses the builder's own prefix and stamp with the harness's time, so now must not change
    // between the export and unpack().
    std::string rootName() const { return std::string(DiagnosticsArchiveBuilder::rootPrefix) + DiagnosticsArchiveBuilder::localStamp(now); }

    bool stagingIsEmpty() const { return std::filesystem::is_empty(staging.path()); }

    static bool unzipIsInstalled() { return std::filesystem::exists("/usr/bin/unzip"); }

    static CommandResult unzip(std::vector<std::string> arguments) {
        CommandRequest request;
        request.executable = "/usr/bin/unzip";
        request.arguments = std::move(arguments);
        // A real runner, as the recording one would report unzip as not installed.
        return CommandRunner().run(request);
    }

    // Unpacks the archive into a fresh folder; its top folder's path.
    std::string unpack(const std::string& archive) {
        const CommandResult result = unzip({"-q", archive, "-d", unpacked.path()});
        // An empty path tells the caller that unzip failed. The path returned otherwise is the
        // expected one and is not looked up here.
        if (!result.succeeded()) return {};
        return unpacked.path() + "/" + rootName();
    }

    static std::string read(const std::string& path) {
        const std::optional<Bytes> bytes = FileContents::read(path);
        // A visible marker, so a file that is absent cannot pass for one that is empty.
        return bytes ? std::string(asStringView(*bytes)) : std::string("(missing)");
    }

    // Every file under the folder with its text.
    static std::map<std::string, std::string> files(const std::string& folder) {
        std::map<std::string, std::string> texts;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) texts[entry.path().string()] = read(entry.path().string());
        }
        return texts;
    }

    TemporaryFolder staging{"diag-staging"};
    TemporaryFolder output{"diag-output"};
    TemporaryFolder unpacked{"diag-unpacked"};
    std::shared_ptr<RecordingCommandRunner> runner = std::make_shared<RecordingCommandRunner>();
    FakeDiagnosticsSaveChooser chooser;
    // Declared after the folders, so it is destroyed before them. Its destructor waits for running
    // jobs, which therefore still find their folders.
    QThreadPool pool;
    std::vector<std::string> revealed;
    std::vector<std::pair<std::string, std::string>> alerts;
    std::vector<QWindow*> alertedOver;
    bool keepsJournal = true;
    TimePoint now = timePointFromSecondsSince1970(1'738'314'300);
};

} // namespace torvel::testing
