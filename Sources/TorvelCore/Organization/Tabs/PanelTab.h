#pragma once

#include <array>
#include <optional>
#include <set>
#include <string_view>

namespace torvel {

// The open panel's tabs, in their canonical order (the order every list of tabs is written in).
enum class PanelTab { all, working, pending, done, priority };

namespace PanelTabs {

inline constexpr std::array<PanelTab, 5> allCases{PanelTab::all, PanelTab::working, PanelTab::pending,
                                                  PanelTab::done, PanelTab::priority};

constexpr std::string_view rawValue(PanelTab tab) {
    switch (tab) {
    case PanelTab::all: return "all";
    case PanelTab::working: return "working";
    case PanelTab::pending: return "pending";
    case PanelTab::done: return "done";
    case PanelTab::priority: return "priority";
    }
    return "all";
}

// Exact, case-sensitive match of a raw value; any other text names no tab.
constexpr std::optional<PanelTab> fromRaw(std::string_view raw) {
    for (PanelTab tab : allCases) {
        if (rawValue(tab) == raw) return tab;
    }
    return std::nullopt;
}

// The tabs that are always shown: All and Working.
const std::set<PanelTab>& fixed();

// The fixed tabs plus each optional tab whose flag is on.
std::set<PanelTab> visibleTabs(bool pending, bool done, bool priority);

} // namespace PanelTabs

} // namespace torvel
