/*
 * Holds one pending page and one pending anchor, each empty for none, and announces changes to
 * whoever takes them up.
 */
#include "Torvel/SettingsUI/SettingsNavigation.h"

#include <QCoreApplication>

namespace torvel {

SettingsNavigation::SettingsNavigation(QObject* parent) : QObject(parent) {}

SettingsNavigation& SettingsNavigation::shared() {
    // Never deleted, so references to it hold until the process ends. It is moved to the
    // application's thread because the first caller may be on another one, where its queued calls
    // would otherwise run.
    static SettingsNavigation* const instance = [] {
        auto* created = new SettingsNavigation();
        if (auto* application = QCoreApplication::instance()) created->moveToThread(application->thread());
        return created;
    }();
    return *instance;
}

void SettingsNavigation::setRequestedPage(std::optional<SettingsPage> requested) {
    // A request repeated while still pending is announced again, so it is taken up either way.
    page = requested;
    Q_EMIT requestedPageChanged();
}

void SettingsNavigation::setRequestedAnchor(std::optional<SettingsAnchor> requested) {
    // Unlike a page, an anchor set to the same value again is not announced.
    if (anchor == requested) return;
    anchor = requested;
    Q_EMIT requestedAnchorChanged();
}

QString SettingsNavigation::requestedPageRaw() const {
    return page ? QString::fromUtf8(SettingsPages::rawValue(*page).data()) : QString();
}

QString SettingsNavigation::requestedAnchorRaw() const {
    return anchor ? QString::fromUtf8(SettingsAnchors::rawValue(*anchor).data()) : QString();
}

void SettingsNavigation::setRequestedAnchorRaw(const QString& raw) {
    setRequestedAnchor(SettingsAnchors::fromRaw(raw.toStdString()));
}

} // namespace torvel
