#pragma once

#include "TorvelCore/Creatures/Casting/CreatureRule.h"
#include "TorvelCore/Creatures/CreatureAssignmentMode.h"
#include "TorvelCore/Creatures/CreatureCasting.h"
#include "TorvelCore/Creatures/CreatureCollectionSpec.h"
#include "TorvelCore/Creatures/SessionSeatRequest.h"
#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/Support/MainExecutor.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// The one registry of which creature sits at which seat: the collections, the user's choices, the
// creature rules, the seat books with their recency lists and the recently seen projects. Every
// change is written through to the settings at once. Main thread only.
//
// Casting a seat changes nothing anyone observes: a seat it makes or moves lives in the books, and
// the one published value it touches, the recent projects, is changed later through the executor.
// Published changes (the choices, the rules, seats moved outside a casting) reach `onCastChanged`;
// the recent projects reach `onRecentProjectsChanged`.
class CreatureCast {
public:
    struct Host {
        // Runs the deferred note of a newly seen project later, on the main thread.
        MainExecutor* executor = nullptr;
        // Moves whenever the user's custom agents change, so the agent-unit memo drops.
        std::function<std::uint64_t()> customAgentsGeneration;
        std::function<void()> onCastChanged;
        std::function<void()> onRecentProjectsChanged;
    };

    static constexpr std::size_t recentProjectsLimit = 12;

    CreatureCast(std::shared_ptr<UserDefaults> defaults, std::vector<CreatureCollectionSpec> collections, Host host);
    ~CreatureCast();
    CreatureCast(const CreatureCast&) = delete;
    CreatureCast& operator=(const CreatureCast&) = delete;

    // The app's one registry over its settings and main thread; made on first use.
    static CreatureCast& shared();

    // The five themed collections, then the two Rivad looks, which hold no species.
    static const std::vector<CreatureCollectionSpec>& builtInCollections();
    // Every built-in species, collection after collection, under the id "menagerie".
    static const CreatureCollectionSpec& menagerie();
    static const SpeciesSpec* registrySpecies(std::string_view id);
    static bool isValidSinglePick(std::string_view id);
    static bool isClaudeAppSource(std::string_view source);
    static bool ruleFollowsCollection(const CreatureRule& rule);

    // ==== Choices (published) ====
    const std::string& activeCollectionID() const { return activeCollectionIDValue; }
    const CreatureCollectionSpec& activeCollection() const;
    const std::vector<SpeciesSpec>& poolSpecies(std::string_view poolID) const;
    std::optional<CreatureAssignmentMode> storedAssignmentMode() const { return storedAssignmentModeValue; }
    CreatureAssignmentMode assignmentMode() const;
    CreatureAssignmentMode effectiveAssignmentMode() const { return assignmentMode(); }
    const std::string& singleSpeciesID() const { return singleSpeciesIDValue; }
    const std::string& idleSpeciesID() const { return idleSpeciesIDValue; }
    const std::string& rotationZovuvID() const { return rotationZovuvIDValue; }
    const std::optional<std::string>& activePoolCompatID() const { return activePoolCompatIDValue; }
    const std::vector<CreatureRule>& rules() const { return rulesValue; }
    const std::vector<std::string>& recentProjectKeys() const { return recentProjectKeysValue; }

    void setActiveCollection(const std::string& id);
    void setAssignmentMode(CreatureAssignmentMode mode);
    void setSingleSpecies(const std::string& id);
    void setIdleSpecies(const std::string& id);
    void setRotationZovuv(const std::string& id);
    // Letting Rivad take turns seats it at once on one of the drawn sessions.
    void setRotationZovuv(const std::string& id, const std::vector<SessionSeatRequest>& reseatSessions);
    void consumeActivePoolCompat();
    // Puts the project first among the recent ones (at most 12).
    void noteProject(const std::string& key);

    // ==== Casting ====
    // What a seat shows; without a session key the island's idle creature. Always a creature.
    CreatureCasting casting(const std::optional<std::string>& sessionKey, const std::optional<std::string>& projectKey,
                            const std::optional<std::string>& paneKey, const std::optional<std::string>& source);
    const std::vector<SpeciesSpec>& seatingCast() const { return activeCollection().species; }
    CreatureCasting singleCasting() const;
    std::optional<std::string> singleSpeciesSelectionID() const;
    std::optional<ZovuvVariant> rotationZovuvSeat() const;
    std::optional<std::string> agentUnit(const std::optional<std::string>& source);
    const CreatureRule* resolvedRule(const std::string& sessionKey, const std::optional<std::string>& paneKey,
                                     const std::optional<std::string>& projectKey, const std::optional<std::string>& source) const;
    // The units the drawn sessions sit in by the mode, each once, in the order first met.
    std::vector<std::string> modeUnits(const std::vector<SessionSeatRequest>& requests);

