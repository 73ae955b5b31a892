/*
 * Runs the diagnostics export end to end and checks what it leaves behind. A typical test plants
 * agent files in a temporary home, sets the answers of a recording command runner, exports through
 * the harness, then unpacks the zip with the real unzip program and compares names and contents.
 * The harness also records alerts, revealed files, proposed names and staging folders, so failures
 * and cancellations can be checked as well as successes. Fixture members are shared by all exports
 * within one test, so a test that exports repeatedly clears earlier alerts or unpacked folders
 * itself. Tests needing other services change a copy of the harness's services and build their own
 * exporter from it.
 */
#include "Torvel/Diagnostics/DiagnosticsExporter.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"

#include "TorvelTests/Diagnostics/DiagnosticsExporterTestFixture.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"

#include <gtest/gtest.h>

#include <QWindow>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace torvel {
namespace {

using testing::DiagnosticsExporterHarness;
using testing::HookServerTestEnvironment;
using testing::RecordingCommandRunner;

// The tests compare whole file contents, so the newline that follows the builder's note in the
// archive has to be part of the expected text.
const std::string note = std::string(DiagnosticsArchiveBuilder::notParsedNote) + "\n";

class DiagnosticsExporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no test reaches a listing or
        // an unpacking without the program.
        if (!DiagnosticsExporterHarness::unzipIsInstalled()) GTEST_SKIP() << "unzip is not installed (scripts/install-deps installs it)";
        // Claude Code's folder is found from the real home unless the app names one.
        environment.settings->set(home() + "/.claude", ClaudeConfigPaths::preferenceKey);
    }

    // The same folder is handed to the exporter as the user's home, so files written below it are
    // collected and its path is what gets shortened to "~".
    std::string home() const { return environment.file("home"); }
    // Creates the parent folders first, because an ofstream does not make them, and replaces a
    // file already there. The stream is a temporary that closes at the end of its statement, so
    // the text is on disk before the path is returned.
    std::string write(const std::string& name, const std::string& text) const {
        const std::string path = home() + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string destination() const { return harness.output.file("report.zip"); }
    // Lists the entry names in archive order, each without the root folder's name, which carries
    // the export time.
    std::vector<std::string> listing(const std::string& archive) const {
        const CommandResult result = DiagnosticsExporterHarness::unzip({"-Z1", archive});
        std::vector<std::string> names;
        std::string rest = result.standardOutput;
        // Each round takes the text up to the first newline and then erases it together with that
        // newline. Text after the last newline is not listed.
        for (std::size_t end; (end = rest.find('\n')) != std::string::npos; rest.erase(0, end + 1)) {
            // With a root named R, "R/logs/" becomes "/logs/" and "R/" itself becomes "/". A line
            // shorter than the root name makes substr throw, which fails the test.
            names.push_back(rest.substr(0, end).substr(harness.rootName().size()));
        }
        return names;
    }

    HookServerTestEnvironment environment;
    DiagnosticsExporterHarness harness;
    // Built from the two members above, so it has to stay declared after them: members are
    // initialised in declaration order and destroyed in reverse.
    DiagnosticsExporter exporter{harness.services(environment.file("home"))};
};

