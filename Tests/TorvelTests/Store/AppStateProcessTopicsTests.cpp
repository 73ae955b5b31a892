/*
 * Checks how the store learns about agents from the system around it: which processes are Claude
 * or Codex, whether a process still lives, which model a session uses, and what goes when a remote
 * host disconnects. Process finders read whichever table is bound for the current scope, so tests
 * bind a made-up one. Model tests replace some readers with recording ones and feed the others
 * real files under the test's home. Clock steps matter there, because a read that found nothing
 * holds back the next for five seconds. A last group reads the agents' transcript files directly.
 */
#include "Torvel/Store/AppState.h"
#include "Torvel/Persistence/ModelBackfill.h"
#include "Torvel/Process/ProcessLookup.h"
#include "Torvel/Store/Cards/RemoteRemoval.h"
#include "TorvelCore/Transcripts/AgentTranscripts.h"
#include "TorvelTests/Store/AppStateTestStore.h"
#include "Support/FakeProcessTable.h"
#include "Support/NpmLayout.h"
#include "Support/TemporaryFolder.h"
#include "TorvelCore/Codex/CodexAppServerChildren.h"
#include "TorvelCore/Copilot/CopilotSessionEvents.h"
#include "TorvelCore/Cursor/CursorAgentTranscripts.h"
#include "TorvelCore/Transcripts/FileWindow.h"
#include "TorvelCore/Gemini/GeminiSessionStore.h"
#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Process/ProcessTable.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace torvel {
namespace {

using testing::AppStateTestStore;

// Asked anew on each call, so a path follows the home in force when the test builds it.
std::string home() { return TorvelHome::current().path; }

// Creates the parent folders and replaces what the file held. The stream is a temporary, closed at
// the end of its statement, so the bytes are written before the caller goes on.
void writeFile(const std::string& path, std::string_view contents) {
    std::filesystem::create_directories(PathString::deletingLastPathComponent(path));
    std::ofstream(path, std::ios::binary) << contents;
}

// Writes first and sets the time afterwards, because writing would move the modification time to
// the present. The tests use this to decide which of several transcripts is newest.
void writeFile(const std::string& path, std::string_view contents, TimePoint modified) {
    writeFile(path, contents);
    const auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch());
    // The first entry is the access time, which is left alone; the second is the modification
    // time, split into whole seconds and the nanoseconds that remain. For example 1.5 s becomes 1
    // and 500,000,000.
    const timespec times[2] = {{0, UTIME_OMIT},
                               {static_cast<time_t>(since1970.count() / 1'000'000'000),
                                static_cast<long>(since1970.count() % 1'000'000'000)}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// A pid that existed and is gone: a child that exited and was reaped.
std::int32_t reapedPid() {
    const pid_t child = ::fork();
    // Uses _exit so the child leaves without running the test program's exit handlers or flushing
    // its copied output buffers a second time.
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// A process table of the test's own making; counts what the finders read.
struct FakeProcessTable {
    std::map<std::int32_t, std::string> paths;
    std::map<std::int32_t, std::vector<std::string>> arguments;
    int reads = 0;

    // The callbacks hold a pointer to this object, so it must outlive the reader and any binding
    // made from it. Each call adds to reads, even when the pid is unknown, so a count of 0 proves
    // that no finder asked.
    ProcessTableReader reader() {
        ProcessTableReader table;
        // The map is ordered by pid, so a search of the whole table gets its pids in ascending
        // order.
        table.allPids = [this] {
            ++reads;
            std::vector<std::int32_t> pids;
            for (const auto& [pid, path] : paths) pids.push_back(pid);
            return pids;
        };
        table.executablePath = [this](std::int32_t pid) -> std::optional<std::string> {
            ++reads;
            const auto found = paths.find(pid);
            return found == paths.end() ? std::nullopt : std::optional(found->second);
        };
        // A pid without an entry yields no value, which means its arguments cannot be read. That
        // is different from a process with an empty argument list.
        table.arguments = [this](std::int32_t pid) -> std::optional<std::vector<std::string>> {
            ++reads;
            const auto found = arguments.find(pid);
            return found == arguments.end() ? std::nullopt : std::optional(found->second);
        };
        return table;
    }
};

// ----- process lookup

TEST(AppStateProcessLookup, findsClaudeOnlyInsideTheHomeVersionsFolder) {
    testing::HookServerTestEnvironment environment;
    FakeProcessTable processes;
    processes.paths = {
        {11, home() + "/.local/share/claude/versions/1.0.33"},
        {12, "/usr/bin/node"},                                          // the package run by Node
        {13, home() + "/.local/share/claude/versions-old/1.0.2"},       // a sibling sharing the prefix
        {14, "/opt/other/.local/share/claude/versions/1.0.33"},         // another home
        {16, home() + "/.local/share/claude/versions/2.1.0"},
    };
    processes.arguments[12] = {"node", "/usr/lib/node_modules/@anthropic-ai/claude-code/cli.js"};
    // The finders take no table as an argument. They read the one bound here until the binding
    // leaves its scope.
    const ProcessTable::Binding binding(processes.reader());

    // Pid 15 has no entry in the table and drops out; 13, 14 and 12 have paths outside the
    // versions folder. What remains is 16 and then 11, in the order asked, not in the order of the
    // table.
    EXPECT_EQ(findClaudePids(ProcessIds{16, 15, 13, 11, 14, 12}),
              (ProcessIds{16, 11}))
        << "candidate order is kept; a pid without a readable path is dropped";
    EXPECT_EQ(findClaudePids(), (ProcessIds{11, 16})) << "no candidates: the whole table";
}

TEST(AppStateProcessLookup, findsCodexByItsStandaloneInstallOrTheNodePackage) {
    testing::HookServerTestEnvironment environment;
    // Leaving the arguments out keeps the pid out of the argument table, so the finder meets a
    // process whose command line cannot be read.
    struct Case {
        std::string path;
        std::optional<std::vector<std::string>> arguments;
        bool isCodex;
    };
    const std::string releases = "/home/ana/.codex/packages/standalone/releases/0.46.0";
    const std::vector<Case> cases = {
        {releases + "/bin/codex", std::nullopt, true},
        {releases + "/lib/../bin/./codex", std::nullopt, true},          // standardised before the match
        {"/HOME/ANA/.CODEX/PACKAGES/STANDALONE/RELEASES/0.46.0/BIN/CODEX", std::nullopt, true},
        {"/usr/local/bin/codex", std::nullopt, false},                    // not the standalone install
        {releases + "/bin/codex-helper", std::nullopt, false},
        {"/usr/bin/node", std::vector<std::string>{"node", "/usr/lib/node_modules/@openai/codex/bin/codex.js"}, true},
        {"/opt/n/bin/NODE", std::vector<std::string>{"node", "/srv/openai-codex/cli.js", "exec"}, true},
        {"/usr/bin/node", std::vector<std::string>{"node", "/srv/app/server.js"}, false},
        {"/usr/bin/node", std::nullopt, false},                           // arguments unreadable
        {"/usr/bin/python3", std::vector<std::string>{"python3", "@openai/codex"}, false},
    };
    FakeProcessTable processes;
    ProcessIds candidates;
    ProcessIds expected;
    for (std::size_t index = 0; index < cases.size(); ++index) {
        // The pid encodes the row: 100 is the plain standalone program and 105 the first Node
        // case. With both lists filled from the front, the expected answer is 106, 105, 102, 101,
        // 100.
        const auto pid = static_cast<std::int32_t>(100 + index);
        processes.paths[pid] = cases[index].path;
        if (cases[index].arguments) processes.arguments[pid] = *cases[index].arguments;
        candidates.insert(candidates.begin(), pid);   // reversed, to show the candidates' order is kept
        if (cases[index].isCodex) expected.insert(expected.begin(), pid);
    }
    const ProcessTable::Binding binding(processes.reader());
    EXPECT_EQ(findCodexPids(candidates), expected);

    // The app's own app-server child runs the standalone executable too, and is never the user's.
    CodexAppServerChildren::insert(100);
    EXPECT_EQ(findCodexPids(ProcessIds{100, 105}), (ProcessIds{105}));
    // The children are kept through static calls and not in a test object, so the entry has to be
    // taken out again or it could hide pid 100 from later searches. The next check also shows that
    // removal works.
    CodexAppServerChildren::remove(100);
    EXPECT_EQ(findCodexPids(ProcessIds{100}), (ProcessIds{100}));
}

// npm runs `node <prefix>/bin/codex`, a link to the package's script, which starts the native
// program from the platform package as its child in the same folder.
TEST(AppStateProcessLookup, findsCodexAsNpmInstallsItAndTakesTheNativeProgramItsLauncherStarts) {
    testing::HookServerTestEnvironment environment;
    const testing::TemporaryFolder root("torvel-codex-npm");
    const std::string script = "@openai/codex/bin/codex.js";
    const std::string prefix = root.file("home/.npm-global");
    const std::string globalLink = testing::NpmLayout::installGlobally(prefix, script, "codex");
    // The project folder's name holds an underscore, a dot and a letter outside ASCII, so the
    // relative link has to be resolved through a path that is not plain letters.
    const std::string project = root.file("work/shop_v2.é");
    testing::NpmLayout::installInProject(project, script, "codex");
    // Installs another package whose command is also called codex. The link's name alone must not
    // be enough; what counts is the package it leads to.
    testing::NpmLayout::installGlobally(root.file("opt"), "codex-notes/index.js", "codex");
    const std::string vendor = "/vendor/x86_64-unknown-linux-musl/bin/codex";
    // npm can put the platform package in two places: nested below the package that needs it, or
    // hoisted to the top node_modules folder. The global install here has the first form and the
    // project the second.
    const std::string nested = prefix + "/lib/node_modules/@openai/codex/node_modules/@openai/codex-linux-x64" + vendor;
    const std::string hoisted = project + "/node_modules/@openai/codex-linux-x64" + vendor;
    struct Case {
        const char* name;
        std::string executable;
        std::vector<std::string> arguments;
        std::optional<std::string> cwd;
        bool isCodex;
    } cases[] = {
        {"node through the link in ~/.npm-global/bin", "/usr/bin/node", {"node", globalLink}, "/w", true},
        {"node through a project's .bin", "/usr/bin/node", {"node", "node_modules/.bin/codex", "resume"}, project, true},
        {"the native program of a global install", nested, {nested}, "/w", true},
        {"the native program of a project's install", hoisted, {hoisted}, project, true},
        {"node through a link named codex to another package", "/usr/bin/node", {"node", root.file("opt/bin/codex")}, "/w", false},
        {"a codex outside the package", "/opt/vendor/x86_64-unknown-linux-musl/bin/codex", {"codex"}, "/w", false},
        {"a helper beside the native program", nested + "-helper", {"codex-helper"}, "/w", false},
    };
    // This is the shared table from the support header, not the smaller struct of the same name
    // above. It also knows working folders and parents, which the relative link and the launcher
    // pairs need.
    testing::FakeProcessTable processes;
    ProcessIds expected;
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(std::size(cases)); ++index) {
        processes.add(100 + index, {cases[index].executable, cases[index].arguments, cases[index].cwd, std::nullopt});
        if (cases[index].isCodex) expected.push_back(100 + index);
    }
    // The launcher with its native child, and the same started by the app as its own app-server.
    processes.add(200, {"/usr/bin/node", {"node", globalLink}, "/w/a", std::nullopt});
    // The last value is the parent's pid. It ties the native program to launcher 200, which is how
    // two matching processes can be told to be one Codex.
    processes.add(201, {nested, {nested}, "/w/a", std::nullopt, 200});
    processes.add(300, {"/usr/bin/node", {"node", globalLink, "app-server"}, "/tmp", std::nullopt});
    processes.add(301, {nested, {nested, "app-server"}, "/tmp", std::nullopt, 300});
    const ProcessTable::Binding binding(processes.reader());
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(std::size(cases)); ++index) {
        // Each case is asked for alone, so its answer cannot depend on the other rows: one pid if
        // it is Codex, none if not.
        EXPECT_EQ(findCodexPids(ProcessIds{100 + index}).size(), cases[index].isCodex ? 1u : 0u) << cases[index].name;
    }
    // Asked together, the four matching processes all stay. None names another as its parent, so
    // none may be dropped as a launcher.
    EXPECT_EQ(findCodexPids(expected), expected);

    EXPECT_EQ(findCodexPids(ProcessIds{200, 201}), (ProcessIds{201})) << "launcher and child are one Codex";
    // Only launcher 300 is registered. Its child 301 must be left out through its parent, although
    // its own pid was never inserted.
    CodexAppServerChildren::insert(300);
    EXPECT_TRUE(findCodexPids(ProcessIds{300, 301}).empty()) << "the app's own app-server and the program it runs";
    CodexAppServerChildren::remove(300);
}

TEST(AppStateProcessLookup, anEmptyCandidateListReadsNothing) {
    testing::HookServerTestEnvironment environment;
    FakeProcessTable processes;
    // This process would match if the table were searched. An empty list means there is nothing to
    // check, unlike a call without a list, which searches the whole table.
    processes.paths = {{7, home() + "/.local/share/claude/versions/1.0"}};
    const ProcessTable::Binding binding(processes.reader());
    EXPECT_TRUE(findClaudePids(ProcessIds{}).empty());
    EXPECT_TRUE(findCodexPids(ProcessIds{}).empty());
    EXPECT_EQ(processes.reads, 0);
}

TEST(AppStateProcessLookup, readsTheProcessTableFromProcFiles) {
    AppStateTestStore fixture;
    const std::string proc = fixture.environment.file("proc");
    // Builds one process as the kernel shows it: a folder named by the pid, a link "exe" to the
    // program and a "cmdline" file. The link's target need not exist, since creating a symbolic
    // link does not check it.
    const auto addProcess = [&](int pid, const std::string& executable, std::string_view commandLine) {
        std::filesystem::create_directories(proc + "/" + std::to_string(pid));
        std::filesystem::create_symlink(executable, proc + "/" + std::to_string(pid) + "/exe");
        writeFile(proc + "/" + std::to_string(pid) + "/cmdline", commandLine);
    };
    // The lengths are given because a view built from the literal alone would stop at the first
    // NUL, and in "cmdline" a NUL ends each argument. "claude" plus its NUL makes 7 bytes; "node"
    // and the script path with theirs make 5 + 30 = 35.
    addProcess(101, home() + "/.local/share/claude/versions/2.0.1", std::string_view("claude\0", 7));
    addProcess(102, "/usr/bin/node", std::string_view("node\0/x/@openai/codex/bin/codex.js\0", 35));
    addProcess(103, "/usr/bin/bash", std::string_view("bash\0", 5));

    {
        const ProcessTable::Binding binding(ProcessTableReader::over(ProcessReader(proc)));
        EXPECT_EQ(findClaudePids(), (ProcessIds{101}));
        EXPECT_EQ(findCodexPids(), (ProcessIds{102}));
        // The store was made before the binding, so this answer shows that its lookup asks for the
        // table at each call and does not keep the one it started with.
        EXPECT_EQ(fixture.store->processLookup().processExecutablePath(103), "/usr/bin/bash") << "the table in force when asked";
    }
    EXPECT_TRUE(findClaudePids(ProcessIds{101}).empty()) << "the binding ended with its scope";
}

TEST(AppStateProcessLookup, aLiveProcessKeepsItsRememberedStartTime) {
    const std::int32_t self = ::getpid();
    const std::optional<TimePoint> started = getProcessStartTime(self);
    ASSERT_TRUE(started);
    EXPECT_EQ(getProcessStartTime(self), started) << "two reads of one process agree";

    // With a start time, both pid and time must agree; without one, a running pid is enough. The
    // identity one second off stands for a later process that was given the same number.
    EXPECT_TRUE(isLiveProcess(ProcessIdentity{self, started}));
    EXPECT_TRUE(isLiveProcess(ProcessIdentity{self, std::nullopt}));
    EXPECT_FALSE(isLiveProcess(ProcessIdentity{self, addingSeconds(*started, 1)})) << "a reused pid";
    // To kill(), 0 and negative numbers name process groups and not single processes, so a probe
    // by signal could succeed for them. They must be refused as identities.
    EXPECT_FALSE(isLiveProcess(ProcessIdentity{0, std::nullopt}));
    EXPECT_FALSE(isLiveProcess(ProcessIdentity{-4, std::nullopt}));
    EXPECT_FALSE(isLiveProcess(ProcessIdentity{reapedPid(), std::nullopt}));
    EXPECT_EQ(getProcessStartTime(0), std::nullopt);
}

TEST(AppStateProcessLookup, aZombieCountsAsEnded) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    // Read before the child is reaped, while the kernel still keeps its entry, so the start time
    // is available whether the child is still running or has already ended.
    const std::optional<TimePoint> started = getProcessStartTime(child);
    // Until it is reaped the ended child still answers signal 0.
    bool zombie = false;
    // The child ends at a moment the test does not control, so its state is polled, at most 500
    // times with 10 ms between, about 5 s in all.
    for (int attempt = 0; attempt < 500 && !zombie; ++attempt) {
        const std::optional<char> state = ProcessReader().state(child);
        zombie = state && ProcessReader::isEndedState(*state);
        if (!zombie) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The answers are gathered before the child is reaped and checked only afterwards. Once
    // reaped, the pid no longer stands for a zombie, and an assertion that failed earlier would
    // return and leave the child behind.
    const bool answersSignal = ::kill(child, 0) == 0;
    const bool liveWithStart = isLiveProcess(ProcessIdentity{child, started});
    const bool liveWithoutStart = isLiveProcess(ProcessIdentity{child, std::nullopt});
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(zombie);
    EXPECT_TRUE(answersSignal);
    EXPECT_FALSE(liveWithStart);
    EXPECT_FALSE(liveWithoutStart);
}

TEST(AppStateProcessLookup, theParentComesFromTheKernel) {
    const auto parentOf = defaultProcessParentOf();
    // The answer must match what the system itself says about the test process. Pid 0 and a reaped
    // pid yield no parent instead of a made-up number.
    EXPECT_EQ(parentOf(::getpid()), ::getppid());
    EXPECT_EQ(parentOf(0), std::nullopt);
    EXPECT_EQ(parentOf(reapedPid()), std::nullopt);
}

// ----- model backfill

// What the stand-in readers were asked, in one line each.
struct RecordingModelReaders {
    std::vector<std::string> calls;
    // What the replaced readers return. Setting it to no value plays a read that finds nothing.
    std::optional<std::string> answer = "the-model";
    // Whether OpenCode's database holds the card's own session.
    bool openCodeHoldsSession = true;

    // Gemini's, Cursor's and Copilot's stores stay the live readers, which the tests below feed.
    ModelReaders readers() {
        // Starts from the live set and overwrites single entries. The callbacks point back to this
        // recorder, so it has to exist whenever the store asks for a model.
        ModelReaders readers = ModelReaders::live();
        readers.readModelFromTranscript = [this](const std::string& sessionId, const SessionSnapshot&) {
            calls.push_back("claude " + sessionId);
            return answer;
        };
        readers.readRecentFromTranscript = [this](const std::string& path) {
            calls.push_back("qoder " + path);
            return answer;
        };
        readers.readRecentFromFactoryTranscript = [this](const std::string& path) {
            calls.push_back("factory " + path);
            return answer;
        };
        readers.readRecentFromCodeBuddyTranscript = [this](const std::string& path) {
            calls.push_back("codebuddy " + path);
            return answer;
        };
        // Makes a reader that notes its name, folder and start time in whole seconds, with "-" for
        // a value that is absent. A Codex read in /w without a start time is noted as "codex /w
        // -".
        const auto store = [this](const char* name) {
            return [this, name](const std::optional<std::string>& cwd, std::optional<TimePoint> start) {
                calls.push_back(std::string(name) + " " + cwd.value_or("-") + " " +
                                (start ? std::to_string(std::chrono::system_clock::to_time_t(*start)) : "-"));
                return answer;
            };
        };
        readers.readModelFromCodexStore = store("codex");
        // The call is noted before the answer is chosen, so a session the database does not hold
        // still counts as one read.
        readers.readModelFromOpenCodeSession = [this](const std::string& sessionId) -> std::optional<ModelReaders::Model> {
            calls.push_back("opencode " + sessionId);
            if (!openCodeHoldsSession) return std::nullopt;
            return answer;
        };
        readers.readModelFromOpenCodeStore = store("opencode-folder");
        readers.readModelFromPiSession = [this](const std::string& sessionId, const SessionSnapshot& session) {
            calls.push_back("pi " + sessionId + " " + session.cwd.value_or("-"));
            return answer;
        };
        readers.readModelFromClineSession = [this](const std::string& sessionId) {
            calls.push_back("cline " + sessionId);
            return answer;
        };
        return readers;
    }
};

// The leading :: picks GoogleTest's namespace; inside torvel, plain testing means the project's
// own.
class AppStateModelBackfill : public ::testing::Test {
protected:
    // Runs in the constructor's body, when all members exist, so recorder can be used although it
    // is declared after fixture.
    AppStateModelBackfill() { fixture.store->modelBackfill().modelReaders = recorder.readers(); }

    SessionSnapshot& card(const std::string& id, const std::string& source, std::optional<std::string> cwd) {
        SessionSnapshot& session = fixture.addCard(id);
        session.source = source;
        session.cwd = std::move(cwd);
        return session;
    }
    // Reads from the store's map and not from a kept reference. It throws if the card is gone,
    // which is different from a card without a model.
    std::optional<std::string> modelOf(const std::string& id) { return fixture.store->sessionMap().at(id).model; }

    AppStateTestStore fixture;
    RecordingModelReaders recorder;
    AppState& store = fixture.appState();
};

TEST_F(AppStateModelBackfill, aCardWithAModelIsNeverRead) {
    card("s1", "codebuddy", "/work/app").model = "known";
    // The waiting time is already over, so it cannot be the reason nothing is read; only the known
    // model can.
    store.modelBackfill().modelReadRetryAt["s1"] = addingSeconds(fixture.now, -60);
    store.modelBackfill().backfillModelIfNeeded("s1");
    store.modelBackfill().backfillModelIfNeeded("missing");
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(modelOf("s1"), "known");
}

TEST_F(AppStateModelBackfill, aFailedReadIsRepeatedOnlyAfterFiveSeconds) {
    // The file may be empty, but it must exist, because a CodeBuddy transcript that is not there
    // is not read and no call would be counted.
    writeFile(home() + "/.codebuddy/projects/work-app/s1.jsonl", "");
    card("s1", "codebuddy", "/work/app");
    recorder.answer = std::nullopt;
    store.modelBackfill().backfillModelIfNeeded("s1");
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(store.modelBackfill().modelReadRetryAt.at("s1"), addingSeconds(fixture.now, 5));

    fixture.advance(4);
    store.modelBackfill().backfillModelIfNeeded("s1");
    EXPECT_EQ(recorder.calls.size(), 1u) << "a burst of events costs one search";

    // Now 6 s after the first read, so the second goes ahead. Its blank answer counts as a failure
    // and starts a new wait of 5 s, until 11 s; the advance of 6 below reaches 12 s and the third
    // read succeeds.
    fixture.advance(2);
    recorder.answer = "   ";   // a blank name is no model
    store.modelBackfill().backfillModelIfNeeded("s1");
    EXPECT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(modelOf("s1"), std::nullopt);

    fixture.advance(6);
    recorder.answer = "glm-4.6";
    int announced = 0;
    // Connected only now, so the earlier failed reads are not part of the count. Finding the model
    // must announce the change once.
    QObject::connect(&store, &AppState::sessionsChanged, [&] { ++announced; });
    store.modelBackfill().backfillModelIfNeeded("s1");
    EXPECT_EQ(modelOf("s1"), "glm-4.6");
    EXPECT_FALSE(store.modelBackfill().modelReadRetryAt.contains("s1"));
    EXPECT_EQ(announced, 1);

    fixture.advance(60);
    store.modelBackfill().backfillModelIfNeeded("s1");
    EXPECT_EQ(recorder.calls.size(), 3u) << "found once, never read again";
}

TEST_F(AppStateModelBackfill, eachSourceReadsItsOwnAgentsFiles) {
    const TimePoint started = timePointFromSecondsSince1970(1'738'300'000);
    struct Case {
        std::string source;
        std::optional<std::string> call;   // none: no reader is asked
    };
    const std::string h = home();
    // Qoder's and CodeBuddy's transcripts are read only where they exist.
    writeFile(h + "/.qoder/projects/-work-my-app/sess-1.jsonl", "");
    writeFile(h + "/.codebuddy/projects/work-my-app/sess-1.jsonl", "");
    // The folder /work/my app becomes "-work-my-app" for Qoder and droid, with slash and space
    // both turned into dashes, and "work-my-app" for CodeBuddy. No droid file is written, yet its
    // reader is expected to be asked.
    const std::vector<Case> cases = {
        {"claude", "claude sess-1"},
        {"qoder", "qoder " + h + "/.qoder/projects/-work-my-app/sess-1.jsonl"},
        {"QoderCLI", "qoder " + h + "/.qoder/projects/-work-my-app/sess-1.jsonl"},
        {"droid", "factory " + h + "/.factory/sessions/-work-my-app/sess-1.jsonl"},
        {"codebuddy", "codebuddy " + h + "/.codebuddy/projects/work-my-app/sess-1.jsonl"},
        {"codex", "codex /work/my app 1738300000"},
        {"opencode", "opencode sess-1"},
        {"pi", "pi sess-1 /work/my app"},
        {"omp", "pi sess-1 /work/my app"},
        {"kimi", std::nullopt},
        {"cline", "cline sess-1"},
        {"no-such-agent", std::nullopt},
    };
    for (const Case& c : cases) {
        // The cases share one session id, so calls, card and waiting time are all cleared. A wait
        // left by one case could hold back the read of the next and look like a source without a
        // reader.
        recorder.calls.clear();
        store.setSessions({});
        store.modelBackfill().modelReadRetryAt.clear();
        SessionSnapshot& session = card("sess-1", c.source, "/work/my app");
        session.cliStartTime = started;
        store.modelBackfill().backfillModelIfNeeded("sess-1");
        if (c.call) {
            // Comparing the whole list shows that one reader was asked, exactly once, and that no
            // second source was tried.
            EXPECT_EQ(recorder.calls, std::vector<std::string>{*c.call}) << c.source;
            EXPECT_EQ(modelOf("sess-1"), "the-model") << c.source;
        } else {
            EXPECT_TRUE(recorder.calls.empty()) << c.source;
            EXPECT_EQ(modelOf("sess-1"), std::nullopt) << c.source;
        }
    }
}

TEST_F(AppStateModelBackfill, namesFromPayloadsNeverLeaveTheAgentsFolders) {
    // Session id and folder both come from outside and become parts of a path. An id such as
    // "../../.ssh/id" would climb out of the project's folder, so no transcript reader may be
    // asked for it.
    struct Case {
        std::string source;
        std::string sessionId;
        std::optional<std::string> cwd;
    };
    const std::vector<Case> cases = {
        {"qoder", "../../.ssh/id", "/work/app"},
        {"droid", "..", "/work/app"},
        {"qoder", "a/b", "/work/app"},
        {"codebuddy", "s1", "/.."},      // "-.." without its dash would be ".."
        {"codebuddy", "s1", "/"},        // nothing left of "-"
        {"codebuddy", "s1", std::nullopt},
        {"codex", "s1", std::nullopt},   // the store readers still decide without a folder
    };
    for (const Case& c : cases) {
        recorder.calls.clear();
        store.setSessions({});
        store.modelBackfill().modelReadRetryAt.clear();
        card(c.sessionId, c.source, c.cwd);
        store.modelBackfill().backfillModelIfNeeded(c.sessionId);
        // The Codex reader gets a folder and a start time and no path made from the id. It is
        // still asked without a folder, and both values are then noted as "-".
        if (c.source == "codex") {
            EXPECT_EQ(recorder.calls, std::vector<std::string>{"codex - -"});
        } else {
            EXPECT_TRUE(recorder.calls.empty()) << c.source << " " << c.sessionId << " " << c.cwd.value_or("-");
        }
    }
}

TEST_F(AppStateModelBackfill, theProcessStartComesFromTheCardsLiveProcess) {
    const std::int32_t self = ::getpid();
    const std::optional<TimePoint> selfStarted = getProcessStartTime(self);
    ASSERT_TRUE(selfStarted);
    const std::string selfSeconds = std::to_string(std::chrono::system_clock::to_time_t(*selfStarted));

    // The card has a pid but no recorded start time, so the time handed to the reader has to be
    // looked up from the running process, here the test itself.
    card("live", "codex", "/w").cliPid = self;
    store.modelBackfill().backfillModelIfNeeded("live");
    // A Codex card whose process ended before its start time was recorded reads without one.
    card("ended", "codex", "/w").cliPid = reapedPid();
    store.modelBackfill().backfillModelIfNeeded("ended");
    // Pid 0 names no process for a card, so the read goes ahead without a start time, just as for
    // the ended one.
    card("none", "codex", "/w").cliPid = 0;
    store.modelBackfill().backfillModelIfNeeded("none");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"codex /w " + selfSeconds, "codex /w -", "codex /w -"}));
}

TEST_F(AppStateModelBackfill, readsGeminisModelFromTheProjectsNewestChat) {
    const TimePoint started = timePointFromSecondsSince1970(1'738'300'000);
    const std::string gemini = home() + "/.gemini";
    writeFile(gemini + "/projects.json", R"({"projects":{"/work/app":"app-7f3a"}})");
    std::filesystem::create_directories(gemini + "/tmp/app-7f3a/chats");
    SessionSnapshot& session = card("g1", "gemini", "/work/app");
    session.cliStartTime = started;

    // Written 11 s before the process started: another run's chat.
    writeFile(gemini + "/tmp/app-7f3a/chats/session-2025-01-31T09-00-aaaa.json", R"({"model":"gemini-1.5-flash"})",
              addingSeconds(started, -11));
    // This file is newer than the process, but its name lacks the "session-" that the chats carry.
    // Were it taken for a chat, the card would get "not-a-chat".
    writeFile(gemini + "/tmp/app-7f3a/chats/notes.json", R"({"model":"not-a-chat"})", addingSeconds(started, 30));
    store.modelBackfill().backfillModelIfNeeded("g1");
    EXPECT_EQ(modelOf("g1"), std::nullopt);

    writeFile(gemini + "/tmp/app-7f3a/chats/session-2025-01-31T09-05-bbbb.json", R"({"model":"gemini-2.5-pro"})",
              addingSeconds(started, -9));
    // The first search found nothing and began a wait of 5 s. Without this step the second call
    // would return before it saw the new chat, which is 9 s older than the start and thus inside
    // the limit that shut out the one at 11 s.
    fixture.advance(6);
    store.modelBackfill().backfillModelIfNeeded("g1");
    EXPECT_EQ(modelOf("g1"), "gemini-2.5-pro");

    // A folder the map does not name is found by its ".project_root".
    writeFile(gemini + "/tmp/other-91c2/.project_root", "/work/other\n");
    writeFile(gemini + "/tmp/other-91c2/chats/session-x.json", R"({"model":"gemini-2.5-flash"})");
    // A new id has no wait of its own, so the clock need not move. The card has no start time
    // either, so the chat's age does not rule it out.
    card("g2", "gemini", "/work/other");
    store.modelBackfill().backfillModelIfNeeded("g2");
    EXPECT_EQ(modelOf("g2"), "gemini-2.5-flash");

    // A project name that would step out of Gemini's tmp folder is not followed.
    writeFile(gemini + "/projects.json", R"({"projects":{"/work/evil":".."}})");
    // Placed exactly where the name would lead: tmp/../chats is the chats folder beside tmp. If
    // the name were followed, the model would read "outside".
    writeFile(gemini + "/chats/session-y.json", R"({"model":"outside"})");
    card("g3", "gemini", "/work/evil");
    store.modelBackfill().backfillModelIfNeeded("g3");
    EXPECT_EQ(modelOf("g3"), std::nullopt);
}

TEST_F(AppStateModelBackfill, aGeminiTurnsEndReadsTheReplyItsChatJustTookEvenWhileTheReadIsHeld) {
    writeFile(home() + "/.gemini/projects.json", R"({"projects":{"/work/app":"app"}})");
    const std::string chat = home() + "/.gemini/tmp/app/chats/session-2027-01-01T15-26-d089e5c1.jsonl";
    // The chat holds only the user's message, so the first search finds the file but no model and
    // begins the five-second wait.
    writeFile(chat, R"({"sessionId":"g1","kind":"main"})" "\n" R"({"id":"u1","type":"user","content":[{"text":"Say done."}]})" "\n");
    card("g1", "gemini", "/work/app");
    // A reference to the map's own entry, id and card together, as the other overload takes it.
    // The card must stay in the map while it is used.
    const auto& entry = *store.sessionMap().find("g1");
    store.modelBackfill().backfillModelIfNeeded(entry);
    ASSERT_EQ(modelOf("g1"), std::nullopt);

    std::ofstream(chat, std::ios::app) << R"({"id":"g1","type":"gemini","content":"Done.","model":"gemini-2.5-flash"})" "\n";
    store.modelBackfill().backfillModelIfNeeded(entry);
    EXPECT_EQ(modelOf("g1"), std::nullopt) << "within five seconds of the read that found nothing";
    // The second argument makes the read go ahead in spite of the wait. The clock has not moved
    // since the call before, so this flag alone explains the different result.
    store.modelBackfill().backfillModelIfNeeded(entry, true);
    EXPECT_EQ(modelOf("g1"), "gemini-2.5-flash");
}

// A card's model follows the session's own files at each turn's end (droid writes the model it
// used only after its session started), while a guess from the folder's newest session, which may
// be another session's, never replaces a model, and a model the hook itself names stays.
TEST_F(AppStateModelBackfill, atEachTurnsEndTheModelFollowsTheSessionsOwnFilesAndNoGuess) {
    // With the transcript in place, the CodeBuddy case's zero reads can only mean that the model
    // named by the hook made reading needless.
    writeFile(home() + "/.codebuddy/projects/work-app/s1.jsonl", "");
    struct Case {
        const char* label;
        std::string source;
        std::string event;
        JSON extra;
        std::string model;        // the card's after the event
        std::size_t reads;        // of the readers
        bool openCodeHoldsSession = true;
    };
    // Each card starts with the model "at-start". A reader's answer replaces it only at the end of
    // the main agent's own turn and only from the session's own files. When OpenCode's database
    // lacks the session, the one read is the failed lookup, and the folder's store is not asked.
    const std::vector<Case> cases = {
        {"droid's stop", "droid", "Stop", JSON::object(), "the-model", 1},
        {"Claude Code's stop", "claude", "Stop", JSON::object(), "the-model", 1},
        {"CodeBuddy's stop names its model", "codebuddy", "Stop", {{"model", "from-the-hook"}}, "from-the-hook", 0},
        {"a subagent's stop", "droid", "Stop", {{"agent_id", "sub-1"}}, "at-start", 0},
        {"no turn's end", "droid", "PreToolUse", {{"tool_name", "Read"}}, "at-start", 0},
        {"Codex guesses", "codex", "Stop", JSON::object(), "at-start", 0},
        {"OpenCode's own session", "opencode", "Stop", JSON::object(), "the-model", 1},
        {"OpenCode's session not in its database leaves only a guess", "opencode", "Stop", JSON::object(), "at-start", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        recorder.openCodeHoldsSession = c.openCodeHoldsSession;
        store.setSessions({});
        store.handleEvent(AppStateTestStore::event(
            "SessionStart", {{"_source", c.source}, {"cwd", "/work/app"}, {"model", "at-start"}}));
        ASSERT_EQ(modelOf("s1"), "at-start");
        // Drops whatever the session's start may have read, so the count compared below belongs to
        // the second event alone.
        recorder.calls.clear();
        JSON fields = c.extra;
        // Source and folder are added to the case's own fields. No case sets these two keys
        // itself, so nothing of it is overwritten.
        fields.update({{"_source", c.source}, {"cwd", "/work/app"}});
        store.handleEvent(AppStateTestStore::event(c.event, fields));
        EXPECT_EQ(modelOf("s1"), c.model);
        EXPECT_EQ(recorder.calls.size(), c.reads);
    }
}

TEST_F(AppStateModelBackfill, aGeminiCardReadsTheChatItsHooksNamedThoughAnotherSessionOfTheFolderIsNewer) {
    writeFile(home() + "/.gemini/projects.json", R"({"projects":{"/work/app":"app"}})");
    const std::string chats = home() + "/.gemini/tmp/app/chats/";
    const TimePoint now = fixture.now;
    const auto chat = [](const std::string& sessionId, const std::string& model) {
        return R"({"sessionId":")" + sessionId + R"(","kind":"main"})" "\n" R"({"id":"r","type":"gemini","content":"Done.","model":")" +
               model + "\"}\n";
    };
    // The ages set up the contest: the card's own chat is 60 s old, another session's is 1 s old
    // and the oldest is 120 s old. Picking by age alone would always give gemini-2.5-pro.
    writeFile(chats + "session-2027-01-01T15-00-aaaa1111.jsonl", chat("aaaa1111-own", "gemini-2.5-flash"),
              addingSeconds(now, -60));
    writeFile(chats + "session-2027-01-01T15-01-bbbb2222.jsonl", chat("bbbb2222-other", "gemini-2.5-pro"),
              addingSeconds(now, -1));
    writeFile(chats + "session-old.json", R"({"sessionId":"cccc3333-older","model":"gemini-1.5-pro"})",
              addingSeconds(now, -120));

    // The path counts only if the chat inside names the same session. "dddd4444-new" points at the
    // chat of "aaaa1111-own", so it falls back to the newest chat of the folder.
    struct Case {
        std::string sessionId;
        std::optional<std::string> transcriptPath;
        std::optional<std::string> model;
    };
    const std::vector<Case> cases = {
        {"aaaa1111-own", chats + "session-2027-01-01T15-00-aaaa1111.jsonl", "gemini-2.5-flash"},
        // The chat of the older form names its session too.
        {"cccc3333-older", chats + "session-old.json", "gemini-1.5-pro"},
        // A path that is not this session's chat, or not a chat at all, leaves the folder's newest.
        {"dddd4444-new", chats + "session-2027-01-01T15-00-aaaa1111.jsonl", "gemini-2.5-pro"},
        {"eeee5555-odd", home() + "/.gemini/projects.json", "gemini-2.5-pro"},
        {"ffff6666-none", std::nullopt, "gemini-2.5-pro"},
    };
    for (const Case& c : cases) {
        card(c.sessionId, "gemini", "/work/app").transcriptPath = c.transcriptPath;
        store.modelBackfill().backfillModelIfNeeded(c.sessionId);
        EXPECT_EQ(modelOf(c.sessionId), c.model) << c.sessionId;
    }
}

TEST_F(AppStateModelBackfill, readsCopilotsModelFromTheNewestSessionOfTheFolder) {
    const std::string base = home() + "/.copilot/session-state";
    const TimePoint now = fixture.now;
    // Builds a log of two lines: the start, which names the folder, and a usage entry, which names
    // the model.
    const auto log = [](const std::string& cwd, const std::string& model) {
        return R"({"type":"session.start","data":{"context":{"cwd":")" + cwd + "\"}}}\n" +
               R"({"type":"assistant.usage","data":{"model":")" + model + "\"}}\n";
    };
    writeFile(base + "/aaa/events.jsonl", log("/work/app", "claude-sonnet-4.5"), addingSeconds(now, -100));
    writeFile(base + "/bbb/events.jsonl", log("/work/elsewhere", "gpt-5"), addingSeconds(now, -10));
    card("c1", "copilot", "/work/app");
    store.modelBackfill().backfillModelIfNeeded("c1");
    EXPECT_EQ(modelOf("c1"), "claude-sonnet-4.5") << "a newer session of another folder is passed over";

    // Only the 50 newest sessions are looked at: with 49 newer ones the folder's session is the
    // last in reach, with 50 it is out of reach.
    const auto addNewer = [&](int index) {
        // Half a second apart, from 50 s ago at index 0 to 26 s ago at index 48, so each one is
        // newer than the folder's own session at 100 s.
        writeFile(base + "/newer-" + std::to_string(index) + "/events.jsonl", log("/work/busy", "gpt-5"),
                  addingSeconds(now, -50 + index * 0.5));
    };
    // These 48 and the session in the other folder make 49 newer ones, so the wanted session is
    // the 50th and is still read. The next one added pushes it to 51st.
    for (int index = 0; index < 48; ++index) addNewer(index);
    card("c2", "copilot", "/work/app");
    store.modelBackfill().backfillModelIfNeeded("c2");
    EXPECT_EQ(modelOf("c2"), "claude-sonnet-4.5");
    addNewer(48);
    card("c3", "copilot", "/work/app");
    store.modelBackfill().backfillModelIfNeeded("c3");
    EXPECT_EQ(modelOf("c3"), std::nullopt);
}

// Today's Copilot names the model as the session starts and as the user changes it, before any
// reply; its hooks name the session's log, which its id also finds under the home folder.
TEST_F(AppStateModelBackfill, aCopilotCardReadsItsOwnSessionsLogThoughAnotherSessionOfTheFolderIsNewer) {
    const std::string base = home() + "/.copilot/session-state";
    const TimePoint now = fixture.now;
    // Names two models: the one chosen at the start and a later change. Expecting the second shows
    // that the change wins over "gpt-5-mini".
    const auto log = [](const std::string& model) {
        return R"({"type":"session.start","data":{"selectedModel":"gpt-5-mini","context":{"cwd":"/work/app"}}})" "\n"
               R"({"type":"session.model_change","data":{"newModel":")" + model + "\"}}\n";
    };
    writeFile(base + "/own-1/events.jsonl", log("claude-sonnet-4.5"), addingSeconds(now, -60));
    writeFile(base + "/other-2/events.jsonl", log("gpt-5"), addingSeconds(now, -1));
    // A Copilot home moved elsewhere, which only the hooks' path shows.
    const std::string moved = home() + "/elsewhere/session-state/moved-3/events.jsonl";
    writeFile(moved, log("claude-opus-4.1"), addingSeconds(now, -30));
    writeFile(base + "/quiet-4/events.jsonl",
              R"({"type":"session.start","data":{"context":{"cwd":"/work/app"}}})" "\n", addingSeconds(now, -90));
    struct Case {
        std::string sessionId;
        std::optional<std::string> transcriptPath;
        std::optional<std::string> model;
    };
    // The order of preference is the log at the hook's path if it is this session's, then the log
    // found by the id, and only without either the newest one of the folder. For "new-5" that is
    // the session written 1 s ago.
    const std::vector<Case> cases = {
        {"own-1", std::nullopt, "claude-sonnet-4.5"},
        {"moved-3", moved, "claude-opus-4.1"},
        // A log that names no model yet gives none, not the folder's newest session's.
        {"quiet-4", std::nullopt, std::nullopt},
        // A path that is not this session's log, and no log of its id: the folder's newest.
        {"new-5", base + "/own-1/events.jsonl", "gpt-5"},
    };
    for (const Case& c : cases) {
        card(c.sessionId, "copilot", "/work/app").transcriptPath = c.transcriptPath;
        store.modelBackfill().backfillModelIfNeeded(c.sessionId);
        EXPECT_EQ(modelOf(c.sessionId), c.model) << c.sessionId;
    }
}

