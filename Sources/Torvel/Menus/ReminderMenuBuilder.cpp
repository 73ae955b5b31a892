/*
 * Turns reminder rows and day labels into flat lists of menu items and opens them at the pointer
 * through MenuRenderer. Each command keeps its own copy of the callback and of its row or index,
 * so the model and the labels need not outlive the call that builds the items. The pointer's
 * position is passed as a function and read when the menu opens.
 */
#include "Torvel/Menus/ReminderMenuBuilder.h"

#include "Torvel/Menus/MenuRenderer.h"

#include <QCursor>

namespace torvel::ReminderMenuBuilder {

std::vector<MenuItem> menu(const ReminderMenuModel& model, const TextLookup& string,
                           std::function<void(const ReminderMenuModel::Row&)> onChoose) {
    std::vector<MenuItem> items;
    for (const ReminderMenuModel::Row& row : model.rows) {
        if (std::holds_alternative<ReminderMenuModel::Separator>(row)) {
            items.push_back(MenuItem::separator());
        } else if (std::holds_alternative<ReminderMenuModel::Standing>(row) ||
                   std::holds_alternative<ReminderMenuModel::SoundOff>(row)) {
            items.push_back(MenuItem::line(ReminderMenuModel::title(row, string)));
        } else {
            items.push_back(MenuItem::command(ReminderMenuModel::title(row, string), [onChoose, row] {
                if (onChoose) onChoose(row);
            }));
        }
    }
    return items;
}

std::vector<MenuItem> dayMenu(const std::vector<std::string>& labels, int chosen, std::function<void(int)> onChoose) {
    std::vector<MenuItem> items;
    for (int index = 0; index < static_cast<int>(labels.size()); ++index) {
        MenuItem item = MenuItem::command(labels[static_cast<std::size_t>(index)], [onChoose, index] {
            if (onChoose) onChoose(index);
        });
        // An index outside the list, such as -1, leaves every day unchecked.
        item.checked = index == chosen;
        items.push_back(std::move(item));
    }
    return items;
}

void pop(const ReminderMenuModel& model, const TextLookup& string, std::function<void(bool)> onTracking,
         std::function<void(const ReminderMenuModel::Row&)> onChoose) {
    MenuRenderer::popLater(menu(model, string, std::move(onChoose)), [] { return QCursor::pos(); }, std::move(onTracking));
}

void popDays(const std::vector<std::string>& labels, int chosen, std::function<void(int)> onChoose,
             std::function<void()> onClosed) {
    // The renderer reports both opening and closing; only the closing report is passed on, so
    // onClosed runs once per menu.
    std::function<void(bool)> onTracking = [onClosed = std::move(onClosed)](bool isOpen) {
        if (!isOpen && onClosed) onClosed();
    };
    // The chosen day also serves as the index of the entry to open on. This works because dayMenu
    // makes one command per label and no separators: with 2 chosen, the third day lies under the
    // pointer.
    MenuRenderer::popLater(dayMenu(labels, chosen, std::move(onChoose)), [] { return QCursor::pos(); }, std::move(onTracking),
                           chosen);
}

} // namespace torvel::ReminderMenuBuilder
