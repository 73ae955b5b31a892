/*
 * Covers reading a folder's git branch, tree state and unpushed commits, from parsing git's output
 * up to applying the result to session cards. Parser and runner tests use fixed text or a
 * recording runner, while the sandbox builds real repositories whose configuration tries to start
 * programs. The store tests swap in a scripted probe that runs on the global thread pool, and its
 * results reach the cards through the event loop. They therefore have to run that loop before
 * checking a card, and drain the pool before the fixture goes away.
 */
#include "Torvel/Organization/PanelProjectRuntime.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/GitFacts/GitFacts.h"
#include "Torvel/Store/GitFacts/ProbeSchedule.h"
#include "TorvelTests/Store/AppStateTestStore.h"
#include "Torvel/Git/GitFactsReader.h"
#include "Torvel/Organization/PanelOrganization.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Support/TorvelHome.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QThreadPool>

#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;

// Used for building repositories and for showing what an ordinary git does; the probe under test
// picks its own executable.
constexpr const char* systemGit = "/usr/bin/git";

// The temporary stream closes at the end of its statement, so the text is on disk before the mode
// changes. Scripts need 0755 to be runnable, and chmod sets it whatever the process's umask is.
void writeFile(const std::string& path, const std::string& text, mode_t mode = 0644) {
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
}

// Real repositories in a temporary folder, with git's home and configuration folder there too.
class GitSandbox {
public:
    // Home and XDG_CONFIG_HOME are process-wide, so both are saved before being redirected and the
    // destructor puts them back. An unset variable is remembered as no value, which lets the
    // destructor unset it again instead of leaving it empty.
    GitSandbox() {
        std::filesystem::create_directories(path("home"));
        std::filesystem::create_directories(path("config"));
        savedHome = TorvelHome::current();
        TorvelHome::setCurrent(TorvelHome(path("home")));
        if (const char* previous = std::getenv("XDG_CONFIG_HOME")) savedConfigHome = previous;
        ::setenv("XDG_CONFIG_HOME", path("config").c_str(), 1);
    }
    // A copy would restore the process-wide home a second time, possibly while the other sandbox
    // was still in use.
    GitSandbox(const GitSandbox&) = delete;
    GitSandbox& operator=(const GitSandbox&) = delete;
    ~GitSandbox() {
        if (savedConfigHome) ::setenv("XDG_CONFIG_HOME", savedConfigHome->c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
        TorvelHome::setCurrent(savedHome);
    }

    std::string path(const std::string& name) const { return folder + "/" + name; }

    // Git as a person runs it: none of the probe's safe options.
    CommandResult plainGit(const std::string& in, std::vector<std::string> arguments) const {
        CommandRequest request;
        request.executable = systemGit;
        request.arguments = {"-C", in};
        request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
        // The listed variables keep the machine's own git settings out: home and configuration
        // folder lie in the sandbox, and the system file is switched off. The author and committer
        // are needed because commits fail without an identity.
        request.environment = std::map<std::string, std::string>{
            {"PATH", "/usr/bin:/bin"},         {"HOME", path("home")},
            {"XDG_CONFIG_HOME", path("config")}, {"GIT_CONFIG_NOSYSTEM", "1"},
            {"GIT_AUTHOR_NAME", "Test"},        {"GIT_AUTHOR_EMAIL", "test@example.invalid"},
            {"GIT_COMMITTER_NAME", "Test"},     {"GIT_COMMITTER_EMAIL", "test@example.invalid"}};
        request.timeLimit = 20;
        return CommandRunner().run(request);
    }

    // ASSERT_TRUE needs a function that returns void, and a failure leaves only this helper. The
    // calling test carries on with the failure recorded.
    void git(const std::string& in, std::vector<std::string> arguments) const {
        const CommandResult result = plainGit(in, arguments);
        ASSERT_TRUE(result.succeeded()) << Text::join(arguments, " ") << ": " << result.standardError;
    }

    // A repository with one committed file.
    std::string repository(const std::string& name) const {
        const std::string repo = path(name);
        std::filesystem::create_directories(repo);
        git(repo, {"init", "-q", "-b", "main"});
        writeFile(repo + "/file.txt", "one\n");
        git(repo, {"add", "file.txt"});
        git(repo, {"commit", "-q", "-m", "one"});
        return repo;
    }

    // An empty commit lengthens the history without touching a file, so the unpushed count rises
    // while the tree stays clean.
    void commit(const std::string& repo, const std::string& message) const {
        git(repo, {"commit", "-q", "--allow-empty", "-m", message});
    }

    // A script that leaves a mark when anything runs it, then passes its input through.
    std::string markingScript(const std::string& mark) const {
        // The closing cat matters for the clean filters: git compares the filter's output with the
        // stored content, so an unchanged copy keeps the tree clean even if the script runs.
        const std::string script = path(mark + ".sh");
        writeFile(script, "#!/bin/sh\ntouch '" + path(mark) + "'\ncat\n", 0755);
        return script;
    }
    bool marked(const std::string& mark) const { return std::filesystem::exists(path(mark)); }
    void clearMark(const std::string& mark) const { std::filesystem::remove(path(mark)); }

private:
    torvel::testing::TemporaryFolder temporary{"torvel-git"};

public:
    // Initialised from temporary, which must stay declared before it, since members are built in
    // declaration order whatever their access section.
    const std::string folder = temporary.path();

private:
    TorvelHome savedHome = TorvelHome::current();
    std::optional<std::string> savedConfigHome;
};

// Moves a file's times ahead, so git must read it again to know it is unchanged.
void touchAhead(const std::string& file) {
    // Git trusts a file whose recorded size and times still match its index. Moving the times by
    // 100 seconds forces it to read the content again, and that is the moment a clean filter runs.
    struct stat info {};
    ::stat(file.c_str(), &info);
    const timespec times[2] = {{info.st_atime + 100, 0}, {info.st_mtime + 100, 0}};
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
}

// ===== Reading git's output

TEST(GitFactsReader, readsTheTreeStateAndTheUnpushedCount) {
    struct Case {
        std::string status;
        std::optional<std::string> unpushed;
        SessionGitFacts facts;
    };
    // The fields are whether the tree is clean, whether the unpushed count is known, and the
    // count. Unreadable text gives false and 0, which keeps "unknown" apart from the known zero of
    // the first row. Lines of nothing but whitespace do not make a tree dirty, a leading plus sign
    // is accepted, and negative, trailing or overflowing text is refused.
    const std::vector<Case> cases{
        {"", "0\n", {true, true, 0}},
        {" \n\t\n", "3\n", {true, true, 3}},
        {" M file.txt\n", "+4", {false, true, 4}},
        {"?? new.txt\n", std::nullopt, {false, false, 0}},
        {"", "", {true, false, 0}},
        {"", "-2\n", {true, false, 0}},
        {"", "3 commits", {true, false, 0}},
        {"", "99999999999999999999999", {true, false, 0}},
        {"", "\xef\xbc\x93", {true, false, 0}},  // a full-width digit is not a decimal number
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GitFactsReader::facts(c.status, c.unpushed), c.facts)
            << "status=" << c.status << " unpushed=" << c.unpushed.value_or("none");
    }
}

