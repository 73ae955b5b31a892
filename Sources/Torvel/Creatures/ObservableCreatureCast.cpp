/*
 * Keeps the casting choices in memory beside their stored copies. The constructor reads the stored
 * strings once and the getters then answer from the members, so a key written elsewhere later is
 * not seen here. The setters write the key first and emit changed() when the member differs.
 * Loaded ids are not checked, so activeCollection() and singleSpeciesSelectionID() deal with
 * unknown ones when they are asked.
 */
#include "Torvel/Creatures/ObservableCreatureCast.h"

#include "TorvelCore/Settings/SettingsStore.h"

#include <map>

namespace torvel {

namespace {

constexpr const char* collectionKey = "creatureCollection";
constexpr const char* modeKey = "creatureAssignmentMode";
constexpr const char* singleKey = "creatureSingleSpecies";
constexpr const char* idleKey = "creatureIdleSpecies";
constexpr const char* rotationKey = "creatureRotationZovuv";
// Tested for presence and removed by consumeActivePoolCompat(); its value is not read here.
constexpr const char* poolCompatKey = "creatureActivePoolCompat";

// Serves both as the display names and as the membership test of isBuiltInSpecies(), so an entry
// added here also becomes an id that setSingleSpecies() accepts. Built on the first call, which
// keeps it independent of the order of static initialisation.
const std::map<std::string, std::string>& speciesNames() {
    static const std::map<std::string, std::string> names{
        {"helion-coronatus", "Helion"}, {"ansa", "Ansa"}, {"accretia-dopplerii", "Accretia"},
        {"halleywisp", "Halleywisp"}, {"lunula-pallida", "Lunula"}, {"frothneck", "Frothneck"},
        {"brass-craneback", "Craneback"}, {"petrella-agaris", "Petrella"}, {"trutina-libralis", "Trutina"},
        {"gyrodon", "Gyrodon"}, {"steamcap-brewling", "Brewling"}, {"sandwaist", "Sandwaist"},
        {"magnetophora-bispira", "Magnetophora"}, {"pindle", "Pindle"}, {"blotkin", "Blotkin"},
        {"tuftmoon", "Tuftmoon"}, {"crookneck", "Crookneck"}, {"halcyon", "Halcyon"},
        {"scoopbill", "Scoopbill"}, {"tuxling", "Tuxling"}, {"lure", "Lure"}, {"bell", "Bell"},
        {"coil", "Coil"}, {"whorl", "Whorl"}, {"pinch", "Pinch"},
    };
    return names;
}

} // namespace

ObservableCreatureCast::ObservableCreatureCast(std::shared_ptr<UserDefaults> defaults, QObject* parent)
    : QObject(parent), defaults(std::move(defaults)) {
    // The parameter has the member's name and has been moved from, so a bare `defaults` here would
    // be a null pointer; `this->` reaches the member.
    collectionID = this->defaults->stringForKey(collectionKey).value_or("celestial");
    mode = CreatureAssignmentModes::fromRaw(this->defaults->stringForKey(modeKey).value_or(""))
               .value_or(CreatureAssignmentMode::perProject);
    singleID = this->defaults->stringForKey(singleKey).value_or("");
    idleID = this->defaults->stringForKey(idleKey).value_or("");
    rotationID = this->defaults->stringForKey(rotationKey).value_or("");
}

ObservableCreatureCast& ObservableCreatureCast::shared() {
    // Allocated once and not deleted, so no destructor runs for it during static teardown at exit.
    static ObservableCreatureCast* cast = new ObservableCreatureCast(SettingsStore::defaults());
    return *cast;
}

// An unknown stored id resolves to the first built-in collection, while activeCollectionID() goes
// on returning the stored one. The list must not be empty, since front() is taken unchecked.
CreatureCast::CollectionIdentity ObservableCreatureCast::activeCollection() const {
    if (collectionID == CreatureCast::menagerie().id) return CreatureCast::menagerie();
    const auto& collections = CreatureCast::builtInCollections();
    for (const auto& collection : collections)
        if (collection.id == collectionID) return collection;
    return collections.front();
}

// Passes the stored collection id, not the one activeCollection() resolves to; the two differ when
// the stored id is unknown.
std::optional<ZovuvVariant> ObservableCreatureCast::rotationZovuvSeat() const {
    return ZovuvVariants::rotationSeat(rotationID, collectionID);
}

// The fallback is worked out per call and not stored, so it follows a change of collection: with
// nothing valid stored and a collection that starts with "ansa", the answer is "ansa". None when
// that collection seats no species.
std::optional<std::string> ObservableCreatureCast::singleSpeciesSelectionID() const {
    if (ZovuvVariants::fromID(singleID) || isBuiltInSpecies(singleID)) return singleID;
    const auto seating = activeCollection().speciesIDs;
    if (seating.empty()) return std::nullopt;
    return seating.front();
}

void ObservableCreatureCast::setSingleSpecies(const std::string& id) {
    // An empty id clears the choice and passes; an unknown one is dropped with no write and no
    // signal.
    if (!id.empty() && !ZovuvVariants::fromID(id) && !isBuiltInSpecies(id)) return;
    defaults->set(UserDefaults::Value(id), singleKey);
    if (id == singleID) return;
    singleID = id;
    Q_EMIT changed();
}

void ObservableCreatureCast::setAssignmentMode(CreatureAssignmentMode assignmentMode) {
    // Written even when the mode is unchanged, so a mode merely assumed at load, such as
    // perProject for an absent key, becomes an explicit stored choice.
    defaults->set(UserDefaults::Value(CreatureAssignmentModes::rawValue(assignmentMode)), modeKey);
    if (assignmentMode == mode) return;
    mode = assignmentMode;
    Q_EMIT changed();
}

void ObservableCreatureCast::consumeActivePoolCompat() {
    if (defaults->objectForKey(poolCompatKey)) defaults->removeObject(poolCompatKey);
}

// Takes the id unchecked, unlike setSingleSpecies(); activeCollection() copes with an unknown one.
void ObservableCreatureCast::setActiveCollection(const std::string& id) {
    defaults->set(UserDefaults::Value(id), collectionKey);
    if (id == collectionID) return;
    collectionID = id;
    Q_EMIT changed();
}

void ObservableCreatureCast::setIdleSpecies(const std::string& id) {
    defaults->set(UserDefaults::Value(id), idleKey);
    if (id == idleID) return;
    idleID = id;
    Q_EMIT changed();
}

void ObservableCreatureCast::setRotationZovuv(const std::string& id) {
    // Narrower than setSingleSpecies(): a species id is refused here, and a look's id or an empty
    // string passes.
    if (!id.empty() && !ZovuvVariants::fromID(id)) return;
    defaults->set(UserDefaults::Value(id), rotationKey);
    if (id == rotationID) return;
    rotationID = id;
    Q_EMIT changed();
}

void ObservableCreatureCast::setRotationZovuv(const std::string& id, const std::vector<SessionSeatRequest>&) {
    setRotationZovuv(id);
}

std::string ObservableCreatureCast::speciesName(const std::string& id) {
    const auto found = speciesNames().find(id);
    return found == speciesNames().end() ? id : found->second;
}

bool ObservableCreatureCast::isBuiltInSpecies(const std::string& id) { return speciesNames().contains(id); }

} // namespace torvel
