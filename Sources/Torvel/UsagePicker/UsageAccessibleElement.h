#pragma once

#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// A usage control's one accessibility element: a button with a name and a value (a fold state, a
// figure), which Qt Quick's own elements cannot carry. It fills its control; assistive
// technologies find it through the factory it installs.
class UsageAccessibleElement : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString name MEMBER nameText NOTIFY changed)
    Q_PROPERTY(QString value MEMBER valueText NOTIFY changed)

public:
    explicit UsageAccessibleElement(QQuickItem* parent = nullptr);

    const QString& name() const { return nameText; }
    const QString& value() const { return valueText; }

Q_SIGNALS:
    void changed();
    // The press action of assistive technologies.
    void pressed();

private:
    QString nameText;
    QString valueText;
};

} // namespace torvel
