#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace torvel {

// The pages of the settings window, in sidebar order; deep links, the search and the shell speak
// of pages only through this.
enum class SettingsPage { general, mascots, appearance, cards, notifications, sound, agents, usage, advanced, about };

// The desktop colour a page's chip is painted in; the app maps each to its palette.
enum class SettingsChipColor { gray, pink, blue, orange, red, green, cyan, mint };

namespace SettingsPages {

// Every page, in the order the search walks them.
std::span<const SettingsPage> allCases();

std::string_view rawValue(SettingsPage page);
// Only an exact raw value names a page.
std::optional<SettingsPage> fromRaw(std::string_view raw);
std::string_view titleKey(SettingsPage page);
// The symbol name of the page's icon (a file of Resources/Symbols).
std::string_view icon(SettingsPage page);
SettingsChipColor chipColor(SettingsPage page);

} // namespace SettingsPages

} // namespace torvel
