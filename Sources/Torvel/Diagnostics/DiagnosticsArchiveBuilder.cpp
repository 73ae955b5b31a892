/*
 * Collects app state, agent configs, journal lines and crash reports as redacted text files and
 * packs them into one zip. buildArchive makes the temporary folder, has stage fill it file by
 * file, zips it to a hidden partial file and renames that over the destination. File contents pass
 * through writeText, which redacts the home path and, when asked, secret spans. Writers report
 * failure as an optional reason, empty meaning success, and the shared cancellation flag is read
 * between steps. Missing or unparsable sources and failing commands don't stop the export; a
 * failed write does.
 */
#include "Torvel/Diagnostics/DiagnosticsArchiveBuilder.h"

#include "Torvel/Diagnostics/ZipArchiveWriter.h"
#include "TorvelCore/Installer/ConfigInstaller+JSON.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Support/DiagnosticsRedactor.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"

#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace torvel {

namespace {

constexpr std::string_view earlierLogIdentifier = "es.mirelund.torvel";

// Pretty-printed with sorted keys, as the archive's JSON files are; a byte that is not UTF-8 reads
// as U+FFFD rather than costing the file.
std::string pretty(const JSON& value) { return value.dump(2, ' ', false, JSON::error_handler_t::replace); }

// os-release as read, then the kernel's line.
std::string systemText(const OSRelease& release) {
    std::string text = release.text;
    if (!text.empty() && !text.ends_with('\n')) text += '\n';
    return text + release.kernel.line() + "\n";
}

std::string asValidUTF8(std::string text) {
    if (Text::isValidUTF8(text)) return text;
    return Text::utf8(Text::scalars(text));
}

// Ends a cut output at its last whole line, so no character or line is left half.
void cutToWholeLines(std::string& text) {
    const std::size_t lastNewline = text.rfind('\n');
    // "ab\ncd" becomes "ab\n": the newline at index 2 gives a length of 3. Without a newline
    // nothing is kept.
    text.resize(lastNewline == std::string::npos ? 0 : lastNewline + 1);
}

// lstat does not follow links, so a dangling link counts as present. An error, such as a parent
// folder that can't be searched, reads as absent.
bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The info blocks of `coredumpctl info`, each starting at its "PID:" line.
std::vector<std::pair<std::string, std::string>> crashBlocks(std::string_view output) {
    std::vector<std::pair<std::string, std::string>> blocks;   // pid, text
    std::size_t lineStart = 0;
    while (lineStart < output.size()) {
        const std::size_t newline = output.find('\n', lineStart);
        const std::size_t lineEnd = newline == std::string_view::npos ? output.size() : newline + 1;
        const std::string_view line = output.substr(lineStart, lineEnd - lineStart);
        const std::size_t text = line.find_first_not_of(" \t");
        // Indentation is skipped because coredumpctl right-aligns its labels. Text before the
        // first such line belongs to no block and is dropped at the append below.
        if (text != std::string_view::npos && line.substr(text).starts_with("PID:")) {
            std::string pid;
            // Spaces before the number are passed over and the first other character ends it: "
            // 4321 (app)" gives 4321. Without digits the pid stays empty, and the report's file
            // name later says "unknown".
            for (const char c : line.substr(text + 4)) {
                if (c >= '0' && c <= '9') {
                    pid += c;
                } else if (!pid.empty() || c != ' ') {
                    break;
                }
            }
            blocks.emplace_back(pid, std::string());
        }
        if (!blocks.empty()) blocks.back().second += line;
        lineStart = lineEnd;
    }
    return blocks;
}

} // namespace

DiagnosticsArchiveBuilder::DiagnosticsArchiveBuilder(Inputs inputs, Services services)
    : inputs(std::move(inputs)), services(std::move(services)) {}

std::string DiagnosticsArchiveBuilder::localStamp(TimePoint at) {
    const std::time_t seconds = static_cast<std::time_t>(splitSinceEpoch(at).seconds);
    std::tm parts{};
    // The re-entrant form, since the save dialog's proposal and a running job can call this from
    // different threads, and localtime shares one buffer.
    localtime_r(&seconds, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &parts);
    return buffer;
}

