#pragma once

#include "Torvel/L10n/TextLookup.h"

#include <optional>
#include <string>

// The line a session's current tool call shows.
namespace torvel::ToolLineText {

// The core's fixed todo-list sentence in the user's language; every other description as written.
std::optional<std::string> display(const std::optional<std::string>& toolDescription,
                                   const TextLookup& string = sharedTextLookup());

} // namespace torvel::ToolLineText
