#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <string>
#include <string_view>
#include <vector>

// The rules of the hidden-folders sheet: the folder patterns whose sessions the panel hides, and
// which of them are also kept from automatic approval.
namespace torvel::HiddenFoldersSheet {

inline constexpr std::string_view hiddenKey = "hiddenSessionCwdPatterns";
inline constexpr std::string_view noAutoApproveKey = "hiddenFoldersNoAutoApprove";

struct Row {
    std::string pattern;
    bool noAutoApprove = false;
    bool operator==(const Row&) const = default;
};

// One row per hidden pattern, in stored order, flagged when the pattern is kept from automatic approval.
std::vector<Row> rows(std::string_view hidden, std::string_view exempt);

// Each comma-separated piece of `typed`, trimmed, that is not hidden yet is appended; nothing is
// written when none is new. The no-automatic-approval list is left as it is.
void add(std::string_view typed, UserDefaults& to);

// Drops every entry equal to `pattern` from both lists.
void remove(const std::string& pattern, UserDefaults& from);

} // namespace torvel::HiddenFoldersSheet
