#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// The colour of every secondary line of the settings pages: the desktop's text colour at 62 %.
class SettingsInk : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor caption READ caption CONSTANT)
    // The window's accent orange (behaviour previews, the app logo).
    Q_PROPERTY(QColor accent READ accent CONSTANT)

public:
    explicit SettingsInk(QObject* parent = nullptr);

    QColor caption() const;
    QColor accent() const { return QColor::fromRgbF(0.96f, 0.65f, 0.14f, 1.0f); }
};

} // namespace torvel
