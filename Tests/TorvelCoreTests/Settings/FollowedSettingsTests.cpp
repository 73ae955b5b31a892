/*
 * Checks that values built from settings keys equal a fresh read while the settings beneath them
 * change. Both tests install a file-backed store from a temporary folder as the shared override,
 * then run a table of steps in order, each building on the state the earlier ones left. After a
 * step the value is compared with a direct read or with a literal. A guard puts the earlier
 * override back when the test ends, also when an assertion ends it early.
 */
#include "TorvelCore/Settings/FollowedSettings.h"

#include "TorvelCore/Liveness/VisibilityRuleSettings.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// Puts the settings override back after a test.
struct ScopedOverride {
    // Taken at construction, so the guard has to be declared before the test installs its own
    // store; otherwise it would put that store back.
    std::shared_ptr<UserDefaults> saved = SettingsStore::defaultsOverride();
    ~ScopedOverride() { SettingsStore::setDefaultsOverride(saved); }
};

// Joins both followed keys into one text, so that a change to either shows: "one" and 7 give
// "one/7", and with neither set it gives "-/0".
std::string readBoth(const UserDefaults& defaults) {
    return defaults.stringForKey("first").value_or("-") + "/" + std::to_string(defaults.integerForKey("second"));
}

} // namespace

// Whatever changes the followed keys (a write, a removal, a registered default, another store in
// the override, even a new store at a gone one's address), the kept value is what a fresh read of
// the current store gives; a change to any other key leaves it standing.
TEST(FollowedSettings, keepsWhatAFreshReadOfTheCurrentStoreGives) {
    const torvel::testing::TemporaryFolder temporary{"torvel-followed-settings"};
    ASSERT_FALSE(temporary.path().empty());
    const ScopedOverride scoped;
    int storeCount = 0;
    const auto freshStore = [&] {
        return UserDefaults::atFilePath(temporary.path() + "/store-" + std::to_string(storeCount++) + ".json");
    };
    SettingsStore::setDefaultsOverride(freshStore());
    FollowedSettings<std::string> followed({"first", "second"}, readBoth);

    // The steps add up: once "first" is removed the text is "-/7", and the registered default then
    // makes it "fallback/7". In the last step "first" holds an integer, which the text getter does
    // not return.
    const struct {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"nothing set", [] {}},
        {"a followed text set", [] { SettingsStore::defaults()->set(std::string("one"), "first"); }},
        {"another followed key set", [] { SettingsStore::defaults()->set(std::int64_t{7}, "second"); }},
        {"an unrelated key set", [] { SettingsStore::defaults()->set(true, "elsewhere"); }},
        {"a followed key removed", [] { SettingsStore::defaults()->removeObject("first"); }},
        {"a default registered", [] { SettingsStore::defaults()->registerDefaults({{"first", std::string("fallback")}}); }},
        {"the registered default shadowed", [] { SettingsStore::defaults()->set(std::string("two"), "first"); }},
        {"another store", [&] { SettingsStore::setDefaultsOverride(freshStore()); }},
        {"a write to the new store", [] { SettingsStore::defaults()->set(std::int64_t{3}, "second"); }},
        {"the stores replaced again and again",
         [&] {
             // The override is cleared before the next store is built, so the old store can be
             // freed and its address used again. Comparing addresses alone could then miss the
             // change. The value is asked for after the last round, when "first" holds "store 7".
             for (int store = 0; store < 8; ++store) {
                 SettingsStore::setDefaultsOverride(nullptr);
                 auto replacement = freshStore();
                 replacement->set(std::string("store ") + std::to_string(store), "first");
                 SettingsStore::setDefaultsOverride(replacement);
             }
         }},
        {"a write of a value of another kind", [] { SettingsStore::defaults()->set(std::int64_t{5}, "first"); }},
    };
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(followed.current(), readBoth(*SettingsStore::defaults())) << step.name;
        // Nothing changed since the line above, so a value that was kept has to agree as well.
        EXPECT_EQ(followed.current(), readBoth(*SettingsStore::defaults())) << step.name << ", asked again";
    }
}

// The hiding rule's settings follow each of their keys.
TEST(FollowedSettings, theHidingRuleSettingsFollowEachOfTheirKeys) {
    const torvel::testing::TemporaryFolder temporary{"torvel-visibility-settings"};
    ASSERT_FALSE(temporary.path().empty());
    const ScopedOverride scoped;
    SettingsStore::setDefaultsOverride(UserDefaults::atFilePath(temporary.path() + "/settings.json"));

    // The middle field is the reverse of showHeadlessRuns: storing true expects false. Earlier
    // values stay in place, so the window of 24 still holds in the last two steps.
    const struct {
        const char* name;
        std::function<void(UserDefaults&)> change;
        VisibilityRuleSettings expected;
    } steps[] = {
        {"the registered defaults", [](UserDefaults&) {}, {"", true, 168}},
        {"patterns", [](UserDefaults& d) { d.set(std::string("*/tmp/*"), "hiddenSessionCwdPatterns"); }, {"*/tmp/*", true, 168}},
        {"headless runs shown", [](UserDefaults& d) { d.set(true, "showHeadlessRuns"); }, {"*/tmp/*", false, 168}},
        {"a return window", [](UserDefaults& d) { d.set(std::int64_t{24}, "returnWindowHours"); }, {"*/tmp/*", false, 24}},
        {"headless runs hidden again", [](UserDefaults& d) { d.set(false, "showHeadlessRuns"); }, {"*/tmp/*", true, 24}},
        {"patterns removed", [](UserDefaults& d) { d.removeObject("hiddenSessionCwdPatterns"); }, {"", true, 24}},
    };
    for (const auto& step : steps) {
        step.change(*SettingsStore::defaults());
        EXPECT_EQ(VisibilityRuleSettings::read(), step.expected) << step.name;
    }
    // Nothing is set in this store, so the window goes from 24 back to 168.
    SettingsStore::setDefaultsOverride(UserDefaults::atFilePath(temporary.path() + "/other.json"));
    EXPECT_EQ(VisibilityRuleSettings::read(), (VisibilityRuleSettings{"", true, 168})) << "another store";
}
