#pragma once

namespace torvel {

// The log stream of a driver log line; which log the store writes each to is the store's.
enum class StatusDriverLogCategory {
    permissionDeny,  // asks the driver answers or drops on its own
    appState,        // drains, needs-you dismissal, group-close withdrawal
    cardActions,     // archive, unarchive, removal of archived cards
};

} // namespace torvel
