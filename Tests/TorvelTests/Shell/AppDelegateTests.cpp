/*
 * Runs an app delegate against fake services and checks its launch, its onboarding and What's New
 * sequence, its boot peek and its termination. Fakes append to a journal, counters or lists, and
 * the tests compare these with the expected order or count. Work that finishes later is awaited by
 * running the event loop until a condition holds; where something must not happen, the loop runs
 * on for a fixed time first. Settings, files and the log sink come from the test environment,
 * which the tests in this file read back to see what the delegate stored.
 */
#include "Torvel/Shell/AppDelegate.h"
#include "Torvel/Store/AppState.h"
#include "TorvelTests/Shell/AppDelegateTestServices.h"
#include "Torvel/Shell/AppVersion.h"
#include "TorvelCore/CodexRPC/CodexAppServerClient.h"
#include "TorvelCore/Support/SerialQueue.h"
#include "Support/EventLoop.h"
#include "Torvel/Discovery/Discovery.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"
#include "TorvelCore/Onboarding/OnboardingPresentationStore.h"
#include "TorvelCore/Status/Done/DoneRecordLog.h"
#include "TorvelCore/WhatsNew/WhatsNewMarkerStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <mutex>

namespace torvel {
namespace {

using testing::AppDelegateTestServices;
using testing::HookServerTestEnvironment;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;

// Every step of the onboarding and What's New task that the test can see, in the order it came.
class Journal {
public:
    void add(std::string step) {
        const std::lock_guard guard(lock);
        steps.push_back(std::move(step));
    }
    // Returns a copy made under the lock, so callers can compare or search it while other threads
    // go on adding steps.
    std::vector<std::string> read() const {
        const std::lock_guard guard(lock);
        return steps;
    }
    void clear() {
        const std::lock_guard guard(lock);
        steps.clear();
    }
    bool has(const std::string& step) const {
        // The search runs on the copy from read(). Taking the lock here as well would deadlock,
        // since read() locks the same non-recursive mutex.
        const std::vector<std::string> all = read();
        return std::find(all.begin(), all.end(), step) != all.end();
    }

private:
    mutable std::mutex lock;
    std::vector<std::string> steps;
};

// Shared ground for the launch tests. The window closures capture this fixture, and the stored
// close callbacks let a test decide when a window counts as closed. The environment is declared
// first, so it is built before the fakes and destroyed after them.
class AppDelegateLaunch : public ::testing::Test {
protected:
    // Windows that can show, and that stay open until the test closes them.
    void useWindowsThatShow() {
        fakes.onboardingWindow.canShow = [] { return true; };
        fakes.onboardingWindow.show = [this](const OnboardingInventory&) { journal.add("onboarding shown"); };
        // Keeping the callback instead of calling it holds the sequence at this window. A
        // non-empty closeOnboarding also tells the test that the sequence has got this far.
        fakes.onboardingWindow.waitUntilClosed = [this](std::function<void()> closed) { closeOnboarding = closed; };
        fakes.whatsNewWindow.canShow = [] { return true; };
        fakes.whatsNewWindow.loadReleaseNotes = [this](std::function<void()> loaded) {
            journal.add("notes loaded");
            // Loading reports back at once, so in these tests the release notes never hold up the
            // sequence.
            loaded();
        };
        fakes.whatsNewWindow.show = [this](const WhatsNewEntry& entry) { journal.add("what's new " + entry.version); };
        fakes.settingsWindow.waitUntilClosed = [this](std::function<void()> closed) { closeSettings = closed; };
    }

    // Builds a delegate whose hook installation succeeds, since an empty failure list means
    // nothing went wrong, and whose inventory probe is empty. Both leave a journal step, so their
    // order can be checked. Tests that need a failing installation build their services
    // themselves.
    std::unique_ptr<AppDelegate> makeDelegate() {
        AppDelegate::Services services = fakes.services();
        services.hookInstaller.install = [this] {
            journal.add("hooks installed");
            return std::vector<InstallFailure>{};
        };
        services.onboardingInventory = [this] {
            journal.add("probed");
            return OnboardingInventory();
        };
        return std::make_unique<AppDelegate>(std::move(services));
    }

