#include "TorvelCore/Cline/ClineUserInput.h"

#include "TorvelCore/Text/Text.h"

namespace torvel::ClineUserInput {

namespace {

constexpr std::string_view openingTag = "<user_input";
constexpr std::string_view closingTag = "</user_input>";

} // namespace

std::string promptText(std::string_view text) {
    const std::string trimmed = Text::trimmed(text);
    std::string_view rest = trimmed;
    if (!rest.starts_with(openingTag) || !rest.ends_with(closingTag)) return std::string(text);
    rest.remove_prefix(openingTag.size());
    // The tag ends at its ">"; a name that merely begins like it ("<user_inputs>") is not it.
    if (rest.empty() || (rest.front() != '>' && rest.front() != ' ')) return std::string(text);
    const std::size_t end = rest.find('>');
    if (end == std::string_view::npos || end >= rest.size() - closingTag.size()) return std::string(text);
    rest = rest.substr(end + 1, rest.size() - closingTag.size() - end - 1);
    return Text::trimmed(rest);
}

} // namespace torvel::ClineUserInput