TEST_F(AppStateModelBackfill, cursorTranscriptsNameNoModel) {
    const std::string transcripts = home() + "/.cursor/projects/work-app/agent-transcripts";
    writeFile(transcripts + "/conv-1/conv-1.jsonl",
              R"({"role":"user","message":{"content":[{"type":"text","text":"fix the build"}]}})" "\n");
    card("u1", "cursor", "/work/app");
    store.modelBackfill().backfillModelIfNeeded("u1");
    EXPECT_EQ(modelOf("u1"), std::nullopt);
    // The waiting entry shows that a search was made and came back empty, and that the card was
    // not simply skipped.
    EXPECT_TRUE(store.modelBackfill().modelReadRetryAt.contains("u1"));
}

// ----- the agents' own files

TEST(AgentSessionFiles, geminiChatFilesGiveTheirSessionModelAndLastMessages) {
    testing::HookServerTestEnvironment environment;
    const std::string chat = environment.file("session-2025-01-31T09-05-abcd.json");
    JSON messages = JSON::array();
    // Twelve messages, m0 to m11, and one more with text make 13. Only the last 10 are kept: m3 to
    // m11 and "tool ran". m3 has an odd index, so it comes from the agent.
    for (int index = 0; index < 12; ++index) {
        messages.push_back({{"type", index % 2 == 0 ? "user" : "gemini"}, {"content", "m" + std::to_string(index)}});
    }
    messages.push_back({{"type", "info"}, {"content", JSON::array({{{"text", "tool ran"}}})}});
    messages.push_back({{"type", "user"}, {"content", ""}});   // no text: skipped
    writeFile(chat, JSON({{"model", "gemini-2.5-pro"}, {"messages", messages}}).dump());

    const GeminiTranscript read = GeminiSessionStore::readRecentFromGeminiTranscript(chat);
    EXPECT_EQ(read.sessionId, "session-2025-01-31T09-05-abcd") << "the file name without a \"sessionId\"";
    EXPECT_EQ(read.model, "gemini-2.5-pro");
    ASSERT_EQ(read.messages.size(), 10u);
    EXPECT_EQ(read.messages.front().text, "m3");
    EXPECT_FALSE(read.messages.front().isUser);
    EXPECT_EQ(read.messages.back().text, "tool ran");
    EXPECT_FALSE(read.messages.back().isUser) << "every type but \"user\" is the agent's";

    // Valid JSON, but not an object. The session id still comes from the file name, and the model
    // stays empty.
    writeFile(chat, "[1, 2]");
    const GeminiTranscript notAnObject = GeminiSessionStore::readRecentFromGeminiTranscript(chat);
    EXPECT_EQ(notAnObject.sessionId, "session-2025-01-31T09-05-abcd");
    EXPECT_EQ(notAnObject.model, std::nullopt);

    // The entry for "/a" is well formed, yet the number beside it voids the whole map and not just
    // its own entry.
    writeFile(environment.file("projects.json"), R"({"projects":{"/a":"x","/b":7}})");
    EXPECT_TRUE(GeminiSessionStore::readGeminiProjectsMap(environment.file("projects.json")).empty())
        << "a table with a value that is no text is no table";
}

