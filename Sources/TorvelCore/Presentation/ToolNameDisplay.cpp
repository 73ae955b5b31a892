/*
 * Shortens tool names by cutting out their middle, and call descriptions by keeping the last path
 * component. Both trim first and return text that needs no cut as it is.
 */
#include "TorvelCore/Presentation/ToolNameDisplay.h"

#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <vector>

namespace torvel::ToolNameDisplay {

namespace {

std::string joined(const std::vector<std::string>& characters, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t index = from; index < to; ++index) text += characters[index];
    return text;
}

} // namespace

std::string compact(std::string_view name, std::size_t maxCharacters) {
    const std::string trimmedName = Text::trimmed(name);
    const std::vector<std::string> characters = Text::graphemes(trimmedName);
    const auto m = static_cast<std::ptrdiff_t>(maxCharacters);
    if (maxCharacters < 4 || characters.size() <= maxCharacters) return trimmedName;

    std::ptrdiff_t tail = m >= 9 ? m / 2 : 4;
    const std::size_t separator = trimmedName.rfind("__");
    if (separator != std::string::npos && separator + 2 < trimmedName.size()) {
        // Counted in graphemes like the limit, since the separator's position is in bytes.
        const auto lastPart = static_cast<std::ptrdiff_t>(Text::graphemeCount(trimmedName.substr(separator + 2)));
        const std::ptrdiff_t reserve = std::min<std::ptrdiff_t>(4, std::max<std::ptrdiff_t>(1, m - 4));
        // With a limit of 20, "mcp__server__read_file" has a last part of 9, below the 13 allowed,
        // so the tail is 9, the head 8 and the result "mcp__ser...read_file". A longer last part
        // loses its own beginning.
        tail = std::min(lastPart, std::max<std::ptrdiff_t>(m - reserve - 3, 1));
    }
    const std::ptrdiff_t head = std::max<std::ptrdiff_t>(m - tail - 3, 1);
    const auto count = static_cast<std::ptrdiff_t>(characters.size());
    return joined(characters, 0, static_cast<std::size_t>(std::min(head, count))) + "..." +
           joined(characters, static_cast<std::size_t>(std::max<std::ptrdiff_t>(count - tail, 0)), characters.size());
}

std::string shortDescription(std::string_view description) {
    const std::string text = Text::trimmed(description);
    if (text.find('/') == std::string::npos) return text;
    std::string_view rest(text);
    while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    // Only slashes were left, as in "///"; "/usr/lib/" goes on and gives "lib".
    if (rest.empty()) return "/";
    const std::size_t slash = rest.rfind('/');
    return std::string(slash == std::string_view::npos ? rest : rest.substr(slash + 1));
}

} // namespace torvel::ToolNameDisplay
