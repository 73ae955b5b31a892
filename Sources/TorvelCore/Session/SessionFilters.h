#pragma once

#include <string>
#include <string_view>
#include <vector>

// The user's folder-pattern lists, kept in the user defaults as one comma-separated text. Every
// editor of such a list reads and writes it through these two, so the forms stay interchangeable.
namespace torvel::SessionFilters {

// Pieces between commas with spaces and tabs trimmed from both ends (line breaks stay); empty
// pieces dropped; order and repeats kept.
std::vector<std::string> patterns(std::string_view from);

// The entries trimmed the same way, the empty ones dropped, joined by "," without a space.
std::string csv(const std::vector<std::string>& from);

} // namespace torvel::SessionFilters
