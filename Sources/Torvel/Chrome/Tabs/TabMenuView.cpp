/*
 * Rebuilds a tidy plan from the properties QML set, hands it to TabMenuBuilder, and turns the
 * chosen item back into a signal carrying the tab's raw value.
 */
#include "Torvel/Chrome/Tabs/TabMenuView.h"

#include "Torvel/Chrome/Tabs/TabMenuBuilder.h"
#include "Torvel/L10n/TextLookup.h"
#include "TorvelCore/Organization/Tabs/TabTidyPlan.h"

#include <QPointer>

namespace torvel {

TabMenuView::TabMenuView(QQuickItem* parent) : ContextMenuView(parent) { setOpensOnControlClick(false); }

std::vector<MenuItem> TabMenuView::makeMenu() {
    const std::optional<PanelTab> planned = PanelTabs::fromRaw(tab.toStdString());
    // An unknown raw value leaves the optional empty, which differs from both tabs, so this check
    // also guards the dereference below.
    if (planned != PanelTab::pending && planned != PanelTab::done) return {};
    TabTidyPlan plan;
    plan.tab = *planned;
    for (const QString& id : archivable) plan.archivable.push_back(id.toStdString());
    plan.staying = staying;
    // The menu can outlive this view (the bar may rebuild while it is open).
    QPointer<TabMenuView> self(this);
    return TabMenuBuilder::build(plan, sharedTextLookup(), [self](PanelTab chosen) {
        const std::string_view raw = PanelTabs::rawValue(chosen);
        // The length is passed along because a string_view need not end in a null character.
        if (self) Q_EMIT self->archiveRequested(QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size())));
    });
}

} // namespace torvel
