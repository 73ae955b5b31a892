/*
 * Checks which update keys count as usable, when the updater is started, and which update channels
 * are offered. The first two parts run tables of cases: generated keys go through the key check,
 * then through the start call with a controller that counts what it is told to do. The channel
 * test works on temporary settings and asks one delegate again after each change of the setting.
 */
#include "TorvelCore/Settings/SettingsStore.h"
#include "Torvel/Shell/UpdaterDelegate.h"
#include "Torvel/Shell/UpdaterHookup.h"
#include "Torvel/Shell/UpdaterPublicKey.h"

#include <QByteArray>

#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace torvel {
namespace {

namespace fs = std::filesystem;

// 31, 32 and 33 bytes all encode to 44 characters (with two, one and no '=' at the end), so the
// length of the text alone cannot tell a usable key from its neighbours.
std::string base64OfLength(int bytes) {
    return QByteArray(bytes, '\x5a').toBase64().toStdString();
}

// Plays both roles at once: updater() hands back the same object, so the counters and the
// automatic flag describe everything the hookup did.
class FakeController final : public UpdaterHookup::Controller, public UpdaterControls {
public:
    void startUpdater() override { ++starts; }
    void checkForUpdates() override { ++checks; }
    UpdaterControls& updater() override { return *this; }
    bool automaticallyChecksForUpdates() const override { return automatic; }
    void setAutomaticallyChecksForUpdates(bool enabled) override { automatic = enabled; }

    int starts = 0;
    int checks = 0;
    bool automatic = true;
};

TEST(UpdaterPublicKey, onlyPaddedStandardBase64OfThirtyTwoBytesIsUsable) {
    const std::string usable = base64OfLength(32);
    struct Case {
        const char* name;
        std::optional<std::string> key;
        bool usable;
    };
    // Most malformed keys keep the 44 characters of a usable one, for example 43 '*' plus "=", so
    // they fail for their content and not their length. Cutting the usable key to 43 characters
    // removes just its single '='.
    const std::vector<Case> cases{
        {"32 bytes", usable, true},
        {"31 bytes", base64OfLength(31), false},
        {"33 bytes", base64OfLength(33), false},
        {"absent", std::nullopt, false},
        {"empty", std::string(), false},
        {"not Base64", std::string(43, '*').append("="), false},
        {"URL-safe alphabet", std::string(43, '-').append("="), false},
        {"padding missing", usable.substr(0, 43), false},
        {"trailing line break", usable + "\n", false},
        {"space inside", usable.substr(0, 20) + " " + usable.substr(21), false},
        {"padding in the middle", usable.substr(0, 20) + "=" + usable.substr(21), false},
        {"only padding", std::string(44, '='), false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(UpdaterPublicKey::isUsable(testCase.key), testCase.usable);
    }
}

TEST(UpdaterHookup, startsTheUpdaterOnlyWithAUsableKeyAndAFramework) {
    struct Case {
        const char* name;
        std::optional<std::string> key;
        bool hasFramework;
        UpdaterHookup::Result result;
    };
    const std::string noKey = "Updater not started: the build carries no usable update public key";
    const std::vector<Case> cases{
        {"usable key", base64OfLength(32), true, {true, "Updater started"}},
        {"31-byte key", base64OfLength(31), true, {false, noKey}},
        {"33-byte key", base64OfLength(33), true, {false, noKey}},
        {"no key", std::nullopt, true, {false, noKey}},
        {"no framework", base64OfLength(32), false,
         {false, "Updater not started: this build has no software-update framework"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        FakeController controller;
        // The controller exists in every case, but the hookup receives a null pointer where there
        // is no framework; its start count must then stay 0.
        const auto result = UpdaterHookup::start(testCase.key, testCase.hasFramework ? &controller : nullptr);
        EXPECT_EQ(result, testCase.result);
        EXPECT_EQ(controller.starts, result.started ? 1 : 0);
        // Starting the updater must not by itself trigger a check for updates.
        EXPECT_EQ(controller.checks, 0);
    }
}

TEST(UpdaterHookup, neverStartsInThisBuild) {
    // The null controller rules out a start whatever key the build carries.
    EXPECT_FALSE(UpdaterHookup::start(UpdaterPublicKey::raw(), nullptr).started);
}

class UpdaterDelegateSettings : public ::testing::Test {
protected:
    torvel::testing::TemporarySettings temporarySettings;
    // Shares the defaults held by temporarySettings, which therefore has to be declared first.
    std::shared_ptr<UserDefaults> settings = temporarySettings.defaults;
};

TEST_F(UpdaterDelegateSettings, offersTheBetaChannelOnlyWhenBetaUpdatesIsOn) {
    // One delegate serves all the steps, so the channels have to be worked out from the setting at
    // each call and not remembered from construction.
    const UpdaterDelegate delegate;
    EXPECT_TRUE(delegate.allowedChannels().empty());
    settings->set(false, "betaUpdates");
    EXPECT_TRUE(delegate.allowedChannels().empty());
    settings->set(true, "betaUpdates");
    EXPECT_EQ(delegate.allowedChannels(), std::set<std::string>{"beta"});
    // A string is not accepted as a switched-on flag: the stored value must be a real boolean, and
    // the beta channel goes away again.
    settings->set("yes", "betaUpdates");
    EXPECT_TRUE(delegate.allowedChannels().empty());
}

} // namespace
} // namespace torvel
