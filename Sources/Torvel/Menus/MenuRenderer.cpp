#include "Torvel/Menus/MenuRenderer.h"

#include "Torvel/Menus/MenuAction.h"

#include <QAction>
#include <QTimer>

namespace torvel::MenuRenderer {

namespace {

void fill(QMenu& menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Kind::separator: menu.addSeparator(); break;
        case MenuItem::Kind::submenu: {
            QMenu* sub = menu.addMenu(escapedTitle(item.title));
            sub->setEnabled(item.enabled);
            fill(*sub, item.children);
            break;
        }
        case MenuItem::Kind::line: {
            QAction* action = menu.addAction(escapedTitle(item.title));
            action->setEnabled(false);
            break;
        }
        case MenuItem::Kind::command: {
            QAction* action = menu.addAction(escapedTitle(item.title));
            action->setEnabled(item.enabled);
            if (item.checked) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            if (!item.spokenLabel.empty()) action->setToolTip(QString::fromStdString(item.spokenLabel));
            auto* target = new MenuAction(item.run, action);
            QObject::connect(action, &QAction::triggered, target, &MenuAction::fire);
            break;
        }
        }
    }
}

} // namespace

QString escapedTitle(std::string_view title) {
    QString text = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

std::unique_ptr<QMenu> render(const std::vector<MenuItem>& items) {
    auto menu = std::make_unique<QMenu>();
    fill(*menu, items);
    return menu;
}

void popLater(std::vector<MenuItem> items, std::function<QPoint()> where, std::function<void(bool)> onTracking,
              int openingOn) {
    if (onTracking) onTracking(true);
    QTimer::singleShot(0, [items = std::move(items), where = std::move(where), onTracking = std::move(onTracking),
                           openingOn] {
        const std::unique_ptr<QMenu> menu = render(items);
        QAction* under = nullptr;
        const auto actions = menu->actions();
        if (openingOn >= 0 && openingOn < actions.size()) under = actions[openingOn];
        menu->exec(where ? where() : QPoint(), under);
        if (onTracking) onTracking(false);
    });
}

} // namespace torvel::MenuRenderer
