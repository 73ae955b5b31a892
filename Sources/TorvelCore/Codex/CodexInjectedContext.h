#pragma once

#include <string_view>

namespace torvel {

// Texts on the user side of a Codex conversation that the app or Codex put there, not the person.
namespace CodexInjectedContext {

inline constexpr std::string_view questionReplyOpenTag = "<send_user_message_question_reply>";
inline constexpr std::string_view questionReplyCloseTag = "</send_user_message_question_reply>";

// The envelope in which the app hands the answer to a question back to Codex.
bool isQuestionReply(std::string_view text);

} // namespace CodexInjectedContext

} // namespace torvel
