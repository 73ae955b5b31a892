#pragma once

#include <cstdint>
#include <string>

namespace torvel::ClaudeUsageScanner {

// A token count in a few characters: up to 999 as it is, then with one decimal and "K", "M" or
// "B", a ".0" dropped ("1.5K", "2K").
std::string formatTokens(std::int64_t count);

} // namespace torvel::ClaudeUsageScanner
