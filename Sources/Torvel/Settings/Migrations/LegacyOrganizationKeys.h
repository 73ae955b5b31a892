#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The legacy organisation keys as the panel layout migrations read and rewrite them: byte strings
// holding UTF-8 JSON. A key that is absent, no byte string, or not of the expected JSON shape reads
// as nothing.
namespace torvel::LegacyOrganizationKeys {

using CardOrder = std::map<std::string, std::vector<std::string>>;

// "No workspace · ", the start of every trailing group's label.
std::string noWorkspacePrefix();

// A JSON array of strings.
std::optional<std::vector<std::string>> labels(const UserDefaults& defaults, std::string_view key);
void storeLabels(UserDefaults& defaults, std::string_view key, const std::vector<std::string>& labels);

// A JSON object from group label to an array of card ids.
std::optional<CardOrder> cardOrder(const UserDefaults& defaults, std::string_view key);
void storeCardOrder(UserDefaults& defaults, std::string_view key, const CardOrder& cardOrder);

// A merged card list keeps only the cards at its top.
inline constexpr std::size_t cardListCapacity = 48;

} // namespace torvel::LegacyOrganizationKeys
