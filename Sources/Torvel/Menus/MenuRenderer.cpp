/*
 * Builds a native Qt menu from a tree of items and shows it on a later turn of the event loop. The
 * queued step renders the tree, applying the panel's palette before the entries are filled in,
 * then runs the menu in a nested event loop that returns once it closes. The closing report is
 * sent while the menu still exists; the menu, its submenus and the callbacks held by its actions
 * are destroyed right after.
 */
#include "Torvel/Menus/MenuRenderer.h"

#include "Torvel/Menus/MenuAction.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QAction>
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QTimer>

namespace torvel::MenuRenderer {

namespace {

// Each item adds exactly one action to its own menu, separators and submenus included. An item's
// index in the tree is therefore its index in the menu's actions, which popLater relies on.
void fill(QMenu& menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Kind::separator: menu.addSeparator(); break;
        case MenuItem::Kind::submenu: {
            QMenu* sub = menu.addMenu(escapedTitle(item.title));
            // A submenu is a window of its own and does not take its parent's palette.
            sub->setPalette(menu.palette());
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
            // Only a checked command is made checkable, so choosing an unchecked one toggles
            // nothing. The mark is not read back: the item's callback reports the choice.
            if (item.checked) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            if (!item.spokenLabel.empty()) action->setToolTip(QString::fromStdString(item.spokenLabel));
            if (!item.image.isNull()) action->setIcon(QIcon(QPixmap::fromImage(item.image)));
            auto* target = new MenuAction(item.run, action);
            QObject::connect(action, &QAction::triggered, target, &MenuAction::fire);
            break;
        }
        }
    }
}

} // namespace

QString escapedTitle(std::string_view title) {
    // The size is passed along because a string view need not end in a null character.
    QString text = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
    // Qt draws a doubled ampersand as one, so "Cut & paste" is handed over as "Cut && paste".
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

QPalette panelPalette() {
    const auto color = [](const ThemeColor& token) {
        return QColor::fromRgbF(static_cast<float>(token.red), static_cast<float>(token.green),
                                static_cast<float>(token.blue), static_cast<float>(token.alpha));
    };
    QPalette palette;
    for (const QPalette::ColorRole ground : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        palette.setColor(ground, color(TorvelTheme::cardFace));
    }
    for (const QPalette::ColorRole ink : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        // Setting a colour without naming a group sets it for all groups, so the disabled ink must
        // be set after this line or it would be overwritten.
        palette.setColor(ink, color(TorvelTheme::textPrimary));
        palette.setColor(QPalette::Disabled, ink, color(TorvelTheme::textTertiary));
    }
    palette.setColor(QPalette::Highlight, color(TorvelTheme::interactive));
    palette.setColor(QPalette::HighlightedText, color(TorvelTheme::textPrimary));
    for (const QPalette::ColorRole edge : {QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark}) {
        palette.setColor(edge, color(TorvelTheme::cardEdge));
    }
    palette.setColor(QPalette::Shadow, color(TorvelTheme::panelTop));
    palette.setColor(QPalette::ToolTipBase, color(TorvelTheme::cardFace));
    palette.setColor(QPalette::ToolTipText, color(TorvelTheme::textPrimary));
    return palette;
}

std::unique_ptr<QMenu> render(const std::vector<MenuItem>& items) {
    auto menu = std::make_unique<QMenu>();
    menu->setPalette(panelPalette());
    fill(*menu, items);
    return menu;
}

void popLater(std::vector<MenuItem> items, std::function<QPoint()> where, std::function<void(bool)> onTracking,
              int openingOn) {
    // Told before the menu is queued, so the caller already counts it as open during the turn in
    // between.
    if (onTracking) onTracking(true);
    QTimer::singleShot(0, [items = std::move(items), where = std::move(where), onTracking = std::move(onTracking),
                           openingOn] {
        const std::unique_ptr<QMenu> menu = render(items);
        QAction* under = nullptr;
        const auto actions = menu->actions();
        // An index outside the actions, such as the default -1, leaves no entry to align, and the
        // menu opens with its corner at the point. With three entries, 2 is the last index
        // accepted.
        if (openingOn >= 0 && openingOn < actions.size()) under = actions[openingOn];
        // The point is asked for only now, so a function that reads the pointer gives its position
        // at opening rather than at the request.
        menu->exec(where ? where() : QPoint(), under);
        if (onTracking) onTracking(false);
    });
}

} // namespace torvel::MenuRenderer
