/*
 * Answers questions about settings pages from one constant table. Lookups by page index the table
 * directly with the enum's value, while fromRaw scans it for the text. The page list handed out by
 * allCases is derived from the same table at compile time, so the two cannot disagree on order.
 */
#include "TorvelCore/SettingsUI/SettingsPage.h"

#include <array>

namespace torvel::SettingsPages {

namespace {

// The raw value and the title key are separate: the appearance page parses from "appearance" but
// takes its title from the key "panel".
struct PageFacts {
    SettingsPage page;
    std::string_view raw;
    std::string_view titleKey;
    std::string_view icon;
    SettingsChipColor chip;
};

// Rows must stand in the order of the SettingsPage enumerators, since factsOf uses the enum's
// value as the index; a swapped pair would give both pages each other's texts, icon and colour. A
// new page needs its row here at the same position and a larger size on both arrays.
constexpr std::array<PageFacts, 10> facts{{
    {SettingsPage::general, "general", "general", "gearshape.fill", SettingsChipColor::gray},
    {SettingsPage::mascots, "mascots", "mascots", "person.2.fill", SettingsChipColor::pink},
    {SettingsPage::appearance, "appearance", "panel", "rectangle.topthird.inset.filled", SettingsChipColor::blue},
    {SettingsPage::cards, "cards", "cards_section", "rectangle.stack.fill", SettingsChipColor::orange},
    {SettingsPage::notifications, "notifications", "notifications", "bell.fill", SettingsChipColor::red},
    {SettingsPage::sound, "sound", "sound", "speaker.wave.2.fill", SettingsChipColor::green},
    {SettingsPage::agents, "agents", "agents", "link.circle.fill", SettingsChipColor::cyan},
    {SettingsPage::usage, "usage", "usage", "chart.bar.fill", SettingsChipColor::mint},
    {SettingsPage::advanced, "advanced", "settings_advanced", "gearshape.2.fill", SettingsChipColor::gray},
    {SettingsPage::about, "about", "about", "info.circle.fill", SettingsChipColor::gray},
}};

constexpr std::array<SettingsPage, 10> pages = [] {
    std::array<SettingsPage, 10> list{};
    for (std::size_t i = 0; i < facts.size(); ++i) list[i] = facts[i].page;
    return list;
}();

// There is no bounds check, so the value must be one of the enumerators.
const PageFacts& factsOf(SettingsPage page) { return facts[static_cast<std::size_t>(page)]; }

} // namespace

std::span<const SettingsPage> allCases() { return pages; }

std::string_view rawValue(SettingsPage page) { return factsOf(page).raw; }

std::optional<SettingsPage> fromRaw(std::string_view raw) {
    for (const PageFacts& entry : facts)
        if (entry.raw == raw) return entry.page;
    return std::nullopt;
}

std::string_view titleKey(SettingsPage page) { return factsOf(page).titleKey; }
std::string_view icon(SettingsPage page) { return factsOf(page).icon; }
SettingsChipColor chipColor(SettingsPage page) { return factsOf(page).chip; }

} // namespace torvel::SettingsPages