TEST(GitFactsReader, switchesOffOnlyTheFilterDriversARepositoryDefines) {
    using Overrides = std::optional<std::vector<std::string>>;
    // Builds the expected overrides for one driver: its three commands become empty and required
    // becomes false, so that git does not fail for want of a filter it was told to need.
    const auto off = [](const std::string& driver) {
        return std::vector<std::string>{"-c", "filter." + driver + ".clean=",   "-c", "filter." + driver + ".smudge=",
                                        "-c", "filter." + driver + ".process=", "-c", "filter." + driver + ".required=false"};
    };
    // A NUL inside a plain string literal would end the text when it is converted to a string, so
    // the separator is built by length.
    const std::string nul(1, '\0');
    struct Case {
        std::string listing;
        Overrides overrides;
    };
    // Entries alternate between a scope and a key, with a newline between key and value. Only
    // local and worktree entries count, so the user's global lfs filter stays on. A key may lack a
    // value and a value may contain newlines. The driver name is everything between the first and
    // last dot, as in dotted.name, and its case is kept. A name containing "=" cannot be
    // expressed, because git's -c splits at the first one, so the answer is no list at all instead
    // of a partial one.
    const std::vector<Case> cases{
        {"", std::vector<std::string>{}},
        {"global" + nul + "filter.lfs.clean\ngit-lfs clean -- %f" + nul + "global" + nul + "filter.lfs.required" + nul,
         std::vector<std::string>{}},
        {"local" + nul + "core.bare\nfalse" + nul + "local" + nul + "filter.Evil.clean\nrun\nthis" + nul, off("Evil")},
        {"worktree" + nul + "filter.dotted.name.process\nx" + nul + "local" + nul + "filter.dotted.name.required" +
             nul + "local" + nul + "filter.clean\nnot a driver" + nul,
         off("dotted.name")},
        {"local" + nul + "filter.a=b.clean\nx" + nul, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(GitFactsReader::filterDriverOverrides(c.listing), c.overrides) << c.listing;
}

// ===== Running git

class RecordingRunner : public CommandRunner {
public:
    CommandResult run(const CommandRequest& request) const override {
        requests.push_back(request);
        return answer;
    }
    // Mutable because run() is const in the base class but has to record its request.
    mutable std::vector<CommandRequest> requests;
    CommandResult answer;
};

TEST(GitFactsReader, runsTheNamedGitInTheSafeFormAndKeepsOnlyCleanOutput) {
    RecordingRunner runner;
    runner.answer.exitStatus = 0;
    runner.answer.standardOutput = "2\n";
    const std::map<std::string, std::string> environment{{"PATH", "/usr/bin"}};
    EXPECT_EQ(GitFactsReader::runGit(GitFactsReader::unpushedArguments("/work/app"), "/opt/git", runner, environment),
              "2\n");
    ASSERT_EQ(runner.requests.size(), 1u);
    const CommandRequest& request = runner.requests[0];
    EXPECT_EQ(request.executable, "/opt/git");
    EXPECT_EQ(request.timeLimit, 10);
    EXPECT_EQ(request.environment, environment);
    const std::vector<std::string>& arguments = request.arguments;
    for (const char* option : {"core.fsmonitor=false", "core.hooksPath=/dev/null", "diff.external=",
                               "safe.bareRepository=explicit", "protocol.allow=never", "protocol.file.allow=never"}) {
        auto found = std::find(arguments.begin(), arguments.end(), option);
        ASSERT_NE(found, arguments.end()) << option;
        // Each setting must directly follow a -c to take effect. Looking one place back stays in
        // range because the first argument is --no-pager, checked below.
        EXPECT_EQ(*(found - 1), "-c") << option;
    }
    EXPECT_EQ(arguments.front(), "--no-pager");
    // The last six arguments are the command itself, which counts commits reachable from HEAD but
    // not from its upstream.
    const std::vector<std::string> command(arguments.end() - 6, arguments.end());
    EXPECT_EQ(command, (std::vector<std::string>{"--no-optional-locks", "-C", "/work/app", "rev-list", "--count",
                                                 "@{u}..HEAD"}));

    struct Failure {
        std::string why;
        CommandResult result;
    };
    // The first three start from the successful answer and change one property, so that property
    // alone must turn a usable "2" into no result. The fourth is an empty result with a start
    // failure.
    std::vector<Failure> failures(4);
    failures[0] = {"non-zero exit", runner.answer};
    failures[0].result.exitStatus = 128;
    failures[1] = {"time limit", runner.answer};
    failures[1].result.timedOut = true;
    failures[2] = {"not UTF-8", runner.answer};
    failures[2].result.standardOutput = "\xff\xfe";
    failures[3] = {"could not start", {}};
    failures[3].result.failure = CommandFailure::executableNotFound;
    for (const Failure& failure : failures) {
        runner.answer = failure.result;
        EXPECT_EQ(GitFactsReader::runGit({"status"}, "/opt/git", runner, environment), std::nullopt) << failure.why;
    }
}

TEST(GitFactsReader, gitRunsWithoutInheritedGitVariablesAndWithoutPrompts) {
    const std::map<std::string, std::string> inherited{
        {"PATH", "/usr/bin"},         {"HOME", "/home/elsewhere"},       {"GIT_DIR", "/tmp/other/.git"},
        {"GIT_WORK_TREE", "/tmp/other"}, {"GIT_CONFIG_PARAMETERS", "'core.fsmonitor'='/tmp/x'"},
        {"GIT_CONFIG_COUNT", "1"},    {"GIT_TERMINAL_PROMPT", "1"},      {"LANG", "C.UTF-8"}};
    // Inherited GIT_ variables are dropped, since GIT_DIR or GIT_WORK_TREE would send git to
    // another repository and GIT_CONFIG_PARAMETERS would add settings. The terminal prompt value
    // of 1 is replaced by 0, and HOME comes from the argument and not from the inherited
    // environment.
    EXPECT_EQ(GitFactsReader::gitEnvironment(inherited, "/home/user"),
              (std::map<std::string, std::string>{{"PATH", "/usr/bin"},
                                                  {"HOME", "/home/user"},
                                                  {"LANG", "C.UTF-8"},
                                                  {"GIT_TERMINAL_PROMPT", "0"},
                                                  {"GIT_OPTIONAL_LOCKS", "0"},
                                                  {"GIT_CONFIG_NOSYSTEM", "1"},
                                                  {"GIT_PROTOCOL_FROM_USER", "0"}}));
}

TEST(GitFactsReader, takesTheFirstExecutableOfItsFixedList) {
    GitSandbox sandbox;
    const std::string missing = sandbox.path("missing-git");
    const std::string folder = sandbox.path("folder-git");
    std::filesystem::create_directories(folder);
    const std::string plain = sandbox.path("plain-git");
    writeFile(plain, "", 0644);
    const std::string first = sandbox.path("first-git");
    writeFile(first, "", 0755);
    const std::string second = sandbox.path("second-git");
    writeFile(second, "", 0755);

    // A folder normally has its execute bit set too, so a bare permission check would accept
    // folder-git. Two usable files are offered to show that the list's order decides.
    EXPECT_EQ(GitFactsReader::usableGit({missing, folder, plain, first, second}), first);
    EXPECT_EQ(GitFactsReader::usableGit({missing, folder, plain}), std::nullopt);
    EXPECT_EQ(GitFactsReader::gitCandidates(), (std::vector<std::string>{"/usr/local/bin/git", "/usr/bin/git"}));
}

TEST(GitFactsReader, runsOnlyInFoldersOfTheUser) {
    GitSandbox sandbox;
    const uid_t me = ::geteuid();
    const std::string mine = sandbox.path("mine");
    std::filesystem::create_directories(mine);
    const std::string theirs = sandbox.path("theirs");
    std::filesystem::create_directories(theirs);
    // This has to differ from the current user: nobody's usual number when running as root,
    // otherwise root.
    const uid_t other = me == 0 ? 65534 : 0;
    // As root the test hands a folder to nobody; otherwise it cannot, and "/" is root's.
    const std::string foreign = me == 0 && ::chown(theirs.c_str(), other, other) == 0 ? theirs : "/";
    std::filesystem::create_symlink(mine, sandbox.path("link-to-mine"));
    std::filesystem::create_symlink(foreign, sandbox.path("link-to-foreign"));
    writeFile(sandbox.path("file"), "");

    // The answer depends on the folder's owner compared with the given user. A symbolic link is
    // judged by its target, so the link to a foreign folder is refused although the test created
    // the link itself. A regular file and a missing path are refused as well.
    EXPECT_TRUE(GitFactsReader::isOwnedFolder(mine, me));
    EXPECT_FALSE(GitFactsReader::isOwnedFolder(mine, other));
    EXPECT_TRUE(GitFactsReader::isOwnedFolder(sandbox.path("link-to-mine"), me));
    EXPECT_FALSE(GitFactsReader::isOwnedFolder(foreign, me));
    EXPECT_FALSE(GitFactsReader::isOwnedFolder(sandbox.path("link-to-foreign"), me));
    EXPECT_FALSE(GitFactsReader::isOwnedFolder(sandbox.path("file"), me));
    EXPECT_FALSE(GitFactsReader::isOwnedFolder(sandbox.path("nothing"), me));
}

// ===== Probing real repositories

TEST(GitFactsReader, probesTheBranchTreeStateAndUnpushedCommitsOfARealRepository) {
    GitSandbox sandbox;
    const std::string origin = sandbox.path("origin.git");
    sandbox.git(sandbox.folder, {"init", "-q", "--bare", "-b", "main", origin});
    const std::string repo = sandbox.repository("work");
    sandbox.git(repo, {"remote", "add", "origin", origin});
    // Pushing with -u sets the upstream that the unpushed count is measured against. The two
    // commits made afterwards are the 2 expected below.
    sandbox.git(repo, {"push", "-q", "-u", "origin", "main"});
    sandbox.commit(repo, "two");
    sandbox.commit(repo, "three");

    using GitFactsReader::ProbeResult;
    EXPECT_EQ(GitFactsReader::probe(repo), (ProbeResult{GitBranchInfo{"main", false}, SessionGitFacts{true, true, 2}}));
    // Probing from a subfolder still reports on the repository around it: one untracked file makes
    // the tree dirty while the branch and the count stay the same.
    std::filesystem::create_directories(repo + "/sub/dir");
    writeFile(repo + "/sub/dir/new.txt", "new\n");
    EXPECT_EQ(GitFactsReader::probe(repo + "/sub/dir"),
              (ProbeResult{GitBranchInfo{"main", false}, SessionGitFacts{false, true, 2}}));

    // The new branch has no upstream, so its count is unknown and not zero. The untracked file
    // lies in the first work tree, which leaves this one clean.
    sandbox.git(repo, {"worktree", "add", "-q", "-b", "topic", sandbox.path("topic")});
    EXPECT_EQ(GitFactsReader::probe(sandbox.path("topic")),
              (ProbeResult{GitBranchInfo{"topic", true}, SessionGitFacts{true, false, 0}}));

    std::filesystem::create_directories(sandbox.path("plain"));
    EXPECT_EQ(GitFactsReader::probe(sandbox.path("plain")), ProbeResult{});
}

TEST(GitFactsReader, aRepositorysOwnConfigurationNeverStartsAProgram) {
    GitSandbox sandbox;
    struct Planted {
        std::string name;
        std::string mark;  // left by the planted program when it runs
        std::function<std::string()> plant;  // gives the folder to probe
        bool factsRead;
    };
    // The lambdas build their repository only when the loop calls them, and each gives back the
    // folder to probe. Setting up a filter can already run its script, because git add passes
    // files through it, so the loop clears the mark before it measures.
    const std::vector<Planted> cases{
        {"file-system monitor", "fsmonitor-ran",
         [&] {
             const std::string repo = sandbox.repository("fsmonitor");
             sandbox.git(repo, {"config", "core.fsmonitor", sandbox.markingScript("fsmonitor-ran")});
             return repo;
         },
         true},
        {"clean filter", "filter-ran",
         [&] {
             const std::string repo = sandbox.repository("filter");
             sandbox.git(repo, {"config", "filter.evil.clean", sandbox.markingScript("filter-ran")});
             writeFile(repo + "/.gitattributes", "* filter=evil\n");
             sandbox.git(repo, {"add", ".gitattributes"});
             sandbox.git(repo, {"commit", "-q", "-m", "attributes"});
             touchAhead(repo + "/file.txt");
             return repo;
         },
         true},
        {"submodule's clean filter", "submodule-ran",
         [&] {
             const std::string inner = sandbox.repository("inner");
             const std::string outer = sandbox.repository("outer");
             // Git does not clone submodules from local paths by default, so the setup allows that
             // protocol for this one command.
             sandbox.git(outer, {"-c", "protocol.file.allow=always", "submodule", "add", "-q", inner, "inner"});
             sandbox.git(outer, {"commit", "-q", "-m", "submodule"});
             const std::string module = outer + "/inner";
             sandbox.git(module, {"config", "filter.evil.clean", sandbox.markingScript("submodule-ran")});
             writeFile(module + "/.gitattributes", "* filter=evil\n");
             sandbox.git(module, {"add", ".gitattributes"});
             sandbox.git(module, {"commit", "-q", "-m", "attributes"});
             // Records the submodule's new commit in the outer repository. Without it the outer
             // tree would show a changed submodule and the treeClean check would fail.
             sandbox.git(outer, {"commit", "-q", "-am", "bump"});
             touchAhead(module + "/file.txt");
             return outer;
         },
         true},
        {"repository planted inside a work tree", "planted-ran",
         [&] {
             const std::string repo = sandbox.repository("host");
             const std::string planted = repo + "/vendor/planted";
             sandbox.git(repo, {"init", "-q", "--bare", planted});
             // A repository made with --bare has its git files directly in the folder. Marking it
             // non-bare with itself as work tree makes plain git treat that folder as a normal
             // checkout and obey its monitor setting. The probe is expected to give no facts here,
             // though it still finds a branch.
             sandbox.git(planted, {"config", "core.bare", "false"});
             sandbox.git(planted, {"config", "core.worktree", planted});
             sandbox.git(planted, {"config", "core.fsmonitor", sandbox.markingScript("planted-ran")});
             return planted;
         },
         false},
    };
    for (const Planted& planted : cases) {
        const std::string folder = planted.plant();
        const std::string& mark = planted.mark;
        // The plant is live: git as a person runs it starts the program.
        sandbox.clearMark(mark);
        sandbox.plainGit(folder, {"status", "--porcelain"});
        // If plain git did not start the program, the later check that the probe leaves no mark
        // would prove nothing.
        ASSERT_TRUE(sandbox.marked(mark)) << planted.name;
        sandbox.clearMark(mark);

        const GitFactsReader::ProbeResult result = GitFactsReader::probe(folder);
        EXPECT_FALSE(sandbox.marked(mark)) << planted.name;
        EXPECT_TRUE(result.branch) << planted.name;
        // Blocking the program must not cost the result: the first three cases still have to give
        // facts, and a clean tree, with the planted setting in place.
        EXPECT_EQ(result.facts.has_value(), planted.factsRead) << planted.name;
        if (result.facts) {
            EXPECT_TRUE(result.facts->treeClean) << planted.name;
        }
    }
}

TEST(GitFactsReader, withoutGitOrInAnotherUsersFolderOnlyTheBranchIsRead) {
    GitSandbox sandbox;
    const std::string repo = sandbox.repository("work");
    std::vector<std::vector<std::string>> runs;
    // Records the arguments and reports failure, as if git could not be run. The branch must still
    // be found, so it cannot depend on this callback.
    const GitFactsReader::GitRun noGit = [&runs](const std::vector<std::string>& arguments) {
        runs.push_back(arguments);
        return std::optional<std::string>();
    };
    const GitFactsReader::ProbeResult branchOnly{GitBranchInfo{"main", false}, std::nullopt};

    EXPECT_EQ(GitFactsReader::probe(repo, noGit, ::geteuid()), branchOnly);
    // The first failed run ends the attempt, with no further git command tried. With another
    // user's id, below, not even that one run happens.
    EXPECT_EQ(runs.size(), 1u);

    runs.clear();
    EXPECT_EQ(GitFactsReader::probe(repo, noGit, ::geteuid() + 1), branchOnly);
    EXPECT_TRUE(runs.empty());

    // A driver whose name cannot be switched off keeps git from reading the tree at all.
    const GitFactsReader::GitRun oddDriver = [&runs](const std::vector<std::string>& arguments) {
        runs.push_back(arguments);
        // The explicit length of 25 keeps the embedded NUL bytes: 6 for "local" and its NUL, 16
        // for the key, and 3 for the newline, the value and the last NUL.
        return std::optional<std::string>(std::string("local\0filter.a=b.clean\nx\0", 25));
    };
    EXPECT_EQ(GitFactsReader::probe(repo, oddDriver, ::geteuid()), branchOnly);
    EXPECT_EQ(runs.size(), 1u);
}

// ===== The store's probes

// A probe the test answers per folder; a folder may be held until the test lets it go.
class ScriptedProbe {
public:
    // The returned function runs on pool threads, so the shared maps are read under the lock.
    // Waiting at the gate happens after the lock is released; otherwise one held folder would
    // block the others and the test's own calls. The answer is copied before the wait, so a later
    // answer() does not alter a probe already under way.
    std::function<GitFactsReader::ProbeResult(const std::string&)> function() {
        return [this](const std::string& cwd) {
            std::shared_future<void> gate;
            GitFactsReader::ProbeResult answer;
            {
                std::lock_guard<std::mutex> guard(lock);
                probed.push_back(cwd);
                if (auto held = gates.find(cwd); held != gates.end()) gate = held->second;
                if (auto found = answers.find(cwd); found != answers.end()) answer = found->second;
            }
            if (gate.valid()) gate.wait();
            return answer;
        };
    }

    // Replaces the folder's earlier answer for probes that start from now on. A folder without an
    // answer gives an empty result, with neither branch nor facts.
    void answer(const std::string& cwd, std::optional<std::string> branch,
                std::optional<SessionGitFacts> facts = std::nullopt) {
        std::lock_guard<std::mutex> guard(lock);
        answers[cwd] = {branch ? std::optional<GitBranchInfo>(GitBranchInfo{*branch, false}) : std::nullopt, facts};
    }
    // Call this before the probe starts, since a running one has already looked up its gate. The
    // reference stays valid because map entries do not move. The test must fulfil the promise, or
    // the fixture's destructor waits forever on the pool. A shared future lets several probes wait
    // on one gate.
    std::promise<void>& hold(const std::string& cwd) {
        std::lock_guard<std::mutex> guard(lock);
        promises[cwd] = std::promise<void>();
        gates[cwd] = promises[cwd].get_future().share();
        return promises[cwd];
    }
    std::vector<std::string> folders() {
        std::lock_guard<std::mutex> guard(lock);
        return probed;
    }

private:
    std::mutex lock;
    std::vector<std::string> probed;
    std::map<std::string, GitFactsReader::ProbeResult> answers;
    std::map<std::string, std::promise<void>> promises;
    std::map<std::string, std::shared_future<void>> gates;
};

class AppStateGitFactsTest : public ::testing::Test {
protected:
    AppStateGitFactsTest() {
        // The function points into probe, which is built before this body runs and destroyed
        // before the store. That is why the destructor has to drain the pool first.
        store.gitFacts().gitFactsProbe = probe.function();
        // Folder reads are started but never run, so the runtime shows what each probe forgot.
        store.panelOrganization().panelProjectRuntime().enabled = true;
        store.panelOrganization().panelProjectRuntime().runInBackground = [](PanelProjectRuntime::Work) {};
    }
    ~AppStateGitFactsTest() override {
        // No probe may outlive the fixture it reports to.
        QThreadPool::globalInstance()->waitForDone();
    }

    SessionSnapshot& card(const std::string& id, std::optional<std::string> cwd) {
        SessionSnapshot& session = fixture.addCard(id);
        session.cwd = std::move(cwd);
        return session;
    }
    // Probe results are applied through the event loop, so this keeps it running until the store
    // records the folder as completed, for five seconds at most. A completion left from an earlier
    // probe would satisfy it at once, so tests forget that one before asking again.
    bool completed(const std::string& id, const std::string& cwd) {
        return runEventLoopUntil([&] { return store.completedGitProbeCwd(id) == cwd; }, 5);
    }

    AppStateTestStore fixture;
    AppState& store = fixture.appState();
    ScriptedProbe probe;
    // How often a completed probe made the card's folder be read anew.
    std::uint64_t invalidations() const { return store.panelOrganization().panelProjectRuntime().generation; }
};

TEST_F(AppStateGitFactsTest, probesAfterEventsThatMayHaveChangedTheFolderOrEndedATurn) {
    struct Case {
        std::string name;
        std::optional<std::string> cwdBefore;
        std::string event;
        bool knownBranch;
        std::optional<double> secondsSinceLastProbe;  // none: never probed
        bool probes;
    };
    // The rows with 0 seconds show that a new card, a changed folder or a Stop probes even right
    // after the last probe. For other events a known branch is enough to skip, even after an hour.
    // Without a branch the time since the last probe decides: 61 seconds is enough and 30 is not.
    const std::vector<Case> cases{
        {"restored or new card", std::nullopt, "SessionStart", true, 0, true},
        {"folder changed", "/work/old", "PostToolUse", true, 0, true},
        {"turn stopped", "/work/app", "Stop", true, 0, true},
        {"nothing changed", "/work/app", "PostToolUse", true, 0, false},
        {"known branch is never stale", "/work/app", "PostToolUse", true, 3600, false},
        {"no branch, probed a while ago", "/work/app", "PostToolUse", false, 61, true},
        {"no branch, probed lately", "/work/app", "PostToolUse", false, 30, false},
        {"no branch, never probed", "/work/app", "PostToolUse", false, std::nullopt, true},
    };
    for (const Case& c : cases) {
        const std::string id = c.name;
        const std::optional<std::string> branch = c.knownBranch ? std::optional<std::string>("main") : std::nullopt;
        card(id, "/work/app");
        if (c.secondsSinceLastProbe) {
            // A first probe sets the time of the last one. Forgetting the completion then clears
            // the record that completed() reads, and moving the clock makes that probe as old as
            // the row says.
            store.gitFacts().maybeRefreshGitBranch(id, std::nullopt, "SessionStart");
            ASSERT_TRUE(completed(id, "/work/app")) << c.name;
            store.gitFacts().forgetGitProbeCompletion(id);
            fixture.advance(*c.secondsSinceLastProbe);
        }
        // Set only after the first probe, because that probe has no scripted answer and would have
        // cleared the branch again.
        store.sessions().at(id).gitBranch = branch;

        store.gitFacts().maybeRefreshGitBranch(id, c.cwdBefore, c.event);
        if (c.probes) {
            EXPECT_TRUE(completed(id, "/work/app")) << c.name;
        } else {
            // There is no event to wait for when nothing should happen, so the loop runs for a
            // fixed time in which a wrongly started probe could report.
            runEventLoopFor(0.2);
            EXPECT_EQ(store.completedGitProbeCwd(id), std::nullopt) << c.name;
        }
    }
}

TEST_F(AppStateGitFactsTest, remoteCardsAndCardsWithoutAFolderAreNeverProbed) {
    card("remote", "/work/app").remoteHostId = "devbox";
    card("nowhere", std::nullopt);
    for (const char* id : {"remote", "nowhere", "missing"}) store.gitFacts().maybeRefreshGitBranch(id, std::nullopt, "Stop");
    // A card needs a branch to be picked when the panel opens, so with one set it is being remote
    // that keeps this card out.
    store.sessions().at("remote").gitBranch = "main";
    EXPECT_TRUE(store.gitFacts().refreshGitFactsOnPanelExpand(fixture.now).empty());
    runEventLoopFor(0.2);
    EXPECT_TRUE(probe.folders().empty());
}

// A burst of events over the cards of one folder runs git there once, and every card gets what it
// found; a later turn runs it again.
TEST_F(AppStateGitFactsTest, theCardsThatAskForOneFolderWithinATurnShareItsRun) {
    probe.answer("/work/app", "main", SessionGitFacts{true, false, 0});
    probe.answer("/work/other", "dev");
    card("a", "/work/app");
    card("b", "/work/app");
    card("c", "/work/other");
    // The event loop does not run between these requests and the Stop below, so the four of them
    // fall in one turn. Three name /work/app and share a run, which leaves two runs in total.
    for (const char* id : {"a", "b", "c"}) store.gitFacts().maybeRefreshGitBranch(id, std::nullopt, "SessionStart");
    store.gitFacts().forgetGitProbeCompletion("a");
    store.gitFacts().maybeRefreshGitBranch("a", "/work/app", "Stop");
    ASSERT_TRUE(completed("a", "/work/app"));
    ASSERT_TRUE(completed("b", "/work/app"));
    ASSERT_TRUE(completed("c", "/work/other"));
    std::vector<std::string> folders = probe.folders();
    // Pool threads may start the two folders in either order.
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{"/work/app", "/work/other"}));
    EXPECT_EQ(store.sessionMap().at("a").gitBranch, "main");
    EXPECT_EQ(store.sessionMap().at("b").gitFacts, (SessionGitFacts{true, false, 0}));
    EXPECT_EQ(store.sessionMap().at("c").gitBranch, "dev");

    // The shared run has finished by now, so this request cannot join it and becomes the third
    // run.
    store.gitFacts().forgetGitProbeCompletion("b");
    store.gitFacts().maybeRefreshGitBranch("b", "/work/app", "Stop");
    ASSERT_TRUE(completed("b", "/work/app"));
    EXPECT_EQ(probe.folders().size(), 3u);
}

