#pragma once

#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// The desktop's icon of a terminal or agent app, by the name the badge shows, stretched over the
// item; `available` is false when the desktop has none for it.
class TerminalIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString terminal READ terminal WRITE setTerminal NOTIFY terminalChanged)
    Q_PROPERTY(bool available READ available NOTIFY terminalChanged)

public:
    explicit TerminalIcon(QQuickItem* parent = nullptr);

    QString terminal() const { return name; }
    void setTerminal(const QString& terminal);
    bool available() const { return found; }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void terminalChanged();

private:
    QString name;
    bool found = false;
};

} // namespace torvel
