/*
 * Builds the rows of hidden folder patterns from two stored strings and hands edits to
 * HiddenFoldersSheet. The rows are computed anew on each read, and session counts are those of
 * that moment. A change of either key, of the language or of the bound settings announces them.
 * add() and remove() emit nothing themselves and rely on the valueChanged signal of the bound
 * settings.
 */
#include "Torvel/SettingsUI/Pages/HiddenFoldersSheetModel.h"

#include "Torvel/L10n/L10n.h"
#include "TorvelCore/SettingsUI/HiddenFoldersSheet.h"
#include "TorvelCore/SettingsUI/HiddenSessionCounts.h"
#include "TorvelCore/Text/Text.h"

#include <QVariantMap>

namespace torvel {

namespace {

// Both keys are converted with their explicit length, so they need no terminating null, and are
// kept as QString to compare with the key that valueChanged carries.
const QString hiddenKey = QString::fromLatin1(HiddenFoldersSheet::hiddenKey.data(), HiddenFoldersSheet::hiddenKey.size());
const QString exemptKey =
    QString::fromLatin1(HiddenFoldersSheet::noAutoApproveKey.data(), HiddenFoldersSheet::noAutoApproveKey.size());

} // namespace

HiddenFoldersSheetModel::HiddenFoldersSheetModel(StoreSessions store, L10n* l10n, QObject* parent)
    : QObject(parent), store(std::move(store)), l10n(l10n) {
    if (l10n) connect(l10n, &L10n::languageChanged, this, &HiddenFoldersSheetModel::rowsChanged);
}

void HiddenFoldersSheetModel::setSettings(UserSettings* settings) {
    if (bound == settings) return;
    // Ends the connection to the previous settings, whose changes would otherwise still announce
    // rows here. On the first call there is no connection yet, and disconnecting does nothing.
    QObject::disconnect(following);
    bound = settings;
    if (bound) {
        bound->watch(hiddenKey);
        bound->watch(exemptKey);
        following = connect(bound.data(), &UserSettings::valueChanged, this, [this](const QString& key) {
            if (key == hiddenKey || key == exemptKey) Q_EMIT rowsChanged();
        });
    }
    // Emitted for null settings too, which is how the view learns that the list is now empty.
    Q_EMIT rowsChanged();
}

QVariantList HiddenFoldersSheetModel::rows() const {
    QVariantList shown;
    if (!bound) return shown;
    const auto* sessions = store.sessions ? store.sessions() : nullptr;
    // Pinned ids matter only for counting, so they are not asked for when there are no sessions.
    const std::set<std::string> pinned = sessions && store.pinnedIds ? store.pinnedIds() : std::set<std::string>();
    // Without L10n a count of 3 reads "3 hidden".
    const std::string countFormat = l10n ? (*l10n)["hidden_folders_count"] : std::string("%@ hidden");
    for (const HiddenFoldersSheet::Row& row : HiddenFoldersSheet::rows(storedHidden().toStdString(), storedExempt().toStdString())) {
        // A missing session list gives a count of 0, and the row itself is still shown.
        const std::size_t count = sessions ? HiddenSessionCounts::folderCount(*sessions, pinned, row.pattern) : 0;
        shown.append(QVariantMap{
            {QStringLiteral("pattern"), QString::fromStdString(row.pattern)},
            {QStringLiteral("noAutoApprove"), row.noAutoApprove},
            {QStringLiteral("count"), QString::fromStdString(L10n::format(countFormat, {std::to_string(count)}))},
        });
    }
    return shown;
}

QString HiddenFoldersSheetModel::storedHidden() const { return bound ? bound->stringValue(hiddenKey) : QString(); }

QString HiddenFoldersSheetModel::storedExempt() const { return bound ? bound->stringValue(exemptKey) : QString(); }

// Only a test: add() passes its draft on untrimmed, whatever this returned.
bool HiddenFoldersSheetModel::canAdd(const QString& draft) const {
    return !Text::trimmedSpacesAndTabs(draft.toStdString()).empty();
}

void HiddenFoldersSheetModel::add(const QString& draft) {
    if (bound) HiddenFoldersSheet::add(draft.toStdString(), *bound->defaults());
}

void HiddenFoldersSheetModel::remove(const QString& pattern) {
    if (bound) HiddenFoldersSheet::remove(pattern.toStdString(), *bound->defaults());
}

QString HiddenFoldersSheetModel::text(const QString& key, const QString&) const {
    const std::string name = key.toStdString();
    return QString::fromStdString(l10n ? (*l10n)[name] : name);
}

} // namespace torvel
