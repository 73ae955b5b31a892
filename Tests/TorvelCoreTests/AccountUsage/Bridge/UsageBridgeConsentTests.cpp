/*
 * Checks how consent to the usage bridge is applied when the switch is turned on or off. A table
 * pairs scripted install and uninstall results with the expected failure, the hook calls in order
 * and the switch left in storage. Each row runs against its own defaults file, and the two hooks
 * record their calls instead of touching status line settings.
 */
#include "TorvelCore/AccountUsage/Bridge/UsageBridgeConsent.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvel {
namespace {

using Kind = StatusLineInstallFailure::Kind;
using Failure = UsageBridgeConsent::Failure;

TEST(UsageBridgeConsent, recordsTheAnswerUndoesAPartialInstallAndStoresTheSwitchOnlyOnSuccess) {
    struct Case {
        const char* name;
        bool on;
        std::vector<StatusLineInstallFailure> installOutcome;
        std::vector<StatusLineInstallFailure> uninstallOutcome;
        std::optional<Failure> failure;
        std::vector<std::string> calls;
        // Empty means the key must be absent afterwards, which differs from a stored false.
        std::optional<bool> storedSwitch;
    };
    // A failed install is followed by an uninstall over the same folders, and no switch is stored.
    // The added empty line on /a counts as success, so in the mixed row the result comes from /b,
    // even though /c is unwritable too.
    const std::vector<Case> cases{
        {"turning on everywhere", true, {}, {}, std::nullopt, {"install"}, true},
        {"an added empty line is no failure", true, {{Kind::addedEmptyStatusLine, "/b"}}, {}, std::nullopt, {"install"},
         true},
        {"one unparseable folder undoes the rest", true,
         {{Kind::addedEmptyStatusLine, "/a"}, {Kind::unparseable, "/b"}, {Kind::unwritable, "/c"}}, {},
         Failure::unparseable, {"install", "uninstall"}, std::nullopt},
        {"an unwritable folder", true, {{Kind::unwritable, "/a"}}, {}, Failure::unwritable, {"install", "uninstall"},
         std::nullopt},
        {"turning off", false, {}, {}, std::nullopt, {"uninstall"}, false},
        {"turning off keeps the switch when a folder fails", false, {}, {{Kind::unwritable, "/a"}}, Failure::unwritable,
         {"uninstall"}, std::nullopt},
    };
    for (const Case& test : cases) {
        torvel::testing::TemporaryFolder folder{"torvel-consent"};
        const std::shared_ptr<UserDefaults> defaults = UserDefaults::atFilePath(folder.path() + "/defaults.json");
        std::vector<std::string> calls;
        const std::vector<std::string> dirs{"/a", "/b", "/c"};
        const auto install = [&](const std::vector<std::string>& given) {
            EXPECT_EQ(given, dirs);
            calls.push_back("install");
            return test.installOutcome;
        };
        const auto uninstall = [&](const std::vector<std::string>& given) {
            EXPECT_EQ(given, dirs);
            calls.push_back("uninstall");
            return test.uninstallOutcome;
        };
        EXPECT_EQ(UsageBridgeConsent::apply(test.on, defaults, dirs, install, uninstall), test.failure) << test.name;
        EXPECT_EQ(calls, test.calls) << test.name;
        // Both offer keys are set even when the change failed, because the question has been
        // answered either way.
        EXPECT_TRUE(defaults->boolForKey(UsageBridgeConsent::offerDoneKey)) << test.name;
        EXPECT_TRUE(defaults->boolForKey(UsageBridgeConsent::offerAnsweredKey)) << test.name;
        // Read as an optional first, since a plain bool could not tell an absent switch from one
        // stored as off.
        const std::optional<UserDefaults::Value> stored = defaults->objectForKey(UsageBridgeConsent::enabledKey);
        EXPECT_EQ(stored.has_value(), test.storedSwitch.has_value()) << test.name;
        if (stored && test.storedSwitch) {
            EXPECT_EQ(defaults->boolForKey(UsageBridgeConsent::enabledKey), *test.storedSwitch) << test.name;
        }
    }
}

} // namespace
} // namespace torvel
