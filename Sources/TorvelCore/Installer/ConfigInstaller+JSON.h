#pragma once

#include "TorvelCore/Installer/OrderedJSON.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvel::ConfigInstaller {

// The text without its "//" and "/* */" comments; string literals are kept whole.
std::string stripJSONComments(std::string_view text);
// The top-level object of a JSON-with-comments text (strict JSON once comments are gone).
std::optional<OrderedJSON> parseJSONText(std::string_view text);
// The same for a file; none when it is missing, unreadable or not UTF-8.
std::optional<OrderedJSON> parseJSONFile(const std::string& path);
// An object value of `document` under `key`, or none.
const OrderedJSON* objectMember(const OrderedJSON& document, std::string_view key);

} // namespace torvel::ConfigInstaller
