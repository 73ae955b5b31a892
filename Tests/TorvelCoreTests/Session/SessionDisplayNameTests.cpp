/*
 * Checks the order in which a card's name is picked: the user's rename, then the session title,
 * then the last folder of the working directory, and no name when none of these applies.
 */
#include "TorvelCore/Session/SessionDisplayName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace torvel {
namespace {

TEST(SessionDisplayName, isTheCardsTitleUnlessOnlyTheStandInTitleIsLeft) {
    struct Case {
        std::optional<std::string> rename;
        std::optional<std::string> title;
        std::optional<std::string> cwd;
        std::optional<std::string> name;
    };
    // The first row sets all three sources at once, so the rename has to win. The next two rows
    // each take away the higher one, until "/work/skerrow" alone gives "skerrow".
    const std::vector<Case> cases{
        {"Parser work", "Fix the parser", "/work/skerrow", "Parser work"},
        {std::nullopt, "Fix the parser", std::nullopt, "Fix the parser"},
        {std::nullopt, std::nullopt, "/work/skerrow", "skerrow"},
        {std::nullopt, std::nullopt, "", std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SessionSnapshot session(std::nullopt, TorvelClock::system());
        session.userDisplayName = c.rename;
        session.sessionTitle = c.title;
        session.cwd = c.cwd;
        EXPECT_EQ(SessionDisplayName::resolved(session, std::nullopt), c.name) << c.cwd.value_or("<no folder>");
    }
}

} // namespace
} // namespace torvel