    bool logged(const std::string& message) const {
        for (const LogLine& line : environment.logSink->lines()) {
            if (line.category == "AppDelegate" && line.message == message) return true;
        }
        return false;
    }

    HookServerTestEnvironment environment;
    AppDelegateTestServices fakes;
    Journal journal;
    std::function<void()> closeOnboarding;
    std::function<void()> closeSettings;
};

TEST_F(AppDelegateLaunch, whatsNewWaitsForTheHooksTheOnboardingWindowAndTheSettingsWindow) {
    useWindowsThatShow();
    std::unique_ptr<AppDelegate> delegate = makeDelegate();
    const std::string version = AppVersion::current();
    delegate->startOnboardingAndWhatsNew(WhatsNewEntry{version});

    // Hooks, probe and onboarding run as the event loop turns; the stored callback marks the point
    // where the sequence waits for the user.
    ASSERT_TRUE(runEventLoopUntil([&] { return static_cast<bool>(closeOnboarding); }));
    EXPECT_EQ(journal.read(),
              (std::vector<std::string>{"hooks installed", "probed", "onboarding shown", "notes loaded"}));
    EXPECT_TRUE(logged("Hooks installed"));
    // The onboarding marker is already set while the window is still open, so it doesn't depend on
    // the user closing it.
    EXPECT_TRUE(environment.settings->boolForKey(OnboardingPresentationStore::key));

    closeOnboarding();
    // closeSettings is set only once something waits for the settings window. It must be there
    // straight after closeOnboarding returns, as no event loop runs in between.
    ASSERT_TRUE(closeSettings) << "then it waits for the settings window";
    EXPECT_FALSE(journal.has("what's new " + version));
    closeSettings();
    // Closing the settings window shows What's New within the same call, and the version is then
    // recorded as settled.
    EXPECT_TRUE(journal.has("what's new " + version));
    EXPECT_EQ(WhatsNewMarkerStore(environment.settings).settledVersion(), version);
}

TEST_F(AppDelegateLaunch, windowsThatCannotShowLeaveTheirOneTimeMarkersUnclaimed) {
    // The stand-in windows: nothing can open yet.
    std::unique_ptr<AppDelegate> delegate = makeDelegate();
    delegate->startOnboardingAndWhatsNew(WhatsNewEntry{AppVersion::current()});
    ASSERT_TRUE(runEventLoopUntil([&] { return journal.has("probed"); }));
    // The probe comes before any window could open, so the loop runs a little longer to give a
    // wrongly written marker time to appear.
    runEventLoopFor(0.1);
    EXPECT_FALSE(environment.settings->objectForKey(OnboardingPresentationStore::key));
    EXPECT_FALSE(environment.settings->objectForKey(WhatsNewMarkerStore::key));
}

TEST_F(AppDelegateLaunch, aFailedInstallationIsLoggedAndOnboardingStillRuns) {
    AppDelegate::Services services = fakes.services();
    services.onboardingInventory = [this] {
        journal.add("probed");
        return OnboardingInventory();
    };
    // The three fields are joined into one log message: "Codex", the path and the reason give
    // "Codex: ~/.codex/config.toml is not TOML; left as it was".
    services.hookInstaller.install = [] {
        return std::vector<InstallFailure>{{"Codex", "~/.codex/config.toml", "is not TOML; left as it was"}};
    };
    AppDelegate delegate(std::move(services));
    delegate.startOnboardingAndWhatsNew(std::nullopt);
    ASSERT_TRUE(runEventLoopUntil([&] { return journal.has("probed"); }));
    // The failure line gets its own wait, because having seen the probe doesn't prove that the
    // line has been logged yet.
    EXPECT_TRUE(runEventLoopUntil([&] { return logged("Failed to install hooks"); }));
    const std::vector<LogLine> lines = environment.logSink->lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const LogLine& line) {
        return line.category == "Installer" && line.message == "Codex: ~/.codex/config.toml is not TOML; left as it was";
    })) << "the log names the agent, the file and the reason";
}

