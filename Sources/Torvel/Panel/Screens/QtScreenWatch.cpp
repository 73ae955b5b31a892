/*
 * Funnels Qt's screen signals into one callback. The constructor follows the screens already
 * present, and an added screen is followed as it arrives, so its later changes are reported too.
 * The connections have this object as their context and end with it.
 */
#include "Torvel/Panel/Screens/QtScreenWatch.h"

#include <QGuiApplication>
#include <QScreen>

namespace torvel {

QtScreenWatch::QtScreenWatch(std::function<void()> changed, QObject* parent)
    : QObject(parent), changed(std::move(changed)) {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Without a QGuiApplication nothing is connected, and the callback is never called.
    if (!application) return;
    for (QScreen* screen : QGuiApplication::screens()) follow(screen);
    connect(application, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        follow(screen);
        this->changed();
    });
    // Nothing is disconnected by hand: the removed screen's connections end when its QScreen is
    // destroyed.
    connect(application, &QGuiApplication::screenRemoved, this, [this](QScreen*) { this->changed(); });
    connect(application, &QGuiApplication::primaryScreenChanged, this, [this](QScreen*) { this->changed(); });
}

void QtScreenWatch::follow(QScreen* screen) {
    if (!screen) return;
    connect(screen, &QScreen::geometryChanged, this, [this] { changed(); });
    connect(screen, &QScreen::availableGeometryChanged, this, [this] { changed(); });
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { changed(); });
}

} // namespace torvel
