/*
 * Checks that SecureRandom returns exactly as many bytes as asked, none for zero, and that its
 * draws do not repeat.
 */
#include "TorvelCore/Support/SecureRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace torvel;

TEST(SecureRandom, drawsTheAskedNumberOfFreshBytes) {
    EXPECT_TRUE(SecureRandom::bytes(0).empty());
    std::set<Bytes> keys;
    for (int i = 0; i < 64; ++i) {
        const auto key = SecureRandom::bytes(16);
        ASSERT_EQ(key.size(), 16u);
        keys.insert(key);
    }
    // A set drops duplicates, so 64 entries mean that no two keys were equal.
    EXPECT_EQ(keys.size(), 64u);

    std::set<std::uint64_t> numbers;
    for (int i = 0; i < 64; ++i) numbers.insert(SecureRandom::next64());
    EXPECT_EQ(numbers.size(), 64u);
}

TEST(SecureRandom, fillsADrawLargerThanTheKernelHandsOverAtOnce) {
    // getrandom gives at most 32 MiB - 1 per call; the end of a larger draw must be filled too.
    const std::size_t count = (32u << 20) + 4096;
    const auto big = SecureRandom::bytes(count);
    ASSERT_EQ(big.size(), count);
    // 4096 random bytes are practically never all zero, so a zero tail would mean it was not
    // filled.
    EXPECT_FALSE(std::all_of(big.end() - 4096, big.end(), [](std::uint8_t byte) { return byte == 0; }));
}