// journalctl takes repeated -t options as alternatives, so lines under either identifier are kept.
// The two-hour span is also spelled out in quietJournalNote; change both together.
std::vector<std::string> DiagnosticsArchiveBuilder::journalArguments() {
    return {"--no-pager", "-q",      "-o", "short-iso", "--since=-2h", "-t", std::string(Log::subsystem),
            "-t",         std::string(earlierLogIdentifier)};
}

bool DiagnosticsArchiveBuilder::systemKeepsJournal() {
    return exists("/run/log/journal") || exists("/var/log/journal");
}

JSON DiagnosticsArchiveBuilder::metadata() const {
    JSON object = JSON::object();
    object["exportedAt"] = ISO8601::format(services.clock());
    object["appVersion"] = inputs.appVersion;
    object["appBuild"] = inputs.appBuild;
    object["os"] = services.osRelease().description();
    object["locale"] = inputs.locale;
    object["timeZone"] = inputs.timeZone;
    object["socketPath"] = DiagnosticsRedactor::redactHome(inputs.socketPath, inputs.home);
    object["settings"] = inputs.settings;
    return object;
}

// Secret spans go first, then the home path, on the whole text in memory. The failure message
// names the file without its staging folder.
DiagnosticsArchiveBuilder::Failure DiagnosticsArchiveBuilder::writeText(std::string_view text, const std::string& path,
                                                                        bool secretSpans) {
    std::string redacted = secretSpans ? DiagnosticsRedactor::redactSecretSpans(text) : std::string(text);
    redacted = DiagnosticsRedactor::redactHome(redacted, inputs.home);
    const AtomicFile::WriteResult written = services.writeFile(path, redacted);
    if (written.failure) return "Could not write " + PathString::lastPathComponent(path) + ": " + *written.failure;
    return std::nullopt;
}

// Copies a config only by way of parsed JSON, since redactSecrets works on a tree rather than on
// text. A missing file is no failure and leaves no entry; one that is unreadable, not UTF-8 or not
// JSON is replaced by the note, so its raw text never lands in the archive. Comments are stripped
// before parsing and the result is printed afresh, so neither they nor the original layout
// survive.
DiagnosticsArchiveBuilder::Failure DiagnosticsArchiveBuilder::writeRedactedConfig(const std::string& from,
                                                                                  const std::string& to) {
    if (!exists(from)) return std::nullopt;
    const std::string note = std::string(notParsedNote) + "\n";
    const std::optional<Bytes> bytes = FileContents::read(from);
    if (!bytes || !Text::isValidUTF8(asStringView(*bytes))) return writeText(note, to);
    const std::optional<JSON> parsed = JSONReading::parse(ConfigInstaller::stripJSONComments(asStringView(*bytes)));
    if (!parsed) return writeText(note, to);
    return writeText(pretty(DiagnosticsRedactor::redactSecrets(*parsed)) + "\n", to);
}

// Stricter than the config copy: the file must be an array whose elements are all objects, the
// shape handed to redactSessionArray. [{}, 3] therefore yields the note for the whole file, while
// [] passes. Comments are not stripped first.
DiagnosticsArchiveBuilder::Failure DiagnosticsArchiveBuilder::writeRedactedSessions(const std::string& from,
                                                                                    const std::string& to) {
    if (!exists(from)) return std::nullopt;
    const std::string note = std::string(notParsedNote) + "\n";
    const std::optional<Bytes> bytes = FileContents::read(from);
    if (!bytes || !Text::isValidUTF8(asStringView(*bytes))) return writeText(note, to);
    const std::optional<JSON> parsed = JSONReading::parse(asStringView(*bytes));
    if (!parsed || !parsed->is_array()) return writeText(note, to);
    for (const JSON& element : *parsed) {
        if (!element.is_object()) return writeText(note, to);
    }
    return writeText(pretty(DiagnosticsRedactor::redactSecrets(DiagnosticsRedactor::redactSessionArray(*parsed))) + "\n", to);
}