TEST_F(DiagnosticsExporterTest, theArchiveHoldsTheLayoutWithSecretsAndTheHomeFolderRedacted) {
    // Holds three kinds of value: a key under "env", a helper command that is hidden whole
    // although it is also a path in the home, and a plain note in which only the home folder is
    // replaced.
    write(".claude/settings.json", R"({"env":{"ANTHROPIC_API_KEY":"abc"},"apiKeyHelper":")" + home() +
                                       R"(/k","note":")" + home() + R"(/x"})");
    // The journal answers with one line naming the home folder and one carrying a bearer token.
    // Every other program is reported as not found, so the export must also succeed without
    // coredumpctl.
    harness.runner->answer = [this](const CommandRequest& request) {
        if (request.executable == "journalctl") {
            return RecordingCommandRunner::output("2025-01-31T09:05:00+0000 box es.mirelund.skerrow[7]: [HookServer] cwd " +
                                                  home() + "/code\n"
                                                  "2025-01-31T09:05:01+0000 box es.mirelund.skerrow[7]: sent Bearer abcdefgh12345678\n");
        }
        CommandResult missing;
        missing.failure = CommandFailure::executableNotFound;
        missing.executable = request.executable;
        return missing;
    };

    // The chosen name has no suffix here, so the archive is expected at "report.zip" instead.
    ASSERT_TRUE(harness.exportTo(exporter, harness.output.file("report")));
    // The message after << is evaluated only when the assertion fails, so front() is never called
    // on an empty list.
    ASSERT_TRUE(harness.alerts.empty()) << harness.alerts.front().second;
    const std::string archive = harness.output.file("report.zip");
    EXPECT_EQ(harness.revealed, std::vector<std::string>{archive}) << "\".zip\" is added and the zip revealed";
    EXPECT_EQ(harness.chooser.proposed, std::vector<std::string>{harness.rootName() + ".zip"});
    EXPECT_TRUE(harness.stagingIsEmpty());

    // The whole list is compared, order included, so an extra entry fails as surely as a missing
    // one. Only the Claude settings appear under configs because no other agent file was written,
    // and there is no crash-reports folder because coredumpctl was not found.
    EXPECT_EQ(listing(archive), (std::vector<std::string>{
                                    "/", "/configs/", "/configs/claude-settings.json", "/logs/", "/logs/os-release.txt",
                                    "/logs/unified.log", "/metadata.json", "/state/", "/state/hook-events.json",
                                    "/state/sessions.json", "/state/socket.txt"}));
    // With -t unzip reads every entry and checks it against its stored checksum, which a listing
    // of names does not do.
    EXPECT_TRUE(DiagnosticsExporterHarness::unzip({"-t", archive}).succeeded());

    const std::string root = harness.unpack(archive);
    // With an empty root the paths below would start at the file system's own root, so the test
    // stops here.
    ASSERT_FALSE(root.empty());
    const JSON claude = JSON::parse(DiagnosticsExporterHarness::read(root + "/configs/claude-settings.json"));
    // Both sides are parsed, so this compares values and not spacing or key order.
    EXPECT_EQ(claude, JSON::parse(R"({"env":{"ANTHROPIC_API_KEY":"[redacted]"},"apiKeyHelper":"[redacted]","note":"~/x"})"));
    EXPECT_EQ(DiagnosticsExporterHarness::read(root + "/logs/unified.log"),
              "2025-01-31T09:05:00+0000 box es.mirelund.skerrow[7]: [HookServer] cwd ~/code\n"
              "2025-01-31T09:05:01+0000 box es.mirelund.skerrow[7]: sent Bearer [redacted]\n");
    EXPECT_EQ(DiagnosticsExporterHarness::read(root + "/logs/os-release.txt"),
              "PRETTY_NAME=\"Test Linux 1\"\nID=testlinux\nVERSION_ID=1\nLinux 6.1.0-test #1 SMP x86_64\n");
    EXPECT_EQ(DiagnosticsExporterHarness::read(root + "/state/socket.txt"),
              "path: " + environment.socketPath + "\nexists: false\n");
    EXPECT_EQ(DiagnosticsExporterHarness::read(root + "/state/sessions.json"), "[]");
    EXPECT_EQ(DiagnosticsExporterHarness::read(root + "/state/hook-events.json"), "[]");

    const JSON metadata = JSON::parse(DiagnosticsExporterHarness::read(root + "/metadata.json"));
    // The export time comes from the harness's clock and is written in UTC, so it can be compared
    // to the second.
    EXPECT_EQ(metadata["exportedAt"], "2025-01-31T09:05:00Z");
    EXPECT_EQ(metadata["os"], "Test Linux 1, Linux 6.1.0-test");
    EXPECT_EQ(metadata["socketPath"], environment.socketPath);
    EXPECT_EQ(metadata["settings"]["smartSuppress"], true);
    EXPECT_EQ(metadata["settings"]["displayChoice"], "auto");
    // The exact count makes a setting that is added to or removed from the metadata fail here
    // until the test is updated.
    EXPECT_EQ(metadata["settings"].size(), 10u);
    // These values depend on the build and the machine, so only their presence as strings is
    // checked.
    for (const char* key : {"appVersion", "appBuild", "locale", "timeZone"}) EXPECT_TRUE(metadata[key].is_string()) << key;

    // Sweeps every unpacked file for the home path, including those whose text is not compared in
    // full above.
    for (const auto& [path, text] : DiagnosticsExporterHarness::files(root)) {
        EXPECT_EQ(text.find(home()), std::string::npos) << path;
    }
    // Exactly these two commands go through the runner, in this order, and coredumpctl is asked
    // even though the journal came first. The journal query reaches two hours back and names two
    // identifiers; -r asks for the newest crash first.
    EXPECT_EQ(harness.runner->commandLines(),
              (std::vector<std::string>{"journalctl --no-pager -q -o short-iso --since=-2h -t es.mirelund.skerrow -t "
                                        "es.mirelund.torvel",
                                        "coredumpctl --no-pager -r info /opt/skerrow/Torvel"}));
    const std::vector<CommandRequest> requests = harness.runner->recorded();
    // Time limits are in seconds. The output limit is 16 * 1024 * 1024 = 16,777,216 bytes, the "16
    // MiB" named in the line a cut log ends with.
    EXPECT_EQ(requests[0].timeLimit, 20);
    EXPECT_EQ(requests[0].outputLimit, 16u * 1024 * 1024);
    EXPECT_EQ(requests[1].timeLimit, 10);
}

