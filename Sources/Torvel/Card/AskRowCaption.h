#pragma once

#include <optional>
#include <string>
#include <string_view>

// The ask row's caption: the workspace, then the session's name when it says something more.
namespace torvel::AskRowCaption {

std::optional<std::string> sessionName(const std::optional<std::string>& slug, std::string_view title);
// What the caption says to accessibility: "workspace · name", or the title as it is.
std::string spoken(const std::optional<std::string>& slug, std::string_view title);

} // namespace torvel::AskRowCaption
