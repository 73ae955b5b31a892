/*
 * Keeps a single optional key for the open drawer and routes every change through `setOpen`, which
 * compares, stores and then signals. The text overloads serve the views: they convert their
 * arguments and hand over to the typed ones.
 */
#include "Torvel/UsagePanel/UsageDetailsCenter.h"

namespace torvel {

namespace {

// Exact match on the raw value; other text gives none.
std::optional<UsageWindowKind> windowNamed(const QString& raw) {
    if (raw == QLatin1String(rawValue(UsageWindowKind::fiveHour).data())) return UsageWindowKind::fiveHour;
    if (raw == QLatin1String(rawValue(UsageWindowKind::week).data())) return UsageWindowKind::week;
    return std::nullopt;
}

} // namespace

UsageDetailsCenter::UsageDetailsCenter(QObject* parent) : QObject(parent) {}

UsageDetailsCenter& UsageDetailsCenter::shared() {
    // Created on first use and never deleted, so it outlives static destruction at exit.
    static auto* center = new UsageDetailsCenter;
    return *center;
}

void UsageDetailsCenter::setOpen(std::optional<UsageDetailsKey> key) {
    // An equal key stops here, so closing twice or reconciling without effect sends no signal.
    if (key == openKey) return;
    openKey = std::move(key);
    Q_EMIT openChanged();
}

void UsageDetailsCenter::toggle(const UsageDetailsKey& key) { setOpen(UsageDetailsKey::toggled(openKey, key)); }

void UsageDetailsCenter::reconcile(const std::vector<std::string>& keeping) {
    setOpen(UsageDetailsKey::reconciled(openKey, keeping));
}

QString UsageDetailsCenter::openAccountID() const {
    return openKey ? QString::fromStdString(openKey->accountID) : QString();
}

QString UsageDetailsCenter::openWindow() const {
    return openKey ? QString::fromLatin1(rawValue(openKey->window).data()) : QString();
}

void UsageDetailsCenter::toggle(const QString& accountID, const QString& window) {
    // An unknown window name leaves the open drawer as it is.
    if (const std::optional<UsageWindowKind> kind = windowNamed(window)) toggle({accountID.toStdString(), *kind});
}

void UsageDetailsCenter::reconcile(const QStringList& keeping) {
    std::vector<std::string> ids;
    ids.reserve(static_cast<std::size_t>(keeping.size()));
    for (const QString& id : keeping) ids.push_back(id.toStdString());
    reconcile(ids);
}

void UsageDetailsCenter::close() { setOpen(std::nullopt); }

bool UsageDetailsCenter::isOpenFor(const QString& accountID, const QString& window) const {
    // The `openKey` test matters: closed, both getters return empty strings, which would match
    // empty arguments.
    return openKey && openAccountID() == accountID && openWindow() == window;
}

} // namespace torvel