TEST_F(DiagnosticsExporterTest, filesThatCannotBeRedactedAreTheNoteAndCommentedOnesAreRedacted) {
    // Four files, each a different case: broken JSON, JSON with comments, bytes that are not valid
    // UTF-8, and valid JSON that is an object where the saved sessions are a list.
    write(".cursor/hooks.json", "{ not json");
    write(".gemini/settings.json", "// the agent's own notes\n{\"token\":\"x\", /* kept */ \"model\":\"m\"}\n");
    write(".qoder/settings.json", "\xff\xfe{}");
    write(".torvel/sessions.json", "{}");
    ASSERT_TRUE(harness.exportTo(exporter, destination()));
    ASSERT_TRUE(harness.alerts.empty()) << harness.alerts.front().second;
    const std::string root = harness.unpack(destination());
    ASSERT_FALSE(root.empty());
    // A file that cannot be parsed is replaced whole by the note. Copying it unchanged would
    // export text that no redaction had gone through.
    EXPECT_EQ(DiagnosticsExporterHarness::read(root + "/configs/cursor-hooks.json"), note);
    EXPECT_EQ(DiagnosticsExporterHarness::read(root + "/configs/qoder-settings.json"), note);
    EXPECT_EQ(DiagnosticsExporterHarness::read(root + "/configs/persisted-sessions.json"), note);
    EXPECT_EQ(DiagnosticsExporterHarness::read(root + "/configs/gemini-settings.json"),
              "{\n  \"model\": \"m\",\n  \"token\": \"[redacted]\"\n}\n");
    EXPECT_FALSE(std::filesystem::exists(root + "/configs/codex-hooks.json")) << "a missing file is left out";
}

TEST_F(DiagnosticsExporterTest, theSavedSessionsLoseTheirPrivateFieldsAndSecrets) {
    // The model holds a value shaped like a secret under a harmless key, so it is caught by its
    // form and not by its name.
    write(".torvel/sessions.json",
          R"([{"sessionId":"s1","source":"claude","cwd":")" + home() + R"(/code/app","lastUserPrompt":"plum words",)"
          R"("capturedEnvironment":{"A":"b"},"model":"sk-abcdefgh12345678"}])");
    ASSERT_TRUE(harness.exportTo(exporter, destination()));
    const std::string root = harness.unpack(destination());
    ASSERT_FALSE(root.empty());
    const std::string saved = DiagnosticsExporterHarness::read(root + "/configs/persisted-sessions.json");
    // The prompt and the captured environment vanish with their keys, while the working folder
    // shrinks to its last part: home + "/code/app" becomes "app", not "~/code/app".
    EXPECT_EQ(JSON::parse(saved), JSON::parse(R"([{"sessionId":"s1","source":"claude","cwd":"app","model":"[redacted]"}])"));
    // Parsing ignores trailing space, so the final newline needs a check of its own.
    EXPECT_TRUE(saved.ends_with("]\n"));
}

TEST_F(DiagnosticsExporterTest, cancellingTheSaveDialogMakesNothing) {
    // No value stands for a dismissed dialog. The checks below then show that no command runs and
    // no staging folder is left when nothing was chosen.
    ASSERT_TRUE(harness.exportTo(exporter, std::nullopt));
    EXPECT_TRUE(harness.runner->commandLines().empty());
    EXPECT_TRUE(harness.stagingIsEmpty());
    EXPECT_TRUE(std::filesystem::is_empty(harness.output.path()));
    EXPECT_TRUE(harness.revealed.empty());
    EXPECT_TRUE(harness.alerts.empty());
}

