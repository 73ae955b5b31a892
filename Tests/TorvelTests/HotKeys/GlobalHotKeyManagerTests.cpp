/*
 * Checks the hot key manager against a fake backend, and the key code table by its values. In most
 * manager tests the fixture gives the fake to the manager, keeps a raw pointer to it for
 * simulating presses, and shares a record that stays readable once the manager is gone. A press
 * only queues its handler, so a test has to turn the event loop before it can expect one to have
 * run. Each manager counts its ids from 1, which is why tests press 1 for the first registration.
 */
#include "Support/EventLoop.h"
#include "Torvel/HotKeys/GlobalHotKeyManager.h"
#include "Torvel/HotKeys/HotKeyBackend.h"
#include "Torvel/HotKeys/KeyCodeTable.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Log/RecordingLogSink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {
namespace {

// One bit each, at the positions AppKit uses for its modifier flags, so combinations are built
// with `|`: `control | option` is 0xC0000. Both conversions tested below start from this layout.
constexpr std::uint64_t command = 0x100000;
constexpr std::uint64_t shift = 0x20000;
constexpr std::uint64_t option = 0x80000;
constexpr std::uint64_t control = 0x40000;

struct Grab {
    std::uint32_t id = 0;
    std::uint16_t keyCode = 0;
    std::uint64_t modifiers = 0;

    bool operator==(const Grab&) const = default;
};

// What the fake backend saw; outlives the backend, which the manager owns.
struct BackendRecord {
    std::vector<Grab> grabs;
    // Key codes the fake refuses, as if another program had grabbed them already.
    std::set<std::uint16_t> takenKeyCodes;
    int ungrabAllCalls = 0;
};

class FakeHotKeyBackend final : public HotKeyBackend {
public:
    explicit FakeHotKeyBackend(std::shared_ptr<BackendRecord> record) : record(std::move(record)) {}

    bool isAvailable() const override { return true; }
    std::string unavailableReason() const override { return {}; }
    bool grab(std::uint32_t id, std::uint16_t keyCode, std::uint64_t modifiers, int& status,
              std::string& failure) override {
        // Recorded before the refusal is decided, so `grabs` lists attempts and not only
        // successes. `status` and `failure` are written only on refusal.
        record->grabs.push_back({id, keyCode, modifiers});
        if (record->takenKeyCodes.count(keyCode)) {
            status = 10;
            failure = "taken";
            return false;
        }
        return true;
    }
    void ungrab(std::uint32_t) override {}
    void ungrabAll() override { ++record->ungrabAllCalls; }

    // Plays the part of the display server: reports the id as pressed whether or not it is
    // registered, which lets tests send stale and unknown ids.
    void press(std::uint32_t id) const { reportPressed(id); }

private:
    std::shared_ptr<BackendRecord> record;
};

struct ManagerFixture {
    std::shared_ptr<BackendRecord> record = std::make_shared<BackendRecord>();
    FakeHotKeyBackend* backend = nullptr;
    std::unique_ptr<GlobalHotKeyManager> manager;

    ManagerFixture() {
        auto fake = std::make_unique<FakeHotKeyBackend>(record);
        // Taken before the move, since `fake` is empty after it. The manager owns the backend, so
        // this pointer dangles as soon as the manager is reset.
        backend = fake.get();
        manager = std::make_unique<GlobalHotKeyManager>(std::move(fake));
    }
};

// Diverts the log for the life of the object. The member order matters: the sink must exist before
// it is installed, and the sink it replaces is kept for the destructor to put back. Create it
// ahead of the manager whose lines it should catch.
struct RecordedLog {
    std::shared_ptr<RecordingLogSink> sink = std::make_shared<RecordingLogSink>();
    std::shared_ptr<LogSink> saved = Log::installSink(sink);
    ~RecordedLog() { Log::installSink(saved); }

