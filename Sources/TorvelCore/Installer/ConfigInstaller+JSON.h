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
// Why a text is not the JSON object `parseJSONText` reads ("not JSON (line 3)"); none when it is.
// Without `allowComments` the text must be strict JSON.
std::optional<std::string> jsonReadProblem(std::string_view text, bool allowComments = true);
// The top-level object of a file; none when it is missing, unreadable or not UTF-8.
std::optional<OrderedJSON> parseJSONFile(const std::string& path);
// An object value of `document` under `key`, or none.
const OrderedJSON* objectMember(const OrderedJSON& document, std::string_view key);

} // namespace torvel::ConfigInstaller