// Settles the current version first, so only the reshow key can bring What's New back. An absent
// key and a stored false must both keep it hidden; a stored true shows it and is then removed,
// which keeps it from showing again at the next launch.
TEST_F(AppDelegateLaunch, aClaimedVersionShowsWhatsNewAgainOnlyWhenAReshowIsAsked) {
    struct Case {
        const char* name;
        std::optional<bool> reshow;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"no reshow asked", std::nullopt, false},
        {"reshow off", false, false},
        {"reshow on shows once and drops the key", true, true},
    };
    const std::string version = AppVersion::current();
    for (const Case& test : cases) {
        // The cases share one journal and one settings store, so steps and keys from the previous
        // case have to be cleared or overwritten here.
        journal.clear();
        useWindowsThatShow();
        WhatsNewMarkerStore(environment.settings).settle(version);
        if (test.reshow) {
            environment.settings->set(*test.reshow, AppDelegate::whatsNewReshowKey);
        } else {
            environment.settings->removeObject(AppDelegate::whatsNewReshowKey);
        }
        environment.settings->set(true, OnboardingPresentationStore::key);  // onboarding was seen
        std::unique_ptr<AppDelegate> delegate = makeDelegate();
        // A callback left from the previous case would satisfy the wait below at once, before this
        // delegate had done anything.
        closeSettings = nullptr;
        delegate->startOnboardingAndWhatsNew(WhatsNewEntry{version});
        // The wait for the settings window is reached in the hidden cases too, so a missing
        // journal step after closeSettings means a decision not to show, not a sequence still
        // under way.
        ASSERT_TRUE(runEventLoopUntil([&] { return static_cast<bool>(closeSettings); })) << test.name;
        closeSettings();
        EXPECT_EQ(journal.has("what's new " + version), test.shown) << test.name;
        EXPECT_FALSE(journal.has("onboarding shown")) << test.name;
        if (test.shown) {
            EXPECT_FALSE(environment.settings->objectForKey(AppDelegate::whatsNewReshowKey)) << test.name;
        }
    }
}

