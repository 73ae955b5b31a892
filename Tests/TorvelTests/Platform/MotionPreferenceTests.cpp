/*
 * Checks that the reduced-motion answer comes from the desktop's settings files under the config
 * folder, and that an environment variable overrides them. Both variables are set for the test's
 * duration only, and the preference is given the source function itself, so refresh can read the
 * live state again.
 */
#include "Support/TemporaryFolder.h"
#include "Torvel/Platform/MotionPreference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace torvel {
namespace {

// Sets a variable for one test and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name(name) {
        // Copied into a string before the variable is changed, since setenv may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv(name)) previous = old;
        set(value);
    }
    // A variable that was not set before is unset again, not left empty.
    ~ScopedVariable() { set(previous); }

private:
    void set(const std::optional<std::string>& value) const {
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name;
    std::optional<std::string> previous;
};

TEST(MotionPreference, readsTheDesktopsFilesUnderTheConfigFolderAndTheVariableOverIt) {
    testing::TemporaryFolder config;
    ScopedVariable home("XDG_CONFIG_HOME", config.path());
    ScopedVariable variable("TORVEL_REDUCE_MOTION", std::nullopt);
    config.write("gtk-3.0/settings.ini", "[Settings]\ngtk-enable-animations=false\n");

    const MotionPreferenceRule::Sources live = MotionPreference::liveSources();
    EXPECT_EQ(live.gtk3Settings, std::optional<std::string>("[Settings]\ngtk-enable-animations=false\n"));
    EXPECT_EQ(live.gtk4Settings, std::nullopt);
    EXPECT_EQ(live.kdeGlobals, std::nullopt);

    MotionPreference preference(&MotionPreference::liveSources);
    EXPECT_TRUE(preference.reduceMotion());

    int changed = 0;
    QObject::connect(&preference, &MotionPreference::reduceMotionChanged, [&] { ++changed; });
    ::setenv("TORVEL_REDUCE_MOTION", "0", 1);
    // The variable's "0" now outweighs the GTK file's false, so the answer turns from true to
    // false; the second refresh finds no difference.
    preference.refresh();
    EXPECT_FALSE(preference.reduceMotion());
    preference.refresh();
    EXPECT_EQ(changed, 1) << "only a changed answer is announced";
}

} // namespace
} // namespace torvel
