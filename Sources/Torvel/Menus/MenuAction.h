#pragma once

#include <QObject>

#include <functional>

namespace torvel {

// Carries a menu item's callback. The renderer parents it to its item's action, so the callback
// and what it holds live exactly as long as the item and go with the menu.
class MenuAction : public QObject {
    Q_OBJECT

public:
    explicit MenuAction(std::function<void()> run, QObject* parent = nullptr);

public Q_SLOTS:
    void fire();

private:
    const std::function<void()> run;
};

} // namespace torvel
