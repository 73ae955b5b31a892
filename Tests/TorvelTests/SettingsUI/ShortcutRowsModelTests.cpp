/*
 * Drives the settings' shortcut rows through recording, cancelling and removing a key combination,
 * and checks both what the rows show and what ShortcutActions keeps. Keys go in through handleKey,
 * and the outcome is read back from the row maps and the stored bindings. Two counters sit behind
 * the controller's hooks: starting a recording suspends the hot keys, and however the recording
 * ends they must be registered again, or the app would be left without its shortcuts.
 */
#include "Torvel/SettingsUI/ShortcutRowsModel.h"

#include "Support/TemporarySettings.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/SettingsWindowController.h"
#include "TorvelCore/SettingsUI/HotKeyRecorderRules.h"

#include <gtest/gtest.h>

#include <QVariantMap>

namespace torvel {
namespace {

using namespace HotKeyRecorderRules;

struct ShortcutFixture : ::testing::Test {
    testing::TemporarySettings settings;
    // Pins the language to English, because the rows' texts are compared word for word.
    L10n l10n{[] { return std::vector<std::string>{"en"}; }};
    SettingsWindowController hooks = SettingsWindowController::standIn();
    int suspended = 0;
    int registered = 0;

    ShortcutFixture() {
        hooks.suspendShortcuts = [this] { ++suspended; };
        hooks.reregisterShortcuts = [this] { ++registered; };
    }

    // Asks the model for its rows anew on each call, so a check sees the state after the last
    // action and not an older copy.
    static QVariantMap row(const ShortcutRowsModel& model, int index) { return model.rows().at(index).toMap(); }
};

TEST_F(ShortcutFixture, recordsACombinationWithAModifierAndSwitchesTheActionOn) {
    ShortcutRowsModel model({ShortcutAction::approveAlways, ShortcutAction::skipQuestion}, &l10n, &hooks);
    EXPECT_EQ(row(model, 0).value("state"), "off");
    EXPECT_EQ(row(model, 0).value("description"), "For the rest of the session; a permanent rule in Codex.");

    model.startRecording("approveAlways");
    EXPECT_EQ(suspended, 1);
    EXPECT_EQ(row(model, 0).value("state"), "recording");
    EXPECT_EQ(model.recordingHint(), "Needs Ctrl, Alt or Super. Esc cancels.");

    EXPECT_TRUE(model.handleKey(0, 0x20000));  // Shift-A: ignored, still recording
    EXPECT_EQ(model.recordingAction(), ShortcutAction::approveAlways);
    // The extra 0x1 bit must not reach the stored binding, which is compared below with control
    // and option alone.
    EXPECT_TRUE(model.handleKey(0, controlFlag | optionFlag | 0x1));
    EXPECT_EQ(model.recordingAction(), std::nullopt);
    EXPECT_EQ(registered, 1);
    const ShortcutBinding stored = ShortcutActions::binding(ShortcutAction::approveAlways);
    // Key code 0 is a real key here, so zero cannot be read as "no key recorded".
    EXPECT_EQ(stored.keyCode, 0);
    EXPECT_EQ(stored.modifiers, controlFlag | optionFlag);
    EXPECT_TRUE(ShortcutActions::isEnabledByItsOwnSwitch(ShortcutAction::approveAlways));
    EXPECT_EQ(row(model, 0).value("state"), "on");
}

TEST_F(ShortcutFixture, everyEndOfARecordingRegistersTheHotKeysAgain) {
    {
        ShortcutRowsModel model({ShortcutAction::approveAlways, ShortcutAction::skipQuestion}, &l10n, &hooks);
        model.startRecording("approveAlways");
        // Escape cancels even with a modifier held that would otherwise make a valid combination,
        // and nothing is written under the action's key.
        EXPECT_TRUE(model.handleKey(escapeKeyCode, commandFlag));
        EXPECT_EQ(registered, 1);
        EXPECT_FALSE(settings.defaults->objectForKey(ShortcutActions::keyCodeKey(ShortcutAction::approveAlways)));

        model.startRecording("approveAlways");
        // Starting on another row ends the first recording without a key: the count goes from 1 to
        // 2 and row 0 falls back to "off".
        model.startRecording("skipQuestion");
        EXPECT_EQ(registered, 2);
        EXPECT_EQ(row(model, 0).value("state"), "off");
        EXPECT_EQ(row(model, 1).value("state"), "recording");
    }
    // The block went away while recording.
    EXPECT_EQ(registered, 3);
    EXPECT_EQ(suspended, 3);
}

TEST_F(ShortcutFixture, removingKeepsTheCombinationAndConflictsNameTheOtherAction) {
    ShortcutRowsModel model({ShortcutAction::togglePanel, ShortcutAction::approve, ShortcutAction::approveAlways}, &l10n,
                            &hooks);
    const ShortcutBinding approve = ShortcutActions::binding(ShortcutAction::approve);
    // All three actions now hold the same keys, yet only the first two rows report a conflict:
    // approveAlways, never switched on here, neither shows one nor is named by the others.
    ShortcutActions::setBinding(ShortcutAction::togglePanel, approve.keyCode, approve.modifiers);
    ShortcutActions::setBinding(ShortcutAction::approveAlways, approve.keyCode, approve.modifiers);
    EXPECT_EQ(row(model, 0).value("conflict"), "Conflicts with Approve");
    EXPECT_EQ(row(model, 1).value("conflict"), "Conflicts with Toggle Panel");
    EXPECT_EQ(row(model, 2).value("conflict"), "");

    model.clear("togglePanel");
    // The setBinding calls above bypass the hooks, so this single registration comes from clear
    // alone.
    EXPECT_EQ(registered, 1);
    EXPECT_EQ(row(model, 0).value("state"), "off");
    EXPECT_EQ(row(model, 1).value("conflict"), "");
    EXPECT_EQ(ShortcutActions::binding(ShortcutAction::togglePanel).keyCode, approve.keyCode);
}

} // namespace
} // namespace torvel
