/*
 * Drives the consent queue against real settings files in a temporary home and checks what it
 * leaves on disk and in the stored defaults. ConsentHome builds the folders and the queue. Each
 * test submits work with a QObject as context and a callback, then runs the event loop so that the
 * callback can come. What the installer did is afterwards read back from the files and defaults,
 * not from the outcome alone.
 */
#include "Torvel/Usage/Bridge/UsageBridgeConsentQueue.h"

#include "Support/EventLoop.h"
#include "Support/TemporaryFolder.h"
#include "TorvelCore/Installer/ConfigInstaller+JSON.h"
#include "TorvelCore/Installer/ConfigInstaller+StatusLine.h"
#include "TorvelCore/Support/FileContents.h"

#include <gtest/gtest.h>

#include <QObject>

#include <filesystem>
#include <memory>
#include <vector>

namespace torvel {
namespace {

using Outcome = UsageBridgeConsentQueue::Outcome;

// Two Claude folders in a home of their own, edited by the real installer.
struct ConsentHome {
    testing::TemporaryFolder folder{"torvel-consent-queue"};
    InstallerHost host;
    std::vector<std::string> dirs{folder.path() + "/.claude", folder.path() + "/.claude-work"};
    // Both lambdas read host and dirs through `this`. The queue is therefore declared last: it is
    // built after them and destroyed before them, and host can still be filled in by the
    // constructor body.
    UsageBridgeConsentQueue queue{UsageBridgeConsentQueue::Installer{[this] { return host; }, [this] { return dirs; }}};

    ConsentHome() {
        host.homeDir = folder.path();
        host.defaults = UserDefaults::atFilePath(folder.path() + "/defaults/settings.json");
        // Holds its own copy of the path, because the queue's first lambda hands out copies of
        // host.
        host.claudeConfigDir = [home = folder.path()] { return home + "/.claude"; };
        for (const std::string& dir : dirs) std::filesystem::create_directories(dir);
    }
    // An empty result covers three cases: settings that are absent or do not parse, no statusLine
    // entry, and an entry without a command.
    std::string command(const std::string& dir) const {
        const std::optional<OrderedJSON> settings = ConfigInstaller::parseJSONFile(dir + "/settings.json");
        if (!settings || !settings->contains("statusLine")) return {};
        return (*settings)["statusLine"].value("command", std::string());
    }
};

TEST(UsageBridgeConsentQueue, consentsSubmittedTogetherRunInOrderAndEachKeepsItsEdit) {
    ConsentHome home;
    // This folder already has a command of its own and an unrelated key, so the install has
    // something to chain and something to leave alone.
    home.folder.write(".claude-work/settings.json", R"({"model": "opus", "statusLine": {"type": "command", "command": "mine"}})");
    QObject context;
    std::vector<Outcome> outcomes;
    // All three are submitted before the event loop runs. The differing middle value makes the
    // order visible in the outcomes, and the last install can only chain "mine" if the removal
    // before it gave that command back.
    for (const bool on : {true, false, true}) {
        home.queue.consent(on, &context, [&outcomes](Outcome outcome) { outcomes.push_back(outcome); });
    }
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return outcomes.size() == 3; }));
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{std::nullopt, true, true}, {std::nullopt, false, true}, {std::nullopt, true, true}}));
    EXPECT_TRUE(home.host.defaults->boolForKey(UsageBridgeConsent::enabledKey));
    EXPECT_EQ(home.command(home.dirs[0]), ConfigInstaller::plainStatusLineCommand);
    EXPECT_EQ(home.command(home.dirs[1]), ConfigInstaller::chainedStatusLineCommand("mine"));
    EXPECT_EQ((*ConfigInstaller::parseJSONFile(home.dirs[1] + "/settings.json"))["model"], "opus");
}

TEST(UsageBridgeConsentQueue, aFailedInstallIsTakenOutOfEveryFolderAndLeavesTheSwitchAlone) {
    ConsentHome home;
    // A lone brace does not parse, so the second folder cannot be edited while the first one can.
    const std::string broken = "{";
    home.folder.write(".claude-work/settings.json", broken);
    QObject context;
    std::optional<Outcome> outcome;
    home.queue.consent(true, &context, [&outcome](Outcome given) { outcome = given; });
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome->failure, UsageBridgeConsent::Failure::unparseable);
    EXPECT_FALSE(outcome->enabled);
    // Asks for the object, not the bool, to tell a key that was never written from a stored false.
    EXPECT_FALSE(home.host.defaults->objectForKey(UsageBridgeConsent::enabledKey));
    EXPECT_TRUE(home.host.defaults->boolForKey(UsageBridgeConsent::offerDoneKey));
    EXPECT_TRUE(home.host.defaults->boolForKey(UsageBridgeConsent::offerAnsweredKey));
    EXPECT_EQ(home.command(home.dirs[0]), "") << "the healthy folder's entry is rolled back";
    EXPECT_EQ(FileContents::read(home.dirs[1] + "/settings.json"), bytesOf(broken));
}

TEST(UsageBridgeConsentQueue, aResultGoesNowhereOnceItsContextIsGone) {
    ConsentHome home;
    bool delivered = false;
    auto context = std::make_unique<QObject>();
    home.queue.dirsWithoutStatusLine(context.get(), [&delivered](std::vector<std::string>) { delivered = true; });
    context.reset();
    // Waiting for the work to end and then running the loop gives a late delivery its chance to
    // arrive. Without both, the flag could be false merely because nothing had happened yet.
    home.queue.waitUntilIdle();
    testing::runEventLoopFor(0.05);
    EXPECT_FALSE(delivered);

    // The same request with a living context does deliver, which gives the silence above its
    // meaning. Neither folder has a settings file here, so both are reported.
    QObject alive;
    std::optional<std::vector<std::string>> missing;
    home.queue.dirsWithoutStatusLine(&alive, [&missing](std::vector<std::string> dirs) { missing = std::move(dirs); });
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return missing.has_value(); }));
    EXPECT_EQ(*missing, home.dirs);
}

} // namespace
} // namespace torvel