TEST_F(DiagnosticsExporterTest, upToFiveNewestCrashReportsAreCopiedAsRedactedText) {
    std::string reports;
    // Builds seven reports, pids 107 down to 101, newest first as "coredumpctl -r" gives them,
    // each closed by a blank line. The first five, 107 to 103, are the ones to be kept.
    for (int pid = 107; pid > 100; --pid) {
        reports += "           PID: " + std::to_string(pid) + " (Torvel)\n"
                   "           UID: 1000 (me)\n"
                   "    Executable: /opt/skerrow/Torvel\n"
                   "       Command: Torvel --token abc123 " + home() + "/x\n\n";
    }
    // The text is captured by value, so the answer owns its copy and does not depend on the local
    // string.
    harness.runner->answer = [reports](const CommandRequest& request) {
        return RecordingCommandRunner::output(request.executable == "coredumpctl" ? reports : "");
    };
    ASSERT_TRUE(harness.exportTo(exporter, destination()));
    const std::string root = harness.unpack(destination());
    ASSERT_FALSE(root.empty());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/logs/crash-reports")) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives entries in no set order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    // The first number is the place counted from the newest and the second is the process id: 107
    // is first, so 103 is fifth, and 102 and 101 are left out.
    EXPECT_EQ(names, (std::vector<std::string>{"coredump-1-pid107.txt", "coredump-2-pid106.txt", "coredump-3-pid105.txt",
                                               "coredump-4-pid104.txt", "coredump-5-pid103.txt"}));
    // The record keeps its indentation and closing blank line. Only the token's value and the home
    // folder change.
    EXPECT_EQ(DiagnosticsExporterHarness::read(root + "/logs/crash-reports/coredump-2-pid106.txt"),
              "           PID: 106 (Torvel)\n"
              "           UID: 1000 (me)\n"
              "    Executable: /opt/skerrow/Torvel\n"
              "       Command: Torvel --token [redacted] ~/x\n\n");
}

TEST_F(DiagnosticsExporterTest, aCutOrStoppedLogSaysSoOnItsLastLine) {
    struct Case {
        bool timedOut;
        bool truncated;
        const char* lastLine;
    };
    // The first case hits the time limit and the second the output limit; each has its own closing
    // line, and the export still succeeds in both.
    for (const Case& c : {Case{true, false, "(stopped: journalctl did not finish within 20 seconds; the lines above are "
                                             "what it wrote until then)\n"},
                          Case{false, true, "(cut: journalctl wrote more than 16 MiB; the lines above are the first of "
                                            "them)\n"}}) {
        harness.runner->answer = [c](const CommandRequest& request) {
            // The output stops in the middle of a line. The unfinished "thr" is dropped, so the
            // log holds "one" and "two" followed by the closing line.
            CommandResult result = RecordingCommandRunner::output(request.executable == "journalctl" ? "one\ntwo\nthr" : "");
            result.timedOut = c.timedOut;
            result.standardOutputTruncated = c.truncated;
            // A command stopped at its time limit has no exit status of its own to report.
            if (c.timedOut) result.exitStatus.reset();
            return result;
        };
        ASSERT_TRUE(harness.exportTo(exporter, destination()));
        ASSERT_TRUE(harness.alerts.empty()) << harness.alerts.front().second;
        const std::string root = harness.unpack(destination());
        EXPECT_EQ(DiagnosticsExporterHarness::read(root + "/logs/unified.log"), std::string("one\ntwo\n") + c.lastLine);
        // The root folder has the same name in each round, so the unpacked copy is removed before
        // the next archive is unpacked over it.
        std::filesystem::remove_all(harness.unpacked.path() + "/" + harness.rootName());
    }

    // Now neither program can be started. That does not fail the export: the reason becomes the
    // text of the log, and no crash-reports folder is made.
    harness.runner->answer = [](const CommandRequest& request) {
        CommandResult missing;
        missing.failure = CommandFailure::executableNotFound;
        missing.executable = request.executable;
        return missing;
    };
    ASSERT_TRUE(harness.exportTo(exporter, destination()));
    const std::string root = harness.unpack(destination());
    EXPECT_EQ(DiagnosticsExporterHarness::read(root + "/logs/unified.log"),
              "error: The program \"journalctl\" could not be found.");
    EXPECT_FALSE(std::filesystem::exists(root + "/logs/crash-reports"));
}