// Runs three delegates side by side, so the cases share one waiting period. For each it records
// the surfaces the island passes through, then checks both the final surface and whether the
// session list ever appeared. A card set before the peek must suppress it; a card set during the
// peek must remain when the peek ends.
TEST_F(AppDelegateLaunch, bootPeekOpensTheListOnceUnlessSomethingElseHasTheIsland) {
    struct Case {
        const char* name;
        // Runs at 0.2 s (before the peek) and at 1.0 s (during it).
        std::optional<IslandSurface> before;
        std::optional<IslandSurface> during;
        IslandSurface atTheEnd;
    };
    const std::vector<Case> cases = {
        {"nothing else happens", std::nullopt, std::nullopt, IslandSurface::collapsed()},
        {"an ask opened the island first", IslandSurface::approvalCard("s1"), std::nullopt,
         IslandSurface::approvalCard("s1")},
        {"the user took over during the peek", std::nullopt, IslandSurface::questionCard("s1"),
         IslandSurface::questionCard("s1")},
    };
    std::vector<std::unique_ptr<AppDelegate>> delegates;
    // Sized up front, because the slots below write to seen[index] by reference while the loop is
    // still adding delegates.
    std::vector<std::vector<IslandSurface>> seen(cases.size());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        delegates.push_back(std::make_unique<AppDelegate>(fakes.services()));
        AppState& store = delegates.back()->appState();
        // Passing the store as context ends the connection with it. The index is captured by
        // value, since the loop variable changes and then goes away.
        QObject::connect(&store, &AppState::surfaceChanged, &store,
                         [&store, &seen, index] { seen[index].push_back(store.surface()); });
        delegates.back()->startBootPeek();
        if (const auto before = cases[index].before) {
            // The store is the timer's context, so the timer doesn't fire into a store that has
            // been destroyed. The surface is copied into the closure because the local optional
            // ends with this block.
            QTimer::singleShot(200, &store, [&store, before] { store.setSurface(*before); });
        }
        if (const auto during = cases[index].during) {
            QTimer::singleShot(1000, &store, [&store, during] { store.setSurface(*during); });
        }
    }
    const auto peeked = [&](std::size_t index) {
        return std::find(seen[index].begin(), seen[index].end(), IslandSurface::sessionList()) != seen[index].end();
    };
    // Past the peek's time, so a peek that must not come would have; then, on a busy machine,
    // until the late peeks have come and gone.
    runEventLoopFor(2.4);
    runEventLoopUntil(
        [&] {
            for (std::size_t index = 0; index < cases.size(); ++index) {
                if (delegates[index]->appState().surface() != cases[index].atTheEnd) return false;
                // A peek is expected exactly when no earlier surface was set. For the ask case,
                // before has a value, so peeked must be false; for the takeover case it is empty,
                // so peeked must be true although the island ends on the question card.
                if (peeked(index) != !cases[index].before) return false;
            }
            return true;
        },
        10);
    // The result of the wait above is not checked, so after a timeout these expectations name the
    // case that went wrong.
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Case& test = cases[index];
        EXPECT_EQ(delegates[index]->appState().surface(), test.atTheEnd) << test.name;
        EXPECT_EQ(peeked(index), !test.before) << test.name;
    }
}

// Launches once with the bridge off and once with it on, expecting zero and then exactly one
// chaining, each followed by one teardown of the projects watch. The configured directories and
// the home folder must reach the chaining unchanged.
TEST_F(AppDelegateLaunch, statusLineChainingRunsOnlyWithTheUsageBridgeOn) {
    for (const bool bridgeOn : {false, true}) {
        environment.settings->set(bridgeOn, "usageBridgeEnabled");
        // The count is atomic because chaining runs off the main thread, and shared so that the
        // closure's copy keeps it alive even if it outlasts this loop pass.
        auto chained = std::make_shared<std::atomic<int>>(0);
        int watchTearDowns = 0;
        AppDelegate::Services services = fakes.services();
        services.liveClaudeConfigDirs = [] { return std::vector<std::string>{"/cfg/.claude", "/cfg/.claude-work"}; };
        const std::string home = environment.file("home");
        services.hookInstaller.chainNewStatusLineDirs = [chained, home](const std::vector<std::string>& dirs,
                                                                        const std::string& homeDir) {
            EXPECT_EQ(dirs, (std::vector<std::string>{"/cfg/.claude", "/cfg/.claude-work"}));
            EXPECT_EQ(homeDir, home);
            ++*chained;
            // A reported failure must not stop the watch from being re-armed, so the teardown is
            // still expected below.
            return std::vector<std::string>{"a failure that changes nothing"};
        };
        AppDelegate delegate(std::move(services));
        // Replaced before launching, so that a teardown caused by the launch is counted as well.
        delegate.appState().discovery().service.tearDownProjectsWatcher = [&watchTearDowns] { ++watchTearDowns; };
        delegate.applicationDidFinishLaunching();
        // The chaining runs off the main thread, and the watch is re-armed when it reports back;
        // then a while more, for a chaining that must not come or come twice.
        if (bridgeOn) {
            EXPECT_TRUE(runEventLoopUntil([&] { return chained->load() == 1 && watchTearDowns == 1; }, 10));
        }
        runEventLoopFor(0.3);
        EXPECT_EQ(chained->load(), bridgeOn ? 1 : 0) << bridgeOn;
        EXPECT_EQ(watchTearDowns, bridgeOn ? 1 : 0) << "the projects watch is re-armed after chaining";
        delegate.terminate();
    }
}

