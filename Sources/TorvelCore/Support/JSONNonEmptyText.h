#pragma once

#include "TorvelCore/Support/JSON.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvel::JSONReading {

// A member's text when it is a string of one character or more; not trimmed.
std::optional<std::string> nonEmptyText(const JSON& object, std::string_view key);

} // namespace torvel::JSONReading
