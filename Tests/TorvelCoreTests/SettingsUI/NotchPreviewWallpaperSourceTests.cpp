/*
 * Turns the printed value of a desktop picture setting into a local path, then picks the first
 * candidate image that can be read and decoded. The desktop's own picture goes ahead of a fixed
 * list of system files, and a failing candidate hands over to the next.
 */
#include "TorvelCore/SettingsUI/NotchPreviewWallpaperSource.h"

#include <gtest/gtest.h>

#include <set>

namespace torvel {
namespace {

using namespace NotchPreviewWallpaperSource;

TEST(NotchPreviewWallpaperSource, readsOnlyLocalFilesFromThePrintedSetting) {
    struct Case {
        const char* printed;
        std::optional<std::string> path;
    };
    // Quotes and a trailing newline are stripped and percent escapes decoded, while a malformed
    // escape as in "100%.png" stays literal. Web addresses, a host after the slashes and an
    // encoded zero byte yield no path.
    for (const Case& c : {Case{"'file:///usr/share/backgrounds/a.jpg'\n", "/usr/share/backgrounds/a.jpg"},
                          Case{"'file:///home/u/My%20Pictures/b%C3%A9.png'", "/home/u/My Pictures/bé.png"},
                          Case{"'file:///x/100%.png'", "/x/100%.png"}, Case{"''", std::nullopt},
                          Case{"'https://example.org/a.jpg'", std::nullopt}, Case{"'file://host/a.jpg'", std::nullopt},
                          Case{"'file:///a%00b'", std::nullopt}, Case{"", std::nullopt}})
        EXPECT_EQ(pathFromPictureURI(c.printed), c.path) << c.printed;
}

TEST(NotchPreviewWallpaperSource, triesTheDesktopPictureFirstAndSkipsWhatDoesNotDecode) {
    const std::vector<std::string> list = candidates(std::string("/home/u/mine.jpg"));
    ASSERT_EQ(list.size(), systemCandidates.size() + 1);
    EXPECT_EQ(list.front(), "/home/u/mine.jpg");
    EXPECT_EQ(list[1], systemCandidates.front());
    EXPECT_EQ(candidates(std::nullopt).size(), systemCandidates.size());

    const std::set<std::string> readable{"/b", "/c", "/d"};
    std::vector<std::string> decoded;
    const auto found = firstDecoded<std::string>(
        {"/a", "/b", "/c", "/d"}, [&](const std::string& path) { return readable.count(path) > 0; },
        [&](const std::string& path) -> std::optional<std::string> {
            decoded.push_back(path);
            if (path == "/b") return std::nullopt;
            return "image of " + path;
        });
    EXPECT_EQ(found, "image of /c");
    // "/a" is unreadable and never reaches the decoder, "/b" fails to decode, "/c" succeeds, and
    // so "/d" is not tried.
    EXPECT_EQ(decoded, (std::vector<std::string>{"/b", "/c"}));
    // The decoder would succeed here, but the readability check comes first and stops it.
    EXPECT_FALSE(firstDecoded<std::string>({"/a"}, [](const std::string&) { return false; },
                                           [](const std::string&) -> std::optional<std::string> { return "x"; }));
}

} // namespace
} // namespace torvel
