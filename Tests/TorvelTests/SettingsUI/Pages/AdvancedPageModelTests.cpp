/*
 * Exercises the Advanced page's model with its outside work replaced: the hook writes are fakes in
 * the fixture, while the settings and the gate that lets one action run at a time are real. An
 * action takes the gate, does its write and leaves a status line, so tests start it, wait until
 * the gate is free, and only then read the result. The last test puts a test service behind a real
 * Codex CLI controller and follows its connection states into the page.
 */
#include "Torvel/SettingsUI/Pages/AdvancedPageModel.h"

#include "Support/EventLoop.h"
#include "Support/TemporaryFolder.h"
#include "Torvel/Codex/CodexCLIQuestionsController.h"
#include "Torvel/L10n/L10n.h"
#include "TorvelTests/Codex/CodexCLIQuestionsTestService.h"
#include "Torvel/SettingsUI/AgentHookMutation.h"
#include "Torvel/SettingsUI/UserSettings.h"
#include "TorvelCore/Text/Text.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QVariantMap>

#include <atomic>
#include <mutex>

namespace torvel {
namespace {

// The fakes capture this fixture and may run on another thread, which is why the flags are atomic
// and the list of custom agents has a lock. The two failure lists have neither, so a test changes
// them only while no action is running.
struct AdvancedFixture : ::testing::Test {
    testing::TemporaryFolder folder{"torvel-advanced"};
    // Needs the folder's path, and the settings below need this in turn, so the three stay in this
    // order.
    std::shared_ptr<UserDefaults> defaults = UserDefaults::atFilePath(folder.path() + "/settings.json");
    UserSettings settings{defaults};
    AgentHookMutation mutation;
    L10n l10n{[] { return std::vector<std::string>{"en"}; }};
    // What setEnabled answers. The fake stores the setting either way, so false stands for a
    // switch that was saved while its hooks were not written.
    std::atomic<bool> writesSucceed{true};
    std::atomic<int> walks{0};
    // Goes to true if a noted write runs on the main thread and is not set back, so one check
    // after an action covers the writes up to then.
    std::atomic<bool> ranOnMainThread{false};
    std::vector<InstallFailure> installFailures;
    std::vector<UninstallFailure> uninstallFailures;
    std::mutex lock;
    std::vector<CustomCLIConfig> customs;

    // Keeps the home folder, the settings and the Claude folder inside the temporary folder. The
    // path is captured by value, so the function does not lean on the fixture.
    InstallerHost host() const {
        InstallerHost made;
        made.homeDir = folder.path();
        made.defaults = defaults;
        made.claudeConfigDir = [home = folder.path()] { return home + "/.claude"; };
        return made;
    }

    void noteThread() {
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) ranOnMainThread = true;
    }

    // Returns a fresh set of fakes that share the fixture's state. A test may change fields on its
    // copy before it hands them to a model.
    AdvancedPageModel::Services services() {
        AgentHookWrites writes;
        writes.host = [this] { return host(); };
        writes.setEnabled = [this](const std::string& source, bool enabled) {
            noteThread();
            defaults->set(enabled, "cli_enabled_" + source);
            return writesSucceed.load();
        };
        // Answers at once with an empty result; the tests only watch how many walks were asked
        // for.
        writes.walkStatuses = [this](bool, const CLIStatusWalk::Done& done) {
            ++walks;
            done({});
        };
        writes.reinstall = [this] {
            noteThread();
            return installFailures;
        };
        writes.uninstall = [this] {
            noteThread();
            return uninstallFailures;
        };
        writes.customCLIConfigs = [this] {
            std::lock_guard guard(lock);
            return customs;
        };
        // Refuses in a fixed order: first the name, then the source, which is trimmed and put in
        // lower case before it is compared. " Claude " thus becomes "claude" and is refused as
        // built in. Nothing is added to the list on a refusal.
        writes.addCustomCLI = [this](const std::string& name, const std::string& source, const std::string& path,
                                     HookFormat format, const std::string& key) -> std::variant<CustomCLIConfig, CustomCLIFailure> {
            noteThread();
            if (name.empty()) return CustomCLIFailure::nameEmpty;
            const std::string stored = Text::lowercased(Text::trimmed(source));
            if (stored == "claude") return CustomCLIFailure::builtIn;
            std::lock_guard guard(lock);
            customs.push_back({name, stored, path, std::string(rawValue(format)), key});
            // The copy for the caller is made before the guard is released, so another thread
            // cannot change the list in between.
            return customs.back();
        };
        // Answers true even if no entry matched, so a tool that stays listed shows that this was
        // not called.
        writes.removeCustomCLI = [this](const std::string& source) {
            std::lock_guard guard(lock);
            std::erase_if(customs, [&](const CustomCLIConfig& custom) { return custom.source == source; });
            return true;
        };
        // The store and the Codex CLI functions are left empty here, which gives the page its
        // answers for when neither exists.
        return {.writes = writes, .mutation = &mutation, .l10n = &l10n, .claudeConfigShown = [] { return std::string("~/.claude"); }, .store = {},
                .codexCLIQuestions = {}, .startCodexCLIQuestions = {}};
    }

