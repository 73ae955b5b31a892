#pragma once

#include "Torvel/Menus/MenuItem.h"
#include "Torvel/Menus/ReminderMenuModel.h"

#include <functional>
#include <string>
#include <vector>

// The reminder menu and the time popover's day menu as menu trees, and their showing at the pointer.
namespace torvel::ReminderMenuBuilder {

// The standing line and the sound note inform only; every other row reports itself to `onChoose`.
std::vector<MenuItem> menu(const ReminderMenuModel& model, const TextLookup& string,
                           std::function<void(const ReminderMenuModel::Row&)> onChoose);
// One entry per label, the chosen one checked; a choice reports its index.
std::vector<MenuItem> dayMenu(const std::vector<std::string>& labels, int chosen, std::function<void(int)> onChoose);

// At the pointer after the click that asked has been handled; `onTracking` is told true at once and
// false once the menu has closed, chosen or not.
void pop(const ReminderMenuModel& model, const TextLookup& string, std::function<void(bool)> onTracking,
         std::function<void(const ReminderMenuModel::Row&)> onChoose);
// The chosen day (its caller keeps it inside the list) opens under the pointer; `onClosed` is told
// once the menu has closed, chosen or not.
void popDays(const std::vector<std::string>& labels, int chosen, std::function<void(int)> onChoose,
             std::function<void()> onClosed);

} // namespace torvel::ReminderMenuBuilder