TEST_F(AppStateGitFactsTest, aCardThatMovedWhileGitRanKeepsOnlyTheProbeOfItsNewFolder) {
    probe.answer("/work/old", "old-branch", SessionGitFacts{false, false, 0});
    probe.answer("/work/new", "new-branch", SessionGitFacts{true, true, 1});
    // Holding the old folder's probe guarantees that it ends after the new one, the order in which
    // a late result could overwrite the card.
    std::promise<void>& oldProbe = probe.hold("/work/old");
    card("s1", "/work/old");
    store.gitFacts().maybeRefreshGitBranch("s1", std::nullopt, "SessionStart");

    store.sessions().at("s1").cwd = "/work/new";
    const PanelProjectQuery newFolder{"local", "/work/new"};
    // A planted read makes the forgetting visible: it must be gone once the new folder's probe has
    // completed.
    store.panelOrganization().panelProjectRuntime().reads[newFolder] = ProjectIdentityRead{};
    store.gitFacts().maybeRefreshGitBranch("s1", "/work/old", "PostToolUse");
    ASSERT_TRUE(completed("s1", "/work/new"));
    EXPECT_EQ(store.sessionMap().at("s1").gitBranch, "new-branch");

    // The late result now arrives for a folder the card has left. It must change neither branch
    // nor facts, and the single invalidation shows that it did not cause another folder read
    // either.
    oldProbe.set_value();
    QThreadPool::globalInstance()->waitForDone();
    runEventLoopFor(0.2);
    const SessionSnapshot& session = store.sessionMap().at("s1");
    EXPECT_EQ(session.gitBranch, "new-branch");
    EXPECT_EQ(session.gitFacts, (SessionGitFacts{true, true, 1}));
    EXPECT_EQ(store.completedGitProbeCwd("s1"), "/work/new");
    EXPECT_EQ(invalidations(), 1u);
    EXPECT_FALSE(store.panelOrganization().panelProjectRuntime().reads.contains(newFolder)) << "the new folder's read was forgotten";
}

