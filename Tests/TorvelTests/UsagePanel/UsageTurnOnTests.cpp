/*
 * Checks how a press to turn usage on runs: open usage popovers are released, one consent is asked
 * for, and its completion restarts the projects watcher and, after a failure, opens the usage
 * settings.
 */
#include "Torvel/UsagePanel/UsageTurnOn.h"


#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvel {
namespace {

TEST(UsageTurnOn, oneConsentAtATimeThenTheWatcherRestartsAndAFailureOpensTheUsageSettings) {
    // Keeps each completion uncalled, so the test decides when a consent ends and can press again
    // while it is pending.
    std::vector<std::function<void(std::optional<UsageBridgeConsent::Failure>)>> consents;
    std::vector<std::string> steps;
    UsageTurnOn::Host host;
    host.consent = [&](auto done) {
        steps.push_back("consent");
        consents.push_back(std::move(done));
    };
    host.restartProjectsWatcher = [&] { steps.push_back("restart"); };
    host.openUsageSettings = [&] { steps.push_back("settings"); };
    auto turnOn = std::make_unique<UsageTurnOn>(host);
    UsageInteractionCoordinator interaction;
    int resets = 0;
    QObject::connect(&interaction, &UsageInteractionCoordinator::resetIDChanged, [&] { ++resets; });

    turnOn->press(interaction);
    turnOn->press(interaction);
    EXPECT_EQ(consents.size(), 1u) << "a press while a turn-on runs is ignored";
    EXPECT_EQ(resets, 1) << "every usage popover let go first";
    consents.front()(std::nullopt);
    EXPECT_EQ(steps, (std::vector<std::string>{"consent", "restart"}));
    EXPECT_FALSE(turnOn->running());

    turnOn->press(interaction);
    // The pending completion still runs later, so it must not rely on this object being alive.
    turnOn.reset();
    consents.back()(UsageBridgeConsent::Failure::unwritable);
    EXPECT_EQ(steps, (std::vector<std::string>{"consent", "restart", "consent", "restart", "settings"}))
        << "the turn-on finishes after the view that started it is gone";
}

} // namespace
} // namespace torvel
