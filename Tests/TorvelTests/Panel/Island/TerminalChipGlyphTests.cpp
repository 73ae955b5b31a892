/*
 * Looks icons up by source name: an unknown name gives nothing and leaves the cache count alone,
 * while a known one gives a non-null image that a second lookup returns equal without adding an
 * entry.
 */
#include "Torvel/Panel/Island/TerminalChipGlyph.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(TerminalChipGlyph, aShippedIconIsDrawnOnceAndASourceWithoutOneLeavesNoEntry) {
    const std::size_t before = TerminalChipGlyph::cachedCount();
    EXPECT_EQ(TerminalChipGlyph::image("no-such-agent"), std::nullopt);
    EXPECT_EQ(TerminalChipGlyph::cachedCount(), before);

    const std::optional<QImage> codex = TerminalChipGlyph::image("codex");
    ASSERT_TRUE(codex);
    EXPECT_FALSE(codex->isNull());
    const std::size_t kept = TerminalChipGlyph::cachedCount();
    EXPECT_EQ(TerminalChipGlyph::image("codex"), codex);
    EXPECT_EQ(TerminalChipGlyph::cachedCount(), kept);
}

} // namespace
} // namespace torvel
