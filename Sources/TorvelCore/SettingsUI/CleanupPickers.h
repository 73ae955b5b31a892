#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The options and labels of the Cards page's session cleanup picker.
namespace torvel::CleanupPickers {

using Lookup = std::function<std::string(std::string_view key)>;

inline constexpr std::array<std::int64_t, 9> standardTimeouts{0, 10, 30, 60, 120, 360, 720, 1440, 2880};

// The standard timeouts, then the stored one when it is 0 or more and not among them, so the
// picker always shows what is in force.
std::vector<std::int64_t> options(std::int64_t including);
// Plain decimal numbers in every language.
std::string idleLabel(std::int64_t forMinutes, const Lookup& l10n);

} // namespace torvel::CleanupPickers
