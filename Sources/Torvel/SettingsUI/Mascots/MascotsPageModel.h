#pragma once

#include "TorvelCore/Creatures/SessionSeatRequest.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include "Torvel/SettingsUI/UserSettings.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace torvel {

class L10n;
class CreatureCast;
class CreatureCastFace;
class SettingsNavigation;

// The Mascots page: how mascots are shared, which take part, the island mascot. Every choice goes
// to the creature cast, which stores it; the page itself stores only the sharing mode's raw value
// and the keep-on-island switch, and shows what is stored.
class MascotsPageModel : public QObject {
    Q_OBJECT
    // The settings window's one settings object over the same store: its changes redraw the page.
    Q_PROPERTY(torvel::UserSettings* settings READ settings WRITE setSettings NOTIFY changed)
    Q_PROPERTY(QStringList segmentTitles READ segmentTitles NOTIFY changed)
    // The stored sharing mode's raw value; writing one that names no mode changes nothing.
    Q_PROPERTY(QString modeSelection READ modeSelection WRITE chooseMode NOTIFY changed)
    Q_PROPERTY(int selectedSegment READ selectedSegment NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    Q_PROPERTY(bool single READ single NOTIFY changed)
    Q_PROPERTY(QString yourMascotsTitle READ yourMascotsTitle NOTIFY changed)
    // {value, label} per collection, the menagerie last.
    Q_PROPERTY(QVariantList collectionOptions READ collectionOptions NOTIFY changed)
    // The built-in collections that hold species, in the cast's order.
    Q_PROPERTY(QStringList collectionCastRows READ collectionCastRows CONSTANT)
    Q_PROPERTY(QString collectionSelection READ collectionSelection NOTIFY changed)
    Q_PROPERTY(QString collectionSubtitle READ collectionSubtitle NOTIFY changed)
    Q_PROPERTY(bool rivadIncluded READ rivadIncluded NOTIFY changed)
    Q_PROPERTY(bool rivadLookStarlight READ rivadLookStarlight NOTIFY changed)
    // [{collectionID, title, tiles: [{id, name, rivad, starlight, selected}]}]
    Q_PROPERTY(QVariantList memberGroups READ memberGroups NOTIFY changed)
    Q_PROPERTY(QVariantList chooserGroups READ chooserGroups NOTIFY changed)
    Q_PROPERTY(QString singleHint READ singleHint NOTIFY changed)
    Q_PROPERTY(QString rulesHint READ rulesHint NOTIFY changed)
    // {value, label, group}: "Automatic", the two Rivad looks, then every species under its collection.
    Q_PROPERTY(QVariantList idleOptions READ idleOptions NOTIFY changed)
    Q_PROPERTY(QString idleSpecies READ idleSpecies NOTIFY changed)
    Q_PROPERTY(bool keepOnIslandSelection READ keepOnIslandSelection WRITE setKeepOnIslandSelection NOTIFY changed)

public:
    struct Host {
        // The store the cast writes too.
        std::shared_ptr<UserDefaults> defaults;
        CreatureCast* cast = nullptr;
        // Where the cast's published changes are heard.
        CreatureCastFace* face = nullptr;
        L10n* l10n = nullptr;
        SettingsNavigation* navigation = nullptr;
        // The sessions on screen, where Rivad may sit once it takes turns.
        std::function<std::vector<SessionSeatRequest>()> drawnSessions;
    };

    explicit MascotsPageModel(Host host, QObject* parent = nullptr);

    UserSettings* settings() const { return bound.data(); }
    void setSettings(UserSettings* settings);

    QStringList segmentTitles() const;
    QString modeSelection() const;
    int selectedSegment() const;
    QString explanation() const;
    bool single() const;
    QString yourMascotsTitle() const;
    QVariantList collectionOptions() const;
    QStringList collectionCastRows() const;
    // A collection as a picker option: {value: id, label: its name, the id when no table names it}.
    QVariantMap collectionOption(const std::string& collectionID) const;
    QString collectionSelection() const;
    QString collectionSubtitle() const;
    bool rivadIncluded() const;
    bool rivadLookStarlight() const;
    QVariantList memberGroups() const;
    QVariantList chooserGroups() const;
    QString singleHint() const;
    QString rulesHint() const;
    QVariantList idleOptions() const;
    QString idleSpecies() const;
    bool keepOnIslandSelection() const;

    // Stores the segment's mode and tells the cast; false when the stored mode is not the pick
    // afterwards, so the control snaps back.
    Q_INVOKABLE bool pickSegment(int index);
    // A raw mode that names no mode changes nothing.
    Q_INVOKABLE void chooseMode(const QString& raw);
    Q_INVOKABLE void chooseCollection(const QString& collectionID);
    Q_INVOKABLE void setRivadIncluded(bool included);
    Q_INVOKABLE void chooseRivadLook(bool starlight);
    Q_INVOKABLE void chooseSingle(const QString& id);
    Q_INVOKABLE void chooseIdleSpecies(const QString& id);
    Q_INVOKABLE void setKeepOnIslandSelection(bool keep);
    // The collection's title in the current language's capitals, the id itself when no table names it.
    Q_INVOKABLE QString collectionTitle(const QString& collectionID) const;
    Q_INVOKABLE QString text(const QString& key) const;
    // The page is shown: answer a waiting request for the island-mascot section.
    Q_INVOKABLE void shown();

Q_SIGNALS:
    void changed();
    // Bring the island-mascot section to the top; sent once per request, after the page is laid out.
    void scrollToIslandMascot();

private:
    std::string storedMode() const;
    std::string language() const;
    UserDefaults& defaults() const;
    QString collectionName(const std::string& collectionID) const;
    QVariantMap tile(const std::string& id, const QString& name, bool selected) const;
    void scrollToTheRequestedSection();
    // Every species under its collection's name, as island-mascot options.
    QVariantList speciesOptions() const;

    Host host;
    // What the sharing control shows while no mode is stored: the cast's mode when the page was made.
    std::string initialMode;
    bool visible = false;
    QPointer<UserSettings> bound;
};

} // namespace torvel
