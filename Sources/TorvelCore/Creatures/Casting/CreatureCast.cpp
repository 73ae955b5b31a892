/*
 * Holds the user's creature choices and seat books in memory and mirrors them to the settings
 * store. The constructor reads everything once; after that the getters answer from memory, and
 * each setter writes its key, updates the member and calls published if the value differs. Seats
 * live in three books for the modes plus one book per rule pool, loaded on demand. The recency
 * lists of the mode books are stored per collection, so the active collection id has to be set
 * before they are loaded or saved.
 */
#include "TorvelCore/Creatures/Casting/CreatureCast.h"

#include "TorvelCore/Creatures/Casting/CreatureRuleList.h"
#include "TorvelCore/Creatures/Species/AbyssSpecies.h"
#include "TorvelCore/Creatures/Species/ApparatusSpecies.h"
#include "TorvelCore/Creatures/Species/AviarySpecies.h"
#include "TorvelCore/Creatures/Species/CelestialSpecies.h"
#include "TorvelCore/Creatures/Species/DeskSpecies.h"
#include "TorvelCore/Support/JSON.h"

#include <algorithm>
#include <array>

namespace torvel {

namespace {

constexpr std::string_view collectionKey = "creatureCollection";
constexpr std::string_view modeKey = "creatureAssignmentMode";
constexpr std::string_view singleKey = "creatureSingleSpecies";
constexpr std::string_view idleKey = "creatureIdleSpecies";
constexpr std::string_view rotationKey = "creatureRotationZovuv";
constexpr std::string_view poolCompatKey = "creatureActivePoolCompat";
constexpr std::string_view rulesKey = "creatureRules";
constexpr std::string_view unreadableRulesKey = "creatureRules.unreadable";
constexpr std::string_view recentProjectsKey = "creatureRecentProjects";
constexpr std::string_view ruleBookPrefix = "creatureRuleAssignments.";
constexpr std::string_view ruleRecencyPrefix = "creatureRuleRecency.";

std::string text(const UserDefaults& store, std::string_view key) { return store.stringForKey(key).value_or(""); }

std::string joined(std::string_view prefix, std::string_view id) { return std::string(prefix) + std::string(id); }

// A stored seat book: data holding a JSON object of texts. Anything else reads as an empty book.
std::map<std::string, std::string> decodedBook(const UserDefaults& store, std::string_view key) {
    const auto bytes = store.dataForKey(key);
    const auto json = bytes ? JSONReading::parse(asStringView(*bytes)) : std::nullopt;
    if (!json || !json->is_object()) return {};
    std::map<std::string, std::string> book;
    for (const auto& [unit, member] : json->items()) {
        // One member that is not a text discards the whole book, not just that member:
        // {"a":"x","b":3} reads as empty.
        if (!member.is_string()) return {};
        book.emplace(unit, member.get<std::string>());
    }
    return book;
}

// A stored list of texts; anything else reads as the empty list.
std::vector<std::string> decodedList(const UserDefaults& store, std::string_view key) {
    const auto bytes = store.dataForKey(key);
    const auto json = bytes ? JSONReading::parse(asStringView(*bytes)) : std::nullopt;
    if (!json || !json->is_array()) return {};
    std::vector<std::string> list;
    for (const auto& element : *json) {
        if (!element.is_string()) return {};
        list.push_back(element.get<std::string>());
    }
    return list;
}

} // namespace

CreatureCast::CreatureCast(std::shared_ptr<UserDefaults> store, std::vector<CreatureCollectionSpec> builtIn, Host hostValue)
    : defaults(std::move(store)), collections(std::move(builtIn)), host(std::move(hostValue)) {
    // Takes the generation as the starting point for the agent-unit memo; without the callback it
    // stays 0.
    agentUnitCacheGeneration = host.customAgentsGeneration ? host.customAgentsGeneration() : 0;
    activeCollectionIDValue = defaults->stringForKey(collectionKey).value_or("celestial");
    storedAssignmentModeValue = CreatureAssignmentModes::fromRaw(text(*defaults, modeKey));
    singleSpeciesIDValue = text(*defaults, singleKey);
    idleSpeciesIDValue = text(*defaults, idleKey);
    rotationZovuvIDValue = text(*defaults, rotationKey);
    // Only a Rivad id is taken over. The stored key itself stays until consumeActivePoolCompat
    // removes it.
    if (const auto compat = defaults->stringForKey(poolCompatKey); compat && ZovuvVariants::isRivadID(*compat)) {
        activePoolCompatIDValue = compat;
    }
    sessionBook.seats = decodedBook(*defaults, "creatureAssignments");
    projectBook.seats = decodedBook(*defaults, "creatureProjectAssignments");
    agentBook.seats = decodedBook(*defaults, "creatureAgentAssignments");
    // Needs activeCollectionIDValue, which is part of the recency keys, so it cannot move above
    // the line that reads it.
    loadRecencies();
    placeholderCollection = CreatureCollectionSpec{activeCollectionIDValue, activeCollectionIDValue, {}};

    // A stored value that is no list (or no data at all) is kept as it is until the first write.
    const auto storedRules = defaults->objectForKey(rulesKey);
    const Bytes* storedBytes = storedRules ? storedRules->as<Bytes>() : nullptr;
    CreatureRuleList list = CreatureRuleList::decode(storedBytes ? std::optional<Bytes>(*storedBytes) : std::nullopt);
    rulesValue = std::move(list.rules);
    undecodableRules = std::move(list.undecodable);
    // Covers both a value of another type, where storedBytes is null, and data that did not decode
    // to a list. An absent value leaves unreadableRules empty, so nothing is set aside later.
    if (storedRules && (!storedBytes || list.reading == CreatureRuleList::Reading::unreadable)) unreadableRules = storedRules;

    recentProjectKeysValue = decodedList(*defaults, recentProjectsKey);
    // A longer stored list is cut in memory only; the store keeps it until noteProject next
    // writes.
    if (recentProjectKeysValue.size() > recentProjectsLimit) recentProjectKeysValue.resize(recentProjectsLimit);
}

CreatureCast::~CreatureCast() { *alive = false; }

const std::vector<CreatureCollectionSpec>& CreatureCast::builtInCollections() {
    // The ids are what the settings store as the active collection, so changing one orphans saved
    // choices. The last two have no species, which is why Rivad ids are recognised by
    // ZovuvVariants and not by a search through this list.
    static const std::vector<CreatureCollectionSpec> list{
        {"celestial", "Celestial", CelestialSpecies::all()},
        {"apparatus", "Laboratory", ApparatusSpecies::all()},
        {"desk", "Office", DeskSpecies::all()},
        {"aviary", "Aviary", AviarySpecies::all()},
        {"abyss", "Abyss", AbyssSpecies::all()},
        {"zovuv-classic", "Rivad Classic", {}},
        {"zovuv-starlight", "Rivad Starlight", {}},
    };
    return list;
}

const CreatureCollectionSpec& CreatureCast::menagerie() {
    // Built once by copying the species of each built-in collection. It is not itself in
    // builtInCollections, so lookups by id have to test for it separately, as activeCollection and
    // poolSpecies do.
    static const CreatureCollectionSpec all = [] {
        CreatureCollectionSpec every{"menagerie", "Menagerie", {}};
        for (const CreatureCollectionSpec& collection : builtInCollections()) {
            every.species.insert(every.species.end(), collection.species.begin(), collection.species.end());
        }
        return every;
    }();
    return all;
}

// Searches the built-in collections, not the ones handed to the constructor, and the first match
// wins. The pointer leads into a static list and stays valid while the program runs; null means
// the id is unknown.
const SpeciesSpec* CreatureCast::registrySpecies(std::string_view id) {
    for (const CreatureCollectionSpec& collection : builtInCollections()) {
        for (const SpeciesSpec& species : collection.species) {
            if (species.id == id) return &species;
        }
    }
    return nullptr;
}

bool CreatureCast::isValidSinglePick(std::string_view id) {
    // An empty id passes, so setSingleSpecies can clear the pick.
    return id.empty() || ZovuvVariants::isRivadID(id) || registrySpecies(id) != nullptr;
}

// Falls back step by step: the menagerie, the collection with the stored id, "celestial", the
// first one held, and last the placeholder. With an unknown id "foo" the result is usually
// "celestial", while activeCollectionID() still answers "foo".
const CreatureCollectionSpec& CreatureCast::activeCollection() const {
    if (activeCollectionIDValue == menagerie().id) return menagerie();
    for (const CreatureCollectionSpec& collection : collections)
        if (collection.id == activeCollectionIDValue) return collection;
    for (const CreatureCollectionSpec& collection : collections)
        if (collection.id == "celestial") return collection;
    if (!collections.empty()) return collections.front();
    return placeholderCollection;
}

const std::vector<SpeciesSpec>& CreatureCast::poolSpecies(std::string_view poolID) const {
    static const std::vector<SpeciesSpec> none;
    // "active" goes through the fallbacks of activeCollection; any other unknown id gets the empty
    // list instead.
    if (poolID == "active") return activeCollection().species;
    if (poolID == menagerie().id) return menagerie().species;
    for (const CreatureCollectionSpec& collection : collections)
        if (collection.id == poolID) return collection.species;
    return none;
}

CreatureAssignmentMode CreatureCast::assignmentMode() const {
    return storedAssignmentModeValue.value_or(CreatureAssignmentMode::perProject);
}

void CreatureCast::published() const {
    if (host.onCastChanged) host.onCastChanged();
}

void CreatureCast::setActiveCollection(const std::string& id) {
    // Written before the equality test, so picking the default "celestial" explicitly is stored
    // even though nothing else changes.
    defaults->set(UserDefaults::Value(id), collectionKey);
    if (id == activeCollectionIDValue) return;
    activeCollectionIDValue = id;
    placeholderCollection = CreatureCollectionSpec{id, id, {}};
    // The mode seats were cast from the old collection, so they are emptied in memory and in the
    // store. Rule seats are left alone, as their books are keyed by pool id.
    sessionBook.seats.clear();
    projectBook.seats.clear();
    persistBook(Book::session);
    persistBook(Book::project);
    if (!agentBook.seats.empty()) {
        agentBook.seats.clear();
        persistBook(Book::agent);
    }
    // Must follow the change of activeCollectionIDValue, or the old collection's lists would be
    // read again. The lists in memory are replaced without being saved, so a change to one needs
    // its persistRecency call before this point.
    loadRecencies();
    published();
}

void CreatureCast::setAssignmentMode(CreatureAssignmentMode mode) {
    defaults->set(UserDefaults::Value(CreatureAssignmentModes::rawValue(mode)), modeKey);
    // Compares with the stored optional, not with assignmentMode(): choosing perProject when
    // nothing was stored still publishes, although the effective mode is the same.
    if (storedAssignmentModeValue == mode) return;
    storedAssignmentModeValue = mode;
    published();
}

void CreatureCast::setSingleSpecies(const std::string& id) {
    // An unknown id is ignored without a write or a notice, so the former pick stands.
    if (!isValidSinglePick(id)) return;
    defaults->set(UserDefaults::Value(id), singleKey);
    if (id == singleSpeciesIDValue) return;
    singleSpeciesIDValue = id;
    published();
}

void CreatureCast::setIdleSpecies(const std::string& id) {
    defaults->set(UserDefaults::Value(id), idleKey);
    if (id == idleSpeciesIDValue) return;
    idleSpeciesIDValue = id;
    published();
}

void CreatureCast::setRotationZovuv(const std::string& id) {
    if (!id.empty() && !ZovuvVariants::isRivadID(id)) return;
    defaults->set(UserDefaults::Value(id), rotationKey);
    if (id == rotationZovuvIDValue) return;
    rotationZovuvIDValue = id;
    published();
}

void CreatureCast::setRotationZovuv(const std::string& id, const std::vector<SessionSeatRequest>& reseatSessions) {
    // Read before the setter overwrites it. Only the step from no Rivad to Rivad reseats a
    // session; going from one Rivad look to another does not.
    const bool heldRivad = ZovuvVariants::isRivadID(rotationZovuvIDValue);
    setRotationZovuv(id);
    if (heldRivad) return;
    // The second test confirms that the setter accepted the id. The host has already been told of
    // the new choice when the reseating starts.
    if (ZovuvVariants::isRivadID(id) && rotationZovuvIDValue == id) showRivadAtOnce(reseatSessions);
}

void CreatureCast::consumeActivePoolCompat() {
    // The key goes even if its value was not a Rivad id and so never reached memory; the host
    // hears of it only when a value was held.
    if (defaults->objectForKey(poolCompatKey)) defaults->removeObject(poolCompatKey);
    if (activePoolCompatIDValue) {
        activePoolCompatIDValue.reset();
        published();
    }
}

void CreatureCast::noteProject(const std::string& key) {
    // Moves the key to the front and drops its older place. With 12 keys held, a new one makes 13
    // and the last is cut; noting the key already in front gives an equal list and ends without a
    // write.
    std::vector<std::string> list{key};
    for (const std::string& each : recentProjectKeysValue)
        if (each != key) list.push_back(each);
    if (list.size() > recentProjectsLimit) list.resize(recentProjectsLimit);
    if (list == recentProjectKeysValue) return;
    recentProjectKeysValue = std::move(list);
    persistRecentProjects();
    if (host.onRecentProjectsChanged) host.onRecentProjectsChanged();
}

// ==== Persistence ====

void CreatureCast::store(std::string_view key, const nlohmann::json& value) {
    // The replace handler swaps invalid UTF-8 for the replacement character; the default one would
    // throw on it. The text is stored as data because decodedBook and decodedList read it with
    // dataForKey.
    defaults->set(UserDefaults::Value(bytesOf(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))), key);
}

