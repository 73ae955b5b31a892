/*
 * Runs the usage bridge's whole path in a temporary home, from the switch on the settings page to
 * the line printed in a terminal. Toggling the switch writes a statusLine command into Claude
 * Code's settings file, and the test takes its command from there instead of composing one. The
 * app's wording is then synced to a display file, the bridge binary is copied in, and the command
 * is run through the shell with rate limits on standard input. The order matters: the command
 * exists only once the consent has been stored, and the bridge needs both files in place before it
 * runs.
 */
#include "Support/EventLoop.h"
#include "Support/QuickViewHost.h"
#include "Support/TemporaryHome.h"
#include "Support/TemporarySettings.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/Settings/SettingsManager.h"
#include "TorvelCore/AccountUsage/Bridge/UsageBridgeConsent.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Installer/ConfigInstaller+JSON.h"
#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/UsagePicker/StatusLineDisplayFile.h"

#include <gtest/gtest.h>

#include <QQuickItem>

#include <chrono>
#include <filesystem>

namespace torvel {
namespace {

// Gives a time relative to the real clock as decimal epoch seconds, because the bridge runs as its
// own process and takes no clock from the test.
std::string secondsFromNow(std::int64_t seconds) {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(WallClock::now().time_since_epoch()).count() + seconds);
}

// The Usage page's switch turns the bridge on in a real Claude folder; the app's wording then
// reaches the real bridge, which Claude Code runs through the shell with its rate limits.
TEST(UsageBridgeEndToEnd, theSwitchInstallsTheStatusLineAndTheBridgePrintsTheAppsWording) {
    testing::TemporaryHome home{"torvel-usage-e2e"};
    testing::TemporarySettings settings;
    SettingsManager::registerDefaults(*settings.defaults);
    const std::string claude = home.path() + "/.claude";
    std::filesystem::create_directories(claude);
    home.write(".claude/settings.json", "{}");
    // Points the app at the temporary Claude folder, so the switch edits that settings file and
    // not the one of whoever runs the test.
    settings.defaults->set(claude, ClaudeConfigPaths::preferenceKey);

    testing::QuickViewHost page(QStringLiteral("Torvel.SettingsUI"), QStringLiteral("UsageSettingsPage.qml"), QVariantMap(),
                                QColor(244, 244, 245), QSize(600, 1000));
    QQuickItem* toggle = page.item("usageBridgeToggle");
    ASSERT_TRUE(toggle);
    // Raises the row's signal directly with the new value, which runs the page's handler without a
    // simulated click.
    QMetaObject::invokeMethod(toggle, "toggled", Q_ARG(bool, true));
    // The consent is answered later, so the settings file may be read only after the enabled key
    // has turned true; the wait gives up after 10 seconds.
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return settings.defaults->boolForKey(UsageBridgeConsent::enabledKey); }, 10));
    const std::optional<OrderedJSON> written = ConfigInstaller::parseJSONFile(claude + "/settings.json");
    ASSERT_TRUE(written && written->contains("statusLine"));
    const std::string command = (*written)["statusLine"]["command"];

    // What the store does at the end of a usage fold.
    const L10n& l10n = L10n::shared();
    // The words come from the same string table the app uses. The file lands in .torvel, a folder
    // that must exist before the binary can be copied into it.
    StatusLineDisplayFile::sync(*settings.defaults, {l10n["um_head_five"], l10n["um_head_week"], l10n["um_compact_left"]});
    EXPECT_EQ(FileContents::read(home.path() + "/.torvel/statusline-display.json"),
              bytesOf(R"({"five":"5h","frame":"left","leftFormat":"%@ left","schema":1,"week":"7d"})"));

    // The hook install puts the bridge beside the app's files.
    std::filesystem::copy_file(TORVEL_BRIDGE_BINARY, home.path() + "/.torvel/torvel-bridge");
    CommandRequest run;
    run.executable = "/bin/sh";
    run.arguments = {"-c", command};
    run.environment = std::map<std::string, std::string>{{"HOME", home.path()}, {"PATH", "/usr/bin:/bin"}};
    // The bridge is handed used percentages and prints what is left: 42 used gives 100 - 42 = 58,
    // and 7 used gives 93. Both resets lie ahead, one hour and one day from now.
    run.standardInput = R"({"session_id":"s-1","model":{"id":"m"},"rate_limits":{"five_hour":{"used_percentage":42,"resets_at":)" +
                        secondsFromNow(3600) + R"(},"seven_day":{"used_percentage":7,"resets_at":)" + secondsFromNow(86400) + "}}}";
    run.timeLimit = 10;
    const CommandResult result = CommandRunner().run(run);
    EXPECT_EQ(result.standardOutput, "5h 58% left \u00B7 7d 93% left\n") << result.standardError;
}

} // namespace
} // namespace torvel
