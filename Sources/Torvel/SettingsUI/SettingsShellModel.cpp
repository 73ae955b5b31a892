/*
 * Keeps the selected page and the search text, and derives the rest of the shell from them. A page
 * arrives as a raw value from the views or as a request on the navigation object; both end in
 * select, which settles the anchor and tells the views and the window title. A new search text, a
 * new language or an outside call leads to refreshSearch, which rebuilds the sidebar groups and
 * announces them when they differ.
 */
#include "Torvel/SettingsUI/SettingsShellModel.h"

#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/SettingsNavigation.h"
#include "Torvel/SettingsUI/SettingsPageRegistry.h"
#include "TorvelCore/SettingsUI/SidebarGroup.h"

#include <QVariantMap>

namespace torvel {

namespace {

QString qText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace

// Both references are kept, so the localiser and the navigation object must outlive this model.
// The first search runs here, so the groups are filled before a view reads them.
SettingsShellModel::SettingsShellModel(L10n& l10n, SettingsNavigation& navigation, Sources sources, QObject* parent)
    : QObject(parent), l10n(l10n), navigation(navigation), sources(std::move(sources)) {
    connect(&navigation, &SettingsNavigation::requestedPageChanged, this, &SettingsShellModel::consumePageRequest);
    connect(&l10n, &L10n::languageChanged, this, &SettingsShellModel::languageChanged);
    refreshSearch();
}

QColor SettingsShellModel::chipColor(SettingsChipColor color) {
    // The desktop's system hues, the same in light and dark.
    switch (color) {
    case SettingsChipColor::gray: return QColor(0x8e, 0x8e, 0x93);
    case SettingsChipColor::pink: return QColor(0xff, 0x2d, 0x55);
    case SettingsChipColor::blue: return QColor(0x0a, 0x84, 0xff);
    case SettingsChipColor::orange: return QColor(0xff, 0x95, 0x00);
    case SettingsChipColor::red: return QColor(0xff, 0x3b, 0x30);
    case SettingsChipColor::green: return QColor(0x34, 0xc7, 0x59);
    case SettingsChipColor::cyan: return QColor(0x32, 0xad, 0xe6);
    case SettingsChipColor::mint: return QColor(0x00, 0xc7, 0xbe);
    }
    return QColor(0x8e, 0x8e, 0x93);
}

QString SettingsShellModel::text(std::string_view key) const { return QString::fromStdString(l10n[key]); }

QString SettingsShellModel::selectedPage() const { return qText(SettingsPages::rawValue(page)); }

void SettingsShellModel::setSelectedPage(const QString& raw) {
    // An unknown raw value leaves the selection alone.
    if (const auto chosen = SettingsPages::fromRaw(raw.toStdString())) select(*chosen);
}

void SettingsShellModel::select(SettingsPage selected) {
    // Choosing the page already shown leaves a pending anchor as it is.
    if (selected == page) return;
    page = selected;
    // The pending anchor is checked against the new page, so the page is stored first; this
    // model's signals go out after both are settled.
    navigation.setRequestedAnchor(SettingsAnchors::afterSelecting(navigation.requestedAnchor(), page));
    Q_EMIT selectedPageChanged();
    Q_EMIT pageTitleChanged();
    publishTitle();
}

void SettingsShellModel::setSearchText(const QString& text) {
    if (search == text) return;
    search = text;
    Q_EMIT searchTextChanged();
    refreshSearch();
}

// A missing source gives default-built facts or names. The groups are walked in sidebar order, so
// the rows keep that order whatever the search found.
void SettingsShellModel::refreshSearch() {
    const SettingsSearch::ConditionalRowFacts facts = sources.facts ? sources.facts() : SettingsSearch::ConditionalRowFacts{};
    const SettingsSearch::AgentNames names = sources.agentNames ? sources.agentNames() : SettingsSearch::AgentNames{};
    const std::set<SettingsPage> matched = SettingsSearch::pages(
        search.toStdString(), [this](std::string_view key) { return l10n[key]; },
        [&facts](SettingsPage shown) { return SettingsSearch::searchableRowKeys(shown, facts); }, names);

    QVariantList visible;
    for (const SidebarGroup& group : SidebarGroup::sidebarGroups()) {
        QVariantList rows;
        for (const SettingsPage listed : group.pages) {
            if (!matched.contains(listed)) continue;
            rows.append(QVariantMap{
                {QStringLiteral("page"), qText(SettingsPages::rawValue(listed))},
                {QStringLiteral("title"), text(SettingsPages::titleKey(listed))},
                {QStringLiteral("icon"), qText(SettingsPages::icon(listed))},
                {QStringLiteral("chipColor"), chipColor(SettingsPages::chipColor(listed))},
            });
        }
        // A group with no match is left out rather than shown empty. The list is wrapped in a
        // QVariant because appending a bare list to a QVariantList would splice its rows into the
        // outer one.
        if (!rows.isEmpty()) visible.append(QVariant(rows));
    }
    if (visible == groups) return;
    groups = visible;
    Q_EMIT visibleGroupsChanged();
}

QString SettingsShellModel::pageTitle() const { return text(SettingsPages::titleKey(page)); }
QString SettingsShellModel::pageIcon() const { return qText(SettingsPages::icon(page)); }
QColor SettingsShellModel::pageChipColor() const { return chipColor(SettingsPages::chipColor(page)); }
QUrl SettingsShellModel::pageSource() const { return SettingsPageRegistry::source(page); }
QString SettingsShellModel::searchPrompt() const { return text("settings_search"); }
QString SettingsShellModel::creatureFootHint() const { return text("creature_idle_pick"); }

void SettingsShellModel::appeared() {
    consumePageRequest();
    publishTitle();
}

void SettingsShellModel::chooseIslandMascot() {
    // The anchor goes first: setting the page runs consumePageRequest at once, and select then
    // weighs the anchor already set.
    navigation.setRequestedAnchor(SettingsAnchor::islandMascot);
    navigation.setRequestedPage(SettingsPage::mascots);
}

void SettingsShellModel::consumePageRequest() {
    const auto requested = navigation.requestedPage();
    if (!requested) return;
    // Cleared before select so the request is used once. Clearing emits the same signal and
    // re-enters this method, which returns at the empty page above; the local copy of the request
    // survives.
    navigation.setRequestedPage(std::nullopt);
    select(*requested);
}

void SettingsShellModel::languageChanged() {
    Q_EMIT textsChanged();
    Q_EMIT pageTitleChanged();
    // The rows carry their titles, so the groups change with the language.
    refreshSearch();
    publishTitle();
}

void SettingsShellModel::publishTitle() {
    if (sources.updateTitle) sources.updateTitle(pageTitle());
}

} // namespace torvel