// A command that could not run yields text rather than a failure, so the export goes on and the
// reason ends up in the log file.
std::string DiagnosticsArchiveBuilder::runCommand(const std::string& executable, std::vector<std::string> arguments,
                                                  double timeLimit, std::size_t outputLimit) const {
    CommandRequest request;
    request.executable = executable;
    request.arguments = std::move(arguments);
    request.timeLimit = timeLimit;
    request.outputLimit = outputLimit;
    request.errorLimit = 0;
    request.cancellation = services.cancellation;
    const CommandResult result = services.runner->run(request);
    if (const std::optional<std::string> sentence = result.failureSentence()) return "error: " + *sentence;

    std::string text = result.standardOutput;
    // The cut comes before the UTF-8 check: a character split at the limit would otherwise make
    // valid output look invalid.
    if (result.standardOutputTruncated || result.timedOut) cutToWholeLines(text);
    text = asValidUTF8(std::move(text));
    // The time-out wins when both flags are set, so at most one note is added. The cast to int
    // prints 20 rather than 20.000000.
    if (result.timedOut) {
        text += "(stopped: " + executable + " did not finish within " + std::to_string(static_cast<int>(timeLimit)) +
                " seconds; the lines above are what it wrote until then)\n";
    } else if (result.standardOutputTruncated) {
        text += "(cut: " + executable + " wrote more than " + std::to_string(outputLimit / (1024 * 1024)) +
                " MiB; the lines above are the first of them)\n";
    }
    return text;
}

DiagnosticsArchiveBuilder::Failure DiagnosticsArchiveBuilder::copyCrashReports(const std::string& folder) {
    // Only the report text: never a core dump, which holds the process's memory.
    CommandRequest request;
    request.executable = "coredumpctl";
    // -r lists the newest crash first, so trimming the blocks below keeps the latest ones; the
    // executable path as a match leaves out other programs.
    request.arguments = {"--no-pager", "-r", "info", inputs.executablePath};
    request.timeLimit = crashReportTimeLimit;
    request.errorLimit = 0;
    request.cancellation = services.cancellation;
    const CommandResult result = services.runner->run(request);
    // Without systemd-coredump there are no reports to copy, nor a folder for them.
    if (result.failure) return std::nullopt;
    std::string output = result.standardOutput;
    if (result.standardOutputTruncated || result.timedOut) cutToWholeLines(output);
    std::vector<std::pair<std::string, std::string>> blocks = crashBlocks(asValidUTF8(std::move(output)));
    if (blocks.size() > maximumCrashReports) blocks.resize(maximumCrashReports);
    if (blocks.empty()) return std::nullopt;
    // With fewer than the maximum, the time-out may have cost further reports, so the last block
    // says why the list ends there.
    if (result.timedOut && blocks.size() < maximumCrashReports) {
        blocks.back().second += "(stopped: coredumpctl did not finish within " +
                                std::to_string(static_cast<int>(crashReportTimeLimit)) + " seconds)\n";
    }
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        const std::string pid = blocks[index].first.empty() ? "unknown" : blocks[index].first;
        // The index keeps names apart when two crashes share a pid or have none: a second report
        // of pid 4321 can become coredump-2-pid4321.txt.
        const std::string name = "coredump-" + std::to_string(index + 1) + "-pid" + pid + ".txt";
        if (Failure failed = writeText(blocks[index].second, folder + "/" + name, true)) return failed;
    }
    return std::nullopt;
}

