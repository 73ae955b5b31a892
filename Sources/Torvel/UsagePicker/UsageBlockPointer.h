#pragma once

#include "TorvelCore/UsagePicker/UsageAccountBlock.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// Which of a footer row's two window blocks the pointer is over, as the row's view keeps it.
class UsageBlockPointer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "fiveHour", "week" or empty.
    Q_PROPERTY(QString over READ over NOTIFY overChanged)

public:
    explicit UsageBlockPointer(QObject* parent = nullptr) : QObject(parent) {}

    QString over() const;

    Q_INVOKABLE void enter(const QString& kind);
    Q_INVOKABLE void leave(const QString& kind);
    Q_INVOKABLE bool hovered(const QString& kind, bool open) const;

Q_SIGNALS:
    void overChanged();

private:
    UsageAccountBlock::Pointer pointer;
};

} // namespace torvel
