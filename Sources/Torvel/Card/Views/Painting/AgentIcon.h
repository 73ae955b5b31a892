#pragma once

#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// An agent's icon, or its lettered tile, stretched over the item; with `settingsTile`, the settings
// window's brand tile where the source has one.
class AgentIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool settingsTile READ settingsTile WRITE setSettingsTile NOTIFY sourceChanged)

public:
    explicit AgentIcon(QQuickItem* parent = nullptr);

    QString source() const { return agent; }
    void setSource(const QString& source);
    bool settingsTile() const { return tile; }
    void setSettingsTile(bool settingsTile);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void sourceChanged();

private:
    QString agent;
    bool tile = false;
};

} // namespace torvel
