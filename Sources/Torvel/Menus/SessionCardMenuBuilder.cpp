#include "Torvel/Menus/SessionCardMenuBuilder.h"

#include "Torvel/L10n/L10n.h"
#include "Torvel/Menus/ReminderMenuBuilder.h"

namespace torvel::SessionCardMenuBuilder {

namespace {

std::function<void()> safely(const std::function<void()>& run) {
    return [run] {
        if (run) run();
    };
}

} // namespace

std::vector<MenuItem> build(const SessionCardMenuModel& model, const TextLookup& string,
                            const SessionCardMenuActions& actions) {
    std::vector<MenuItem> items;
    if (model.canRename) items.push_back(MenuItem::command(string("rename_session_menu"), safely(actions.onRename)));
    if (model.needsYou) {
        items.push_back(MenuItem::command(string("dismiss_needs_you_menu"), safely(actions.onDismissNeedsYou)));
    }
    if (model.parked) {
        items.push_back(MenuItem::command(string("unpark_session_menu"), safely(actions.onUnpark)));
    } else if (model.canPark) {
        items.push_back(MenuItem::command(string("park_session_menu"), safely(actions.onPark)));
    }
    if (model.canPin) {
        items.push_back(MenuItem::command(string(model.pinned ? "menu_unpin" : "menu_pin"), safely(actions.onTogglePin)));
    }
    if (model.reminder) {
        const auto onReminder = actions.onReminder;
        items.push_back(MenuItem::submenu(string("remind_seat"),
                                          ReminderMenuBuilder::menu(*model.reminder, string,
                                                                    [onReminder](const ReminderMenuModel::Row& row) {
                                                                        if (onReminder) onReminder(row);
                                                                    })));
    }
    if (model.dismissesFromJustDone) {
        items.push_back(MenuItem::command(string("dismiss_just_done_menu"), safely(actions.onDismissJustDone)));
    } else if (model.canArchive) {
        items.push_back(MenuItem::command(string("archive_session_menu"), safely(actions.onArchive)));
    }
    if (!model.needsYou && model.movedHome && model.backToGroupTitle) {
        items.push_back(MenuItem::command(L10n::format(string("card_back_to_group"), {*model.backToGroupTitle}),
                                          safely(actions.onBackToFolder)));
    }
    if (!model.needsYou && !model.moveDestinations.empty()) {
        std::vector<MenuItem> destinations;
        const auto onMove = actions.onMoveToGroup;
        for (const PanelConversationDestination& destination : model.moveDestinations) {
            MenuItem item = MenuItem::command(destination.title, [onMove, id = destination.id] {
                if (onMove) onMove(id);
            });
            item.spokenLabel = L10n::format(string("card_move_group_spoken"), {destination.title});
            destinations.push_back(std::move(item));
        }
        items.push_back(MenuItem::submenu(string("card_move_group"), std::move(destinations)));
    }
    return items;
}

} // namespace torvel::SessionCardMenuBuilder
