#pragma once

#include "Torvel/Chrome/Tooltips/PanelTooltipCenter.h"
#include "Torvel/UsagePanel/UsageInteractionCoordinator.h"
#include "TorvelCore/UsagePanel/UsageHelpState.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>

namespace torvel {

// One usage help control's state: its owner id, its four flags, its own tooltip centre (the
// half-second hover delay where no coordinator is given) and the anchor it measures from. The
// control's view hands it what happens; the site decides whether the popover shows and tells the
// coordinator and the tooltip centre. Made once per control. Main thread only.
class UsageHelpSite : public QObject {
    Q_OBJECT
    Q_PROPERTY(torvel::UsageInteractionCoordinator* interaction READ interaction WRITE setInteraction NOTIFY
                   interactionChanged)
    Q_PROPERTY(QString help READ help WRITE setHelp NOTIFY helpChanged)
    Q_PROPERTY(QQuickItem* anchor READ anchor WRITE setAnchor NOTIFY anchorChanged)
    Q_PROPERTY(bool presents READ presents NOTIFY presentsChanged)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY presentsChanged)
    Q_PROPERTY(QString owner READ owner CONSTANT)

public:
    explicit UsageHelpSite(QObject* parent = nullptr);
    ~UsageHelpSite() override;

    UsageInteractionCoordinator* interaction() const { return coordinator; }
    void setInteraction(UsageInteractionCoordinator* interaction);
    QString help() const { return helpText; }
    void setHelp(const QString& help);
    QQuickItem* anchor() const { return anchorItem; }
    void setAnchor(QQuickItem* anchor);

    const UsageHelpState& state() const { return current; }
    const UUID& id() const { return siteID; }
    PanelTooltipCenter& hoverCenter() { return ownCenter; }
    bool presents() const;
    bool isOpen() const { return current.isOpen(); }
    QString owner() const { return QString::fromStdString(siteID.uuidString()); }

    // The view's callbacks.
    Q_INVOKABLE void clicked();
    // Without a coordinator only: the pointer entered or left.
    Q_INVOKABLE void hovered(bool entered);
    // Keyboard focus moved; `ownFocus` when it moved onto this control.
    Q_INVOKABLE void focusMoved(bool ownFocus);
    // Escape, "Done" or the platform closing the popover; `holdsFocus` when the control has it.
    Q_INVOKABLE void dismiss(bool returnFocus, bool holdsFocus);
    // The coordinator's token changed, or the control left the screen.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void leaveScreen();

Q_SIGNALS:
    void interactionChanged();
    void helpChanged();
    void anchorChanged();
    void presentsChanged();
    // The coordinator renewed its token: the control drops its keyboard focus.
    void focusCleared();

private:
    void send(const UsageHelpState::Event& event);
    void synchronizeHover();

    QPointer<UsageInteractionCoordinator> coordinator;
    QMetaObject::Connection resetConnection;
    QString helpText;
    QPointer<QQuickItem> anchorItem;
    UsageHelpState current;
    UUID siteID = UUID::random();
    PanelTooltipCenter ownCenter;
};

} // namespace torvel
