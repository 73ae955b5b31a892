#include "Torvel/SettingsUI/CLIStatusRowModel.h"
#include "Torvel/SettingsUI/Pages/AgentsPageModel.h"

#include "Support/EventLoop.h"
#include "Support/RecordingOpener.h"
#include "Support/TemporaryFolder.h"
#include "TorvelTests/Codex/CodexTrustTestServices.h"
#include "Torvel/Codex/CodexHookTrustModel.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/AgentHookMutation.h"
#include "Torvel/Card/TorvelFontBook.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>

namespace torvel {
namespace {

using testing::RecordingOpener;

// Hook writes that touch no agent's files: they store the switch and answer as told.
struct FakeWrites {
    testing::TemporaryFolder folder{"torvel-agent-row"};
    std::shared_ptr<UserDefaults> defaults = UserDefaults::atFilePath(folder.path() + "/settings.json");
    std::atomic<bool> succeeds{true};
    std::atomic<bool> installedAfter{true};
    std::atomic<int> writes{0};
    std::atomic<int> walks{0};
    std::mutex lock;
    std::vector<std::pair<std::string, bool>> switched;

    InstallerHost host() const {
        InstallerHost made;
        made.homeDir = folder.path();
        made.defaults = defaults;
        made.claudeConfigDir = [home = folder.path()] { return home + "/.claude"; };
        return made;
    }

    AgentHookWrites service() {
        AgentHookWrites service;
        service.host = [this] { return host(); };
        service.setEnabled = [this](const std::string& source, bool enabled) {
            defaults->set(enabled, "cli_enabled_" + source);
            std::lock_guard guard(lock);
            switched.emplace_back(source, enabled);
            ++writes;
            return succeeds.load();
        };
        service.isInstalled = [this](const std::string&) { return installedAfter.load(); };
        service.setClaudeHooksEnabled = [this](bool) {
            ++writes;
            return succeeds.load();
        };
        service.claudeHooksRemovable = [this] { return installedAfter.load(); };
        service.walkStatuses = [this](bool, const CLIStatusWalk::Done& done) {
            ++walks;
            done({{"codex", installedAfter.load()}});
        };
        return service;
    }
};

struct RowFixture : ::testing::Test {
    FakeWrites fake;
    AgentHookMutation mutation;
    L10n l10n{[] { return std::vector<std::string>{"en"}; }};
    RecordingOpener opener;
    testing::CodexTrustTestServices trustServices;
    CodexHookTrustModel trust{trustServices.services()};
    int toggles = 0;

