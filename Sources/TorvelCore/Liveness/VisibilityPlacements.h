#pragma once

#include "TorvelCore/Jump/HerdrWitnessAgent.h"
#include "TorvelCore/Liveness/VisibilityPlacement.h"
#include "TorvelCore/Organization/Order/PanelCardHomes.h"
#include "TorvelCore/Liveness/VisibilityRuleSettings.h"
#include "TorvelCore/Organization/Grouping/PanelGroups.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <functional>
#include <map>
#include <set>
#include <string>

// Where the panel puts each card right now and why, for the visibility census.
namespace torvel::VisibilityPlacements {

struct Input {
    const std::map<std::string, SessionSnapshot>* sessions = nullptr;
    std::set<std::string> hidden;
    PanelGroups grouping;
    // The reason word of a hidden card.
    std::function<std::string(const std::string& sessionId)> hiddenReason;
    // The home folder a leading tilde of a card's folder stands for.
    std::string home;
    // herdr's roster row of each card, its workspace label, and the local workspace of a label.
    std::map<std::string, HerdrWitnessAgent> rows;
    std::map<std::string, std::string> workspaceLabels;
    std::function<std::optional<std::string>(const std::string& label)> workspaceIdForLabel;
    // The group the user homed each conversation to, and each card's conversation key.
    const PanelCardHomes* homes = nullptr;
    std::map<std::string, std::string> conversationKeys;
};

std::map<std::string, VisibilityPlacement> place(const Input& input);

// The first of the hiding rule's inputs that hides the card on its own: "orphanChild",
// "automated", "returning", "pattern"; "unknown" when none does or the card is gone.
std::string hiddenReason(const std::string& sessionId, const SessionSnapshot* session, bool pinned,
                         const VisibilityRuleSettings& settings, const std::set<std::string>& orphanChildIds,
                         const std::function<bool(const SessionSnapshot&)>& isHeadless);

} // namespace torvel::VisibilityPlacements
