/*
 * Drives an AppDelegate built on fake services through its global hot keys, its monitor for
 * presses in the app's own windows and direct calls of executeShortcut, and reads the outcome
 * mostly from the store. Bindings and switches are written through ShortcutActions before
 * setupGlobalShortcut or the launch call, since the live set is built from the settings at that
 * moment. Hot key and window presses take effect through the event loop, so the tests wait for the
 * surface to change, while executeShortcut is checked right after it returns. The last test needs
 * no delegate and hands key events straight to KeyDownMonitor::systemKey.
 */
#include "Torvel/Shell/AppDelegate.h"
#include "TorvelTests/Store/OwnedStore.h"
#include "TorvelTests/Shell/AppDelegateTestServices.h"
#include "Support/EventLoop.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"
#include "Torvel/HotKeys/KeyCodeTable.h"
#include "Torvel/HotKeys/KeyDownMonitor.h"
#include "Torvel/HotKeys/ShortcutAction.h"
#include "Torvel/HotKeys/ShortcutBinding.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::AppDelegateTestServices;
using testing::HookServerTestEnvironment;
using testing::RecordingHotKeyBackend;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;

// The X11 state bits of a binding's modifiers, as the xcb platform reports a press.
std::uint32_t x11State(std::uint32_t modifiers) {
    // Control with Option gives 4 | 8 = 12. Caps Lock, bit 2, belongs to no binding, so a test
    // that wants it lit adds it itself.
    std::uint32_t state = 0;
    if (modifiers & ShortcutBinding::shift) state |= 1;
    if (modifiers & ShortcutBinding::control) state |= 4;
    if (modifiers & ShortcutBinding::option) state |= 8;
    if (modifiers & ShortcutBinding::command) state |= 64;
    return state;
}

// Counts the presses that reach the window past the application's filters.
class PressCounter : public QObject {
public:
    // Grows and is never reset, so a caller compares the values before and after its press.
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Returning false lets the event go on to the window, so counting changes nothing about
        // its delivery.
        if (event->type() == QEvent::KeyPress) ++presses;
        return false;
    }
};

// Holds one delegate with its fakes and one window for each test. No shortcut is set up here, so a
// test can change the settings first and then call setupGlobalShortcut or the launch.
class ShortcutActionsLive : public ::testing::Test {
protected:
    void SetUp() override {
        delegate = std::make_unique<AppDelegate>(fakes.services());
        // The filter sits on the window and not on the application. Qt asks the application's
        // filters first, so a press that one of them swallows never gets here.
        window.installEventFilter(&counter);
    }

    // A press of the binding's key aimed at one of the app's windows; true when it was swallowed.
    bool pressInAppWindow(const ShortcutBinding& binding, std::uint32_t extraState = 0) {
        // A key code without a keysym fails the test here, and the 0 used below then only keeps
        // the call well formed.
        const std::optional<std::uint32_t> symbol = KeyCodeTable::keysym(binding.keyCode);
        EXPECT_TRUE(symbol);
        // Qt's own key and modifiers are left unknown and empty, so the native keysym and state
        // are all that can identify the press.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, 38, symbol.value_or(0),
                        x11State(binding.modifiers) | extraState);
        // sendEvent delivers before it returns, so an unchanged count already means that the press
        // was swallowed.
        const int before = counter.presses;
        QCoreApplication::sendEvent(&window, &press);
        return counter.presses == before;
    }

    // Keeps the order of the live bindings, which the tests compare as well as the contents.
    std::vector<ShortcutAction> liveActions() const {
        std::vector<ShortcutAction> actions;
        for (const AppDelegate::Binding& binding : delegate->liveBindings()) actions.push_back(binding.action);
        return actions;
    }

    StoreCore& store() { return testing::plainSide(delegate->appState()); }

    // Copies the whole session map, puts the card in and hands the map back. An id that is already
    // there gets a fresh card. Don't keep the returned reference across another addCard, which
    // replaces the map again.
    SessionSnapshot& addCard(const std::string& id) {
        StoreCore& store = this->store();
        StoreCore::Sessions cards = store.sessionMap();
        cards.insert_or_assign(id, SessionSnapshot(fakes.now, store.statusEngine().clock()));
        store.setSessions(std::move(cards));
        return store.sessions().at(id);
    }

    // The order matters: members go in reverse, so the delegate is destroyed before the fakes it
    // was built on, and the environment goes last.
    HookServerTestEnvironment environment;
    AppDelegateTestServices fakes;
    std::unique_ptr<AppDelegate> delegate;
    QWindow window;
    PressCounter counter;
};

