#pragma once

#include "TorvelCore/Support/JSON.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The stored record of the user's panel arrangement. Cards are named by conversation storage
// keys, groups by their labels; every key and label is an opaque string.
struct OrganizationEnvelope {
    std::int64_t version = 1;
    std::vector<std::string> groups;
    std::vector<std::string> pinnedGroups;
    std::set<std::string> foldedGroups;
    std::map<std::string, std::vector<std::string>> cardOrder;
    std::map<std::string, std::string> homes;
    // Legacy homes the migration could not attach to a present conversation.
    std::map<std::string, std::string> inactiveLegacyHomes;

    JSON toJSON() const;
    // Nothing unless all seven members are present with their types; other members are ignored.
    static std::optional<OrganizationEnvelope> fromJSON(const JSON& json);

    // The stored bytes: compact, members ascending, folded groups sorted, "/" escaped.
    std::string encoded() const;
    static std::optional<OrganizationEnvelope> decoded(std::string_view bytes);

    // Tool-variant family groups folded into their canonical family.
    OrganizationEnvelope foldingToolVariants() const;

    bool operator==(const OrganizationEnvelope&) const = default;
};

} // namespace torvel
