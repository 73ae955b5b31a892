#pragma once

#include <string>
#include <string_view>

// Gemini-family agents read a permission answer as {"decision":"allow"} or {"decision":"deny"},
// not in the hook-reply form the app sends.
namespace torvel::GeminiReply {

inline constexpr std::string_view allow = R"({"decision":"allow"})";
inline constexpr std::string_view deny = R"({"decision":"deny"})";

// The Gemini form of an app reply: allow for a decision whose behavior is "allow" or "always",
// deny for anything else. A reply that is not a JSON object is judged by its text.
std::string form(std::string_view response);

} // namespace torvel::GeminiReply
