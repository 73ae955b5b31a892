#pragma once

#include <string>
#include <string_view>

// Case mapping with a language's own rules (Turkish and Azerbaijani dotted capitals, Lithuanian dots,
// Greek accents), where the core's mapping follows the language-neutral rules.
namespace torvel::LocalizedCase {

// `language` is a language code or identifier ("tr", "de-AT", "zh-Hant"); an empty or unknown one
// falls back to the neutral rules.
std::string uppercased(std::string_view text, std::string_view language);

} // namespace torvel::LocalizedCase