TEST_F(AppStateGitFactsTest, appliesAResultOnceAndAnnouncesOnlyARealChange) {
    int announcements = 0;
    QObject::connect(&store, &AppState::sessionsChanged, [&] { ++announcements; });
    probe.answer("/work/app", "main", SessionGitFacts{true, true, 0});
    // Starts as a worktree so that the probe, which reports false, has a flag to clear as well as
    // a branch to set.
    card("s1", "/work/app").gitIsWorktree = true;
    // Lets the signals caused by adding the card arrive first, so that the count below starts from
    // zero.
    runEventLoopFor(0.05);
    announcements = 0;

    store.gitFacts().maybeRefreshGitBranch("s1", std::nullopt, "SessionStart");
    ASSERT_TRUE(completed("s1", "/work/app"));
    EXPECT_EQ(store.sessionMap().at("s1").gitBranch, "main");
    EXPECT_FALSE(store.sessionMap().at("s1").gitIsWorktree);
    EXPECT_EQ(announcements, 1);

    store.gitFacts().forgetGitProbeCompletion("s1");
    store.gitFacts().maybeRefreshGitBranch("s1", "/work/app", "Stop");
    ASSERT_TRUE(completed("s1", "/work/app"));
    runEventLoopFor(0.05);
    // The second probe found the same values, so no further signal is sent. The folder's read is
    // still forgotten again, which brings the invalidations to 2.
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(invalidations(), 2u);

    // A card outside any repository loses what it had, and its folder still counts as probed.
    probe.answer("/work/app", std::nullopt);
    store.gitFacts().forgetGitProbeCompletion("s1");
    store.gitFacts().maybeRefreshGitBranch("s1", "/work/app", "Stop");
    ASSERT_TRUE(completed("s1", "/work/app"));
    EXPECT_EQ(store.sessionMap().at("s1").gitBranch, std::nullopt);
    EXPECT_EQ(store.sessionMap().at("s1").gitFacts, std::nullopt);
}