TEST_F(AppDelegateLaunch, launchWiresTheSharedWindowsAndTheStatusItem) {
    // The status item must show at launch even with this setting on and no session present.
    environment.settings->set(true, "hideWhenNoSession");
    AppDelegate delegate(fakes.services());
    delegate.applicationDidFinishLaunching();
    // The settings window is shared and made before the delegate, so launch has to point it at
    // this delegate's own state.
    EXPECT_EQ(fakes.settingsWindow.appState.data(), &delegate.appState());
    EXPECT_TRUE(fakes.settingsWindow.reregisterShortcuts);
    EXPECT_FALSE(fakes.settingsWindow.checkForUpdates) << "no updater runs on this build";
    EXPECT_FALSE(fakes.settingsWindow.updaterControls);
    EXPECT_TRUE(fakes.onboardingWindow.rearmUsageWatch);
    EXPECT_TRUE(fakes.whatsNewWindow.rearmUsageWatch);
    EXPECT_TRUE(fakes.statusItem.isShown());
    ASSERT_TRUE(delegate.hookServer());
    EXPECT_TRUE(delegate.hookServer()->isListening());
    EXPECT_TRUE(delegate.hasArrangeUndoKeyMonitor());
    EXPECT_TRUE(logged("Updater not started: the build carries no usable update public key"));
}

TEST_F(AppDelegateLaunch, thePrivateDoneRecordIsKeptOnlyWhenSwitchedOn) {
    struct Case {
        bool switchedOn;
        bool kept;
    };
    // Each pass builds a new delegate after changing the setting, because the check is on the log
    // the delegate has from construction, without a launch.
    for (const Case& test : {Case{false, false}, Case{true, true}}) {
        environment.settings->set(test.switchedOn, "privateDoneRecordEnabled");
        AppDelegate delegate(fakes.services());
        const DoneRecordLog* log = delegate.appState().doneRecordLog();
        ASSERT_EQ(log != nullptr, test.kept);
        // With the record switched off there is no log object at all, so the checks below apply
        // only to the second case.
        if (!log) continue;
        EXPECT_TRUE(log->isEnabled());
        EXPECT_EQ(log->path(), environment.file("home") + "/.torvel/done-record.jsonl");
        // The limit is 8 MiB: 8 × 1024 × 1024 = 8,388,608 bytes.
        EXPECT_EQ(log->maximumBytes(), 8'388'608);
    }
}

class AppDelegateTermination : public AppDelegateLaunch {};