// Returns the live member, so changes made through the reference alter the book itself and still
// need persistBook or persistRecency.
CreatureCast::SeatBook& CreatureCast::book(Book which) {
    switch (which) {
    case Book::session: return sessionBook;
    case Book::project: return projectBook;
    case Book::agent: return agentBook;
    }
    return sessionBook;
}

namespace {

// Takes an int because Book is private to the class. The array follows the order of the enum
// (session 0, project 1, agent 2), so the two must change together, and the names must match those
// read in the constructor.
std::string_view bookKey(int which) {
    constexpr std::array<std::string_view, 3> keys{"creatureAssignments", "creatureProjectAssignments", "creatureAgentAssignments"};
    return keys[static_cast<std::size_t>(which)];
}

// Ends in a dot so that the collection id can follow: the session list of "celestial" is under
// "creatureRecency.celestial".
std::string_view recencyPrefix(int which) {
    constexpr std::array<std::string_view, 3> keys{"creatureRecency.", "creatureProjectRecency.", "creatureAgentRecency."};
    return keys[static_cast<std::size_t>(which)];
}

} // namespace

// Saves the seats alone; the recency list has its own key and its own call.
void CreatureCast::persistBook(Book which) { store(bookKey(static_cast<int>(which)), nlohmann::json(book(which).seats)); }

