#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace torvel {

class SessionCardMenuView;

// The card's handle on its current menu view, kept for the card's whole life; the view it reaches
// is held weakly, so once that view is gone the opener reaches none.
class SessionCardMenuOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The card makes its menu's opener.")

public:
    explicit SessionCardMenuOpener(QObject* parent = nullptr) : QObject(parent) {}

    SessionCardMenuView* view() const;
    void setView(SessionCardMenuView* view);
    // The card's menu at its top-left corner, with the entry titled `openingOn` there; false when
    // there is no view or its window is not shown.
    Q_INVOKABLE bool popMenuInPlace(const QString& openingOn = QString()) const;

private:
    QPointer<QObject> currentView;
};

} // namespace torvel
