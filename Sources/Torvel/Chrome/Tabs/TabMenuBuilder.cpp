#include "Torvel/Chrome/Tabs/TabMenuBuilder.h"

#include "Torvel/Chrome/Tabs/TabMenuWords.h"

#include <QAction>

namespace torvel::TabMenuBuilder {

std::unique_ptr<QMenu> build(const TabTidyPlan& plan, const TextLookup& string,
                             std::function<void(PanelTab)> onArchive) {
    auto menu = std::make_unique<QMenu>();
    QAction* item = menu->addAction(QString::fromStdString(TabMenuWords::title(plan, string)));
    item->setEnabled(!plan.archivable.empty());
    const PanelTab tab = plan.tab;
    QObject::connect(item, &QAction::triggered, item, [tab, onArchive = std::move(onArchive)] {
        if (onArchive) onArchive(tab);
    });
    return menu;
}

} // namespace torvel::TabMenuBuilder
