/*
 * Sends hook events through a real bridge process to the launched app, then checks what ends up in
 * a diagnostics archive, in the settings file and in the settings window. The fixture launches the
 * app and makes sure its hook server listens; each test starts a bridge, turns the event loop
 * until the app state knows the session, and only then exports or reads anything back. The code is
 * built only where TORVEL_BRIDGE_BINARY is defined.
 */
#include "Torvel/Analytics/UsageStatistics.h"
#include "Torvel/Diagnostics/DiagnosticsExporter.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/SettingsNavigation.h"
#include "Torvel/SettingsUI/SettingsShellModel.h"
#include "Torvel/Shell/AppDelegate.h"
#include "Torvel/Store/AppState.h"

#include "Support/BridgeRun.h"
#include "Support/EventLoop.h"
#include "Support/QuickViewHost.h"
#include "TorvelTests/Diagnostics/DiagnosticsExporterTestFixture.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"
#include "TorvelTests/Shell/AppDelegateTestServices.h"

#include <gtest/gtest.h>

#include <QQuickItem>

#include <algorithm>
#include <filesystem>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::BridgeRun;
using testing::DiagnosticsExporterHarness;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;

// Sixteen characters, longer than both shortened forms expected in the archive: 8 in the sessions
// and 12 in the events.
constexpr const char* sessionId = "abcdef1234567890";

// The launched app, its hook server and the real bridge, then the About page's export.
class DiagnosticsExportEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp before the app is built, and the test body does not run, so
        // delegate is never used while null.
        if (!DiagnosticsExporterHarness::unzipIsInstalled()) GTEST_SKIP() << "unzip is not installed (scripts/install-deps installs it)";
        delegate = std::make_unique<AppDelegate>(fakes.services());
        delegate->applicationDidFinishLaunching();
        ASSERT_TRUE(delegate->hookServer() && delegate->hookServer()->isListening());
    }

    testing::HookServerTestEnvironment environment;
    testing::AppDelegateTestServices fakes;
    DiagnosticsExporterHarness harness;
    // Declared last, so the app is destroyed first, while the fakes and the environment it was
    // given still exist.
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(DiagnosticsExportEndToEnd, theArchiveTellsTheSessionAndItsEventButNoWordOfThePrompt) {
    BridgeRun prompt(environment.bridgeEnvironment(),
                     std::string(R"({"hook_event_name":"UserPromptSubmit","session_id":")") + sessionId +
                         R"(","prompt":"plum words","cwd":")" + environment.file("home") + R"(/code/orchard"})");
    // The hook server lives in this process, so the loop has to turn while the bridge runs.
    // Waiting for the session and the event as well keeps the export from starting on an empty
    // state.
    ASSERT_TRUE(runEventLoopUntil([&] {
        return prompt.poll() && delegate->appState().sessionMap().contains(sessionId) &&
               !delegate->appState().recentHookEvents().empty();
    }, 20));

    DiagnosticsExporter exporter(harness.services(environment.file("home"), [this] {
        return fakes.settingsWindow.appState.data();
    }));
    const std::string archive = harness.output.file("report.zip");
    ASSERT_TRUE(harness.exportTo(exporter, archive));
    // The message is evaluated only when the check fails, and then alerts has a front element to
    // show.
    ASSERT_TRUE(harness.alerts.empty()) << harness.alerts.front().second;
    const std::string root = harness.unpack(archive);
    ASSERT_FALSE(root.empty());

    const JSON sessions = JSON::parse(DiagnosticsExporterHarness::read(root + "/state/sessions.json"));
    ASSERT_EQ(sessions.size(), 1u) << sessions.dump();
    EXPECT_EQ(sessions[0]["id"], "abcdef12");
    EXPECT_EQ(sessions[0]["source"], "claude");
    // Only the last folder of the working directory is kept: home/code/orchard becomes orchard.
    EXPECT_EQ(sessions[0]["cwd"], "orchard");
    EXPECT_FALSE(sessions[0].contains("lastUserPrompt"));

    const JSON events = JSON::parse(DiagnosticsExporterHarness::read(root + "/state/hook-events.json"));
    ASSERT_FALSE(events.empty());
    const JSON& event = events.back();
    EXPECT_EQ(event["sessionId"], "abcdef123456");
    EXPECT_EQ(event["eventName"], "UserPromptSubmit");
    const JSON& keys = event["payloadKeys"];
    // The key's name is listed although the text under it must appear nowhere.
    EXPECT_NE(std::find(keys.begin(), keys.end(), "prompt"), keys.end()) << keys.dump();
    EXPECT_FALSE(event.contains("promptPreview"));
    EXPECT_TRUE(event["timestamp"].get<std::string>().ends_with("Z"));
    // Compares lengths, 24 characters, so the millisecond form is checked without fixing the
    // moment of the event.
    EXPECT_EQ(event["timestamp"].get<std::string>().size(), std::string("2025-01-31T09:05:00.000Z").size());

    // Searches every unpacked file, not just the two read above, for the prompt's words and for
    // the full home path.
    for (const auto& [path, text] : DiagnosticsExporterHarness::files(root)) {
        EXPECT_EQ(text.find("plum words"), std::string::npos) << path;
        EXPECT_EQ(text.find(environment.file("home")), std::string::npos) << path;
    }
}

