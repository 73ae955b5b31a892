/*
 * Checks when the tray item is shown, what its menu offers and how its quit entry ends the app.
 * The first tests write the hideWhenNoSession setting through the fixture and turn the event loop
 * until the controller's visibility follows. The last one goes through a whole AppDelegate with
 * fake services, where a held permission request makes the quit wait.
 */
#include "Torvel/Shell/AppDelegate.h"
#include "TorvelTests/Store/OwnedStore.h"
#include "TorvelTests/Shell/AppDelegateTestServices.h"
#include "Support/EventLoop.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/Shell/StatusItemController.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

#include <thread>

namespace torvel {
namespace {

using testing::AppDelegateTestServices;
using testing::HookServerTestEnvironment;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;

class StatusItem : public ::testing::Test {
protected:
    // The controllers are built without arguments, so this write reaches them only through the
    // settings they look up themselves.
    void setHidesWhenNoSession(bool hide) { environment.settings->set(hide, "hideWhenNoSession"); }

    HookServerTestEnvironment environment;
};

TEST_F(StatusItem, followsTheSettingLiveWithoutARestart) {
    StatusItemController controller;
    controller.syncVisibility();
    controller.startObserving();
    EXPECT_FALSE(controller.isShown()) << "off by default: the island is the app's face";

    setHidesWhenNoSession(true);
    ASSERT_TRUE(runEventLoopUntil([&] { return controller.isShown(); }));
    // Kept so that the later comparison can tell the same item from one taken down and made again.
    const QSystemTrayIcon* shown = controller.trayIcon();
    EXPECT_EQ(shown->toolTip(), "Skerrow");
    EXPECT_FALSE(shown->icon().isNull());

    // On twice in a row keeps the one item.
    setHidesWhenNoSession(true);
    controller.syncVisibility();
    // Turns the loop for a moment so that a change still queued from the second write would be
    // handled before the pointers are compared.
    runEventLoopFor(0.1);
    EXPECT_EQ(controller.trayIcon(), shown);

    setHidesWhenNoSession(false);
    EXPECT_TRUE(runEventLoopUntil([&] { return !controller.isShown(); }));
}

TEST_F(StatusItem, aWriteFromAnotherThreadIsAppliedOnTheMainThread) {
    StatusItemController controller;
    controller.syncVisibility();
    controller.startObserving();
    // Joined before the wait below, so the write has returned by then and the test does not race
    // it. Work handed to the main thread still needs the loop to turn.
    std::thread writer([this] { setHidesWhenNoSession(true); });
    writer.join();
    EXPECT_TRUE(runEventLoopUntil([&] { return controller.isShown(); }));
}

TEST_F(StatusItem, menuOffersSettingsThenQuit) {
    // Set before the controller exists: syncVisibility alone must read the stored value, as this
    // test neither observes nor turns the loop.
    setHidesWhenNoSession(true);
    StatusItemController controller;
    controller.syncVisibility();
    ASSERT_TRUE(controller.menu());
    const QList<QAction*> actions = controller.menu()->actions();
    // Fatal, because the lines below index the list: 0 is settings, 1 the separator, 2 quit. The
    // quit test further down relies on the same positions.
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text().toStdString(), L10n::shared()["settings_ellipsis"]);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text().toStdString(), L10n::shared()["quit"]);
    EXPECT_TRUE(actions[0]->shortcut().isEmpty());
    EXPECT_TRUE(actions[2]->shortcut().isEmpty());
    EXPECT_EQ(controller.trayIcon()->contextMenu(), controller.menu());
}

TEST_F(StatusItem, quitWhileAGateCommandIsHeldGoesThroughTheQuitGate) {
    setHidesWhenNoSession(true);
    AppDelegateTestServices fakes;
    AppDelegate delegate(fakes.services());
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(fakes.statusItem.isShown());

    // A held ask of an agent that would run the command on no decision; its connection is the
    // test's, so no written reply ever reaches the ledger.
    std::vector<std::string> replies;
    JSON payload = {{"hook_event_name", "PermissionRequest"}, {"session_id", "p1"}, {"_source", "pi"},
                    {"tool_name", "Bash"}, {"tool_input", {{"command", "rm -rf build"}}}};
    const std::optional<HookEvent> event = HookEvent::make(payload.dump());
    ASSERT_TRUE(event);
    StoreCore& store = testing::plainSide(delegate.appState());
    store.handlePermissionRequest(
        *event, "conn:900", ReplySlot([&replies](std::string body) { replies.push_back(std::move(body)); }, "dropped"));
    ASSERT_EQ(store.permissions().size(), 1u);

    fakes.statusItem.menu()->actions()[2]->trigger();
    EXPECT_EQ(replies.size(), 1u) << "the held ask was denied";
    // No loop has turned since the trigger, so the denial came within the trigger itself while the
    // termination was left for later.
    EXPECT_FALSE(delegate.hasTerminated()) << "the end waits for the denied reply";
    // Four seconds leave two to spare beyond the 2 s bound.
    EXPECT_TRUE(runEventLoopUntil([&] { return delegate.hasTerminated(); }, 4)) << "the 2 s bound ends the wait";
    EXPECT_EQ(fakes.eventLoopQuits, 1);
    bool boundLine = false;
    // Termination alone would not show which way the wait ended; this message ties it to the bound
    // running out.
    for (const LogLine& line : environment.logSink->lines()) {
        boundLine = boundLine || line.message == "quit: terminating after the 2 s bound ran out reason=appQuit";
    }
    EXPECT_TRUE(boundLine);
}

} // namespace
} // namespace torvel
