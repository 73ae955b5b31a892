/*
 * Recognises the Stop button by its role, its missing or empty DOM id and its exact classes, and
 * checks a label against the fixed names.
 */
#include "TorvelCore/ClaudeWindow/ClaudeStopMatcher.h"

#include <algorithm>

namespace torvel::ClaudeStopMatcher {

const std::vector<std::string>& classList() {
    static const std::vector<std::string> list{"sr-only"};
    return list;
}

bool matches(const std::optional<std::string>& role, const std::optional<std::string>& domIdentifier,
             const std::optional<std::vector<std::string>>& classList) {
    // Vector equality also compares order and count, so one extra class fails. The qualified name
    // is needed because the parameter hides the function.
    return role == "AXButton" && (!domIdentifier || domIdentifier->empty()) && classList &&
           *classList == ClaudeStopMatcher::classList();
}

bool isLabel(std::string_view label) { return std::ranges::find(labels, label) != labels.end(); }

} // namespace torvel::ClaudeStopMatcher