    std::unique_ptr<AdvancedPageModel> page() {
        auto model = std::make_unique<AdvancedPageModel>(services());
        model->setSettings(&settings);
        return model;
    }
    // Waits until the action has let go of the gate. Tests assert on it, since a status read
    // earlier could belong to the action before.
    bool settle() {
        return testing::runEventLoopUntil([this] { return !mutation.isBusy(); });
    }
};

TEST_F(AdvancedFixture, sessionCountsFollowTheSettingsAndTheStoreAndReadZeroWithoutOne) {
    // A fixed moment for both the snapshots and their clock, so the counts do not depend on when
    // the test runs.
    const TimePoint now = timePointFromSecondsSince1970(1'700'000'000);
    const TorvelClock clock([now] { return now; });
    std::map<std::string, SessionSnapshot> sessions;
    const auto add = [&](const std::string& id, const std::string& cwd, bool headless) {
        SessionSnapshot made(now, clock);
        made.cwd = cwd;
        if (headless) made.entrypoint = "sdk-py";
        sessions.emplace(id, made);
    };
    // The three differ in what could hide them: a by its folder, b as a headless run, and c by
    // both, though c is pinned below.
    add("a", "/work/build/a", false);
    add("b", "/work/b", true);
    add("c", "/work/build/c", true);

    const auto withoutStore = page();
    EXPECT_EQ(withoutStore->hiddenFoldersCount(), "0 hidden");
    EXPECT_EQ(withoutStore->hiddenHeadlessLine(), "Nothing hidden now");
    EXPECT_EQ(withoutStore->returningHiddenLine(), "Nothing hidden now");

    AdvancedPageModel::Services withStore = services();
    bool hasStore = true;
    withStore.store.sessions = [&]() { return hasStore ? &sessions : nullptr; };
    // Being pinned keeps c out of both counts. With "build" hidden that leaves a, and with
    // headless runs hidden it leaves b, so each line reads 1.
    withStore.store.pinnedIds = [] { return std::set<std::string>{"c"}; };
    AdvancedPageModel model(withStore);
    model.setSettings(&settings);
    settings.setValue("hiddenSessionCwdPatterns", "build");
    settings.setValue("showHeadlessRuns", false);
    EXPECT_EQ(model.hiddenFoldersCount(), "1 hidden");
    EXPECT_EQ(model.hiddenHeadlessLine(), "1 hidden now");

    int announced = 0;
    QObject::connect(&model, &AdvancedPageModel::changed, [&] { ++announced; });
    // Headless runs are shown again, so b no longer counts as hidden. The announcement may come
    // later, hence the wait.
    settings.setValue("showHeadlessRuns", true);
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return announced > 0; }));
    EXPECT_EQ(model.hiddenHeadlessLine(), "Nothing hidden now");
    add("d", "/work/build/d", false);
    // The map was changed without the model's knowledge, so it has to be told. Now a and d match
    // the folder pattern while c is still pinned, which makes 2.
    model.sessionsChanged();
    EXPECT_EQ(model.hiddenFoldersCount(), "2 hidden");
    // No notice is given this time: the store is looked up on the read, so the count falls to 0
    // instead of keeping the old 2.
    hasStore = false;
    EXPECT_EQ(model.hiddenFoldersCount(), "0 hidden");
}