    // ==== Rules and pruning ====
    const CreatureRule* rule(CreatureRuleScope scope, std::string_view target) const;
    void setRule(const CreatureRule& rule);
    void removeRule(CreatureRuleScope scope, std::string_view target);
    // Also drops the rules of this seat that would outrank the new one.
    void setRuleClearingOutranked(const CreatureRule& rule, const std::string& sessionKey,
                                  const std::optional<std::string>& paneKey, const std::optional<std::string>& projectKey);
    // Drops the mode seats of sessions that are gone.
    void prune(const std::set<std::string>& liveSessionKeys);
    // Drops the rules of sessions that are gone and pane rules a month stale, refreshes live panes'
    // rules, and drops stale rule seats.
    void pruneRules(const std::set<std::string>& liveSessionKeys, const std::set<std::string>& livePaneKeys, TimePoint now);

private:
    enum class Book : std::uint8_t { session, project, agent };
    struct SeatBook {
        std::map<std::string, std::string> seats;
        std::vector<std::string> recency;
    };

    // ==== Persistence ====
    void store(std::string_view key, const nlohmann::json& value);
    void persistBook(Book book);
    void persistRecency(Book book);
    void persistRules();
    void persistRecentProjects();
    SeatBook& ensureRuleBook(const std::string& poolID);
    void persistRuleBook(const std::string& poolID);
    void loadRecencies();
    SeatBook& book(Book which);
    void published() const;

    // ==== Casting steps ====
    struct RuleAnswer {
        std::optional<CreatureCasting> casting;
    };
    std::string resolvedPoolID(const std::optional<std::string>& pool) const;
    RuleAnswer resolve(const CreatureRule& rule);
    std::optional<CreatureCasting> seat(const std::string& unit, Book in, const std::vector<SpeciesSpec>& cast,
                                        std::optional<ZovuvVariant> zovuv);
    std::optional<CreatureCasting> seatRule(const std::string& unit, const std::string& poolID,
                                            const std::vector<SpeciesSpec>& pool, std::optional<ZovuvVariant> zovuv);
    std::optional<CreatureCasting> seatIn(SeatBook& seats, const std::string& unit, const std::vector<SpeciesSpec>& cast,
                                          std::optional<ZovuvVariant> zovuv, const std::function<void()>& persist);
    std::optional<CreatureCasting> seatProject(const std::string& unit, const std::string& sessionKey,
                                               const std::vector<SpeciesSpec>& cast, std::optional<ZovuvVariant> zovuv);
    CreatureCasting emptyCastAnswer() const;
    void showRivadAtOnce(const std::vector<SessionSeatRequest>& drawn);
    void deferNoteProject(const std::string& key);

    std::shared_ptr<UserDefaults> defaults;
    std::vector<CreatureCollectionSpec> collections;
    Host host;
    // Held weakly by deferred work, so it does nothing once the registry is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    std::string activeCollectionIDValue;
    std::optional<CreatureAssignmentMode> storedAssignmentModeValue;
    std::string singleSpeciesIDValue;
    std::string idleSpeciesIDValue;
    std::string rotationZovuvIDValue;
    std::optional<std::string> activePoolCompatIDValue;
    SeatBook sessionBook;
    SeatBook projectBook;
    SeatBook agentBook;
    std::map<std::string, std::optional<std::string>, std::less<>> agentUnitCache;
    std::uint64_t agentUnitCacheGeneration = 0;
    std::vector<CreatureRule> rulesValue;
    // Elements of the stored rules this build cannot read, written back after the rules.
    std::vector<nlohmann::ordered_json> undecodableRules;
    // The stored rules were no list: the value is set aside before the first write.
    std::optional<UserDefaults::Value> unreadableRules;
    std::vector<std::string> recentProjectKeysValue;
    // Keys this run already noted. With more projects on screen than the list keeps, a key the list
    // let go of is not noted again, or each note would push out another for ever.
    std::set<std::string, std::less<>> notedProjectKeys;
    std::map<std::string, SeatBook, std::less<>> ruleBooks;
    // The active collection when its id names none and no built-in one is left.
    CreatureCollectionSpec placeholderCollection;
};

} // namespace torvel
