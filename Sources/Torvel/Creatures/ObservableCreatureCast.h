#pragma once

#include "Torvel/Creatures/CreatureCast.h"
#include "TorvelCore/Creatures/CreatureAssignmentMode.h"
#include "TorvelCore/Creatures/SessionSeatRequest.h"
#include "TorvelCore/Creatures/ZovuvVariant.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The casting choices the settings views show and change: the active collection, the sharing mode,
// the one mascot, the island mascot and Rivad's turn in the rotation. Each setter stores its key
// and announces a change of what it publishes. No creature is seated yet, so re-seating sessions
// changes nothing beyond the stored choice, and there are no mascot rules.
class ObservableCreatureCast : public QObject {
    Q_OBJECT

public:
    explicit ObservableCreatureCast(std::shared_ptr<UserDefaults> defaults, QObject* parent = nullptr);

    // Over `SettingsStore::defaults()`, on the main thread.
    static ObservableCreatureCast& shared();

    std::string activeCollectionID() const { return collectionID; }
    // The menagerie for "menagerie", else the built-in collection of the id, else "celestial".
    CreatureCast::CollectionIdentity activeCollection() const;
    CreatureAssignmentMode assignmentMode() const { return mode; }
    CreatureAssignmentMode effectiveAssignmentMode() const { return mode; }
    std::string singleSpeciesID() const { return singleID; }
    std::string idleSpeciesID() const { return idleID; }
    std::string rotationZovuvID() const { return rotationID; }
    std::optional<ZovuvVariant> rotationZovuvSeat() const;
    // The one mascot to show as chosen: the stored one when it names a look or a species, else the
    // first species that seating uses.
    std::optional<std::string> singleSpeciesSelectionID() const;
    std::size_t ruleCount() const { return 0; }

    void setSingleSpecies(const std::string& id);
    void setAssignmentMode(CreatureAssignmentMode assignmentMode);
    void consumeActivePoolCompat();
    void setActiveCollection(const std::string& id);
    void setIdleSpecies(const std::string& id);
    void setRotationZovuv(const std::string& id);
    void setRotationZovuv(const std::string& id, const std::vector<SessionSeatRequest>& reseatSessions);

    // A species' display name as stored, not localised; the id itself for an unknown one.
    static std::string speciesName(const std::string& id);
    static bool isBuiltInSpecies(const std::string& id);

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<UserDefaults> defaults;
    std::string collectionID;
    CreatureAssignmentMode mode = CreatureAssignmentMode::perProject;
    std::string singleID;
    std::string idleID;
    std::string rotationID;
};

} // namespace torvel