TEST_F(DiagnosticsExporterTest, aFailureAlertsItsReasonLeavesNoStagingAndKeepsTheEarlierArchive) {
    struct Case {
        const char* name;
        std::string destination;
        // An empty function, as nullptr gives here, leaves the harness's own writer in place.
        std::function<AtomicFile::WriteResult(const std::string&, std::string_view)> writeFile;
        const char* reason;
    };
    harness.output.write("earlier.zip", "the earlier archive");
    // A plain file used as a folder: creating "a-file/report.zip" fails with "Not a directory"
    // whatever the user's rights are.
    harness.output.write("a-file", "");
    // Fails for one file only and writes the others as usual, so the export breaks off with part
    // of the staging folder already filled.
    const auto failingHookEvents = [](const std::string& path, std::string_view bytes) {
        if (path.ends_with("/hook-events.json")) return AtomicFile::WriteResult{"No space left on device"};
        return AtomicFile::write(path, bytes, 0600);
    };
    const std::vector<Case> cases{
        {"an unwritable destination", harness.output.file("a-file/report.zip"), nullptr, "Not a directory"},
        {"a failing write", harness.output.file("earlier.zip"), failingHookEvents,
         "Could not write hook-events.json: No space left on device"},
    };
    for (const Case& c : cases) {
        // Exactly one alert is expected in each round, so the previous one has to go. The revealed
        // list is not cleared, since it must stay empty throughout.
        harness.alerts.clear();
        DiagnosticsExporter::Services services = harness.services(home());
        if (c.writeFile) services.builder.writeFile = c.writeFile;
        DiagnosticsExporter failing(services);
        ASSERT_TRUE(harness.exportTo(failing, c.destination)) << c.name;
        ASSERT_EQ(harness.alerts.size(), 1u) << c.name;
        EXPECT_EQ(harness.alerts[0].first, "Export failed") << c.name;
        EXPECT_NE(harness.alerts[0].second.find(c.reason), std::string::npos) << c.name << ": " << harness.alerts[0].second;
        EXPECT_TRUE(harness.revealed.empty()) << c.name;
        EXPECT_TRUE(harness.stagingIsEmpty()) << c.name;
        // The second case aims at this very file, so a failed export must not have touched the
        // archive it was meant to replace.
        EXPECT_EQ(DiagnosticsExporterHarness::read(harness.output.file("earlier.zip")), "the earlier archive") << c.name;
    }
    // Checked once after both cases: the folder holds just the two files made at the start, so no
    // temporary file remains from either.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(harness.output.path())) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a-file", "earlier.zip"})) << "no half-written archive beside them";
}

TEST_F(DiagnosticsExporterTest, aQuitMidExportStopsTheHungCommandAndLeavesNothingBehind) {
    harness.output.write("report.zip", "the earlier archive");
    // Atomic because the answer runs on another thread: it spins there while this thread runs the
    // event loop and waits for the flag.
    std::atomic<bool> journalStarted = false;
    harness.runner->answer = [&](const CommandRequest& request) {
        CommandResult result = RecordingCommandRunner::output("");
        // Only the journal hangs. Any other command returns at once with empty output.
        if (request.executable != "journalctl") return result;
        journalStarted = true;
        // A journal that never ends on its own: only the quit stops it.
        while (!(request.cancellation && request.cancellation->load())) std::this_thread::yield();
        // Reports the stop as a cancellation, so the exporter can tell it from a command that
        // ended or ran out of time.
        result.cancelled = true;
        return result;
    };
    harness.chooser.answerWith = destination();
    // Started directly, so control comes back while the job is still running and the quit can fall
    // in the middle of it.
    exporter.exportDiagnostics();
    // The staging folder and the cancellation are only worth testing once the journal command is
    // known to be running.
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return journalStarted.load(); }, 30));
    EXPECT_FALSE(harness.stagingIsEmpty()) << "the job is under way";
    exporter.cancelRunningExports();
    // Cancelling only asks for the stop. The checks below, and the end of the locals the answer
    // refers to, have to wait until no export is left running.
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return exporter.runningExportCount() == 0; }, 30));

    EXPECT_TRUE(harness.stagingIsEmpty());
    // A quit is neither a success nor a failure to the user, so nothing is revealed and no alert
    // appears.
    EXPECT_TRUE(harness.revealed.empty());
    EXPECT_TRUE(harness.alerts.empty());
    EXPECT_EQ(DiagnosticsExporterHarness::read(destination()), "the earlier archive");
    // One entry means the earlier archive alone, with no partial file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(harness.output.path()), {}), 1);
}

