#pragma once

#include "Torvel/Menus/ContextMenuView.h"

#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// The context menu view laid over a tab that can be tidied. It keeps the tab's plan as the bar last
// drew it and builds the tidy menu from that at every opening; choosing the item asks for the tab
// to be archived. Only a right-click opens it: on a tab, Control-click combines the selection.
// The base is named in full so that the QML tools find its type.
class TabMenuView : public torvel::ContextMenuView {
    Q_OBJECT
    QML_ELEMENT
    // The tab's raw value: "pending" or "done".
    Q_PROPERTY(QString tab MEMBER tab NOTIFY planChanged)
    Q_PROPERTY(QStringList archivable MEMBER archivable NOTIFY planChanged)
    Q_PROPERTY(int staying MEMBER staying NOTIFY planChanged)

public:
    explicit TabMenuView(QQuickItem* parent = nullptr);

    // Empty for a tab that has no tidy plan.
    std::vector<MenuItem> makeMenu() override;

Q_SIGNALS:
    void planChanged();
    void archiveRequested(const QString& tab);

private:
    QString tab;
    QStringList archivable;
    int staying = 0;
};

} // namespace torvel
