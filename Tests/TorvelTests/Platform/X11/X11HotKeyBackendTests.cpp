/*
 * Runs global hot keys and the active-window watch against an X server, with a second client on
 * the same display playing the rest of the desktop. That client's grab attempts show which
 * combinations the backend holds, its synthetic keys set off the hot-key callbacks, and its
 * root-property changes set off the watch. Callbacks are counted while the event loop runs, so a
 * test runs the loop before it reads its counter. The server outlives a single test, so a lock key
 * left on would carry over into the next one.
 */
#include "Torvel/Shell/ApplicationActivationWatch.h"
#include "Support/EventLoop.h"
#include "Torvel/HotKeys/GlobalHotKeyManager.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Log/RecordingLogSink.h"
#include "Support/XvfbDisplay.h"
#include "Torvel/Platform/X11/X11HotKeyBackend.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace torvel {
namespace {

// Modifier bits as registerHotKey takes them, which are not X masks: control | option has to end
// up as a grab on Control+Mod1.
constexpr std::uint64_t shift = 0x20000;
constexpr std::uint64_t option = 0x80000;
constexpr std::uint64_t control = 0x40000;
// The key that the other client reaches through the keysym 'i'; the two sides name it in different
// numberings.
constexpr std::uint16_t keyCodeI = 34;

// X keysyms, which keycode() turns into this server's key codes before use. Letters need no
// constant, since a Latin letter's keysym equals its character code.
constexpr std::uint32_t controlLeft = 0xffe3;
constexpr std::uint32_t altLeft = 0xffe9;
constexpr std::uint32_t shiftLeft = 0xffe1;
constexpr std::uint32_t capsLock = 0xffe5;
constexpr std::uint32_t numLock = 0xff7f;

// One Xvfb for every test of this file: starting one takes a while.
const testing::XvfbDisplay* sharedDisplay(std::string& skipReason, std::string& failure) {
    static std::string savedSkip;
    static std::string savedFailure;
    // A function static, so the server is started on the first call only. start() fills its two
    // strings just that once, which is why they are kept and copied out again for later tests.
    static std::unique_ptr<testing::XvfbDisplay> display = testing::XvfbDisplay::start(savedSkip, savedFailure);
    skipReason = savedSkip;
    failure = savedFailure;
    return display.get();
}

// A macro and not a function, because GTEST_SKIP and ASSERT_NE return from the function they stand
// in: inside a helper they would leave the helper and let the test run on.
#define REQUIRE_DISPLAY(display)                                             \
    std::string skipReason, startFailure;                                    \
    const testing::XvfbDisplay* display = sharedDisplay(skipReason, startFailure); \
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;                     \
    ASSERT_NE(display, nullptr) << startFailure

// Another X client on the same display: it competes for grabs, types through XTEST and sets
// root-window properties the way a window manager does.
class OtherClient {
public:
    explicit OtherClient(const std::string& displayName) : connection(xcb_connect(displayName.c_str(), nullptr)) {
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        symbols = xcb_key_symbols_alloc(connection);
    }
    ~OtherClient() {
        xcb_key_symbols_free(symbols);
        xcb_disconnect(connection);
    }

    xcb_keycode_t keycode(std::uint32_t keysym) const {
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        // The list is allocated by xcb and may hold several key codes for one keysym; the first is
        // taken, and 0 stands for a keysym on no key.
        const xcb_keycode_t code = codes ? codes[0] : 0;
        std::free(codes);
        return code;
    }

    // The X error code of the refusal, 0 when granted.
    int grab(std::uint32_t keysym, std::uint16_t modifiers) const {
        // The checked request waits for the server's verdict, so on return the grab is either in
        // force or refused. The error belongs to the caller, who frees it.
        xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_grab_key_checked(connection, 0, root, modifiers, keycode(keysym), XCB_GRAB_MODE_ASYNC,
                                             XCB_GRAB_MODE_ASYNC));
        const int code = error ? error->error_code : 0;
        std::free(error);
        return code;
    }

