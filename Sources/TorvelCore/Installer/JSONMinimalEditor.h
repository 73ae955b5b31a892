#pragma once

#include "TorvelCore/Installer/OrderedJSON.h"

#include <optional>
#include <string>
#include <string_view>

// Changes one top-level member of a JSON or JSONC object text and leaves every other character
// (comments, layout, other members, a trailing comma) where it was.
namespace torvel::JSONMinimalEditor {

// The text with `key` set to `value`: only the value's text changes when the key exists,
// otherwise a member is inserted after the last one. None when the text is not an object.
std::optional<std::string> setTopLevelValue(std::string_view text, std::string_view key, const OrderedJSON& value);

// The text without the first member named `key`; the text unchanged when there is none. None
// when the text is not an object.
std::optional<std::string> deleteTopLevelKey(std::string_view text, std::string_view key);

// The value as written into a member: containers pretty-printed with two spaces and
// `"key" : value`, each continuation line indented by `indent`; scalars compact.
std::string valueText(const OrderedJSON& value, std::string_view indent);

} // namespace torvel::JSONMinimalEditor
