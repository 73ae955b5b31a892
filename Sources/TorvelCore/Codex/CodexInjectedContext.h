#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// Texts on the user side of a Codex conversation that the app or Codex put there, not the person.
namespace CodexInjectedContext {

inline constexpr std::string_view questionReplyOpenTag = "<send_user_message_question_reply>";
inline constexpr std::string_view questionReplyCloseTag = "</send_user_message_question_reply>";

// Tag names of the wrappers Codex and its harness put around what they inject.
inline constexpr std::array<std::string_view, 8> wrapperTags{
    "recommended_plugins", "environment_context", "send_user_message_question_reply", "user_instructions",
    "user_shell_command",  "turn_aborted",        "subagent_notification",           "skill",
};

// An injected wrapper (one of `wrapperTags` around content) or the project instructions.
bool isInjectedWrapper(std::string_view text);

// The envelope in which the app hands the answer to a question back to Codex.
bool isQuestionReply(std::string_view text);

// The call ids a question reply answers, each once, in order; none when the text is no reply,
// an empty list when its body cannot be read.
std::optional<std::vector<std::string>> questionReplyCallIds(std::string_view text);

bool isUsersOwnItem(std::string_view text, const std::optional<std::string>& kind);
bool isUsersOwnEvent(std::string_view text, const std::optional<std::string>& kind);

} // namespace CodexInjectedContext

} // namespace torvel