// The other three actions are off by default, so they must show up neither among the live bindings
// nor among the grabs.
TEST_F(ShortcutActionsLive, withNoStoredSettingsFourHotKeysAreLive) {
    delegate->setupGlobalShortcut();
    const std::vector<ShortcutAction> expected = {ShortcutAction::togglePanel, ShortcutAction::approve,
                                                  ShortcutAction::deny, ShortcutAction::jumpToTerminal};
    EXPECT_EQ(liveActions(), expected);
    std::vector<RecordingHotKeyBackend::Grab> grabs;
    // Both lists are built in the same order, since the comparison below checks the order of the
    // grabs too.
    for (const ShortcutAction action : expected) {
        const ShortcutBinding binding = ShortcutActions::defaultBinding(action);
        grabs.push_back({binding.keyCode, binding.modifiers});
    }
    // An ASSERT, because the next line goes through the pointer.
    ASSERT_TRUE(fakes.hotKeys);
    EXPECT_EQ(fakes.hotKeys->grabbed(), grabs);
    EXPECT_TRUE(delegate->hasLocalShortcutMonitor());
}

// Five actions are enabled and three of them share one key. Toggling the panel comes first and
// keeps it, deny and skipQuestion drop out, and three grabs are left.
TEST_F(ShortcutActionsLive, aKeyBoundTwiceBelongsToTheEarlierAction) {
    const ShortcutBinding toggle = ShortcutActions::defaultBinding(ShortcutAction::togglePanel);
    ShortcutActions::setBinding(ShortcutAction::deny, toggle.keyCode, toggle.modifiers);
    ShortcutActions::setEnabled(ShortcutAction::skipQuestion, true);
    ShortcutActions::setBinding(ShortcutAction::skipQuestion, toggle.keyCode, toggle.modifiers);
    delegate->setupGlobalShortcut();
    EXPECT_EQ(liveActions(), (std::vector<ShortcutAction>{ShortcutAction::togglePanel, ShortcutAction::approve,
                                                          ShortcutAction::jumpToTerminal}));
    EXPECT_EQ(fakes.hotKeys->grabbed().size(), 3u);
}

// Goes through the launch call instead of setupGlobalShortcut, which also gives the settings
// window its callback for rebuilding.
TEST_F(ShortcutActionsLive, allSwitchesOffLeaveNoHotKeyAndNoMonitorUntilASettingsChangeRebuildsThem) {
    for (const ShortcutAction action : ShortcutActions::allCases) ShortcutActions::setEnabled(action, false);
    delegate->applicationDidFinishLaunching();
    EXPECT_TRUE(delegate->liveBindings().empty());
    EXPECT_TRUE(fakes.hotKeys->grabbed().empty());
    EXPECT_FALSE(delegate->hasLocalShortcutMonitor());

    // Changing the switch alone is not relied on to rebuild anything; the callback is called by
    // hand below, as the settings window would do it.
    ShortcutActions::setEnabled(ShortcutAction::skipQuestion, true);
    ASSERT_TRUE(fakes.settingsWindow.reregisterShortcuts) << "the settings window rebuilds through it";
    fakes.settingsWindow.reregisterShortcuts();
    EXPECT_EQ(liveActions(), std::vector<ShortcutAction>{ShortcutAction::skipQuestion});
    EXPECT_EQ(fakes.hotKeys->grabbed().size(), 1u);
    EXPECT_TRUE(delegate->hasLocalShortcutMonitor());
}

