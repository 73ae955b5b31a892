#pragma once

#include "TorvelCore/SettingsUI/SettingsPage.h"
#include "TorvelCore/SettingsUI/SettingsSearch.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>

#include <functional>

namespace torvel {

class L10n;
class SettingsNavigation;

// The settings window's shell: the selected page, the search text, the sidebar's groups for it,
// the header and the window title. Page requests left on the navigation object are taken up here.
class SettingsShellModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString selectedPage READ selectedPage WRITE setSelectedPage NOTIFY selectedPageChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // One list per group, each of {page, title, icon, chipColor} maps.
    Q_PROPERTY(QVariantList visibleGroups READ visibleGroups NOTIFY visibleGroupsChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY pageTitleChanged)
    Q_PROPERTY(QString pageIcon READ pageIcon NOTIFY selectedPageChanged)
    Q_PROPERTY(QColor pageChipColor READ pageChipColor NOTIFY selectedPageChanged)
    Q_PROPERTY(QUrl pageSource READ pageSource NOTIFY selectedPageChanged)
    Q_PROPERTY(QString searchPrompt READ searchPrompt NOTIFY textsChanged)
    Q_PROPERTY(QString creatureFootHint READ creatureFootHint NOTIFY textsChanged)

public:
    struct Sources {
        // What decides the conditional rows, read on every search.
        std::function<SettingsSearch::ConditionalRowFacts()> facts;
        std::function<SettingsSearch::AgentNames()> agentNames;
        // Receives the title the window should carry.
        std::function<void(const QString& title)> updateTitle;
    };

    SettingsShellModel(L10n& l10n, SettingsNavigation& navigation, Sources sources, QObject* parent = nullptr);

    QString selectedPage() const;
    void setSelectedPage(const QString& raw);
    SettingsPage selected() const { return page; }
    void select(SettingsPage selected);
    QString searchText() const { return search; }
    void setSearchText(const QString& text);
    QVariantList visibleGroups() const { return groups; }
    QString pageTitle() const;
    QString pageIcon() const;
    QColor pageChipColor() const;
    QUrl pageSource() const;
    QString searchPrompt() const;
    QString creatureFootHint() const;

    // The view is on screen: a pending page request is taken up now.
    Q_INVOKABLE void appeared();
    // The mascot at the sidebar's foot: open the Mascots page at its island-mascot section.
    Q_INVOKABLE void chooseIslandMascot();
    // Search again: the agents or the store changed what a search finds.
    Q_INVOKABLE void refreshSearch();

    static QColor chipColor(SettingsChipColor color);

Q_SIGNALS:
    void selectedPageChanged();
    void searchTextChanged();
    void visibleGroupsChanged();
    void pageTitleChanged();
    void textsChanged();

private:
    void consumePageRequest();
    void languageChanged();
    void publishTitle();
    QString text(std::string_view key) const;

    L10n& l10n;
    SettingsNavigation& navigation;
    Sources sources;
    SettingsPage page = SettingsPage::general;
    QString search;
    QVariantList groups;
};

} // namespace torvel
