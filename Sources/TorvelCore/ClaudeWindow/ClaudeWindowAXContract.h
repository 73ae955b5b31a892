#pragma once

#include <array>
#include <string_view>

// What the app may ask of the Claude app's accessibility tree at all: the attributes it reads,
// the one it writes and the two searches. Anything else is refused before any call.
namespace torvel::ClaudeWindowAXContract {

inline constexpr std::array<std::string_view, 12> readAllowList{
    "AXFocusedWindow", "AXWindows", "AXMinimized", "AXMain", "AXFocused", "AXRole",
    "AXSubrole", "AXChildren", "AXURL", "AXDOMIdentifier", "AXDOMClassList", "AXManualAccessibility"};
inline constexpr std::array<std::string_view, 1> writeAllowList{"AXManualAccessibility"};
inline constexpr std::array<std::string_view, 2> searchAllowList{"AXUIElementsForSearchPredicate",
                                                                 "AXUIElementCountForSearchPredicate"};

inline constexpr std::string_view buttonSearch = "AXUIElementsForSearchPredicate";
inline constexpr std::string_view buttonCount = "AXUIElementCountForSearchPredicate";

template <std::size_t N>
constexpr bool allows(const std::array<std::string_view, N>& list, std::string_view name) {
    for (std::string_view entry : list) {
        if (entry == name) return true;
    }
    return false;
}

constexpr bool allowsRead(std::string_view attribute) { return allows(readAllowList, attribute); }
constexpr bool allowsWrite(std::string_view attribute) { return allows(writeAllowList, attribute); }
constexpr bool allowsSearch(std::string_view query) { return allows(searchAllowList, query); }

} // namespace torvel::ClaudeWindowAXContract
