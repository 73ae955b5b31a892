/*
 * Feeds hand-made conversations to ClaudechatState::derive and compares the activity and title
 * that come out. The cases pin the order of precedence: a prompt awaiting input beats running,
 * running beats a finished reply, and the last message decides when neither is set.
 */
#include "TorvelCore/Claudechat/ClaudechatState.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(ClaudechatState, derivesTheActivityFromWhatTheChatListAndTheLastMessageSay) {
    struct Case {
        const char* name;
        std::optional<PromptKind> awaiting;
        bool running;
        MessageRole role;
        bool complete;
        ClaudechatActivity activity;
    };
    // The first case has a prompt and runs as well, so it shows which of the two wins. A role of
    // other stands for a chat with no known last message: it is idle even though its message is
    // marked complete.
    const Case cases[] = {
        {"an ask while running", PromptKind::permission, true, MessageRole::assistant, true,
         ClaudechatActivity::needsYou(PromptKind::permission)},
        {"a question asked", PromptKind::question, false, MessageRole::human, true, ClaudechatActivity::needsYou(PromptKind::question)},
        {"running with a finished reply", std::nullopt, true, MessageRole::assistant, true, ClaudechatActivity::working()},
        {"a finished reply", std::nullopt, false, MessageRole::assistant, true, ClaudechatActivity::yourTurn(true)},
        {"an unfinished reply", std::nullopt, false, MessageRole::assistant, false, ClaudechatActivity::working()},
        {"the user's message", std::nullopt, false, MessageRole::human, false, ClaudechatActivity::idle()},
        {"known from the chat list only", std::nullopt, false, MessageRole::other, true, ClaudechatActivity::idle()},
        {"known from the chat list only, running", std::nullopt, true, MessageRole::other, true, ClaudechatActivity::working()},
    };
    for (const Case& c : cases) {
        DecodedConversation conversation;
        conversation.title = "Raw\ntitle";
        conversation.awaitingInput = c.awaiting;
        conversation.isRunning = c.running;
        conversation.lastMessageRole = c.role;
        conversation.lastMessageComplete = c.complete;
        // Set in each case, so a closing question by itself must not turn an idle or working chat
        // into one that waits for the user.
        conversation.endsWithQuestion = true;
        EXPECT_EQ(ClaudechatState::derive(conversation), (ClaudechatDerivedState{c.activity, "Raw\ntitle"})) << c.name;
    }
}
