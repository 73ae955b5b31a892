/*
 * Checks the filter that turns chat messages into displayed turns and marks the one shown by its
 * tail, comparing whole turns including their text.
 */
#include "TorvelCore/List/Conversation/ConversationTurns.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(ConversationTurns, keepsTheTalkAndShowsTheLatestReplysTail) {
    const std::vector<ChatMessage> messages{{true, "fix it"}, {false, "<local-command>noise"}, {false, "done"}};
    const auto turns = ConversationTurns::turns(messages);
    ASSERT_EQ(turns.size(), 2u);
    // Fields are text, isUser and tail. The tail flag goes to the reply because it is the last
    // turn.
    EXPECT_EQ(turns[0], (ConversationTurns::Turn{"fix it", true, false}));
    EXPECT_EQ(turns[1], (ConversationTurns::Turn{"done", false, true}));
    const auto userLast = ConversationTurns::turns({{false, "done"}, {true, "thanks"}});
    EXPECT_FALSE(userLast[0].tail || userLast[1].tail) << "a last user prompt makes every row a head row";
    EXPECT_FALSE(ConversationTurns::hasConversation({{false, "  "}, {true, "[Request interrupted by user]"}}));
    EXPECT_TRUE(ConversationTurns::hasConversation(messages));
}