    std::vector<LogLine> lines(const std::string& category) const {
        std::vector<LogLine> found;
        // Debug lines are left out, so expected lists need not follow them.
        for (const LogLine& line : sink->lines())
            if (line.category == category && line.level != LogLevel::debug) found.push_back(line);
        return found;
    }
};

// The refused key code 34 uses up id 1, key code 16 gets 2, and the one after `unregisterAll` gets
// 3 instead of starting over. Since ids are not reused, a late press of an old hot key cannot
// reach a new one.
TEST(GlobalHotKeyManager, spendsAnIdOnEveryRegistrationEvenRefusedOnesAndAcrossUnregisterAll) {
    RecordedLog log;
    ManagerFixture fixture;
    fixture.record->takenKeyCodes = {34};

    EXPECT_FALSE(fixture.manager->registerHotKey(34, control | option, [] {}));
    EXPECT_TRUE(fixture.manager->registerHotKey(16, control | option, [] {}));
    fixture.manager->unregisterAll();
    EXPECT_TRUE(fixture.manager->registerHotKey(0, command | shift, [] {}));

    const std::vector<Grab> expected{{1, 34, control | option}, {2, 16, control | option}, {3, 0, command | shift}};
    EXPECT_EQ(fixture.record->grabs, expected);
    EXPECT_EQ(fixture.record->ungrabAllCalls, 1);
    const std::vector<LogLine> expectedLines{
        {LogLevel::error, "GlobalHotKey", "RegisterEventHotKey failed (status 10) for keyCode 34"}};
    EXPECT_EQ(log.lines("GlobalHotKey"), expectedLines);
}

TEST(GlobalHotKeyManager, runsTheHandlerOfAPressLaterOnTheMainThread) {
    ManagerFixture fixture;
    int toggles = 0;
    int approvals = 0;
    ASSERT_TRUE(fixture.manager->registerHotKey(34, control | option, [&] { ++toggles; }));
    ASSERT_TRUE(fixture.manager->registerHotKey(16, control | option, [&] { ++approvals; }));

    fixture.backend->press(1);
    EXPECT_EQ(toggles, 0) << "the handler must not run inside the backend's event dispatch";
    EXPECT_TRUE(testing::runEventLoopUntil([&] { return toggles == 1; }));
    // A second press of the same id shows that a registration outlasts its first delivery.
    fixture.backend->press(1);
    EXPECT_TRUE(testing::runEventLoopUntil([&] { return toggles == 2; }));
    EXPECT_EQ(approvals, 0);
}

// In the first case the id is still valid when pressed and gone when delivered, so the manager has
// to look it up at delivery. In the second the same combination is registered again under id 2, so
// a press of 1 must not reach the new handler.
TEST(GlobalHotKeyManager, ignoresPressesOfHotKeysNoLongerRegistered) {
    struct Case {
        const char* name;
        bool unregisterBeforeDelivery;
        std::uint32_t pressedID;
    };
    const Case cases[] = {
        {"a press queued before unregisterAll", true, 1},
        {"an id from before unregisterAll", false, 1},
        {"an id never handed out", false, 99},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        ManagerFixture fixture;
        int oldPresses = 0;
        int newPresses = 0;
        ASSERT_TRUE(fixture.manager->registerHotKey(34, control | option, [&] { ++oldPresses; }));
        if (testCase.unregisterBeforeDelivery) {
            fixture.backend->press(testCase.pressedID);
            fixture.manager->unregisterAll();
        } else {
            fixture.manager->unregisterAll();
            // Same combination again: only the id tells the two registrations apart.
            ASSERT_TRUE(fixture.manager->registerHotKey(34, control | option, [&] { ++newPresses; }));
            fixture.backend->press(testCase.pressedID);
        }
        // There is no condition to wait for when nothing should happen, so the loop turns for a
        // fixed time, long enough for a queued press to be delivered.
        testing::runEventLoopFor(0.1);
        EXPECT_EQ(oldPresses, 0);
        EXPECT_EQ(newPresses, 0);
    }
}

TEST(GlobalHotKeyManager, releasesEveryGrabAndDropsPendingPressesWhenDestroyed) {
    ManagerFixture fixture;
    int presses = 0;
    ASSERT_TRUE(fixture.manager->registerHotKey(34, control | option, [&] { ++presses; }));
    fixture.backend->press(1);

    // The press is still queued here, and its delivery must not touch the destroyed manager. From
    // this line on only `record` may be used, no longer `backend`.
    fixture.manager.reset();
    testing::runEventLoopFor(0.1);

    EXPECT_EQ(fixture.record->ungrabAllCalls, 1);
    EXPECT_EQ(presses, 0);
}

// The handler removes its own registration while it runs, so the manager has to keep the closure
// alive until the call returns. `label` is captured by value and read after `unregisterAll`; if
// the closure had been destroyed by then, that read would be of freed memory.
TEST(GlobalHotKeyManager, letsAHandlerRebuildTheHotKeys) {
    ManagerFixture fixture;
    std::vector<std::string> ran;
    GlobalHotKeyManager& manager = *fixture.manager;
    const std::string label = "rebuilt after a settings change";
    ASSERT_TRUE(manager.registerHotKey(34, control | option, [&manager, &ran, label] {
        manager.unregisterAll();
        manager.registerHotKey(34, control | option, [] {});
        ran.push_back(label);  // the closure's own state must survive the rebuild
    }));

    fixture.backend->press(1);
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return !ran.empty(); }));
    EXPECT_EQ(ran, std::vector<std::string>{label});
    EXPECT_EQ(fixture.record->grabs.back(), (Grab{2, 34, control | option}));
}