    CLIStatusRowModel::Services services() {
        return {.writes = fake.service(), .mutation = &mutation, .l10n = &l10n, .opener = &opener, .codexTrust = &trust};
    }
    std::unique_ptr<CLIStatusRowModel> row(const std::string& source, bool exists, bool installed = false) {
        return std::make_unique<CLIStatusRowModel>(
            CLIStatusRowModel::Inputs{.name = source == "codex" ? "Codex" : source,
                                        .source = source,
                                        .configPath = "~/.codex/hooks.json",
                                        .fullPath = fake.folder.path() + "/.codex/hooks.json",
                                        .installed = installed,
                                        .exists = exists,
                                        .removableHooks = std::nullopt},
            services(), [this] { ++toggles; });
    }
    bool settle() {
        return testing::runEventLoopUntil([this] { return !mutation.isBusy(); });
    }
};

TEST_F(RowFixture, enablingCodexInstallsUnderTheGateAndShowsThePath) {
    auto codex = row("codex", true);
    EXPECT_FALSE(codex->enabled());
    EXPECT_EQ(codex->codexLine(), "detected");
    EXPECT_EQ(codex->statusLine(), "nothing");

    codex->changeEnabled(true);
    EXPECT_TRUE(mutation.isBusy());
    EXPECT_TRUE(codex->changing());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(codex->enabled());
    EXPECT_FALSE(codex->changing());
    EXPECT_EQ(codex->statusLine(), "configPath");
    EXPECT_EQ(codex->statusText(), "~/.codex/hooks.json");
    EXPECT_EQ(codex->codexLine(), "trust");
    EXPECT_EQ(codex->trustCaption().toStdString(), l10n["codex_hooks_trust_caption"]);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(fake.defaults->boolForKey("cli_enabled_codex"), true);

    codex->reveal();
    ASSERT_EQ(opener.revealed.size(), 1u);
    EXPECT_TRUE(opener.revealed.front().endsWith("/.codex/hooks.json"));
}

TEST_F(RowFixture, theStatusLineIsSetInTheAppsOwnFacesNeverAFallback) {
    fake.defaults->set(true, "cli_enabled_codex");
    const auto absent = row("gemini", false);
    const auto installed = row("codex", true, true);
    ASSERT_EQ(absent->statusLine(), "notDetected");
    ASSERT_EQ(installed->statusLine(), "configPath");
    const struct {
        CLIStatusRowModel* model;
        QString family;
    } cases[] = {
        {absent.get(), QGuiApplication::font().family()},
        {installed.get(), TorvelFontBook::monospacedFont(11, QFont::Normal).family()},
    };
    for (const auto& c : cases) {
        testing::ViewHost view(QStringLiteral("SettingsUI/CLIStatusRow.qml"),
                               {{"row", QVariant::fromValue<QObject*>(c.model)}, {"width", 520}}, QSize(520, 80));
        QQuickItem* text = view.item("agentStatusText");
        ASSERT_TRUE(text) << c.model->statusLine().toStdString();
        const QFont font = text->property("font").value<QFont>();
        EXPECT_EQ(font.family(), c.family) << c.model->statusLine().toStdString();
        EXPECT_EQ(font.pixelSize(), 11);
    }
}

TEST_F(RowFixture, aFailedConnectionRecordsCodexWordingUntilTheNextAttempt) {
    fake.succeeds = false;
    fake.installedAfter = false;
    auto codex = row("codex", true);
    codex->changeEnabled(true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(codex->failureText(), "Could not connect Codex. You can try again in Settings → Agents.");
    EXPECT_EQ(mutation.failure("codex"), "onboarding_codex_error");

    fake.succeeds = true;
    fake.installedAfter = true;
    codex->changeEnabled(true);
    EXPECT_EQ(codex->failureText(), "");
    ASSERT_TRUE(settle());
    EXPECT_EQ(codex->failureText(), "");
}

TEST_F(RowFixture, aSwitchFlippedWhileAnotherRowWritesIsDropped) {
    auto codex = row("codex", true);
    auto gemini = row("gemini", true);
    ASSERT_TRUE(mutation.begin(std::string("gemini")));
    codex->changeEnabled(true);
    EXPECT_FALSE(codex->enabled());
    EXPECT_FALSE(codex->changing());
    EXPECT_TRUE(gemini->changing());
    mutation.release();
    testing::runEventLoopFor(0.05);
    EXPECT_EQ(fake.writes.load(), 0);
    EXPECT_FALSE(codex->enabled());
}

TEST_F(RowFixture, claudeSessionsSwitchWritesNoHooksAndTakesNoGate) {
    auto claude = row("claude", true);
    EXPECT_EQ(claude->switchLabel(), "Sessions");
    EXPECT_EQ(claude->switchAccessibleName(), "claude · Sessions");
    claude->changeEnabled(false);
    EXPECT_FALSE(mutation.isBusy());
    EXPECT_FALSE(claude->enabled());
    EXPECT_EQ(fake.writes.load(), 0);
    EXPECT_FALSE(fake.defaults->boolForKey("cli_enabled_claude"));
    EXPECT_TRUE(fake.defaults->objectForKey("cli_hooks_enabled_claude"));
}

TEST_F(RowFixture, claudeHooksButtonFollowsItsOwnReReadUntilTheNextWalk) {
    auto claude = row("claude", true, true);
    claude->setRemovableHooks(true);
    EXPECT_EQ(claude->claudeHooksButtonText(), "Remove hooks");
    fake.installedAfter = false;
    claude->pressClaudeHooksButton();
    ASSERT_TRUE(settle());
    EXPECT_EQ(claude->claudeHooksButtonText(), "Reinstall hooks");
    EXPECT_EQ(claude->claudeHooksStatusText(), "Hooks not installed");

    // A walk that finds them again replaces the row's own re-read.
    claude->setRemovableHooks(false);
    claude->setRemovableHooks(true);
    EXPECT_EQ(claude->claudeHooksButtonText(), "Remove hooks");
}

TEST_F(RowFixture, pageListsClaudeFirstDetectedAgentsThenTheAbsentOnesUnderTheirCount) {
    std::filesystem::create_directories(fake.folder.path() + "/.codex");
    AgentsPageModel page(services());
    ASSERT_NE(page.claudeRow(), nullptr);
    ASSERT_EQ(page.detectedRows().size(), 1);
    EXPECT_EQ(static_cast<CLIStatusRowModel*>(page.detectedRows().front())->source(), "codex");
    EXPECT_EQ(page.notOnThisComputerCount(), page.absentRows().size());
    EXPECT_EQ(static_cast<CLIStatusRowModel*>(page.absentRows().back())->source(), "opencode");
    EXPECT_EQ(page.notOnThisComputerTitle(), QString("Not on this computer (%1)").arg(page.notOnThisComputerCount()));

    fake.installedAfter = false;
    page.appeared();
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return page.cliStatuses().contains("codex"); }));
    EXPECT_EQ(page.row("codex")->statusLine(), "nothing");

    fake.installedAfter = true;

    page.row("codex")->changeEnabled(true);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return fake.walks.load() >= 2; }));
    EXPECT_EQ(page.row("codex")->statusLine(), "configPath");
}

} // namespace
} // namespace torvel