std::optional<DiagnosticsExportOutcome> DiagnosticsArchiveBuilder::stage(const std::string& root) {
    // Each file is written before the next is gathered; a failure, or the quit, ends the staging.
    const auto ended = [this](Failure failure) -> std::optional<DiagnosticsExportOutcome> {
        // A failure is tested before the flag, so a write that failed during a cancelled job is
        // reported as failed. None tells the caller to go on.
        if (failure) return DiagnosticsExportOutcome::failedWith(*failure);
        if (isCancelled()) return DiagnosticsExportOutcome::cancelled();
        return std::nullopt;
    };
    if (auto end = ended(writeText(pretty(metadata()), root + "/metadata.json"))) return end;
    if (auto end = ended(writeText(pretty(inputs.sessions), root + "/state/sessions.json"))) return end;
    if (auto end = ended(writeText(pretty(inputs.hookEvents), root + "/state/hook-events.json"))) return end;
    for (const auto& [name, source] : inputs.configs) {
        if (auto end = ended(writeRedactedConfig(source, root + "/" + name))) return end;
    }
    if (auto end = ended(writeRedactedSessions(inputs.savedSessionsPath, root + "/configs/persisted-sessions.json"))) {
        return end;
    }
    const std::string socket =
        "path: " + inputs.socketPath + "\nexists: " + (exists(inputs.socketPath) ? "true" : "false") + "\n";
    if (auto end = ended(writeText(socket, root + "/state/socket.txt"))) return end;
    std::string journal = runCommand("journalctl", journalArguments(), journalTimeLimit, journalOutputLimit);
    // An empty file would read as a failed export; it says why it is empty.
    if (journal.empty()) journal = std::string(services.keepsJournal() ? quietJournalNote : noJournalNote) + "\n";
    if (auto end = ended(writeText(journal, root + "/logs/unified.log", true))) return end;
    if (auto end = ended(writeText(systemText(services.osRelease()), root + "/logs/os-release.txt", true))) return end;
    return ended(copyCrashReports(root + "/logs/crash-reports"));
}

DiagnosticsExportOutcome DiagnosticsArchiveBuilder::buildArchive(const std::string& saveTo) {
    if (isCancelled()) return DiagnosticsExportOutcome::cancelled();
    // Owner-only from the start (mkdtemp), and removed with everything in it when the job ends.
    QTemporaryDir staging(QString::fromStdString(inputs.temporaryRoot + "/" + std::string(stagingPattern)));
    if (!staging.isValid()) return DiagnosticsExportOutcome::failedWith("Could not create a staging folder: " + staging.errorString().toStdString());
    const std::string root =
        staging.path().toStdString() + "/" + std::string(rootPrefix) + localStamp(inputs.stampedAt);
    if (::mkdir(root.c_str(), 0700) != 0) {
        return DiagnosticsExportOutcome::failedWith("Could not create a staging folder: " + std::string(std::strerror(errno)));
    }

    if (std::optional<DiagnosticsExportOutcome> ended = stage(root)) return *ended;

    // The new archive is written beside the destination and takes its place only when whole.
    const std::string folder = PathString::deletingLastPathComponent(saveTo);
    // Placed in the destination's folder so that the final rename stays on one file system, which
    // rename needs to replace the old file in one step. Saving "a.zip" with an empty folder part
    // uses "./.a.zip.partial-" plus six characters filled in by mkstemp.
    std::string partial = (folder.empty() ? std::string(".") : folder) + "/." + PathString::lastPathComponent(saveTo) +
                          ".partial-XXXXXX";
    // mkstemp writes the chosen name back into partial. Just the name is used from here on, so the
    // descriptor is closed again. Every return before the rename succeeds must unlink the partial
    // file, since it lies outside the staging folder and would stay behind.
    const int descriptor = ::mkstemp(partial.data());
    if (descriptor < 0) {
        return DiagnosticsExportOutcome::failedWith("Could not write to " + (folder.empty() ? std::string(".") : folder) +
                                                    ": " + std::strerror(errno));
    }
    ::close(descriptor);
    if (const std::optional<std::string> failed = ZipArchiveWriter::archiveFolder(root, partial)) {
        ::unlink(partial.c_str());
        return DiagnosticsExportOutcome::failedWith(*failed);
    }
    // The last chance to stop: after the rename the archive is in place.
    if (isCancelled()) {
        ::unlink(partial.c_str());
        return DiagnosticsExportOutcome::cancelled();
    }
    if (std::rename(partial.c_str(), saveTo.c_str()) != 0) {
        // Read before unlink, which can change errno.
        const std::string reason = std::strerror(errno);
        ::unlink(partial.c_str());
        return DiagnosticsExportOutcome::failedWith("Could not save " + saveTo + ": " + reason);
    }
    return {};
}

} // namespace torvel
