#pragma once

#include <array>
#include <string_view>

// How the labels of the panel's groups are spelled.
namespace torvel::PanelGrouping {

inline constexpr std::string_view noWorkspaceHeader = "No workspace";
inline constexpr std::string_view headerSeparator = " \u00B7 ";
inline constexpr std::string_view terminalBucket = "Terminal";
inline constexpr std::string_view terminalHeader = "No workspace \u00B7 Terminal";
inline constexpr std::string_view codexAppBucket = "Codex app";
inline constexpr std::string_view codexAppHeader = "No workspace \u00B7 Codex app";
// The legacy buckets of the desktop apps' sections.
inline constexpr std::array<std::string_view, 3> appSectionBuckets{"Codex app", "Cowork", "Claude Chat"};

} // namespace torvel::PanelGrouping
