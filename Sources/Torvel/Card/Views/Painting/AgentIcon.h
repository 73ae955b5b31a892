#pragma once

#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// An agent's icon, or its lettered tile, stretched over the item.
class AgentIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)

public:
    explicit AgentIcon(QQuickItem* parent = nullptr);

    QString source() const { return agent; }
    void setSource(const QString& source);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void sourceChanged();

private:
    QString agent;
};

} // namespace torvel
