#include "TorvelCore/Session/SessionFilters.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(SessionFilters, readsPatternListsTrimmingBlanksAroundEachPattern) {
    using Patterns = std::vector<std::string>;
    struct Case {
        std::string text;
        Patterns patterns;
    };
    const std::vector<Case> cases{
        {"", {}},
        {" , ,\t,", {}},
        {"a,b", {"a", "b"}},
        {"  /work/my repo ,\tsecret\t", {"/work/my repo", "secret"}},
        {"a,,a", {"a", "a"}},
        {"line\n,x", {"line\n", "x"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SessionFilters::patterns(c.text), c.patterns) << c.text;
}

TEST(SessionFilters, writesPatternListsWithoutBlanksAndReadsThemBack) {
    EXPECT_EQ(SessionFilters::csv({}), "");
    EXPECT_EQ(SessionFilters::csv({" a ", "", "\t", "b c", "a"}), "a,b c,a");
    const std::vector<std::string> entries{"/tmp", " private ", "x"};
    EXPECT_EQ(SessionFilters::patterns(SessionFilters::csv(entries)), (std::vector<std::string>{"/tmp", "private", "x"}));
}