TEST_F(AdvancedFixture, bindsHeightModeMascotsAutoApproveAndTheClaudeFolder) {
    auto advanced = page();
    EXPECT_EQ(advanced->notchHeightMode(), 0);
    // A stored text that names no mode reads as mode 0.
    defaults->set("bogus", "notchHeightMode");
    EXPECT_EQ(advanced->notchHeightMode(), 0);
    advanced->setNotchHeightMode(2);
    EXPECT_EQ(defaults->stringForKey("notchHeightMode"), "custom");
    EXPECT_TRUE(advanced->showsCustomHeight());

    // The text rounds to whole points, with a half going up: 37.4 shows 37 and 37.5 shows 38. The
    // setter rounds before it stores, so 41.6 is kept as 42.
    defaults->set(37.4, "customNotchHeight");
    EXPECT_EQ(advanced->customHeightText(), "37 pt");
    defaults->set(37.5, "customNotchHeight");
    EXPECT_EQ(advanced->customHeightText(), "38 pt");
    advanced->setCustomHeight(41.6);
    EXPECT_EQ(defaults->doubleForKey("customNotchHeight"), 42);

    // A speed of 50 counts as on. Switching off stores 0, and switching on again stores 100, so
    // the earlier 50 does not come back.
    defaults->set(50, "mascotSpeed");
    EXPECT_TRUE(advanced->animatesMascots());
    advanced->setAnimatesMascots(false);
    EXPECT_EQ(defaults->integerForKey("mascotSpeed"), 0);
    advanced->setAnimatesMascots(true);
    EXPECT_EQ(defaults->integerForKey("mascotSpeed"), 100);

    // The empty piece between the two commas is dropped, the new tool is added, and the list is
    // written back in sorted order.
    defaults->set("TodoRead,,TaskGet", "autoApproveTools");
    advanced->setAutoApprove("TaskList", true);
    EXPECT_EQ(defaults->stringForKey("autoApproveTools"), "TaskGet,TaskList,TodoRead");
    const QVariantMap first = advanced->autoApproveTools().front().toMap();
    EXPECT_EQ(first.value("tool"), "TaskCreate");
    EXPECT_EQ(first.value("description"), "Create a new task");

    // Spaces and the line break round the path are trimmed; the tilde is stored as typed and not
    // expanded.
    advanced->commitClaudeConfigDir("  ~/work/.claude \n");
    EXPECT_EQ(defaults->stringForKey("claude_config_dir"), "~/work/.claude");
    // This line comes from the service that names the folder in use, which the fixture fixes at
    // ~/.claude. It therefore does not follow the path just committed.
    EXPECT_EQ(advanced->claudeConfigResolved(), "Currently using: ~/.claude");
    EXPECT_EQ(advanced->codexCLIStatus(), "No shared server connected");
    EXPECT_EQ(advanced->codexCLISocketLine(), "Looked for ~/.codex/app-server-control/app-server-control.sock");
}

TEST_F(AdvancedFixture, reinstallRunsOffTheMainThreadAndClearsFailuresOfAgentsSwitchedOn) {
    auto advanced = page();
    // Both agents start with a failure, but only codex is switched on. A reinstall that works
    // clears that one and leaves gemini's, as gemini was not part of it.
    mutation.recordFailure("codex", "onboarding_codex_error");
    mutation.recordFailure("gemini", "install_failed");
    defaults->set(true, "cli_enabled_codex");
    defaults->set(false, "cli_enabled_gemini");

    advanced->reinstall();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(ranOnMainThread.load());
    EXPECT_EQ(advanced->statusMessage(), "Hooks installed");
    EXPECT_FALSE(advanced->statusIsError());
    EXPECT_EQ(mutation.failure("codex"), std::nullopt);
    EXPECT_EQ(mutation.failure("gemini"), "install_failed");

    // A failed reinstall keeps the failures and still refreshes the install states.
    installFailures.push_back(InstallFailure{});
    mutation.recordFailure("codex", "onboarding_codex_error");
    // Noted before the action starts, because the walk may come after the gate is free. The last
    // check waits for the count to pass this number.
    const int walksBefore = walks.load();
    advanced->reinstall();
    ASSERT_TRUE(settle());
    EXPECT_EQ(advanced->statusMessage(), "Could not install hooks");
    EXPECT_TRUE(advanced->statusIsError());
    EXPECT_EQ(mutation.failure("codex"), "onboarding_codex_error");
    EXPECT_TRUE(testing::runEventLoopUntil([&] { return walks.load() > walksBefore; }));
}

