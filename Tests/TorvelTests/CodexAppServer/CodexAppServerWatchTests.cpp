// The desktop-app watcher's life: the Codex switch, the desktop app's launch and quit, the child's
// start and exit, and what becomes of the desktop app's cards at each.
#include "Torvel/CodexAppServer/CodexAppServerWatch.h"
#include "Torvel/Store/AppState.h"
#include "TorvelTests/CodexAppServer/CodexAppTestBundle.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include "Support/EventLoop.h"
#include "Support/FakeApplicationLifecycleFeed.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::CodexAppTestBundle;
using testing::FakeApplicationLifecycleFeed;
using testing::runEventLoopUntil;

// The feed reports this bundle id and the cards made by appCard carry it, which ties those cards
// to the app's launch and quit.
constexpr const char* desktopApp = "com.openai.codex";

// Launches and quits come from a fake feed, while the child is a real process started from a test
// bundle, so most effects need the event loop to run before they can be checked.
class CodexAppServerWatchTest : public ::testing::Test {
protected:
    CodexAppServerWatchTest() {
        watch().applicationLifecycleFeed = &feed;
        // An empty list, not an unset one: no fallback program is tried, and a child can come just
        // from the bundle path the feed hands over, unless a test sets its own list.
        watch().fallbackPathsOverride = std::vector<std::string>{};
    }
    // The watch was given the address of feed, which is declared after fixture and so destroyed
    // before it. Disarming here happens while both still exist.
    ~CodexAppServerWatchTest() override { fixture.store->codexAppServer().disarmCodexAppServerWatcher(StatusRemovalReason::sessionEnded); }

    CodexAppServerWatch& watch() { return fixture.store->codexAppServer(); }
    void switchCodex(bool on) { fixture.environment.settings->set(on, "cli_enabled_codex"); }
    // Waits for the poll timer as well as the client, because a client object alone does not show
    // that the connection got as far as polling.
    bool connected() {
        return runEventLoopUntil([&] { return watch().codexAppServerClient() && watch().pollTimerArmed(); });
    }
    // An ended card may remain in the map as a tombstone, so absence and a tombstone both count as
    // gone.
    bool gone(const std::string& id) const {
        const auto found = fixture.store->sessionMap().find(id);
        return found == fixture.store->sessionMap().end() || found->second.isTombstone;
    }
    // Ids starting with "codexapp:" stand for cards the watcher made, other ids for adopted ones;
    // the two are treated differently at a quit and at the switch. The reminder is set 600 seconds
    // after the fixture's time, so it is pending and not due.
    SessionSnapshot& appCard(const std::string& id, bool reminder = false, AgentActivity status = AgentActivity::idle) {
        SessionSnapshot& made = fixture.addCard(id);
        made.source = "codex";
        made.termBundleId = desktopApp;
        made.status = status;
        if (reminder) made.reminderDueAt = addingSeconds(fixture.now, 600);
        return made;
    }

    AppStateTestStore fixture;
    FakeApplicationLifecycleFeed feed;
};

TEST_F(CodexAppServerWatchTest, withCodexOffOnlyTheSwitchIsWatchedUntilItIsTurnedOn) {
    CodexAppTestBundle bundle;
    // The app runs before the watcher starts, so no launch event will announce it; it has to be
    // found when watching begins.
    feed.alreadyRunning(desktopApp, bundle.path());
    fixture.store->codexAppServer().startCodexAppServerWatcher();
    EXPECT_TRUE(watch().enablementObserved());
    EXPECT_FALSE(watch().watchingApplications());
    EXPECT_EQ(feed.launchSubscribers(), 0);
    EXPECT_FALSE(watch().codexAppServerClient());

    switchCodex(true);
    ASSERT_TRUE(connected()) << "turning Codex on finds the running desktop app and starts its child";
    EXPECT_TRUE(watch().watchingApplications());
    const std::vector<std::string> read = bundle.linesRead();
    EXPECT_TRUE(std::any_of(read.begin(), read.end(), [](const std::string& line) {
        return line.find(R"("method":"initialize")") != std::string::npos;
    }));

    const std::shared_ptr<CodexAppServerClient> first = watch().codexAppServerClient();
    fixture.environment.settings->set(true, "cli_enabled_claude");
    // Nothing is expected to happen, so there is no condition to wait for; the loop runs for a
    // fixed time to give a wrong restart the chance to show.
    testing::runEventLoopFor(0.05);
    EXPECT_EQ(watch().codexAppServerClient(), first) << "another switch changes nothing";
}

