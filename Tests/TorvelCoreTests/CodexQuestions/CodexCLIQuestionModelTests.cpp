/*
 * Checks which differences make question values unequal, each time by changing one field of a
 * copy, and how an item's text is folded and cut into a headline.
 */
#include "TorvelCore/CodexQuestions/CodexCLIQuestionEvent.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace torvel;

TEST(CodexCLIQuestionModel, identitiesDifferByConnectionAndByTheFormOfTheirId) {
    const UUID first = UUID::random();
    const CodexCLIRequestIdentity identity{first, CodexRequestID::integer(1), "t", "u", "i"};
    CodexCLIRequestIdentity reconnected = identity;
    reconnected.connectionID = UUID::random();
    CodexCLIRequestIdentity textual = identity;
    textual.requestID = CodexRequestID::text("1");
    EXPECT_NE(identity, reconnected);
    EXPECT_NE(identity, textual);
    // The fourth entry repeats the first, so four insertions leave three keys. The repeat
    // collapses only if equal identities also hash alike.
    const std::unordered_set<CodexCLIRequestIdentity> keys = {identity, reconnected, textual, identity};
    EXPECT_EQ(keys.size(), 3u);

    const CodexCLIQuestionItem bare{"q", "H", "Pick one", std::nullopt, false, false};
    CodexCLIQuestionItem empty = bare;
    // An absent list of options and an empty one are different states, so equality must not treat
    // them as the same.
    empty.options = std::vector<CodexCLIQuestionOption>{};
    EXPECT_NE(bare, empty);

    const CodexCLIQuestion question{identity, {bare}, true, false};
    CodexCLIQuestion replayed = question;
    replayed.isFirstJoinReplay = true;
    EXPECT_NE(CodexCLIQuestionEvent::question(question), CodexCLIQuestionEvent::question(replayed));
    EXPECT_NE(CodexCLIQuestionEvent::resolved(identity), CodexCLIQuestionEvent::capabilityLost(identity));
}

TEST(CodexCLIQuestionModel, headlineIsOneShortLine) {
    const auto headline = [](std::string text) {
        return CodexCLIQuestionItem{"q", "", std::move(text), std::nullopt, false, false}.displayHeadline();
    };
    EXPECT_EQ(headline(" \n\t \n"), std::nullopt);
    // One character past the limit: 120 are kept and the ellipsis is added after them, not counted
    // within the 120.
    const auto cut = headline(std::string(121, 'a'));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->substr(0, 120), std::string(120, 'a'));
    EXPECT_EQ(cut->substr(120), "…");
    EXPECT_EQ(headline(std::string(120, 'a')), std::string(120, 'a'));
    EXPECT_EQ(headline("Which branch\nshould I use?"), "Which branch should I use?");
}