TEST_F(DiagnosticsExporterTest, theStagingFolderIsTheOwnersAlone) {
    // Starts at zero, so the test fails if the journal answer never finds a staging folder to look
    // at.
    std::atomic<unsigned> stagingMode = 0;
    harness.runner->answer = [&](const CommandRequest& request) {
        if (request.executable == "journalctl") {
            // The folder is gone once the export ends, so its mode has to be read while a command
            // is running.
            for (const auto& entry : std::filesystem::directory_iterator(harness.staging.path())) {
                struct stat info {};
                ::stat(entry.path().c_str(), &info);
                // The mask drops the file type and keeps the permission bits with setuid, setgid
                // and sticky, so 0700 means no other bit of these is set.
                stagingMode = info.st_mode & 07777;
            }
        }
        return RecordingCommandRunner::output("");
    };
    std::atomic<unsigned> fileMode = 0;
    DiagnosticsExporter::Services services = harness.services(home());
    // Wraps the real writer so that the mode can be read from disk right after each write, before
    // the staging folder is removed.
    services.builder.writeFile = [&](const std::string& path, std::string_view bytes) {
        const AtomicFile::WriteResult written = AtomicFile::write(path, bytes, 0600);
        struct stat info {};
        ::stat(path.c_str(), &info);
        fileMode = info.st_mode & 07777;
        return written;
    };
    DiagnosticsExporter watched(services);
    ASSERT_TRUE(harness.exportTo(watched, destination()));
    EXPECT_EQ(stagingMode.load(), 0700u);
    EXPECT_EQ(fileMode.load(), 0600u);
    struct stat info {};
    // The finished zip is looked at separately, because it lies outside the private staging
    // folder, where only its own mode keeps others out.
    ASSERT_EQ(::stat(destination().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(DiagnosticsExporterTest, theRealJournalAndCrashListAnswerThroughTheOneRunner) {
    if (!std::filesystem::exists("/usr/bin/journalctl") && !std::filesystem::exists("/bin/journalctl")) {
        GTEST_SKIP() << "journalctl is not installed here";
    }
    DiagnosticsExporter::Services services = harness.services(home());
    // Replaces the recording runner with the real one, so the arguments and limits meet the
    // installed programs.
    services.builder.runner = std::make_shared<CommandRunner>();
    DiagnosticsExporter real(services);
    ASSERT_TRUE(harness.exportTo(real, destination()));
    ASSERT_TRUE(harness.alerts.empty()) << harness.alerts.front().second;
    const std::string root = harness.unpack(destination());
    ASSERT_FALSE(root.empty());
    const std::string journal = DiagnosticsExporterHarness::read(root + "/logs/unified.log");
    // What the journal holds depends on the machine, so only the "error:" opening, which a command
    // that could not be started leaves in the log, is ruled out.
    EXPECT_FALSE(journal.starts_with("error:")) << journal;
    // No crash was ever recorded for the harness's executable; without systemd-coredump there is no folder either.
    EXPECT_FALSE(std::filesystem::exists(root + "/logs/crash-reports"));
}

// The zip is named when the save dialog opens; the folder inside it carries the same time, however
// long the user takes to choose where it goes.
TEST_F(DiagnosticsExporterTest, theZipAndItsFolderCarryTheOneTimeTheDialogProposed) {
    DiagnosticsExporter::Services services = harness.services(home());
    TimePoint clock = harness.now;
    // Each reading moves the clock on by five seconds, so a folder named from a second reading
    // would differ from the proposed zip name.
    services.builder.clock = [&clock] {
        const TimePoint read = clock;
        clock += std::chrono::seconds(5);
        return read;
    };
    DiagnosticsExporter later(services);
    ASSERT_TRUE(harness.exportTo(later, destination()));
    ASSERT_TRUE(harness.alerts.empty()) << harness.alerts.front().second;
    ASSERT_EQ(harness.chooser.proposed.size(), 1u);
    const std::string proposed = harness.chooser.proposed.front();
    // Turns the proposed "X.zip" into "X/", which must open the listing because the root folder is
    // the archive's first entry.
    const std::string folder = proposed.substr(0, proposed.size() - std::string(".zip").size()) + "/";
    // Read without the listing helper, which cuts off the very folder name that is checked here.
    const CommandResult names = DiagnosticsExporterHarness::unzip({"-Z1", destination()});
    EXPECT_TRUE(names.standardOutput.starts_with(folder)) << proposed << " holds " << names.standardOutput;
}

// An empty journal answer still gives a log file that says in one line why it is empty.
TEST_F(DiagnosticsExporterTest, anEmptyLogSaysWhyItIsEmpty) {
    const struct {
        bool keepsJournal;
        std::string_view line;
    } cases[] = {{false, DiagnosticsArchiveBuilder::noJournalNote}, {true, DiagnosticsArchiveBuilder::quietJournalNote}};
    for (const auto& c : cases) {
        // The exporter already exists when this is set, so the answer has to be looked up during
        // each export for the two cases to differ.
        harness.keepsJournal = c.keepsJournal;
        // Without this the second round could read the first round's zip.
        std::filesystem::remove(destination());
        ASSERT_TRUE(harness.exportTo(exporter, destination()));
        ASSERT_TRUE(harness.alerts.empty()) << harness.alerts.front().second;
        // Clears the first round's folder before unpacking. In the first round there is nothing to
        // remove, which remove_all accepts.
        std::filesystem::remove_all(harness.unpacked.path() + "/" + harness.rootName());
        const std::string root = harness.unpack(destination());
        ASSERT_FALSE(root.empty());
        EXPECT_EQ(DiagnosticsExporterHarness::read(root + "/logs/unified.log"), std::string(c.line) + "\n");
    }
}

// A failure's alert names the user's folders from "~" and stands over the window it was asked from.
TEST_F(DiagnosticsExporterTest, aFailureAlertNamesTheHomeAsTildeOverTheAskingWindow) {
    // A plain file inside the home, so the destination's parent is not a folder and its path has a
    // home part to shorten.
    write("a-file", "");
    QWindow settingsWindow;
    ASSERT_TRUE(harness.exportTo(exporter, home() + "/a-file/report.zip", &settingsWindow));
    ASSERT_EQ(harness.alerts.size(), 1u);
    // The sentence names the parent folder that could not be written to, not the zip itself.
    EXPECT_EQ(harness.alerts[0].second, "Could not write to ~/a-file: Not a directory");
    EXPECT_EQ(harness.alertedOver, std::vector<QWindow*>{&settingsWindow});
}

TEST(DiagnosticsExporterNames, proposesTheLocalTimeAndAddsTheZipSuffixOnlyWhenMissing) {
    EXPECT_EQ(DiagnosticsExporter::withZipSuffix("/a/report"), "/a/report.zip");
    EXPECT_EQ(DiagnosticsExporter::withZipSuffix("/a/report.zip"), "/a/report.zip");
    // The suffix is recognised in any case, and the name is left as the user typed it.
    EXPECT_EQ(DiagnosticsExporter::withZipSuffix("/a/REPORT.ZIP"), "/a/REPORT.ZIP");
    // Only the end of the name counts, so a ".zip" in the middle does not stop the suffix from
    // being added.
    EXPECT_EQ(DiagnosticsExporter::withZipSuffix("/a/report.zip.txt"), "/a/report.zip.txt.zip");
    const std::string proposed = DiagnosticsExporter::proposedFileName(WallClock::now());
    // The name comes from the real clock, so only its shape is checked. The length is asserted
    // first, which keeps the index below in range.
    ASSERT_EQ(proposed.size(), std::string("Skerrow-Diagnostics-20250131-090500.zip").size()) << proposed;
    EXPECT_TRUE(proposed.starts_with("Skerrow-Diagnostics-")) << proposed;
    // The prefix takes 20 characters and the date 8, positions 20 to 27, so the hyphen before the
    // time is at position 28.
    EXPECT_EQ(proposed[28], '-') << proposed;
}

} // namespace
} // namespace torvel
