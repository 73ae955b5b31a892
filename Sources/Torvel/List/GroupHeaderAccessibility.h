#pragma once

#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// A group header's or folded strip's one accessibility element, with its fold state as value and
// its named actions (fold, archive, move, pin), which Qt Quick's own elements cannot carry. It
// fills its row; assistive technologies find it through the factory it installs.
class GroupHeaderAccessibility : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString name MEMBER nameValue NOTIFY changed)
    Q_PROPERTY(QString value MEMBER valueText NOTIFY changed)
    Q_PROPERTY(QStringList actions MEMBER actionNames NOTIFY changed)

public:
    explicit GroupHeaderAccessibility(QQuickItem* parent = nullptr);

    const QString& name() const { return nameValue; }
    const QString& value() const { return valueText; }
    const QStringList& actions() const { return actionNames; }

Q_SIGNALS:
    void changed();
    // The action at its place in `actions`.
    void actionRequested(int index);

private:
    QString nameValue;
    QString valueText;
    QStringList actionNames;
};

} // namespace torvel
