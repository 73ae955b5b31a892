#include "TorvelCore/Claude/ClaudeProjectFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace torvel;

namespace {

// Twelve nested folders, each `segment_N` and then twelve "x", under `base`.
std::string nestedSegments(const std::string& base) {
    std::string path = base;
    for (int n = 0; n < 12; ++n) path += "/segment_" + std::to_string(n) + std::string(12, 'x');
    return path;
}

// A long path with each of `characters` turned into "-": in these paths "/" and "_" are the only
// characters other than letters and digits.
std::string dashed(std::string path, std::string_view characters = "/_") {
    std::replace_if(path.begin(), path.end(), [&](char c) { return characters.find(c) != std::string_view::npos; }, '-');
    return path;
}

} // namespace

// The folders Claude Code itself wrote for these working folders, and the names older releases gave.
TEST(ClaudeProjectFolder, namesTheFolderAsClaudeCodeDoesAndAsOlderReleasesDid) {
    const std::string segments = nestedSegments("/home/ada/projects");
    // Its hash is the most negative 32-bit value, whose magnitude has no 32-bit form.
    const std::string mostNegativeHash = nestedSegments("/tmp/x/segments") + "/a9ypuju";
    const std::string twoHundred = "/tmp/x/" + std::string(193, 'q');
    const struct {
        std::string path;
        std::string current;
        std::string older;
    } cases[] = {
        {"/tmp/x/my_proj.v2/sub dir", "-tmp-x-my-proj-v2-sub-dir", "-tmp-x-my_proj.v2-sub-dir"},
        {"/tmp/x/caf\xC3\xA9 \xF0\x9F\x98\x80/a", "-tmp-x-caf-----a", "-tmp-x-caf----a"},
        {"/srv/my app", "-srv-my-app", "-srv-my-app"},
        {"/home/dev/my_project.v2", "-home-dev-my-project-v2", "-home-dev-my_project.v2"},
        {"/home/first.last/code", "-home-first-last-code", "-home-first.last-code"},
        {"/home/u/app-1.2 \xC3\xBC", "-home-u-app-1-2--", "-home-u-app-1.2--"},
        {"/home/dev/caf\xC3\xA9", "-home-dev-caf-", "-home-dev-caf-"},
        {"/tmp/\xF0\x9F\x98\x80x", "-tmp---x", "-tmp--x"},
        {"", "", ""},
        {"..", "--", "--"},
        {".", "-", "-"},
        {segments, dashed(segments).substr(0, 200) + "-9l28lw", dashed(segments, "/")},
        {mostNegativeHash, dashed(mostNegativeHash).substr(0, 200) + "-zik0zk", dashed(mostNegativeHash, "/")},
        {twoHundred, dashed(twoHundred), dashed(twoHundred)},
        {twoHundred + "r", dashed(twoHundred) + "-o7j03j", dashed(twoHundred) + "r"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClaudeProjectFolder::claudeProjectDirEncoded(c.path), c.current) << c.path;
        EXPECT_EQ(ClaudeProjectFolder::olderName(c.path), c.older) << c.path;
    }
    EXPECT_EQ(ClaudeProjectFolder::claudeProjectDirEncoded(segments).size(), 207u);
}

TEST(ClaudeProjectFolder, looksUnderTheCurrentNameFirstAndUnderEachNameOnce) {
    EXPECT_EQ(ClaudeProjectFolder::names("/srv/my_app"),
              (std::vector<std::string>{"-srv-my-app", "-srv-my_app"}));
    EXPECT_EQ(ClaudeProjectFolder::names("/srv/my app"), std::vector<std::string>{"-srv-my-app"});
    EXPECT_EQ(ClaudeProjectFolder::names(""), std::vector<std::string>{}) << "no folder to name";
}