TEST_F(DiagnosticsExportEndToEnd, aDefaultBuildKeepsNoStatisticsAndShowsNoStatisticsRow) {
    BridgeRun start(environment.bridgeEnvironment(),
                    std::string(R"({"hook_event_name":"SessionStart","session_id":")") + sessionId + R"(","cwd":"/w"})");
    ASSERT_TRUE(runEventLoopUntil([&] { return start.poll() && delegate->appState().sessionMap().contains(sessionId); }, 20));
    // Moves the app's clock on by 172'800 s and fires the timer by hand, so work that waits for a
    // day to pass gets its chance before the settings are read.
    fakes.now = addingSeconds(fakes.now, 2 * 86'400);
    delegate->hookRepairTimerFired();
    runEventLoopFor(0.1);
    // The keys are looked up in the file, so pending changes have to reach it first, or a missing
    // key would prove nothing.
    environment.settings->writeIfUnsaved();

    EXPECT_FALSE(UsageStatistics::shared().buildAllowsSending());
    const UserDefaults::Dictionary stored = UserDefaults::atFilePath(environment.file("settings.json"))->persistentDomain();
    for (const std::string_view key :
         {UsageStatistics::switchKey, UsageStatistics::idKey, UsageStatistics::announcedKey, UsageStatistics::lastPingKey,
          UsageStatistics::originKey, UsageStatistics::sessionSeenKey, UsageStatistics::disclosureRequiredKey,
          UsageStatistics::disclosureSeenKey, UsageStatistics::countsDisclosureRequiredKey,
          UsageStatistics::countsDisclosureSeenKey}) {
        EXPECT_FALSE(stored.contains(key)) << key;
    }

    L10n l10n{[] { return std::vector<std::string>{"en"}; }};
    SettingsNavigation navigation;
    SettingsShellModel shell{l10n, navigation, {}};
    // Declared after shell, so the view goes first and its QML never holds a pointer to a
    // destroyed shell.
    testing::QuickViewHost view("Torvel.SettingsUI", "SettingsView.qml",
                                QVariantMap{{"shell", QVariant::fromValue(static_cast<QObject*>(&shell))}},
                                QColor(Qt::white), QSize(640, 680));
    // Shows that the page really loaded. Without this, the checks below would also pass on an
    // empty window, since they accept an item that does not exist.
    ASSERT_NE(view.item("generalPage"), nullptr);
    QQuickItem* privacy = view.item("generalPrivacySection");
    EXPECT_TRUE(!privacy || !privacy->isVisible()) << "no statistics row promises a send";
    QQuickItem* toggle = view.item("shareUsageStatisticsToggle");
    EXPECT_TRUE(!toggle || !toggle->isVisible());
    view.grab("settings-general-without-statistics");
}

} // namespace
} // namespace torvel

#endif
