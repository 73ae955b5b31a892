#pragma once

#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/Support/AtomicFile.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/OSRelease.h"
#include "TorvelCore/Support/Time.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace torvel {

// How one export ended.
struct DiagnosticsExportOutcome {
    enum class Kind { saved, failed, cancelled };

    Kind kind = Kind::saved;
    std::string failure;   // the reason, for `failed`

    static DiagnosticsExportOutcome failedWith(std::string reason) { return {Kind::failed, std::move(reason)}; }
    static DiagnosticsExportOutcome cancelled() { return {Kind::cancelled, {}}; }
    bool operator==(const DiagnosticsExportOutcome&) const = default;
};

// Gathers the diagnostics files into an owner-only staging folder, redacts them and zips them
// beside the destination before it takes the destination's place, so an earlier archive stays
// whole until the new one is. Runs off the main thread; reads the store only through the copies
// it is given. The staging folder goes on every path.
class DiagnosticsArchiveBuilder {
public:
    struct Inputs {
        // Copied from the store and the settings on the main thread.
        JSON sessions = JSON::array();
        JSON hookEvents = JSON::array();
        JSON settings = JSON::object();
        std::string appVersion;
        std::string appBuild;
        std::string locale;
        std::string timeZone;

        std::string home;
        std::string socketPath;
        // Name in the archive ("configs/claude-settings.json") and the agent file it copies.
        std::vector<std::pair<std::string, std::string>> configs;
        std::string savedSessionsPath;
        // The app's executable, whose crashes are the ones exported.
        std::string executablePath;
        std::string temporaryRoot;
        // The time the archive is named for, taken when the save dialog proposed its name, so the
        // zip and the folder inside it carry the same one.
        TimePoint stampedAt;
    };

    struct Services {
        std::shared_ptr<const CommandRunner> runner = std::make_shared<CommandRunner>();
        std::function<TimePoint()> clock = [] { return WallClock::now(); };
        std::function<OSRelease()> osRelease = &OSRelease::current;
        // Whether this computer keeps a system journal at all (its folder under /run or /var).
        std::function<bool()> keepsJournal = &DiagnosticsArchiveBuilder::systemKeepsJournal;
        // Every staged file goes through here: owner-only, and a failure ends the export.
        std::function<AtomicFile::WriteResult(const std::string& path, std::string_view bytes)> writeFile =
            [](const std::string& path, std::string_view bytes) { return AtomicFile::write(path, bytes, 0600); };
        // Set at quit: the job stops at its next step, its command is stopped.
        std::shared_ptr<std::atomic<bool>> cancellation = std::make_shared<std::atomic<bool>>(false);
    };

    static constexpr std::string_view notParsedNote =
        "(not exported: this file could not be parsed as JSON, so it was left out rather than copied unredacted)";
    static constexpr std::string_view noJournalNote =
        "(empty: this computer keeps no system journal, so there were no log lines to export)";
    static constexpr std::string_view quietJournalNote =
        "(empty: the journal holds no lines of Skerrow from the last two hours)";
    static constexpr std::string_view rootPrefix = "Skerrow-Diagnostics-";
    static constexpr std::string_view stagingPattern = "Skerrow-Diag-XXXXXX";
    static constexpr double journalTimeLimit = 20;
    static constexpr double crashReportTimeLimit = 10;
    static constexpr std::size_t journalOutputLimit = 16 * 1024 * 1024;
    static constexpr std::size_t maximumCrashReports = 5;

    DiagnosticsArchiveBuilder(Inputs inputs, Services services);

    DiagnosticsExportOutcome buildArchive(const std::string& saveTo);

    // The local time as "yyyyMMdd-HHmmss".
    static std::string localStamp(TimePoint at);
    static std::vector<std::string> journalArguments();
    static bool systemKeepsJournal();

private:
    using Failure = std::optional<std::string>;

    bool isCancelled() const { return services.cancellation && services.cancellation->load(); }
    JSON metadata() const;
    // None once every file is staged; how the export ended otherwise.
    std::optional<DiagnosticsExportOutcome> stage(const std::string& root);
    // Text with the home folder redacted; with `secretSpans` log text loses its secrets too.
    Failure writeText(std::string_view text, const std::string& path, bool secretSpans = false);
    Failure writeRedactedConfig(const std::string& from, const std::string& to);
    Failure writeRedactedSessions(const std::string& from, const std::string& to);
    // The command's output, with a last line when it was cut or stopped; "error: ..." when it
    // could not start.
    std::string runCommand(const std::string& executable, std::vector<std::string> arguments, double timeLimit,
                           std::size_t outputLimit) const;
    Failure copyCrashReports(const std::string& folder);

    Inputs inputs;
    Services services;
};

} // namespace torvel
