#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqml.h>

namespace torvel {

// The expand link's hover trigger: resting the pointer on the link for 0.6 s runs its action, as a
// click does. The pending trigger dies with the link: a link that goes (its completion card
// folded away) or hides within the dwell never fires, so it cannot reopen the panel late.
class SessionsExpandLinkHover : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hovering READ hovering NOTIFY hoveringChanged)
    Q_PROPERTY(bool armed READ armed NOTIFY armedChanged)
    Q_PROPERTY(int dwellMilliseconds READ dwellMilliseconds WRITE setDwellMilliseconds NOTIFY dwellChanged)

public:
    static constexpr int dwell = 600;

    explicit SessionsExpandLinkHover(QObject* parent = nullptr);

    bool hovering() const { return hoveringValue; }
    bool armed() const { return timer.isActive(); }
    int dwellMilliseconds() const { return timer.interval(); }
    void setDwellMilliseconds(int milliseconds);

    // Every change of the pointer being over the link: entering starts the dwell anew, leaving cancels it.
    Q_INVOKABLE void pointerInside(bool inside);
    // The link left the screen.
    Q_INVOKABLE void linkGone();

Q_SIGNALS:
    void hoveringChanged();
    void armedChanged();
    void dwellChanged();
    void triggered();

private:
    QTimer timer;
    bool hoveringValue = false;
};

} // namespace torvel
