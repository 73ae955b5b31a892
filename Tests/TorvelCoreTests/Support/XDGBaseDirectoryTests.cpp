/*
 * Runs one table of variable values through the config and the cache lookup. Absent, empty and
 * relative values fall back to .config or .cache under the home folder, while an absolute path is
 * returned as it stands, with nothing appended.
 */
#include "TorvelCore/Support/XDGBaseDirectory.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(XDGBaseDirectory, takesAnAbsoluteVariableElseTheFolderUnderTheHome) {
    const TorvelHome home("/home/ada");
    struct Case {
        std::optional<std::string_view> variable;
        std::string config;
        std::string cache;
    };
    const Case cases[] = {
        {std::nullopt, "/home/ada/.config", "/home/ada/.cache"},
        {"", "/home/ada/.config", "/home/ada/.cache"},
        {"relative/folder", "/home/ada/.config", "/home/ada/.cache"},
        {"/srv/xdg", "/srv/xdg", "/srv/xdg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XDGBaseDirectory::configHome(home, c.variable), c.config) << c.variable.value_or("(absent)");
        EXPECT_EQ(XDGBaseDirectory::cacheHome(home, c.variable), c.cache) << c.variable.value_or("(absent)");
    }
}
