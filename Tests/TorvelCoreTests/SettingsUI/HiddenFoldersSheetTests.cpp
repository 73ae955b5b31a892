/*
 * Exercises the editing of a comma-separated list of folder patterns: parsing it into rows, adding
 * typed text and removing a pattern. Two stored strings take part, the hidden patterns and those
 * exempt from auto-approval. The store-backed tests write through a defaults object on a temporary
 * file and read both keys back after the calls. Adding changes the hidden list alone, while
 * removing prunes both.
 */
#include "TorvelCore/SettingsUI/HiddenFoldersSheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace torvel;
using Row = HiddenFoldersSheet::Row;

namespace {

struct HiddenFoldersFixture : ::testing::Test {
    // The process id keeps test processes running side by side off each other's file. This member
    // must stay above the defaults, whose initialiser reads it.
    std::string path = std::filesystem::temp_directory_path() / ("torvel-hidden-folders-" + std::to_string(::getpid()) + ".json");
    std::shared_ptr<UserDefaults> defaults = UserDefaults::atFilePath(path);
    ~HiddenFoldersFixture() override { std::filesystem::remove(path); }

    std::optional<std::string> hidden() const { return defaults->stringForKey(HiddenFoldersSheet::hiddenKey); }
    std::optional<std::string> exempt() const { return defaults->stringForKey(HiddenFoldersSheet::noAutoApproveKey); }
};

} // namespace

TEST(HiddenFoldersSheet, rowsFollowTheStoredOrderAndFlagExactMatches) {
    EXPECT_EQ(HiddenFoldersSheet::rows(",a,, \tb ,", ""), (std::vector<Row>{{"a", false}, {"b", false}}));
    // Matching is case-sensitive and done after trimming: "B" is not flagged by "b", but "c" is
    // flagged by " c".
    EXPECT_EQ(HiddenFoldersSheet::rows("a,B,c", "b, c"), (std::vector<Row>{{"a", false}, {"B", false}, {"c", true}}));
    EXPECT_TRUE(HiddenFoldersSheet::rows(" , ", "a").empty());
}

TEST_F(HiddenFoldersFixture, addingTrimsSplitsTypedCommasAndSkipsWhatIsHiddenAlready) {
    struct Step {
        std::string typed;
        std::optional<std::string> stored;
    };
    const std::vector<Step> steps{
        {"  build/tmp  ", "build/tmp"},
        {"build/tmp", "build/tmp"},
        {"Build/tmp", "build/tmp,Build/tmp"},
        {" \t ", "build/tmp,Build/tmp"},
        // Each piece is checked alone: the known one is skipped, the new ones are added once.
        {"x, build/tmp ,y,x", "build/tmp,Build/tmp,x,y"},
    };
    // The steps share one store, so each expected text builds on the one before it.
    for (const Step& step : steps) {
        HiddenFoldersSheet::add(step.typed, *defaults);
        EXPECT_EQ(hidden(), step.stored) << step.typed;
    }

    // Adding rewrites the whole list without the old spaces, so "a, b" plus "c" is stored as
    // "a,b,c".
    defaults->set(std::string("a, b"), HiddenFoldersSheet::hiddenKey);
    HiddenFoldersSheet::add("c", *defaults);
    EXPECT_EQ(hidden(), "a,b,c");
}

TEST_F(HiddenFoldersFixture, addingAPatternKeepsItsNoAutoApproveEntry) {
    defaults->set(std::string("secret, other"), HiddenFoldersSheet::noAutoApproveKey);
    HiddenFoldersSheet::add("secret", *defaults);
    EXPECT_EQ(hidden(), "secret");
    EXPECT_EQ(exempt(), "secret, other") << "the list is not rewritten";
    EXPECT_EQ(HiddenFoldersSheet::rows(*hidden(), *exempt()), (std::vector<Row>{{"secret", true}}));
}

TEST_F(HiddenFoldersFixture, removingDropsEveryEqualEntryFromBothLists) {
    defaults->set(std::string(",a,, b ,a,"), HiddenFoldersSheet::hiddenKey);
    defaults->set(std::string("a,c,a"), HiddenFoldersSheet::noAutoApproveKey);
    HiddenFoldersSheet::remove("a", *defaults);
    EXPECT_EQ(hidden(), "b");
    EXPECT_EQ(exempt(), "c");

    HiddenFoldersSheet::remove("zzz", *defaults);
    EXPECT_EQ(exempt(), "c") << "an exempt list without the pattern is left alone";
    // The key stays present with an empty text, which differs from a key that was never set.
    HiddenFoldersSheet::remove("b", *defaults);
    EXPECT_EQ(hidden(), "") << "the last removal stores the empty text";
}
