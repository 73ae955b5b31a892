#pragma once

#include "Torvel/Menus/ReminderMenuModel.h"

#include <functional>
#include <string>

namespace torvel {

// The card's callbacks behind its context menu; an absent one leaves its item inert.
struct SessionCardMenuActions {
    std::function<void()> onRename;
    std::function<void()> onDismissNeedsYou;
    std::function<void()> onPark;
    std::function<void()> onUnpark;
    std::function<void()> onTogglePin;
    std::function<void()> onArchive;
    std::function<void()> onDismissJustDone;
    std::function<void()> onBackToFolder;
    std::function<void(const std::string& destinationId)> onMoveToGroup;
    std::function<void(const ReminderMenuModel::Row&)> onReminder;
};

} // namespace torvel