TEST(AgentSessionFiles, copilotLogsNameTheirFolderAndModel) {
    testing::HookServerTestEnvironment environment;
    const std::string events = environment.file("events.jsonl");
    // The broken first line is passed over. The folder comes from the hook entry and the model
    // from the keys of the first usage entry, where "gpt-5" sorts after "claude-sonnet-4". The
    // later "currentModel" does not replace it.
    writeFile(events,
              "not json\n"
              R"({"type":"hook.start","data":{"input":{"cwd":"/work/app"}}})" "\n"
              R"({"type":"user.message","data":{"content":"add a test"}})" "\n"
              R"({"type":"assistant.usage","data":{"modelMetrics":{"claude-sonnet-4":{},"gpt-5":{}}}})" "\n"
              R"({"type":"assistant.usage","data":{"currentModel":"later-model"}})" "\n"
              R"({"type":"assistant.message","data":{"content":"done"}})" "\n");
    EXPECT_TRUE(CopilotSessionEvents::copilotSessionMatchesCwd(events, "/work/app"));
    // The folder must be the same one; a parent of the session's folder does not match.
    EXPECT_FALSE(CopilotSessionEvents::copilotSessionMatchesCwd(events, "/work"));
    EXPECT_FALSE(CopilotSessionEvents::copilotSessionMatchesCwd(environment.file("missing.jsonl"), "/work/app"));

    const RecentTranscript read = CopilotSessionEvents::readRecentFromCopilotTranscript(events);
    EXPECT_EQ(read.model, "gpt-5") << "the greatest metrics key, and the first model of the tail wins";
    ASSERT_EQ(read.messages.size(), 2u);
    EXPECT_TRUE(read.messages[0].isUser);
    EXPECT_EQ(read.messages[1].text, "done");

    // The 32 KiB head ends inside a character: the log still reads as text.
    const std::string start = R"({"type":"session.start","data":{"context":{"cwd":"/work/app"}}})" "\n";
    // The start line and the spaces fill the head up to its last 3 bytes. The two-byte character
    // takes two of them, so only the first byte of the three-byte character after it falls inside.
    writeFile(events, start + std::string(CopilotSessionEvents::folderTestBytes - start.size() - 3, ' ') +
                          "\xC3\xA9\xE2\x82\xAC\n");
    EXPECT_TRUE(CopilotSessionEvents::copilotSessionMatchesCwd(events, "/work/app"));
}

