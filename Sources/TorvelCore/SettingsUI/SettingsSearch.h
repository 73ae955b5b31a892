#pragma once

#include "TorvelCore/SettingsUI/SettingsPage.h"

#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Which settings pages have something to do with the text typed into the sidebar's search field.
// Pure: the texts, the rows shown and the agent names come in from the caller.
namespace torvel::SettingsSearch {

// The keys of the texts a page always shows.
std::span<const std::string_view> rowKeys(SettingsPage page);
// The keys of rows a page shows only in some states.
std::span<const std::string_view> conditionalRowKeys(SettingsPage page);

// What decides whether a conditional row is on screen right now.
struct ConditionalRowFacts {
    // The General page's privacy section is there only in a build that can send statistics.
    bool usageStatisticsCanBeSent = false;
    bool supportMailIsValid = false;
    bool websiteIsValid = false;
    bool creatorPageIsValid = false;
    bool hasWhatsNewEntry = false;
    // Agents not on this computer, OpenCode included.
    int absentAgentCount = 0;
    bool hasCodexMeter = false;
    bool hasTokenCounts = false;
    bool hasEnvironmentLines = false;
};

// Whether the row of a conditional key is shown; none for a key that is not conditional.
std::optional<bool> isRendered(std::string_view key, const ConditionalRowFacts& facts);
// A page's always-shown keys, then its conditional keys that are shown, in table order.
std::vector<std::string_view> searchableRowKeys(SettingsPage page, const ConditionalRowFacts& facts);

// Agents the Agents page shows beside the built-in table.
inline constexpr std::string_view listedOutsideBuiltInCLIs = "OpenCode";

using Lookup = std::function<std::string(std::string_view key)>;
using Rows = std::function<std::vector<std::string_view>(SettingsPage page)>;

struct AgentNames {
    std::vector<std::string> builtIn;  // the built-in table's names; OpenCode is added here
    std::vector<std::string> custom;   // the user's custom agents
};

// The pages whose title, row texts (or, for Agents and Advanced, agent names) contain the trimmed
// text, ignoring case and diacritics; every page for a blank text.
std::set<SettingsPage> pages(std::string_view matching, const Lookup& lookup, const Rows& rows, const AgentNames& names);

} // namespace torvel::SettingsSearch
