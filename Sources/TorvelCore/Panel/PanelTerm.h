#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace torvel {

// The panel's state words: filter chips, collapsed groups and a presented session's word.
enum class PanelTerm { working, pending, idle, done, parked, atLimit };

namespace PanelTerms {

inline constexpr std::array<PanelTerm, 6> allCases{PanelTerm::working, PanelTerm::pending, PanelTerm::idle,
                                                   PanelTerm::done,    PanelTerm::parked,  PanelTerm::atLimit};

// The stored word; `atLimit` is kept as "at_limit".
constexpr std::string_view rawValue(PanelTerm term) {
    switch (term) {
    case PanelTerm::working: return "working";
    case PanelTerm::pending: return "pending";
    case PanelTerm::idle: return "idle";
    case PanelTerm::done: return "done";
    case PanelTerm::parked: return "parked";
    case PanelTerm::atLimit: return "at_limit";
    }
    return "working";
}

// Only an exact, case-sensitive match of a stored word gives a term.
constexpr std::optional<PanelTerm> fromRaw(std::string_view raw) {
    for (PanelTerm term : allCases) {
        if (rawValue(term) == raw) return term;
    }
    return std::nullopt;
}

} // namespace PanelTerms

} // namespace torvel