TEST(GlobalHotKeyManager, refusesEveryRegistrationWithoutADisplayAndSaysWhyOnce) {
    const char* savedDisplay = std::getenv("DISPLAY");
    // Copied into a string because the pointer from `getenv` may no longer be valid once the
    // variable is removed.
    const std::optional<std::string> saved = savedDisplay ? std::optional<std::string>(savedDisplay) : std::nullopt;
    ::unsetenv("DISPLAY");
    RecordedLog log;
    {
        // This constructor takes no fake, so the manager picks its own backend. The inner scope
        // ends its life before `DISPLAY` is put back.
        GlobalHotKeyManager manager;
        EXPECT_FALSE(manager.registerHotKey(34, control | option, [] {}));
        EXPECT_FALSE(manager.registerHotKey(16, control | option, [] {}));
    }
    if (saved) ::setenv("DISPLAY", saved->c_str(), 1);

    // The reason is logged once for both attempts, while each refusal adds an error line of its
    // own with its key code.
    const std::vector<LogLine> expected{
        {LogLevel::info, "GlobalHotKey", "global hot keys unavailable: no X display (DISPLAY is not set)"},
        {LogLevel::error, "GlobalHotKey", "RegisterEventHotKey failed (status -1) for keyCode 34"},
        {LogLevel::error, "GlobalHotKey", "RegisterEventHotKey failed (status -1) for keyCode 16"},
    };
    EXPECT_EQ(log.lines("GlobalHotKey"), expected);
}

// Each flag maps to one Carbon bit and the results are joined: `control | option` gives 0x1000 |
// 0x800 = 0x1800. Bits outside the four modifiers are dropped, even next to a valid one.
TEST(GlobalHotKeyManager, convertsModifierFlagsToCarbonModifiers) {
    const std::pair<std::uint64_t, std::uint32_t> cases[] = {
        {0, 0},
        {command, 0x100},
        {shift, 0x200},
        {option, 0x800},
        {control, 0x1000},
        {control | option, 0x1800},
        {command | shift | option | control, 0x1B00},
        // Caps Lock, Function, device-dependent low bits: not modifiers of a hot key.
        {0x10000 | 0x800000 | 0xFFFF, 0},
        {command | 0x10000, 0x100},
    };
    for (const auto& [flags, carbon] : cases) {
        EXPECT_EQ(GlobalHotKeyManager::carbonModifiers(flags), carbon) << std::hex << flags;
    }
}

