#pragma once

#include "TorvelCore/Creatures/Casting/CreatureRule.h"
#include "TorvelCore/Support/Bytes.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace torvel {

// The stored "creatureRules": a JSON array of rules. Read element by element, so that one element a
// later build wrote (a scope this build does not know) costs nothing else; such elements are kept as
// they were and written back after the known rules.
struct CreatureRuleList {
    enum class Reading : std::uint8_t {
        missing,
        // An array: the rules and the elements kept aside.
        array,
        // Bytes that are no JSON array: kept by the reader before anything overwrites them.
        unreadable,
    };

    std::vector<CreatureRule> rules;
    std::vector<nlohmann::ordered_json> undecodable;
    Reading reading = Reading::missing;

    static CreatureRuleList decode(const std::optional<Bytes>& stored);
    // Compact JSON: the rules in order, then the kept elements.
    Bytes encode() const;
    static Bytes encode(const std::vector<CreatureRule>& rules, const std::vector<nlohmann::ordered_json>& undecodable);
};

} // namespace torvel