TEST_F(AdvancedFixture, uninstallLeftoversShowOnOneLineAndABusyGateDropsTheAction) {
    auto advanced = page();
    uninstallFailures = {{"Claude Code", "settings.json is not valid JSON."}, {"Gemini", "Could not write."}};
    advanced->uninstall();
    ASSERT_TRUE(settle());
    // Each leftover reads as its name, a colon and the reason, and the two are joined by a space
    // on one line.
    EXPECT_EQ(advanced->statusMessage(), "Claude Code: settings.json is not valid JSON. Gemini: Could not write.");
    EXPECT_TRUE(advanced->statusIsError());

    // The test holds the gate itself, as an action on codex would. Both calls below must be
    // dropped and not queued for later.
    ASSERT_TRUE(mutation.begin(std::string("codex")));
    // Emptied while the gate is held, so an uninstall that ran after all would have no leftovers
    // to report and would change the line.
    uninstallFailures.clear();
    advanced->uninstall();
    advanced->reinstall();
    mutation.release();
    // With the gate free again, an action that had been queued would get its chance here. The old
    // message must survive it.
    testing::runEventLoopFor(0.05);
    EXPECT_EQ(advanced->statusMessage(), "Claude Code: settings.json is not valid JSON. Gemini: Could not write.");
}

TEST_F(AdvancedFixture, customAgentsAreAddedSwitchedOnAndKeptWhenTheirHooksCannotBeRemoved) {
    auto advanced = page();
    advanced->addCustomCLI("", "", "", 0, "hooks");
    ASSERT_TRUE(settle());
    EXPECT_EQ(advanced->statusMessage(), "Name cannot be empty");
    EXPECT_TRUE(advanced->statusIsError());

    // The message names the source in its cleaned form, not as it was typed.
    advanced->addCustomCLI("MyTool", " Claude ", ".claude/x.json", 0, "hooks");
    ASSERT_TRUE(settle());
    EXPECT_EQ(advanced->statusMessage(), "Source 'claude' is already built-in");

    // Saving and switching on belong together: the entry is listed and its enabled key is set in
    // the same action. Format 1 is stored as "nested".
    advanced->addCustomCLI("MyTool", "mytool", ".mytool/settings.json", 1, "hooks");
    ASSERT_TRUE(settle());
    EXPECT_EQ(advanced->statusMessage(), "Custom CLI saved");
    EXPECT_FALSE(advanced->statusIsError());
    EXPECT_TRUE(defaults->boolForKey("cli_enabled_mytool"));
    ASSERT_EQ(advanced->customCLIs().size(), 1);
    EXPECT_EQ(advanced->customCLIs().front().toMap().value("detail"), "mytool · .mytool/settings.json");
    EXPECT_EQ(customs.front().format, "nested");

    // Hooks that stay in the tool's file keep the tool listed.
    writesSucceed = false;
    // Removal first switches the tool's hooks off, and a false from that step ends it. The fake
    // that drops the entry would have worked, so the entry still being there shows it was not
    // reached.
    advanced->removeCustomCLI("mytool");
    ASSERT_TRUE(settle());
    EXPECT_EQ(advanced->statusMessage(), "Could not remove hooks.");
    EXPECT_EQ(advanced->customCLIs().size(), 1);

    writesSucceed = true;
    advanced->removeCustomCLI("mytool");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(advanced->customCLIs().isEmpty());

    // Saved, but hooks that did not go in are an error on the result line.
    writesSucceed = false;
    // The save itself works, and only the switching on answers false. The result line must report
    // the second step, not "Custom CLI saved".
    advanced->addCustomCLI("Other", "other", ".other/hooks.json", 0, "hooks");
    ASSERT_TRUE(settle());
    EXPECT_EQ(advanced->statusMessage(), "Could not install hooks");
    EXPECT_TRUE(advanced->statusIsError());
}

} // namespace
} // namespace torvel