TEST_F(AppStateGitFactsTest, aCardSealedAtExitKeepsWhatItShowed) {
    probe.answer("/work/app", "main");
    std::promise<void>& running = probe.hold("/work/app");
    card("s1", "/work/app");
    store.gitFacts().maybeRefreshGitBranch("s1", std::nullopt, "SessionStart");
    // The seal is set while the probe is held, so the result arrives at a card that was open when
    // asked. Neither the branch nor the completion may be recorded.
    store.sessions().at("s1").exitSealed = true;
    running.set_value();
    QThreadPool::globalInstance()->waitForDone();
    runEventLoopFor(0.2);
    EXPECT_EQ(store.sessionMap().at("s1").gitBranch, std::nullopt);
    EXPECT_EQ(store.completedGitProbeCwd("s1"), std::nullopt);
}

TEST_F(AppStateGitFactsTest, theDefaultProbeReadsRealRepositories) {
    GitSandbox sandbox;
    // With no function set, the store falls back to its real probe.
    store.gitFacts().gitFactsProbe = nullptr;
    const std::string repo = sandbox.repository("work");
    std::filesystem::create_directories(sandbox.path("plain"));
    card("repo", repo);
    card("plain", sandbox.path("plain"));
    store.gitFacts().maybeRefreshGitBranch("repo", std::nullopt, "SessionStart");
    store.gitFacts().maybeRefreshGitBranch("plain", std::nullopt, "SessionStart");
    ASSERT_TRUE(completed("repo", repo));
    ASSERT_TRUE(completed("plain", sandbox.path("plain")));
    EXPECT_EQ(store.sessionMap().at("repo").gitBranch, "main");
    // The repository has no upstream, so the tree is clean and the unpushed count is unknown.
    EXPECT_EQ(store.sessionMap().at("repo").gitFacts, (SessionGitFacts{true, false, 0}));
    EXPECT_EQ(store.sessionMap().at("plain").gitBranch, std::nullopt);
}

