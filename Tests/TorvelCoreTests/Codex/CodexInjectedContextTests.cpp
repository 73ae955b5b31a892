/*
 * Checks how text in a Codex conversation is sorted into what the person wrote and what was
 * injected around it. Wrapper detection and the reading of question replies are tested alone
 * first. The last test covers the two ownership checks, which weigh the same kinds of text against
 * an optional kind string and treat that string differently.
 */
#include "TorvelCore/Codex/CodexInjectedContext.h"

#include <gtest/gtest.h>

#include <string>

using namespace torvel;

TEST(CodexInjectedContext, tellsInjectedWrappersFromThePersonsText) {
    struct Case {
        std::string text;
        bool injected;
    };
    // A wrapper needs its closing tag and the exact tag name, so `environment_context2` does not
    // count, though attributes after a space or tab do. Blank lines around it are ignored. The
    // AGENTS.md heading counts only with an INSTRUCTIONS block after it.
    const Case cases[] = {
        {"\n\n<environment_context>\n<cwd>/x</cwd>\n</environment_context>\n", true},
        {"<environment_context>\n<cwd>/x</cwd>", false},
        {"<environment_context2>x</environment_context2>", false},
        {"<skill name=\"pdf\">body</skill>", true},
        {"<skill\tname=x>body</skill>", true},
        {"<turn_aborted>x</turn_aborted>", true},
        {"# AGENTS.md instructions for /x\n<INSTRUCTIONS>do</INSTRUCTIONS>", true},
        {"# AGENTS.md instructions for /x", false},
        {"# Heading", false},
        {"", false},
        {"plain words", false},
    };
    for (const Case& c : cases) EXPECT_EQ(CodexInjectedContext::isInjectedWrapper(c.text), c.injected) << c.text;
}

TEST(CodexInjectedContext, readsTheCallIdsOfQuestionReplies) {
    const auto wrap = [](const std::string& body) {
        return "<send_user_message_question_reply>" + body + "</send_user_message_question_reply>";
    };
    using Ids = std::vector<std::string>;
    struct Case {
        std::string text;
        std::optional<Ids> ids;
    };
    // No value means the text is no reply at all, while an empty list means a reply without a
    // usable id. The id is the second entry of `questionItemId`, which may itself be JSON inside a
    // string. Repeats collapse to one, blank or non-string ids are skipped, and ` E ` keeps its
    // spaces.
    const Case cases[] = {
        {"not a reply", std::nullopt},
        {wrap(R"([{"questionItemId":["i","C"]},{"questionItemId":["j","C"]}])"), Ids{"C"}},
        {wrap("not json"), Ids{}},
        {wrap(R"([{"questionItemId":"[\"i\",\"D\"]"}])"), Ids{"D"}},
        {wrap(R"([{"questionItemId":["i"]},{"questionItemId":["i"," "]},{"questionItemId":["i",3]}])"), Ids{}},
        {"  " + wrap(R"([{"questionItemId":["i"," E "]}])") + "\n", Ids{" E "}},
        {"<send_user_message_question_reply></send_user_message_question_reply>", Ids{}},
    };
    for (const Case& c : cases) EXPECT_EQ(CodexInjectedContext::questionReplyCallIds(c.text), c.ids) << c.text;
}

TEST(CodexInjectedContext, decidesWhatIsThePersonsOwn) {
    const std::string wrapper = "<environment_context>x</environment_context>";
    const std::string reply = "<send_user_message_question_reply>[]</send_user_message_question_reply>";
    // For items, `user.typed` outweighs the wrapper's look but not a question reply, which is
    // never the person's own.
    EXPECT_TRUE(CodexInjectedContext::isUsersOwnItem(wrapper, std::string("user.typed")));
    EXPECT_FALSE(CodexInjectedContext::isUsersOwnItem(reply, std::string("user.typed")));
    EXPECT_FALSE(CodexInjectedContext::isUsersOwnItem("hi", std::string("system")));
    EXPECT_TRUE(CodexInjectedContext::isUsersOwnItem("hi", std::nullopt));
    EXPECT_FALSE(CodexInjectedContext::isUsersOwnItem(wrapper, std::nullopt));
    EXPECT_TRUE(CodexInjectedContext::isUsersOwnEvent("hi", std::string("plain")));
    // For events, the kind `plain` does not rescue a wrapper, unlike `user.typed` above.
    EXPECT_FALSE(CodexInjectedContext::isUsersOwnEvent(wrapper, std::string("plain")));
    EXPECT_FALSE(CodexInjectedContext::isUsersOwnEvent("hi", std::string("other")));
    EXPECT_TRUE(CodexInjectedContext::isUsersOwnEvent("hi", std::nullopt));
    EXPECT_FALSE(CodexInjectedContext::isUsersOwnEvent(reply, std::nullopt));
}
