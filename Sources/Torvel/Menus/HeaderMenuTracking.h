#pragma once

#include <QObject>

#include <set>
#include <string>

namespace torvel {

// Which group headers' menus are open. Such a menu engages no card, but on X11 it takes the
// pointer, so the panel sees it leave while the user is still choosing: the hover gate holds the
// island open as it does for a card's menu.
class HeaderMenuTracking : public QObject {
    Q_OBJECT

public:
    static HeaderMenuTracking& shared();

    bool anyOpen() const { return !open.empty(); }
    // A report that changes nothing is dropped.
    void tracking(const std::string& label, bool isOpen);

Q_SIGNALS:
    void anyOpenChanged();

private:
    std::set<std::string> open;
};

} // namespace torvel
