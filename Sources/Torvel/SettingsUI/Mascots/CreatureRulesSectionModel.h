#pragma once

#include "TorvelCore/Creatures/Casting/CreatureRule.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QWindow>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace torvel {

class CreatureCast;
class CreatureCastFace;
class FolderChooser;
class L10n;

// The Mascot Rules section of the Mascots page: the stored rules in rank order, each with its
// pickers and its remove button, and the add menu for an agent or a project. Every edit goes to the
// creature registry; the section keeps no rule of its own.
class CreatureRulesSectionModel : public QObject {
    Q_OBJECT
    // Moves with every change the rows or the menu show.
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    // [{id, scope, symbol, scopeName, title, tooltip, assignment, assignmentOptions: [{value, label}],
    //   picksSpecies, species, speciesOptions: [{value, label, group}], pool, poolOptions}]
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // [{source, label}]
    Q_PROPERTY(QVariantList cliTools READ cliTools NOTIFY changed)
    // [{key, label}]
    Q_PROPERTY(QVariantList offeredProjects READ offeredProjects NOTIFY changed)

public:
    struct Host {
        CreatureCast* cast = nullptr;
        CreatureCastFace* face = nullptr;
        L10n* l10n = nullptr;
        // The store's sessions (none without a store) and the pane names it keeps.
        std::function<const std::map<std::string, SessionSnapshot>*()> sessions;
        std::function<std::map<std::string, std::string>()> paneNames;
        // Calls `changed` whenever the store's sessions change.
        std::function<void(QObject* context, std::function<void()> changed)> followSessions;
        FolderChooser* folders = nullptr;
        std::function<TimePoint()> now;
        // The agent sources the user added, read once.
        std::function<std::set<std::string>()> customSources;
    };

    explicit CreatureRulesSectionModel(Host host, QObject* parent = nullptr);

    int revision() const { return revisionValue; }
    QString title() const;
    QString emptyText() const;
    bool empty() const;
    QVariantList rows() const;
    QVariantList cliTools() const;
    QVariantList offeredProjects() const;

    Q_INVOKABLE QString text(const QString& key) const;
    Q_INVOKABLE void chooseAssignment(const QString& ruleID, const QString& assignment);
    Q_INVOKABLE void chooseSpecies(const QString& ruleID, const QString& speciesID);
    Q_INVOKABLE void choosePool(const QString& ruleID, const QString& pool);
    Q_INVOKABLE void remove(const QString& ruleID);
    Q_INVOKABLE void addCLI(const QString& source);
    Q_INVOKABLE void addProject(const QString& key);
    // Asks for a folder over `over` and adds a rule for its project.
    Q_INVOKABLE void addOtherFolder(QWindow* over = nullptr);

    // The label of an agent source: "Claude app" for the desktop app's shared one.
    std::string sourceLabel(const std::string& source) const;
    std::string collectionTitle(const std::string& collectionID) const;

Q_SIGNALS:
    void changed();

private:
    std::string language() const;
    std::string lookup(std::string_view key) const;
    const CreatureRule* findRule(const QString& ruleID) const;
    QVariantList speciesOptions() const;
    QVariantList poolOptions() const;
    std::string ruleTitle(const CreatureRule& rule) const;
    void bump();

    Host host;
    int revisionValue = 0;
};

} // namespace torvel