TEST_F(CodexAppServerWatchTest, onlyALaunchOfTheDesktopAppStartsTheChild) {
    switchCodex(true);
    CodexAppTestBundle bundle;
    fixture.store->codexAppServer().startCodexAppServerWatcher();
    EXPECT_TRUE(watch().watchingApplications());
    EXPECT_FALSE(watch().codexAppServerClient()) << "the desktop app does not run";

    // The path leads to a working bundle, so the bundle id is the one reason for not starting a
    // child.
    feed.launch("com.example.other", bundle.path());
    testing::runEventLoopFor(0.05);
    EXPECT_FALSE(watch().codexAppServerClient());

    feed.launch(desktopApp, bundle.path());
    ASSERT_TRUE(connected());
    // Two launch subscriptions would handle one launch twice, so a repeated start must leave the
    // count at 1.
    fixture.store->codexAppServer().startCodexAppServerWatcher();
    EXPECT_EQ(feed.launchSubscribers(), 1) << "a second start while watching registers nothing";
}

TEST_F(CodexAppServerWatchTest, aLaunchedDesktopAppsThreadsBecomeCardsAndItsQuitEndsThem) {
    switchCodex(true);
    // The name is in the notification alone and the folder in the listed row alone. Once the card
    // has its cwd, the list was applied, and the title checked afterwards shows that the fill left
    // the notification's name in place.
    CodexAppTestBundle bundle(
        {"--before", R"({"jsonrpc":"2.0","method":"thread/started","params":{"thread":{"id":"t9","name":"From the app"}}})",
         "--result", R"(thread/list={"data":[{"id":"t9","cwd":"/work/app"}]})"});
    fixture.store->codexAppServer().startCodexAppServerWatcher();
    feed.launch(desktopApp, bundle.path());
    ASSERT_TRUE(runEventLoopUntil([&] {
        const auto found = fixture.store->sessionMap().find("codexapp:t9");
        return found != fixture.store->sessionMap().end() && found->second.cwd == "/work/app";
    })) << "the started thread's card, then the inventory's fill";
    EXPECT_EQ(fixture.store->sessionMap().at("codexapp:t9").sessionTitle, "From the app");

    feed.terminate(desktopApp);
    ASSERT_TRUE(runEventLoopUntil([&] { return gone("codexapp:t9"); }));
    EXPECT_FALSE(watch().codexAppServerClient());
}

TEST_F(CodexAppServerWatchTest, theChildsExitEndsTheAppCardsButTerminalOnesAndNothingRestartsIt) {
    switchCodex(true);
    CodexAppTestBundle bundle({"--exit", "thread/list=0"});
    appCard("codexapp:t1");
    SessionSnapshot& terminal = appCard("codexapp:t2");
    // This card has the same "codexapp:" prefix as t1, but the terminal hook and the missing
    // bundle id mark it as a terminal's, so the prefix alone must not end it.
    terminal.codexTerminalHook = true;
    terminal.termBundleId.reset();
    fixture.store->codexAppServer().startCodexAppServerWatcher();
    feed.launch(desktopApp, bundle.path());

    // The inventory's first list, right after the handshake, makes the stand-in exit.
    ASSERT_TRUE(runEventLoopUntil([&] { return gone("codexapp:t1"); }));
    EXPECT_FALSE(watch().codexAppServerClient());
    // The timer has to go with the client, or it would keep ticking for a child that has exited.
    EXPECT_FALSE(watch().pollTimerArmed());
    EXPECT_FALSE(gone("codexapp:t2")) << "a local terminal card is never the watcher's to end";
    testing::runEventLoopFor(0.1);
    EXPECT_FALSE(watch().codexAppServerClient()) << "no restart until the next launch";

    // No quit comes in between: a further launch event is enough to start a new child after an
    // exit.
    feed.launch(desktopApp, bundle.path());
    EXPECT_TRUE(runEventLoopUntil([&] { return watch().codexAppServerClient() != nullptr; }));
}

// Disarming is one store operation: the views hear once of every app card it ended.
TEST_F(CodexAppServerWatchTest, disarmingEndsEveryAppCardInOneAnnouncement) {
    for (const char* id : {"codexapp:a", "codexapp:b", "codexapp:c"}) appCard(id);
    int announced = 0;
    // The count is read straight after the disarm call without running the event loop, so the
    // signal has to be sent within the call: three ended cards, one signal.
    QObject::connect(&fixture.appState(), &AppState::sessionsChanged, [&] { ++announced; });
    watch().disarmCodexAppServerWatcher(StatusRemovalReason::sessionEnded);
    EXPECT_TRUE(gone("codexapp:a") && gone("codexapp:b") && gone("codexapp:c"));
    EXPECT_EQ(announced, 1);
}

