/*
 * Holds the plain values that decide which entries a card's context menu shows and what they act
 * on.
 */
#pragma once

#include "Torvel/Menus/PanelConversationDestination.h"
#include "Torvel/Menus/ReminderMenuModel.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// What a card knows when its context menu opens.
struct SessionCardMenuModel {
    std::string sessionId;
    std::optional<std::string> projectKey;
    std::optional<std::string> paneKey;
    std::string source;
    std::string sourceLabel;
    bool canRename = false;
    bool needsYou = false;
    bool parked = false;
    // Left empty, the menu has no reminder entry.
    std::optional<ReminderMenuModel> reminder;
    bool canPark = false;
    bool pinned = false;
    bool canPin = false;
    bool canArchive = false;
    bool dismissesFromJustDone = false;
    bool movedHome = false;
    std::optional<std::string> backToGroupTitle;
    std::vector<PanelConversationDestination> moveDestinations;

    // Being defaulted, this takes in new fields by itself, but each field's type must be
    // comparable too.
    bool operator==(const SessionCardMenuModel&) const = default;
};

} // namespace torvel