// Fills the delegate with work in flight, quits, and checks that each piece was stopped or saved.
// It then quits again by both routes to show that nothing is repeated.
TEST_F(AppDelegateTermination, stopsChildrenAndServicesSavesTheCardsAndRunsOnce) {
    AppDelegate::Services services = fakes.services();
    // Without a pidfd the run in flight is interrupted by its pid.
    ShortcutRunCenter::recordInFlight(4242, ProcessHandle());
    ClaudeUsageAskChildren askChildren;
    // Of these pids, 0 and -1 must never be signalled, and 73 is reported as reaped on the next
    // line, so only 71 and 72 are left to stop.
    for (const std::int32_t pid : {71, 0, -1, 72, 73}) askChildren.registerChild(pid, std::nullopt);
    askChildren.reaped(73, WallClock::now());
    services.claudeUsageAskChildren = &askChildren;
    // Two app-server children of usage asks in flight, which the quit stops without waiting.
    SerialQueue codexCallbacks("codex-usage-ask-test");
    CodexUsageAskClients askClients;
    std::vector<std::shared_ptr<CodexAppServerClient>> codexClients;
    for (int i = 0; i < 2; ++i) {
        // Without arguments cat keeps waiting on its input, so both children are still running
        // when the quit comes.
        codexClients.push_back(CodexAppServerClient::make("/bin/cat", {}, codexCallbacks));
        ASSERT_EQ(codexClients.back()->start(), std::nullopt);
        askClients.add(codexClients.back());
    }
    services.codexUsageAskClients = &askClients;
    // Declared before the delegate, as are the other locals its services refer to, so they outlive
    // it. The list keeps the order of the shutdown calls.
    std::vector<std::string> stopped;
    services.storeWatchers.shutdownCodexCLIQuestions = [&] { stopped.push_back("codex questions"); };
    services.storeWatchers.disarmCodexAppServerWatcher = [&](StatusRemovalReason reason) {
        EXPECT_EQ(reason, StatusRemovalReason::sessionEnded);
        stopped.push_back("codex app-server");
    };
    services.storeWatchers.shutdownClaudeWindowObserver = [&] { stopped.push_back("claude window"); };
    AppDelegate delegate(std::move(services));
    delegate.applicationDidFinishLaunching();
    // Without a grab at this point, the later check that termination released the hot keys would
    // pass without proving anything.
    ASSERT_FALSE(fakes.hotKeys->grabbed().empty());

    EXPECT_EQ(delegate.terminate(), QuitGate::TerminateReply::now);
    EXPECT_TRUE(delegate.hasTerminated());
    EXPECT_EQ(fakes.eventLoopQuits, 1);
    // The shortcut run gets SIGINT and comes first; the usage-ask children follow with SIGTERM in
    // the order they were registered.
    const std::vector<std::pair<std::int32_t, int>> signalled = {{4242, SIGINT}, {71, SIGTERM}, {72, SIGTERM}};
    EXPECT_EQ(fakes.signalsSent, signalled)
        << "a pid of 0 or below would signal a whole group";
    for (const auto& client : codexClients) EXPECT_FALSE(client->isRunning());
    // The in-flight run is recorded through a static call, not on the delegate, so it is
    // overwritten here to keep pid 4242 from reaching a later test.
    ShortcutRunCenter::recordInFlight(0, ProcessHandle());
    // The backend pointer is still good here, because termination doesn't destroy the delegate
    // that owns the hot-key manager.
    EXPECT_TRUE(fakes.hotKeys->grabbed().empty());
    EXPECT_FALSE(delegate.hasLocalShortcutMonitor());
    EXPECT_TRUE(delegate.hasArrangeUndoKeyMonitor()) << "the arrange-undo monitor stays";
    EXPECT_FALSE(delegate.hookRepairTimer());
    EXPECT_FALSE(delegate.hookServer()->isListening());
    EXPECT_TRUE(std::filesystem::exists(environment.file("home/.torvel/sessions.json")));
    EXPECT_EQ(stopped, (std::vector<std::string>{"codex questions", "codex app-server", "claude window"}));

    // Both routes must notice that termination has already run: the counts stay at one loop quit
    // and three signals.
    delegate.terminate();
    delegate.applicationWillTerminate();
    EXPECT_EQ(fakes.eventLoopQuits, 1);
    EXPECT_EQ(fakes.signalsSent.size(), 3u);
}

TEST_F(AppDelegateTermination, theSocketFileGoesAfterTheLoopWhenItIsStillThisRunsOwn) {
    AppDelegate delegate(fakes.services());
    delegate.applicationDidFinishLaunching();
    // Confirms that launch really created the socket, so its absence at the end is the result of
    // quitting.
    ASSERT_TRUE(std::filesystem::is_socket(environment.socketPath));
    delegate.terminate();
    // Called after terminate(), matching a run whose event loop has ended. The socket still
    // belongs to this run, so the path must be gone afterwards.
    delegate.removeLeftoverHookSocket();
    EXPECT_FALSE(std::filesystem::exists(environment.socketPath));
}

} // namespace
} // namespace torvel
