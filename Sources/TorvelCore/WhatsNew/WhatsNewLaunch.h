#pragma once

#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/WhatsNew/WhatsNewCatalog.h"
#include "TorvelCore/WhatsNew/WhatsNewEntry.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The launch's one What's New decision: which entry the window opens with, if any, and the
// re-show that keeps the usage-statistics disclosure coming back until it was seen.
namespace torvel::WhatsNewLaunch {

inline constexpr std::string_view reshowKey = "whats_new_disclosure_reshow";
inline constexpr std::string_view disclosureRequiredKey = "usageDisclosureRequired";
inline constexpr std::string_view disclosureSeenKey = "usageDisclosureSeen";
inline constexpr std::string_view countsDisclosureRequiredKey = "usageCountsDisclosureRequired";
inline constexpr std::string_view countsDisclosureSeenKey = "usageCountsDisclosureSeen";

// The settled version is not claimed here: the caller claims it just before the window opens.
// A build that cannot send statistics has no disclosure to bring back.
std::optional<WhatsNewEntry> prepare(const std::shared_ptr<UserDefaults>& defaults, const std::string& runningVersion,
                                     const WhatsNewCatalog& catalog, bool isFixtureRun, bool statisticsCanBeSent);

} // namespace torvel::WhatsNewLaunch