TEST_F(CodexAppServerWatchTest, aChildThatCannotStartLeavesNoClient) {
    switchCodex(true);
    testing::TemporaryFolder broken("torvel-codex-broken");
    const std::string program = broken.file("codex");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is made executable. It has the permission to run but no format that can be executed,
    // which makes the start itself fail.
    std::ofstream(program) << "no program at all";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    watch().fallbackPathsOverride = std::vector<std::string>{program};
    fixture.store->codexAppServer().startCodexAppServerWatcher();
    // No bundle path is given here, so the program comes from the fallback list set above.
    feed.launch(desktopApp);
    testing::runEventLoopFor(0.05);
    EXPECT_FALSE(watch().codexAppServerClient());
    EXPECT_TRUE(watch().watchingApplications()) << "still watching for the next launch";
}

TEST_F(CodexAppServerWatchTest, theDesktopAppsQuitRestsWorkingReminderCardsAndEndsTheRest) {
    switchCodex(true);
    CodexAppTestBundle bundle;
    // The four cards cross origin with reminder: the two without a reminder end, even the working
    // one, and the two with a reminder stay. Of those, the working card must leave that status,
    // while the idle one keeps its own.
    appCard("codexapp:plain");
    appCard("codexapp:reminded", true, AgentActivity::working);
    appCard("adopted", false, AgentActivity::working);
    appCard("adopted-reminded", true, AgentActivity::idle);
    fixture.store->codexAppServer().startCodexAppServerWatcher();
    feed.launch(desktopApp, bundle.path());
    ASSERT_TRUE(connected());

    // Asked while the app still runs, this predicts what a quit would do from the card's state;
    // the quit below must agree with it.
    EXPECT_TRUE(fixture.store->codexAppServer().chatGPTAppQuitKeepsCard("codexapp:reminded"));
    EXPECT_FALSE(fixture.store->codexAppServer().chatGPTAppQuitKeepsCard("codexapp:plain"));
    feed.terminate(desktopApp);
    ASSERT_TRUE(runEventLoopUntil([&] { return !watch().codexAppServerClient(); }));
    EXPECT_TRUE(gone("codexapp:plain"));
    EXPECT_TRUE(gone("adopted")) << "an adopted card without a reminder ends with the app";
    ASSERT_FALSE(gone("codexapp:reminded"));
    EXPECT_NE(fixture.store->sessionMap().at("codexapp:reminded").status, AgentActivity::working)
        << "its host is gone, so its turn is not running any more";
    ASSERT_FALSE(gone("adopted-reminded"));
    EXPECT_EQ(fixture.store->sessionMap().at("adopted-reminded").status, AgentActivity::idle)
        << "an idle card is left alone";
    EXPECT_TRUE(watch().watchingApplications());
}

TEST_F(CodexAppServerWatchTest, turningCodexOffWithdrawsAppCardsAndAdoptedReminderCards) {
    switchCodex(true);
    appCard("codexapp:t1");
    // The switch treats adopted cards the opposite way from a quit: the reminder that keeps such a
    // card when the app quits gets it withdrawn here, and the one without a reminder, which a quit
    // ends, stays.
    appCard("adopted-reminded", true);
    appCard("adopted");
    fixture.store->codexAppServer().startCodexAppServerWatcher();
    switchCodex(false);
    ASSERT_TRUE(runEventLoopUntil([&] { return !watch().watchingApplications(); }));
    EXPECT_TRUE(gone("codexapp:t1"));
    EXPECT_TRUE(gone("adopted-reminded"));
    EXPECT_FALSE(gone("adopted")) << "an adopted card without a reminder is not the switch's";
    // Turning the switch off stops the watch on applications but not on the switch itself, or
    // turning it on again would go unnoticed.
    EXPECT_TRUE(watch().enablementObserved()) << "the switch is still watched";
}

TEST_F(CodexAppServerWatchTest, onThisDesktopNoDesktopAppIsEverSeenSoTheWatcherOnlyWatches) {
    switchCodex(true);
    // Uses the real feed and, with the override unset, the watch's own fallback paths. The test
    // expects that neither leads to a child, and that no card with the "codexapp:" prefix appears
    // without one.
    watch().applicationLifecycleFeed = &ApplicationLifecycleFeed::system();
    watch().fallbackPathsOverride.reset();
    fixture.store->codexAppServer().startCodexAppServerWatcher();
    testing::runEventLoopFor(0.05);
    EXPECT_TRUE(watch().watchingApplications());
    EXPECT_FALSE(watch().codexAppServerClient());
    for (const auto& [id, card] : fixture.store->sessionMap()) EXPECT_FALSE(id.starts_with("codexapp:")) << id;
}

} // namespace
} // namespace torvel