    void ungrab(std::uint32_t keysym, std::uint16_t modifiers) const {
        xcb_ungrab_key(connection, keycode(keysym), root, modifiers);
        sync();
    }

    void key(std::uint32_t keysym, bool down) const {
        // XTEST input goes through the server like a real key, so it can trigger another client's
        // passive grab, which an event sent straight to a window would not.
        xcb_test_fake_input(connection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode(keysym), XCB_CURRENT_TIME,
                            XCB_NONE, 0, 0, 0);
        sync();
    }

    // Presses the keys in order and releases them in reverse.
    void type(std::initializer_list<std::uint32_t> keysyms) const {
        // The modifiers come first in the list, so they are already down when the last key is
        // pressed, and they stay down until it is released.
        for (std::uint32_t keysym : keysyms) key(keysym, true);
        for (auto it = std::rbegin(keysyms); it != std::rend(keysyms); ++it) key(*it, false);
    }

    // One press and release flips the lock, so a second call puts it back.
    void toggle(std::uint32_t lockKeysym) const { type({lockKeysym}); }

    xcb_window_t newWindow() const {
        const xcb_window_t window = xcb_generate_id(connection);
        // The window is never mapped: the tests need only a valid id to name as the active one.
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        sync();
        return window;
    }

    void setActiveWindow(std::optional<xcb_window_t> window) const {
        const std::string name = "_NET_ACTIVE_WINDOW";
        // The 0 asks the server to create the atom if nobody has yet, so this works on a display
        // where no window manager ever ran.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
        const xcb_atom_t atom = reply->atom;
        std::free(reply);
        if (window) {
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, atom, XCB_ATOM_WINDOW, 32, 1, &*window);
        } else {
            // No active window is shown by removing the property, not by writing an empty value
            // into it.
            xcb_delete_property(connection, root, atom);
        }
        sync();
    }

private:
    // The server handles one client's requests in order, so once this reply is here, what was sent
    // before it has taken effect. Without the round trip a request could still sit in xcb's output
    // buffer while the test goes on.
    void sync() const { std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); }

    xcb_connection_t* connection;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_key_symbols_t* symbols = nullptr;
};

std::unique_ptr<GlobalHotKeyManager> managerOn(const testing::XvfbDisplay& display) {
    std::string failure;
    std::unique_ptr<X11HotKeyBackend> backend = X11HotKeyBackend::open(display.name(), failure);
    // A failed open is recorded here and passed on as null, since a fatal assertion cannot be used
    // in a function that returns a value; callers assert on the result.
    EXPECT_NE(backend, nullptr) << failure;
    if (!backend) return nullptr;
    return std::make_unique<GlobalHotKeyManager>(std::move(backend));
}

TEST(X11HotKeyBackend, holdsTheKeyAgainstOtherClientsUntilUnregistered) {
    REQUIRE_DISPLAY(display);
    std::unique_ptr<GlobalHotKeyManager> manager = managerOn(*display);
    ASSERT_NE(manager, nullptr);
    OtherClient other(display->name());
    const std::uint16_t controlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

    ASSERT_TRUE(manager->registerHotKey(keyCodeI, control | option, [] {}));
    // X matches a grab on the exact modifier state, so each lock state needs a grab of its own:
    // lock bits 0, 2, 16 and 18. The + 0 turns the enumerators into int, so that the list has a
    // single type.
    for (int lock : {0, XCB_MOD_MASK_LOCK + 0, XCB_MOD_MASK_2 + 0, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2}) {  // Num Lock is Mod2 here
        EXPECT_EQ(other.grab('i', static_cast<std::uint16_t>(controlAlt | lock)), XCB_ACCESS) << "lock bits " << lock;
    }
    EXPECT_EQ(other.grab('i', XCB_MOD_MASK_CONTROL), 0) << "only the registered combination is held";
    other.ungrab('i', XCB_MOD_MASK_CONTROL);

    manager->unregisterAll();
    // Being granted the same combination shows that the release has reached the server, not just
    // the manager's own records.
    EXPECT_EQ(other.grab('i', controlAlt), 0);
    other.ungrab('i', controlAlt);
}