// The second setup has to release the old grab as well as take the new one, so the old combination
// must find no taker and the new one must open the list.
TEST_F(ShortcutActionsLive, rebuildingDropsAChangedBinding) {
    delegate->setupGlobalShortcut();
    ShortcutActions::setBinding(ShortcutAction::togglePanel, 3, ShortcutBinding::command);
    delegate->setupGlobalShortcut();
    EXPECT_FALSE(fakes.hotKeys->press(ShortcutActions::defaultBinding(ShortcutAction::togglePanel).keyCode,
                                      ShortcutActions::defaultBinding(ShortcutAction::togglePanel).modifiers));
    EXPECT_TRUE(fakes.hotKeys->press(3, ShortcutBinding::command));
    // The press is acted on through the event loop, so the surface is waited for and not read at
    // once.
    EXPECT_TRUE(runEventLoopUntil([&] { return store().surface() == IslandSurface::sessionList(); }));
}

TEST_F(ShortcutActionsLive, theLocalMonitorSwallowsABoundKeyButNotOneWithCapsLockLit) {
    delegate->setupGlobalShortcut();
    const ShortcutBinding toggle = ShortcutActions::defaultBinding(ShortcutAction::togglePanel);

    // The state is 4 | 8 | 2 = 14. Caps Lock is read as a flag of its own, so the modifiers no
    // longer equal those of the binding and the press goes on to the window.
    EXPECT_FALSE(pressInAppWindow(toggle, /* Caps Lock */ 2));
    // Gives an action that was wrongly queued the time to run; without it the check below could
    // pass too early.
    runEventLoopFor(0.05);
    EXPECT_EQ(store().surface(), IslandSurface::collapsed());

    EXPECT_TRUE(pressInAppWindow(toggle));
    EXPECT_TRUE(runEventLoopUntil([&] { return store().surface() == IslandSurface::sessionList(); }));

    // The same key with other modifiers is a different shortcut, so it must reach the window.
    ShortcutBinding unbound = toggle;
    unbound.modifiers = ShortcutBinding::command;
    EXPECT_FALSE(pressInAppWindow(unbound));
}

TEST_F(ShortcutActionsLive, togglePanelClosesAnOpenIslandAndOpensTheListWithTheFirstSessionActive) {
    StoreCore& store = this->store();
    // "b" goes in before "a", yet "a" is expected below, so the first session is not the one added
    // first.
    addCard("b");
    addCard("a");
    store.setSurface(IslandSurface::approvalCard("b"));

    delegate->executeShortcut(ShortcutAction::togglePanel);
    EXPECT_EQ(store.surface(), IslandSurface::collapsed());
    EXPECT_FALSE(store.activeSessionId());

    delegate->executeShortcut(ShortcutAction::togglePanel);
    EXPECT_EQ(store.surface(), IslandSurface::sessionList());
    EXPECT_EQ(store.activeSessionId(), std::optional<std::string>("a"));

    // An active session is kept.
    delegate->executeShortcut(ShortcutAction::togglePanel);
    // Set while the island is closed, so the next toggle opens the list and finds an active
    // session already chosen.
    store.setActiveSessionId("b");
    delegate->executeShortcut(ShortcutAction::togglePanel);
    EXPECT_EQ(store.activeSessionId(), std::optional<std::string>("b"));
}

TEST_F(ShortcutActionsLive, jumpsGoOnlyToSessionsThatStillExist) {
    std::vector<std::string> jumpedTo;
    // Stands in for the real jump and notes the id. It must be in place before the first shortcut
    // runs.
    delegate->services().jumpPresenter.jump = [&](const SessionSnapshot&, const std::string& id, AppState&) {
        jumpedTo.push_back(id);
        return JumpOutcome::notApplicable();
    };
    StoreCore& store = this->store();
    delegate->executeShortcut(ShortcutAction::jumpToTerminal);
    EXPECT_TRUE(jumpedTo.empty()) << "no active session";

    addCard("here");
    store.setActiveSessionId("gone");
    delegate->executeShortcut(ShortcutAction::jumpToTerminal);
    EXPECT_TRUE(jumpedTo.empty()) << "the active id names no card any more";

    store.setActiveSessionId("here");
    delegate->executeShortcut(ShortcutAction::jumpToTerminal);
    EXPECT_EQ(jumpedTo, std::vector<std::string>{"here"});

    // The size stays at the 1 left by the jump above, so this action added none.
    delegate->executeShortcut(ShortcutAction::jumpToNextNeedsYou);
    EXPECT_EQ(jumpedTo.size(), 1u) << "no card needs the user";
}

