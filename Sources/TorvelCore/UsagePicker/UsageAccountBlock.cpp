/*
 * Builds the ids and spoken texts of a window's block from its kind, its display and the string
 * table.
 */
#include "TorvelCore/UsagePicker/UsageAccountBlock.h"

#include "TorvelCore/AccountUsage/Display/UsageCopyKey.h"

namespace torvel::UsageAccountBlock {

std::string focusValue(UsageWindowKind kind) { return "usage-block-" + std::string(rawValue(kind)); }

std::string identifier(const std::string& accountID, UsageWindowKind kind) {
    return "usage-block-" + accountID + "-" + std::string(rawValue(kind));
}

std::string spokenLabel(const UsageWindowDisplay& window, const PanelStrings& strings) {
    return strings.usage(UsageCopyKey::um_details_open_ax, {window.fullName});
}

std::string spokenValue(const UsageWindowDisplay& window, bool open, const PanelStrings& strings) {
    // `rawPercentage` alone decides: a window without it speaks its reset label, even when that is
    // empty.
    const std::string& summary = window.rawPercentage ? window.compactText : window.resetLabel;
    // The argument is true for a collapsed block.
    const std::string fold = strings.foldState(!open);
    return summary.empty() ? fold : summary + ", " + fold;
}

} // namespace torvel::UsageAccountBlock
