#pragma once

#include "TorvelCore/AccountUsage/Accounts/UsageSelection.h"
#include "TorvelCore/AccountUsage/Display/UsageTimeContext.h"
#include "TorvelCore/AccountUsage/Model/UsageCandidate.h"
#include "TorvelCore/UsagePanel/UsagePanelPresentation.h"
#include "TorvelCore/Panel/PanelStrings.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>
#include <vector>

// The one usage value the island's root builds at each redraw and hands to the left wing's
// header, the footer under the ask cards, the list and the brief layout.
namespace torvel::IslandUsagePresentation {

struct Inputs {
    // The bar is shown and the surface is open.
    bool expanded = false;
    std::vector<UsageCandidate> candidates;
    UsageSelection selection;
    bool showUsageStats = true;
    bool usageShowsUsed = false;
    bool readingPending = false;
    std::vector<std::string> loginNotices;
    // The usage time: now while expanded.
    TimePoint now{};
    // How reset times are written; the app passes the live context.
    std::optional<UsageTimeContext> timeContext;
    // The account whose details drawer is open.
    std::optional<std::string> openDetailsAccount;
};

// Collapsed or usage off: hidden.
// Otherwise the selected accounts with data as rows, the main account, the line about selected
// accounts without data and the login notices; with no row, neither line nor notices.
UsagePanelPresentation make(const Inputs& inputs, const PanelStrings& strings);

} // namespace torvel::IslandUsagePresentation
