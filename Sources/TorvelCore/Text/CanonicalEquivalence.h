#pragma once

#include <string_view>

namespace torvel::Text {

// The same text once both are in normalisation form C, as text equality is for the platform's
// strings: "é" written as one scalar or as "e" and a combining accent.
bool canonicallyEquivalent(std::string_view a, std::string_view b);

} // namespace torvel::Text
