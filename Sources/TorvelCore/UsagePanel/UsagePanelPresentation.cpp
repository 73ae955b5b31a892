/*
 * Settles where the main account's drawer can live: `detailsCandidateIDs` lists the main account
 * even without a row, and `hostingDetails` gives that rowless case its host.
 */
#include "TorvelCore/UsagePanel/UsagePanelPresentation.h"

#include <algorithm>

namespace torvel {

UsagePanelPresentation UsagePanelPresentation::hostingDetails(const std::optional<std::string>& accountID) const {
    // The early returns below leave a `detailsHost` that is already set as it was.
    UsagePanelPresentation copy = *this;
    if (!accountID || !main || main->id != *accountID) return copy;
    if (std::any_of(accounts.begin(), accounts.end(), [&](const Row& row) { return row.id == *accountID; })) return copy;
    copy.detailsHost = main;
    return copy;
}

std::vector<std::string> UsagePanelPresentation::detailsCandidateIDs() const {
    std::vector<std::string> ids;
    for (const Row& row : accounts) ids.push_back(row.id);
    if (main && std::find(ids.begin(), ids.end(), main->id) == ids.end()) ids.push_back(main->id);
    return ids;
}

} // namespace torvel