TEST(AgentSessionFiles, cursorTranscriptsGiveTheLastMessagesOfTheNewestConversation) {
    testing::HookServerTestEnvironment environment;
    const std::string folder = environment.file("agent-transcripts");
    const TimePoint now = WallClock::now();
    writeFile(folder + "/aaa/aaa.jsonl", "{}\n", addingSeconds(now, -30));
    writeFile(folder + "/bbb/bbb.jsonl", "{}\n", addingSeconds(now, -5));
    writeFile(folder + "/bbb/notes.txt", "", now);
    writeFile(folder + "/ccc.jsonl", "{}\n", now);   // a file beside the conversations is no conversation
    const std::optional<DatedFile> newest = CursorAgentTranscripts::findMostRecentCursorTranscript(folder, std::nullopt);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->path, folder + "/bbb/bbb.jsonl");
    // The start lies 20 s ahead, which puts the limit at 10 s ahead. The newest conversation is 5
    // s old and so falls outside.
    EXPECT_EQ(CursorAgentTranscripts::findMostRecentCursorTranscript(folder, addingSeconds(now, 20)), std::nullopt)
        << "no conversation written since 10 s before the process started";

    // The 256 KiB tail starts inside a character of the cut first line.
    std::string lines = R"({"role":"user","message":{"content":[{"type":"text","text":"why does it fail?"}]}})" "\n";
    lines += R"({"role":"assistant","message":{"content":"a missing include"}})" "\n";
    lines += R"({"role":"tool","message":{"content":"ok"}})" "\n";
    // Filler and messages together are 3 bytes shorter than the tail. The tail therefore also
    // takes in the newline before them and the last two bytes of the three-byte character, and
    // begins in its middle.
    const std::string filler = std::string(AgentTranscripts::tailWindowBytes - 3 - lines.size() - 1, ' ') + "\n";
    writeFile(folder + "/bbb/bbb.jsonl", "xx\xE2\x82\xAC\n" + filler + lines);
    const RecentTranscript read = CursorAgentTranscripts::readRecentFromCursorTranscript(folder + "/bbb/bbb.jsonl");
    EXPECT_EQ(read.model, std::nullopt);
    // Of the three whole lines only two count, since the "tool" role is neither the user nor the
    // assistant.
    ASSERT_EQ(read.messages.size(), 2u);
    EXPECT_EQ(read.messages[0].text, "why does it fail?");
    EXPECT_FALSE(read.messages[1].isUser);
}