// Each pass queues one permission request and answers it by shortcut, so the request at the head
// is the one just made.
TEST_F(ShortcutActionsLive, askActionsAnswerTheHeadOfTheirQueue) {
    struct Case {
        ShortcutAction action;
        const char* behaviour;
    };
    for (const Case& test : {Case{ShortcutAction::approve, "allow"}, Case{ShortcutAction::deny, "deny"}}) {
        std::vector<std::string> replies;
        const std::optional<HookEvent> event = HookEvent::make(
            R"({"hook_event_name":"PermissionRequest","session_id":"s1","tool_name":"Bash",)"
            R"("tool_input":{"command":"ls"}})");
        ASSERT_TRUE(event);
        // The slot writes into replies, which lives for one pass only. The request must therefore
        // have left the queue by the end of the pass, as the last check confirms.
        store().handlePermissionRequest(
            *event, "conn:1", ReplySlot([&](std::string body) { replies.push_back(std::move(body)); }, "dropped"));
        delegate->executeShortcut(test.action);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_NE(replies[0].find(test.behaviour), std::string::npos) << replies[0];
        EXPECT_TRUE(store().permissions().empty());
    }
    // Nothing to act on: nothing happens.
    delegate->executeShortcut(ShortcutAction::approveAlways);
    delegate->executeShortcut(ShortcutAction::skipQuestion);
}

// Covers both sources of a key: the native keysym and state where the event has them, and Qt's key
// and modifiers where it has none.
TEST(ShortcutActionsKeyReading, readsAPressAsTheBindingWouldRecordIt) {
    struct Case {
        const char* name;
        QKeyEvent event;
        std::optional<KeyDownMonitor::SystemKey> expected;
    };
    // The key code that bindings store for I. It differs from the scan code 31 and the keysym 'i'
    // in the events below, so mixing them up would show.
    const std::uint32_t i = 34;
    // A plain array, so that each QKeyEvent is built in place and never copied. In the second row
    // the state 1 | 64 gives Shift and Command, and the capital keysym still leads to the same key
    // code as the small one.
    Case cases[] = {
        {"native keysym and state", QKeyEvent(QEvent::KeyPress, Qt::Key_I, Qt::NoModifier, 31, 'i', 4 | 8),
         KeyDownMonitor::SystemKey{i, ShortcutBinding::control | ShortcutBinding::option}},
        {"shift gives a capital keysym", QKeyEvent(QEvent::KeyPress, Qt::Key_I, Qt::NoModifier, 31, 'I', 1 | 64),
         KeyDownMonitor::SystemKey{i, ShortcutBinding::shift | ShortcutBinding::command}},
        {"caps lock is a flag", QKeyEvent(QEvent::KeyPress, Qt::Key_I, Qt::NoModifier, 31, 'i', 2),
         KeyDownMonitor::SystemKey{i, KeyDownMonitor::capsLockFlag}},
        {"no native data: Qt's key and modifiers",
         QKeyEvent(QEvent::KeyPress, Qt::Key_I, Qt::ControlModifier | Qt::MetaModifier),
         KeyDownMonitor::SystemKey{i, ShortcutBinding::control | ShortcutBinding::command}},
        {"F5 without native data", QKeyEvent(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier),
         KeyDownMonitor::SystemKey{96, 0}},
        {"a key no binding names", QKeyEvent(QEvent::KeyPress, Qt::Key_VolumeUp, Qt::NoModifier), std::nullopt},
    };
    for (const Case& test : cases) EXPECT_EQ(KeyDownMonitor::systemKey(test.event), test.expected) << test.name;
}

} // namespace
} // namespace torvel