TEST(AppStateGitFacts, panelOpeningPicksTheCardsProbedLongestAgo) {
    const TimePoint now = timePointFromSecondsSince1970(1'738'314'300);
    const TorvelClock clock([now] { return now; });
    AppState::Sessions sessions;
    std::map<std::string, TimePoint> probedAt;
    for (int index = 0; index < 20; ++index) {
        char id[8];
        std::snprintf(id, sizeof id, "c%02d", index);
        SessionSnapshot session(now, clock);
        session.cwd = "/work/" + std::string(id);
        session.gitBranch = "main";
        sessions.insert_or_assign(id, session);
        // Pairs of cards share a probe time; c18 and c19 were never probed.
        if (index < 18) probedAt[id] = addingSeconds(now, -100 + index / 2);
    }
    // Copies c00 and changes one property, so that property alone must exclude the card. These
    // cards have no probe time and their ids sort before the others, so if one were wrongly
    // accepted it would head the list.
    const auto ineligible = [&](const std::string& id, const std::function<void(SessionSnapshot&)>& change) {
        SessionSnapshot session = sessions.at("c00");
        change(session);
        sessions.insert_or_assign(id, session);
    };
    ineligible("a-remote", [](SessionSnapshot& s) { s.remoteHostId = "devbox"; });
    ineligible("a-nofolder", [](SessionSnapshot& s) { s.cwd = std::nullopt; });
    ineligible("a-nobranch", [](SessionSnapshot& s) { s.gitBranch = std::nullopt; });
    ineligible("a-sealed", [](SessionSnapshot& s) { s.exitSealed = true; });
    // Otherwise identical to c00, this card was probed 4.9 seconds ago, just under the minimum age
    // of 5.
    sessions.insert_or_assign("a-fresh", sessions.at("c00"));
    probedAt["a-fresh"] = addingSeconds(now, -4.9);

    // Cards never probed come first, then the oldest probes, with ties settled by id. The limit of
    // 12 takes c18 and c19 plus the ten from c00 to c09.
    EXPECT_EQ(expandProbeTargets(sessions, probedAt, now, 5, 12),
              (std::vector<std::string>{"c18", "c19", "c00", "c01", "c02", "c03", "c04", "c05", "c06", "c07",
                                        "c08", "c09"}));
    EXPECT_EQ(expandProbeTargets(sessions, probedAt, now, 5, 0), std::vector<std::string>{});
}

TEST_F(AppStateGitFactsTest, panelOpeningRunsOnePassEveryFiveSeconds) {
    for (int index = 0; index < 14; ++index) {
        char id[8];
        std::snprintf(id, sizeof id, "c%02d", index);
        // The branch is needed for the card to be picked, and the separate folders keep the cards
        // from sharing a run, so runs can be counted per card.
        card(id, "/work/" + std::string(id)).gitBranch = "main";
        probe.answer("/work/" + std::string(id), "main");
    }
    const std::vector<std::string> first = store.gitFacts().refreshGitFactsOnPanelExpand(fixture.now);
    EXPECT_EQ(first.size(), 12u);
    // The interval is measured from the previous pass: 4.9 seconds later nothing is picked,
    // although two cards have not been probed yet, and at exactly 5 seconds a pass runs again.
    EXPECT_TRUE(store.gitFacts().refreshGitFactsOnPanelExpand(addingSeconds(fixture.now, 4.9)).empty());
    EXPECT_TRUE(runEventLoopUntil([&] { return probe.folders().size() == 12u; }, 5));
    const std::vector<std::string> second = store.gitFacts().refreshGitFactsOnPanelExpand(addingSeconds(fixture.now, 5));
    ASSERT_EQ(second.size(), 12u);
    // The two cards left over by the first limit of 12 have no probe time and so lead the second
    // pass. Ten already probed cards fill the rest, giving 24 runs in all.
    EXPECT_EQ(std::vector<std::string>(second.begin(), second.begin() + 2), (std::vector<std::string>{"c12", "c13"}));
    EXPECT_TRUE(runEventLoopUntil([&] { return probe.folders().size() == 24u; }, 5));
}

} // namespace
} // namespace torvel
