#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <array>
#include <optional>
#include <string_view>

namespace torvel {

// How a piece of done evidence is ordered against the done decision; stored as its case name.
// Only evidence after the decision moves the frontier.
enum class DecisionRelation { afterDecision, sameOrBefore, unordered };

inline constexpr std::array<DecisionRelation, 3> allDecisionRelations{
    DecisionRelation::afterDecision, DecisionRelation::sameOrBefore, DecisionRelation::unordered};

constexpr std::string_view rawValue(DecisionRelation relation) {
    switch (relation) {
    case DecisionRelation::afterDecision: return "afterDecision";
    case DecisionRelation::sameOrBefore: return "sameOrBefore";
    case DecisionRelation::unordered: return "unordered";
    }
    return "afterDecision";
}

template <>
inline std::optional<DecisionRelation> fromRaw<DecisionRelation>(std::string_view raw) {
    for (DecisionRelation relation : allDecisionRelations) {
        if (rawValue(relation) == raw) return relation;
    }
    return std::nullopt;
}

} // namespace torvel
