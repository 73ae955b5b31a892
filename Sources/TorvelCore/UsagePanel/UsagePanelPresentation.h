#pragma once

#include "TorvelCore/AccountUsage/Display/AccountMeterDisplay.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// What the usage area of the island draws: one plain value, built afresh at every redraw and
// shared by the header, the footer and the list of that redraw.
struct UsagePanelPresentation {
    struct Row {
        std::string id;
        AccountMeterDisplay display;
        bool operator==(const Row&) const = default;
    };

    // One row per selected account with data, in selection order; empty is the `none` content.
    std::vector<Row> accounts;
    bool showsPicker = false;
    std::optional<Row> main;
    std::optional<std::string> orphanLine;
    std::vector<std::string> loginLines;
    // The main account's drawer when the footer must host it above the list.
    std::optional<Row> detailsHost;

    bool operator==(const UsagePanelPresentation&) const = default;

    // Draws nothing.
    static UsagePanelPresentation hidden() { return {}; }
    // The footer hosts the drawer of `accountID` only when that is the main account and has no row.
    UsagePanelPresentation hostingDetails(const std::optional<std::string>& accountID) const;
    // The rows' ids, then the main account's when it has no row: the drawers that may stay open.
    std::vector<std::string> detailsCandidateIDs() const;
    // The footer draws something: a row, or a hosted drawer.
    bool hasFooterContent() const { return !accounts.empty() || detailsHost.has_value(); }
};

} // namespace torvel