namespace torvel {
namespace {

TEST_F(AdvancedFixture, theCodexCLIAnswersRowFollowsTheControllersConnection) {
    const auto service = std::make_shared<testing::CodexCLIQuestionsTestService>();
    // Empty until the start function makes it, so the getter handed to the page returns null
    // before then.
    std::unique_ptr<CodexCLIQuestionsController> controller;
    int starts = 0;
    AdvancedPageModel::Services wired = services();
    wired.codexCLIQuestions = [&] { return controller.get(); };
    wired.startCodexCLIQuestions = [&] {
        ++starts;
        // Made on the first start and kept for later ones, so switching off reaches the same
        // controller that switching on used.
        if (!controller) {
            controller = std::make_unique<CodexCLIQuestionsController>(nullptr, CodexCLIQuestionPreferences::over(defaults));
            // Set before reconcileEnablement runs, so that the controller gets the test service
            // when it is switched on.
            controller->serviceFactory = [&] { return service; };
        }
        controller->reconcileEnablement();
        return controller.get();
    };
    AdvancedPageModel model(wired);
    model.setSettings(&settings);
    const QString looked = "Looked for ~/.codex/app-server-control/app-server-control.sock";

    // Before the store made its controller: disconnected, and a check does nothing.
    model.checkCodexCLIConnection();
    EXPECT_EQ(model.codexCLIStatus(), "No shared server connected");
    EXPECT_EQ(model.codexCLISocketLine(), looked);

    int announced = 0;
    QObject::connect(&model, &AdvancedPageModel::changed, [&] { ++announced; });
    model.setCodexCLIAnswersEnabled(true);
    EXPECT_TRUE(defaults->boolForKey("codexCLIAnswersEnabled"));
    ASSERT_TRUE(controller && controller->enabled());
    // Switching on makes one check by itself, without the user asking.
    EXPECT_EQ(service->checks, 1);

    const struct {
        CodexCLIConnectionState state;
        const char* status;
        bool showsPath;
    } rows[] = {
        {CodexCLIConnectionState::connecting, "Checking…", false},
        {CodexCLIConnectionState::connected, "Connected", false},
        {CodexCLIConnectionState::unavailable, "No shared server connected", true},
        {CodexCLIConnectionState::disconnected, "No shared server connected", true},
    };
    for (const auto& row : rows) {
        // Each state must be announced during send(), as no event loop runs in between. That holds
        // for the last row too, although its text is the same as the row before it.
        const int before = announced;
        service->send(CodexCLIQuestionEvent::connection(row.state));
        EXPECT_GT(announced, before) << row.status;
        EXPECT_EQ(model.codexCLIStatus(), QString::fromUtf8(row.status));
        // The line naming the socket's path shows only while there is no connection and none is
        // being tried.
        EXPECT_EQ(model.codexCLISocketLine(), row.showsPath ? looked : QString()) << row.status;
    }

    model.checkCodexCLIConnection();
    EXPECT_EQ(service->checks, 2);
    // Connected first, so that switching off has a connection to end and the status has to change.
    service->send(CodexCLIQuestionEvent::connection(CodexCLIConnectionState::connected));
    model.setCodexCLIAnswersEnabled(false);
    EXPECT_FALSE(defaults->boolForKey("codexCLIAnswersEnabled"));
    EXPECT_EQ(service->disconnects, 1);
    EXPECT_EQ(model.codexCLIStatus(), "No shared server connected");
    // One start for switching on and one for switching off. The checks went to the existing
    // controller and started nothing.
    EXPECT_EQ(starts, 2);
}

} // namespace
} // namespace torvel
