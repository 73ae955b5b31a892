/*
 * Reads the application palette on each call and lowers the alpha of its text colour to 0.62.
 */
#include "Torvel/SettingsUI/SettingsInk.h"

#include <QGuiApplication>
#include <QPalette>

namespace torvel {

SettingsInk::SettingsInk(QObject* parent) : QObject(parent) {}

QColor SettingsInk::caption() const {
    QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
    ink.setAlphaF(0.62f);
    return ink;
}

} // namespace torvel
