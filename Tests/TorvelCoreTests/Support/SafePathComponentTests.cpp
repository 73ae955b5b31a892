/*
 * Checks which text may serve as a single path component: empty text, one or two dots, and names
 * with a slash or a NUL are refused.
 */
#include "TorvelCore/Support/SafePathComponent.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

using namespace torvel;

TEST(SafePathComponent, onlyPlainNamesGoIntoPaths) {
    for (std::string_view safe : std::vector<std::string_view>{"s1", "3f2b9c1e-5a7d", "a.b", "..a", "...", "-"}) {
        EXPECT_TRUE(isSafePathComponent(safe)) << safe;
    }
    // The explicit length keeps the NUL in the view; without it the text would end after a and
    // pass.
    for (std::string_view unsafe :
         std::vector<std::string_view>{"", ".", "..", "a/b", "/", "../etc", std::string_view("a\0b", 3)}) {
        EXPECT_FALSE(isSafePathComponent(unsafe)) << unsafe;
    }
}