TEST(X11HotKeyBackend, refusesACombinationHeldElsewhereWithTheServersStatus) {
    REQUIRE_DISPLAY(display);
    std::unique_ptr<GlobalHotKeyManager> manager = managerOn(*display);
    ASSERT_NE(manager, nullptr);
    OtherClient other(display->name());
    auto sink = std::make_shared<RecordingLogSink>();
    std::shared_ptr<LogSink> savedSink = Log::installSink(sink);

    // Another program holds ⌃⌥I, but only with Caps Lock lit: a half grab is still a refusal.
    const std::uint16_t controlAltLock = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_LOCK;
    ASSERT_EQ(other.grab('i', controlAltLock), 0);
    const bool registered = manager->registerHotKey(keyCodeI, control | option, [] {});
    // Key code 10 must fail with -2, while a refusal by the server gives 10, the X access error,
    // so the log tells the two apart.
    const bool unmapped = manager->registerHotKey(10, control | option, [] {});
    ASSERT_TRUE(manager->registerHotKey(keyCodeI, control | shift, [] {}));
    // X refuses a grab only when another client holds it, so the server would not object to a
    // repeat on the same connection; the repeat must still fail, and with the same status 10.
    const bool twice = manager->registerHotKey(keyCodeI, control | shift, [] {});
    Log::installSink(savedSink);

    EXPECT_FALSE(registered);
    EXPECT_FALSE(unmapped);
    EXPECT_FALSE(twice) << "a second registration of a live combination";
    std::vector<std::string> errors;
    for (const LogLine& line : sink->lines())
        if (line.level == LogLevel::error && line.category == "GlobalHotKey") errors.push_back(line.message);
    EXPECT_EQ(errors, (std::vector<std::string>{"RegisterEventHotKey failed (status 10) for keyCode 34",
                                                "RegisterEventHotKey failed (status -2) for keyCode 10",
                                                "RegisterEventHotKey failed (status 10) for keyCode 34"}));

    // The refused grab gave back the variants it did get.
    other.ungrab('i', controlAltLock);
    // Had the plain Control+Mod1 grab been kept after the Caps Lock variant was refused, this
    // would return 10.
    EXPECT_EQ(other.grab('i', XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1), 0);
    other.ungrab('i', XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
}

TEST(X11HotKeyBackend, firesOnItsExactCombinationWhateverTheLockKeys) {
    REQUIRE_DISPLAY(display);
    std::unique_ptr<GlobalHotKeyManager> manager = managerOn(*display);
    ASSERT_NE(manager, nullptr);
    OtherClient other(display->name());
    int presses = 0;
    ASSERT_TRUE(manager->registerHotKey(keyCodeI, control | option, [&] { ++presses; }));

    struct Case {
        const char* name;
        std::vector<std::uint32_t> locks;
        std::initializer_list<std::uint32_t> typed;
        bool fires;
    };
    const Case cases[] = {
        {"no lock", {}, {controlLeft, altLeft, 'i'}, true},
        {"Caps Lock", {capsLock}, {controlLeft, altLeft, 'i'}, true},
        {"Num Lock", {numLock}, {controlLeft, altLeft, 'i'}, true},
        {"both locks", {capsLock, numLock}, {controlLeft, altLeft, 'i'}, true},
        {"a modifier missing", {}, {controlLeft, 'i'}, false},
        {"an extra modifier", {capsLock}, {controlLeft, altLeft, shiftLeft, 'i'}, false},
        {"another key", {}, {controlLeft, altLeft, 'o'}, false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        presses = 0;
        // The locks go on before typing and are flipped off again after the check, so the next
        // case starts with none lit.
        for (std::uint32_t lock : testCase.locks) other.toggle(lock);
        other.type(testCase.typed);
        if (testCase.fires) {
            EXPECT_TRUE(testing::runEventLoopUntil([&] { return presses >= 1; }, 3));
        }
        // For a case that must not fire this is the whole time a stray press has to show up; for
        // one that fires, it catches a second call after the first.
        testing::runEventLoopFor(0.2);
        EXPECT_EQ(presses, testCase.fires ? 1 : 0);
        for (std::uint32_t lock : testCase.locks) other.toggle(lock);
    }
}

TEST(X11HotKeyBackend, reportsAKeyHeldThroughAutoRepeatOnce) {
    REQUIRE_DISPLAY(display);
    std::unique_ptr<GlobalHotKeyManager> manager = managerOn(*display);
    ASSERT_NE(manager, nullptr);
    OtherClient other(display->name());
    int presses = 0;
    ASSERT_TRUE(manager->registerHotKey(keyCodeI, control | option, [&] { ++presses; }));

    other.key(controlLeft, true);
    other.key(altLeft, true);
    other.key('i', true);
    testing::runEventLoopFor(1.2);  // past the server's repeat delay
    other.key('i', false);
    testing::runEventLoopFor(0.2);
    EXPECT_EQ(presses, 1);

    // Control and Alt are still down from above, so 'i' alone completes the combination and takes
    // the count from 1 to 2.
    other.key('i', true);
    other.key('i', false);
    other.key(altLeft, false);
    other.key(controlLeft, false);
    EXPECT_TRUE(testing::runEventLoopUntil([&] { return presses == 2; }, 3)) << "a new press counts again";
}

TEST(ApplicationActivationWatch, callsBackWhenTheActiveWindowChanges) {
    REQUIRE_DISPLAY(display);
    OtherClient windowManager(display->name());
    const xcb_window_t editor = windowManager.newWindow();
    const xcb_window_t terminal = windowManager.newWindow();
    // Set before the watch exists, so that the first step, to the terminal, is a change from a
    // known window.
    windowManager.setActiveWindow(editor);
    int activations = 0;
    ApplicationActivationWatch watch([&] { ++activations; }, display->name());
    ASSERT_TRUE(watch.isAvailable());

    struct Step {
        const char* name;
        std::optional<xcb_window_t> active;
        int activationsAfter;
    };
    // Rewriting the same window still makes the server announce a property change, yet the count
    // must stay at 1; losing the active window counts as a change, from 2 to 3.
    const Step steps[] = {
        {"another window", terminal, 1},
        {"the same window rewritten", terminal, 1},
        {"back to the first", editor, 2},
        {"no active window", std::nullopt, 3},
        {"a window again", terminal, 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        windowManager.setActiveWindow(step.active);
        testing::runEventLoopUntil([&] { return activations >= step.activationsAfter; }, 3);
        // In the rewritten step the count is already reached, so only this extra time lets an
        // unwanted callback show.
        testing::runEventLoopFor(0.1);
        EXPECT_EQ(activations, step.activationsAfter);
    }
}

TEST(ApplicationActivationWatch, staysSilentWithoutADisplay) {
    auto sink = std::make_shared<RecordingLogSink>();
    std::shared_ptr<LogSink> savedSink = Log::installSink(sink);
    int activations = 0;
    {
        // The inner block destroys the watch while the recording sink is still installed, so a
        // line logged on destruction would be compared too.
        ApplicationActivationWatch watch([&] { ++activations; }, std::string("not a display"));
        EXPECT_FALSE(watch.isAvailable());
        testing::runEventLoopFor(0.1);
    }
    Log::installSink(savedSink);

    EXPECT_EQ(activations, 0);
    const std::vector<LogLine> expected{
        {LogLevel::info, "AppDelegate",
         "application activation watch unavailable: cannot connect to the X display \"not a display\""}};
    EXPECT_EQ(sink->lines(), expected);
}

} // namespace
} // namespace torvel