TEST(AgentSessionFiles, aFifoOrFolderInPlaceOfATranscriptIsNotRead) {
    testing::HookServerTestEnvironment environment;
    const std::string fifo = environment.file("events.jsonl");
    // Opening a FIFO for reading normally blocks until someone writes to it. Nobody does here, so
    // a reader that did not check the kind of file would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(FileWindow::tail(fifo, 1024), std::nullopt);
    EXPECT_EQ(FileWindow::head(fifo, 1024), std::nullopt);
    EXPECT_FALSE(CopilotSessionEvents::copilotSessionMatchesCwd(fifo, "/work"));
    EXPECT_EQ(FileWindow::tail(environment.folder, 1024), std::nullopt);
}

// ----- remote removal

TEST(AppStateRemoteRemoval, withdrawsEveryCardOfTheDisconnectedHostOnly) {
    AppStateTestStore fixture;
    AppState& store = fixture.appState();
    fixture.addCard("remote-1").remoteHostId = "devbox";
    // An archived card goes with its host as well; being out of the list does not keep it.
    SessionSnapshot& archived = fixture.addCard("remote-2");
    archived.remoteHostId = "devbox";
    archived.archived = true;
    fixture.addCard("other-host").remoteHostId = "buildbox";
    fixture.addCard("local");
    fixture.addCard("blank-host").remoteHostId = "  ";
    store.setActiveSessionId("remote-1");

    store.remoteRemoval().removeRemoteSessions("devbox");
    std::set<std::string> left;
    for (const auto& [id, session] : store.sessionMap()) left.insert(id);
    EXPECT_EQ(left, (std::set<std::string>{"other-host", "local", "blank-host"}));
    // The active session must not go on naming a card that has been withdrawn.
    EXPECT_NE(store.activeSessionId(), "remote-1");

    store.remoteRemoval().removeRemoteSessions("  ");
    EXPECT_TRUE(store.sessionMap().contains("blank-host")) << "a blank host id marks a local card";

    // The count is taken just before the call, so the difference of 1 belongs to this removal
    // alone.
    const std::int64_t before = store.derivedStateRefreshCount();
    store.remoteRemoval().removeRemoteSessions("unknown");
    EXPECT_EQ(store.sessionMap().size(), 3u);
    EXPECT_EQ(store.derivedStateRefreshCount(), before + 1) << "a host without cards still refreshes once";
}

TEST(AppStateRemoteRemoval, theDisconnectHandlerDoesNothingOnceTheStoreIsGone) {
    AppStateTestStore fixture;
    fixture.addCard("remote-1").remoteHostId = "devbox";
    // The handler is kept as a value that lives on after the store. It is called once with the
    // store alive, to show that it works, and once after the store has ended, when it must notice
    // this by itself.
    const std::function<void(const std::string&)> handler = fixture.store->remoteRemoval().remoteDisconnectHandler();
    handler("devbox");
    EXPECT_TRUE(fixture.store->sessionMap().empty());
    fixture.endStore();
    handler("devbox");   // the store is gone: nothing is called
}

} // namespace
} // namespace torvel