// For printable Latin-1 characters an X11 keysym equals the character code, so the expected values
// can be written as characters; the function and editing keys lie from 0xff00 up. Virtual key
// codes follow key positions and not the alphabet or number order: 22 is '6' and 23 is '5'.
TEST(KeyCodeTable, mapsBindableVirtualKeyCodesToKeysyms) {
    const std::pair<std::uint16_t, std::uint32_t> cases[] = {
        {0, 'a'},      {34, 'i'},     {16, 'y'},     {45, 'n'},     {17, 't'},     {18, '1'},
        {22, '6'},     {23, '5'},     {29, '0'},     {24, '='},     {27, '-'},     {30, ']'},
        {33, '['},     {39, '\''},    {41, ';'},     {42, '\\'},    {43, ','},     {44, '/'},
        {47, '.'},     {49, ' '},     {50, '`'},     {122, 0xffbe}, {120, 0xffbf}, {99, 0xffc0},
        {118, 0xffc1}, {96, 0xffc2},  {109, 0xffc7}, {103, 0xffc8}, {111, 0xffc9}, {36, 0xff0d},
        {48, 0xff09},  {51, 0xff08},  {53, 0xff1b},  {123, 0xff51}, {124, 0xff53}, {125, 0xff54},
        {126, 0xff52},
    };
    for (const auto& [keyCode, keysym] : cases) {
        EXPECT_EQ(KeyCodeTable::keysym(keyCode), std::optional<std::uint32_t>(keysym)) << keyCode;
    }
    // A code without a key must give none instead of a keysym of 0, up to 65535, the largest value
    // the type holds.
    for (std::uint16_t unmapped : {10, 52, 54, 55, 56, 57, 58, 59, 65, 76, 82, 102, 127, 65535}) {
        EXPECT_EQ(KeyCodeTable::keysym(unmapped), std::nullopt) << unmapped;
    }
}

TEST(KeyCodeTable, givesEveryMappedKeyCodeItsOwnKeysym) {
    std::set<std::uint32_t> keysyms;
    int mapped = 0;
    // The counter is wider than a key code on purpose: a 16-bit one would wrap from 65535 to 0 and
    // the loop would never end.
    for (std::uint32_t keyCode = 0; keyCode <= 0xFFFF; ++keyCode) {
        if (std::optional<std::uint32_t> keysym = KeyCodeTable::keysym(static_cast<std::uint16_t>(keyCode))) {
            ++mapped;
            EXPECT_TRUE(keysyms.insert(*keysym).second) << "keysym 0x" << std::hex << *keysym << " appears twice";
        }
    }
    EXPECT_EQ(mapped, 60 + 8);  // the named keys, plus Return, Tab, Delete, Escape and the arrows
}

// Command becomes Mod4 and option becomes Mod1. The masks are joined like the flags, so `control |
// option` gives 4 | 8 = 12 and all four together give 77.
TEST(KeyCodeTable, mapsModifierFlagsToTheCoreX11Mask) {
    constexpr std::uint16_t shiftMask = 1, controlMask = 4, mod1 = 8, mod4 = 64;
    const std::pair<std::uint64_t, std::uint16_t> cases[] = {
        {0, 0},
        {command, mod4},
        {control, controlMask},
        {option, mod1},
        {shift, shiftMask},
        {control | option, controlMask | mod1},
        {command | shift | option | control, mod4 | shiftMask | mod1 | controlMask},
        // Caps Lock is never part of a hot key; the lock keys are ignored at grab time.
        {0x10000 | 0x800000 | 0xFFFF, 0},
    };
    for (const auto& [flags, mask] : cases) {
        EXPECT_EQ(KeyCodeTable::x11Modifiers(flags), mask) << std::hex << flags;
    }
}

} // namespace
} // namespace torvel