void CreatureCast::persistRecency(Book which) {
    store(joined(recencyPrefix(static_cast<int>(which)), activeCollectionIDValue), nlohmann::json(book(which).recency));
}

void CreatureCast::loadRecencies() {
    for (const Book which : {Book::session, Book::project, Book::agent}) {
        book(which).recency =
            decodedList(*defaults, joined(recencyPrefix(static_cast<int>(which)), activeCollectionIDValue));
    }
}

void CreatureCast::persistRules() {
    // What could not be read as a list is set aside once, before the list replaces it.
    if (unreadableRules) {
        defaults->set(*unreadableRules, unreadableRulesKey);
        // Cleared so that later writes do not store the set-aside value again.
        unreadableRules.reset();
    }
    // The undecodable elements are passed along on each write and stay in memory, so editing rules
    // does not lose them.
    defaults->set(UserDefaults::Value(CreatureRuleList::encode(rulesValue, undecodableRules)), rulesKey);
}

void CreatureCast::persistRecentProjects() { store(recentProjectsKey, nlohmann::json(recentProjectKeysValue)); }

// Reads a pool's book from the store on first use and from memory after that. Adding further pools
// to the std::map does not move existing entries, so the returned reference stays valid.
CreatureCast::SeatBook& CreatureCast::ensureRuleBook(const std::string& poolID) {
    if (const auto found = ruleBooks.find(poolID); found != ruleBooks.end()) return found->second;
    SeatBook loaded;
    loaded.seats = decodedBook(*defaults, joined(ruleBookPrefix, poolID));
    loaded.recency = decodedList(*defaults, joined(ruleRecencyPrefix, poolID));
    return ruleBooks.emplace(poolID, std::move(loaded)).first->second;
}

void CreatureCast::persistRuleBook(const std::string& poolID) {
    // Uses find instead of ensureRuleBook so that ruleBooks is not altered, which lets pruneRules
    // call this while looping over the map. A pool that is not loaded is written as an empty book
    // and list.
    const auto found = ruleBooks.find(poolID);
    const SeatBook empty;
    const SeatBook& seats = found == ruleBooks.end() ? empty : found->second;
    store(joined(ruleBookPrefix, poolID), nlohmann::json(seats.seats));
    store(joined(ruleRecencyPrefix, poolID), nlohmann::json(seats.recency));
}

} // namespace torvel
