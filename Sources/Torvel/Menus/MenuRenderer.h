#pragma once

#include "Torvel/Menus/MenuItem.h"

#include <QMenu>
#include <QPalette>
#include <QPoint>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QAction;

namespace torvel::MenuRenderer {

// A title as Qt's menus must receive it, so "&" shows as itself instead of marking a mnemonic.
QString escapedTitle(std::string_view title);

// The panel's own dark look for its menus, from the theme's tokens: the stock light menu would
// stand out on the dark panel.
QPalette panelPalette();

// A native menu of the tree in the panel's palette; each choosable entry fires through its own
// `MenuAction`.
std::unique_ptr<QMenu> render(const std::vector<MenuItem>& items);

// Shows the tree at a point once the current event has been handled, telling `onTracking` true at
// once and false after the menu closed; `openingOn`, when present, is the entry put under the point.
void popLater(std::vector<MenuItem> items, std::function<QPoint()> where, std::function<void(bool)> onTracking = {},
              int openingOn = -1);

} // namespace torvel::MenuRenderer
