#pragma once

#include "Torvel/Card/Views/SessionCardModel.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// The card's one accessibility element with its named actions ("Go to terminal", ...), which Qt
// Quick's own elements cannot carry. It fills the card; assistive technologies find it through
// the accessibility factory that `install` registers.
class SessionCardAccessibility : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(torvel::SessionCardModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)

public:
    explicit SessionCardAccessibility(QQuickItem* parent = nullptr);

    SessionCardModel* model() const { return cardModel; }
    void setModel(SessionCardModel* model);
    QString name() const { return nameValue; }
    void setName(const QString& name);

    // Registers the factory once per process.
    static void install();

Q_SIGNALS:
    void modelChanged();
    void nameChanged();

private:
    QPointer<SessionCardModel> cardModel;
    QString nameValue;
};

} // namespace torvel
