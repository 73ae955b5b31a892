#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What marks the Stop button the Claude window shows while an answer is being written.
namespace torvel::ClaudeStopMatcher {

// The button's accessible names, searched for by name.
inline constexpr std::array<std::string_view, 2> labels{"Stop response", "Detener respuesta"};
// Its exact DOM class list.
const std::vector<std::string>& classList();

// A button without a DOM id whose class list is exactly `classList()`.
bool matches(const std::optional<std::string>& role, const std::optional<std::string>& domIdentifier,
             const std::optional<std::vector<std::string>>& classList);
bool isLabel(std::string_view label);

} // namespace torvel::ClaudeStopMatcher
