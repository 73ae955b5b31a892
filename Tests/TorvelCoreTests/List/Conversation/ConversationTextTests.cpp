/*
 * Checks the path from raw chat text to displayed markup. Directive blocks are stripped, blank
 * lines are compacted, agent replies are styled from their Markdown while user prompts stay
 * literal, and the result is escaped when markup is written. The last test covers which messages
 * become turns at all.
 */
#include "TorvelCore/List/Conversation/ConversationText.h"
#include "TorvelCore/List/Conversation/ConversationTurns.h"
#include "TorvelCore/List/Conversation/StyledTextMarkup.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(ConversationText, stripsDirectiveBlocksAndNothingElse) {
    struct Case {
        const char* name;
        std::string text;
        std::string stripped;
    };
    // A directive must open its line, after optional blanks, and contain a brace; otherwise the
    // text stays. Braces nested inside a block do not end it, and whatever follows the closing
    // brace on that line goes with it. A block that never closes takes the rest of the message.
    const std::vector<Case> cases{
        {"only directives", "::card{a}\n::other{b}", ""},
        {"closed on one line", "before\n::tool{x: 1}\nafter", "before\nafter"},
        {"spans lines", "a\n::block{\n  inner {deep}\n} tail dropped\nb", "a\nb"},
        {"never closes", "a\n::open{\nb\nc", "a"},
        {"leading blanks", "a\n   \t::x{y}\nb", "a\nb"},
        {"no brace", "a\n::not a directive\nb", "a\n::not a directive\nb"},
        {"not at the start", "see ::x{y} here", "see ::x{y} here"},
        {"blank lines survive", "a\n\n::x{y}\n\nb", "a\n\n\nb"},
        {"trimmed ends", "\n  ::x{y}\n  kept  \n", "kept"},
    };
    for (const Case& c : cases) EXPECT_EQ(ConversationText::stripDirectives(c.text), c.stripped) << c.name;
}

TEST(ConversationText, compactsLinesKeepingOneBlankLineInARow) {
    // Lines are trimmed before blanks are counted, so a line of spaces or tabs counts as blank.
    // Blank lines at either end disappear entirely.
    EXPECT_EQ(ConversationText::compactMessageText("\n\n  a  \n\n\n\tb\n \n"), "a\n\nb");
    EXPECT_EQ(ConversationText::compactMessageText("a\n\n\nb"), "a\n\nb") << "what stripping leaves around a directive";
    EXPECT_EQ(ConversationText::compactMessageText(" \n\t\n"), "");
}

TEST(ConversationText, showsAgentMarkupEscapedWithInertLinksAndUserTurnsLiterally) {
    struct Case {
        const char* name;
        StyledText text;
        std::string markup;
    };
    // Escaping happens for both speakers, so a reply cannot inject tags. A link keeps its label,
    // underlined, and loses its address. Of two spaces the second becomes a non-breaking one,
    // since rich text would otherwise collapse them.
    const std::vector<Case> cases{
        {"tags in a reply", ConversationText::agentTurn("<img src=x onerror=1> & <b>"),
         "&lt;img src=x onerror=1&gt; &amp; &lt;b&gt;"},
        {"emphasis", ConversationText::agentTurn("**bold** and *it*"), "<b>bold</b> and <i>it</i>"},
        {"link", ConversationText::agentTurn("[site](https://example.com/\"x)"), "<u>site</u>"},
        {"code", ConversationText::agentTurn("run `a<b`"), "run <font color=\"#C9CDD6\">a&lt;b</font>"},
        {"lines and spaces", ConversationText::agentTurn("a  b\nc"), "a &nbsp;b<br>c"},
        {"user markdown", ConversationText::userTurn("**not bold** ::x{y}"), "**not bold** ::x{y}"},
        {"user quotes", ConversationText::userTurn("it's \"here\""), "it&#39;s &quot;here&quot;"},
    };
    for (const Case& c : cases) EXPECT_EQ(StyledTextMarkup::markup(c.text), c.markup) << c.name;
}

TEST(ConversationTurns, keepsTheTalkAndShowsTheLatestReplysTail) {
    // The middle message is dropped because of its local-command marker, which leaves two turns
    // out of three messages.
    const std::vector<ChatMessage> messages{{true, "fix it"}, {false, "<local-command>noise"}, {false, "done"}};
    const auto turns = ConversationTurns::turns(messages);
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_TRUE(turns[0].isUser);
    EXPECT_FALSE(turns[0].tail);
    EXPECT_TRUE(turns[1].tail);
    const auto userLast = ConversationTurns::turns({{false, "done"}, {true, "thanks"}});
    EXPECT_FALSE(userLast[0].tail || userLast[1].tail) << "a last user prompt makes every row a head row";
    // Neither a blank reply nor the interruption marker counts as talk, so a list made of just
    // these has no conversation.
    EXPECT_FALSE(ConversationTurns::hasConversation({{false, "  "}, {true, "[Request interrupted by user]"}}));
    EXPECT_TRUE(ConversationTurns::hasConversation(messages));
}
