#pragma once

#include "TorvelCore/AccountUsage/Display/UsageWindowDisplay.h"
#include "TorvelCore/AccountUsage/Display/UsageWindowKind.h"
#include "TorvelCore/Panel/PanelStrings.h"

#include <optional>
#include <string>

namespace torvel {

// One rate window's block in a footer row: what it is called, what it says and where the pointer is.
namespace UsageAccountBlock {

// "usage-block-fiveHour" or "usage-block-week", the same in every row.
std::string focusValue(UsageWindowKind kind);
// "usage-block-<account>-fiveHour" and the like.
std::string identifier(const std::string& accountID, UsageWindowKind kind);

// "5-hour limit details".
std::string spokenLabel(const UsageWindowDisplay& window, const PanelStrings& strings);
// The figure, or why there is none, then the fold word: "58% left, collapsed"; the fold word alone
// when there is nothing to say before it.
std::string spokenValue(const UsageWindowDisplay& window, bool open, const PanelStrings& strings);

// Which block the pointer is over. Moving from one block to the other may report the first block's
// leave after the second one's enter, so a leave counts only for the block it names.
struct Pointer {
    std::optional<UsageWindowKind> over;

    bool operator==(const Pointer&) const = default;

    void enter(UsageWindowKind kind) { over = kind; }
    void leave(UsageWindowKind kind) {
        if (over == kind) over.reset();
    }
    // The chevron's hover look: an open block never shows it.
    bool hovered(UsageWindowKind kind, bool open) const { return !open && over == kind; }
};

} // namespace UsageAccountBlock

} // namespace torvel
