#include "TorvelCore/Support/Base64.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(Base64, encodesWithPaddingAndDecodesOnlyStrictText) {
    const std::vector<std::pair<std::string, std::string>> pairs{
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe", "//4="},
    };
    for (const auto& [plain, text] : pairs) {
        EXPECT_EQ(Base64::encoded(bytesOf(plain)), text);
        EXPECT_EQ(Base64::decoded(text), bytesOf(plain)) << text;
    }
    for (const std::string bad : {"Zg=", "Zg=a", "Z===", "Zm9v\n", "Zm 9", "Zg==Zg==", "-_8="}) {
        EXPECT_FALSE(Base64::decoded(bad)) << bad;
    }
}

TEST(Base64, theUrlSafeFormSwapsTheTwoSymbolsAndDropsPadding) {
    const std::vector<std::pair<std::string, std::string>> pairs{
        {"", ""}, {"f", "Zg"}, {"fo", "Zm8"}, {"foo", "Zm9v"}, {"\xff\xfe", "__4"}, {"\xfb\xef", "--8"},
        {std::string(16, '\xff'), "_____________________w"},
    };
    for (const auto& [plain, text] : pairs) EXPECT_EQ(Base64::urlSafeUnpadded(bytesOf(plain)), text);
}

} // namespace
} // namespace torvel
