/*
 * Chooses the creature shown for a session or for the idle state. A rule that applies is tried
 * first, then the assignment mode; outside single mode, the mode turns the session into a unit
 * (session, project or agent) that holds a seat in a book. A book maps units to member ids and
 * keeps a recency list from the longest ago seated to the latest, so a unit keeps its creature
 * while the cast has it and new units get the one unused longest. Rivad's looks share one member
 * id, and the look is taken from the current setting at each answer.
 */
#include "TorvelCore/Creatures/Casting/CreatureCast.h"

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Theme/FNV1a.h"

#include <algorithm>

namespace torvel {

namespace {

// New Rivad seats are written under this id; other Rivad ids found in a book are folded into it
// when read.
const std::string classicMember(ZovuvVariants::classicID);

// Rivad is one member of a book whatever its look.
std::string memberID(const CreatureCasting& candidate) {
    // A casting that is not Rivad must hold a species, because its spec is dereferenced here.
    if (candidate.zovuvVariant()) return classicMember;
    return candidate.speciesSpec()->id;
}

std::string_view asMember(std::string_view id) { return ZovuvVariants::isRivadID(id) ? ZovuvVariants::classicID : id; }

// Rivad ids read as one, keeping the last occurrence of each id and the order of the rest.
std::vector<std::string> memberRotation(const std::vector<std::string>& recency) {
    if (std::none_of(recency.begin(), recency.end(), [](const std::string& id) { return ZovuvVariants::isRivadID(id); })) {
        return recency;
    }
    std::vector<std::string> rotation;
    // Walking from the end makes the first sighting the latest one. With Rivad ids r1 and r2, [r1,
    // a, r2, b] is collected as b, classic, a and turned round to [a, classic, b].
    for (auto it = recency.rbegin(); it != recency.rend(); ++it) {
        const std::string id(asMember(*it));
        if (std::find(rotation.begin(), rotation.end(), id) == rotation.end()) rotation.push_back(id);
    }
    std::reverse(rotation.begin(), rotation.end());
    return rotation;
}

std::vector<CreatureCasting> rotationSeats(const std::vector<SpeciesSpec>& cast, std::optional<ZovuvVariant> zovuv,
                                           const std::vector<std::string>& rotation) {
    std::vector<CreatureCasting> candidates;
    candidates.reserve(cast.size() + 1);
    for (const SpeciesSpec& species : cast) candidates.push_back(CreatureCasting::species(species));
    if (zovuv) {
        // Ties in `seatIn` go to the earlier candidate, so a Rivad missing from the rotation goes
        // first and beats species that were never seated either.
        const bool seatedBefore = std::any_of(rotation.begin(), rotation.end(),
                                              [](const std::string& id) { return ZovuvVariants::isRivadID(id); });
        const auto rivad = CreatureCasting::zovuv(*zovuv);
        if (seatedBefore) {
            candidates.push_back(rivad);
        } else {
            candidates.insert(candidates.begin(), rivad);
        }
    }
    return candidates;
}

// The pointer leads into `cast` and holds only while that vector is unchanged.
const SpeciesSpec* speciesIn(const std::vector<SpeciesSpec>& cast, std::string_view id) {
    const auto found = std::find_if(cast.begin(), cast.end(), [&](const SpeciesSpec& species) { return species.id == id; });
    return found == cast.end() ? nullptr : &*found;
}

std::optional<CreatureCasting> rivadOf(std::string_view id) {
    if (const auto variant = ZovuvVariants::fromID(id)) return CreatureCasting::zovuv(*variant);
    return std::nullopt;
}

} // namespace

bool CreatureCast::isClaudeAppSource(std::string_view source) {
    const std::string folded = Text::lowercased(Text::trimmed(source));
    return folded == "cowork" || folded == "claudechat";
}

// A rule without a pool reads as "active". Only rotating rules on these two pools let Rivad join
// their species.
bool CreatureCast::ruleFollowsCollection(const CreatureRule& rule) {
    const std::string pool = rule.pool.value_or("active");
    return rule.assignment == CreatureRuleAssignment::rotate && (pool == "active" || pool == "menagerie");
}

// Rivad takes no extra seat when none is set, when the set id names no look, or when the active
// collection is itself a Rivad one.
std::optional<ZovuvVariant> CreatureCast::rotationZovuvSeat() const {
    if (rotationZovuvIDValue.empty() || ZovuvVariants::isRivadID(activeCollectionIDValue)) return std::nullopt;
    return ZovuvVariants::fromID(rotationZovuvIDValue);
}

CreatureCasting CreatureCast::emptyCastAnswer() const {
    return CreatureCasting::zovuv(activeCollectionIDValue == ZovuvVariants::starlightID ? ZovuvVariant::starlight
                                                                                       : ZovuvVariant::classic);
}

// Falls from the chosen Rivad look to the chosen species, then to the first of the cast, and at
// last to Rivad, so there is an answer even when the saved id is no longer known.
CreatureCasting CreatureCast::singleCasting() const {
    if (auto rivad = rivadOf(singleSpeciesIDValue)) return *rivad;
    if (const SpeciesSpec* species = registrySpecies(singleSpeciesIDValue)) return CreatureCasting::species(*species);
    if (!seatingCast().empty()) return CreatureCasting::species(seatingCast().front());
    return emptyCastAnswer();
}

// Follows the order of `singleCasting` and must change with it, but gives none where that one
// falls back to Rivad.
std::optional<std::string> CreatureCast::singleSpeciesSelectionID() const {
    if (ZovuvVariants::isRivadID(singleSpeciesIDValue) || registrySpecies(singleSpeciesIDValue)) return singleSpeciesIDValue;
    if (!seatingCast().empty()) return seatingCast().front().id;
    return std::nullopt;
}

std::optional<std::string> CreatureCast::agentUnit(const std::optional<std::string>& source) {
    if (!source) return std::nullopt;
    const std::uint64_t generation = host.customAgentsGeneration ? host.customAgentsGeneration() : 0;
    // What a source maps to can depend on the custom agents, so a new generation empties the cache
    // before it is searched.
    if (generation != agentUnitCacheGeneration) {
        agentUnitCache.clear();
        agentUnitCacheGeneration = generation;
    }
    if (const auto found = agentUnitCache.find(*source); found != agentUnitCache.end()) return found->second;
    const std::string folded = Text::lowercased(Text::trimmed(*source));
    std::optional<std::string> unit;
    if (SessionSnapshot::supportedSources().contains(folded)) {
        unit = folded;
    } else {
        unit = SessionSnapshot::normalizedSupportedSource(folded);
    }
    // Both desktop app sources become one unit and so share one creature. This comes before the
    // result is cached under the raw source text; a source that matches nothing is cached as none
    // too.
    if (unit && isClaudeAppSource(*unit)) unit = "claude-app";
    agentUnitCache.emplace(*source, unit);
    return unit;
}

const CreatureRule* CreatureCast::resolvedRule(const std::string& sessionKey, const std::optional<std::string>& paneKey,
                                               const std::optional<std::string>& projectKey,
                                               const std::optional<std::string>& source) const {
    // The narrowest scope wins: session, then pane, project and agent.
    const CreatureRule* deciding = rule(CreatureRuleScope::session, sessionKey);
    if (!deciding && paneKey) deciding = rule(CreatureRuleScope::pane, *paneKey);
    if (!deciding && projectKey) deciding = rule(CreatureRuleScope::project, *projectKey);
    if (!deciding && source) deciding = rule(CreatureRuleScope::cli, isClaudeAppSource(*source) ? std::string("claude-app") : *source);
    if (!deciding) return nullptr;
    // The first rule found decides alone. If its species or pool is gone the result is null and
    // wider rules are not tried: a session rule for an unknown species hides a working project
    // rule, and the session goes to the assignment mode.
    if (deciding->assignment == CreatureRuleAssignment::fixed) {
        return deciding->speciesID && registrySpecies(*deciding->speciesID) ? deciding : nullptr;
    }
    const std::string poolID = resolvedPoolID(deciding->pool);
    // A Rivad pool passes without species, because `resolve` answers an empty pool of that id with
    // Rivad itself.
    return ZovuvVariants::isRivadID(poolID) || !poolSpecies(poolID).empty() ? deciding : nullptr;
}

// A missing pool and "active" mean the same; the compatibility id, when set, goes before the
// active collection.
std::string CreatureCast::resolvedPoolID(const std::optional<std::string>& pool) const {
    const std::string id = pool.value_or("active");
    if (id != "active") return id;
    if (activePoolCompatIDValue) return *activePoolCompatIDValue;
    return activeCollection().id;
}

CreatureCast::RuleAnswer CreatureCast::resolve(const CreatureRule& rule) {
    if (rule.assignment == CreatureRuleAssignment::fixed) {
        const SpeciesSpec* species = rule.speciesID ? registrySpecies(*rule.speciesID) : nullptr;
        if (!species) return {};
        return {CreatureCasting::species(*species)};
    }
    const std::string poolID = resolvedPoolID(rule.pool);
    const std::vector<SpeciesSpec>& pool = poolSpecies(poolID);
    // For an empty pool that is not Rivad's this holds no casting, and the caller goes on to the
    // assignment mode.
    if (pool.empty()) return {rivadOf(poolID)};
    // No seat is kept for a hash rule: the target alone picks, so a hash of 17 over 5 species
    // gives index 2 each time. A change in the pool's size or order can move it.
    if (rule.assignment == CreatureRuleAssignment::hash) {
        return {CreatureCasting::species(pool[fnv1a64(rule.target) % pool.size()])};
    }
    return {seatRule(rule.bookUnit(), poolID, pool, ruleFollowsCollection(rule) ? rotationZovuvSeat() : std::nullopt)};
}

std::optional<CreatureCasting> CreatureCast::seatIn(SeatBook& seats, const std::string& unit, const std::vector<SpeciesSpec>& cast,
                                                    std::optional<ZovuvVariant> zovuv, const std::function<void()>& persist) {
    // A seat still in the cast is returned without writing anything. One whose species left the
    // cast, or a Rivad seat while Rivad is not offered, falls through and is overwritten below.
    if (const auto held = seats.seats.find(unit); held != seats.seats.end()) {
        if (const SpeciesSpec* species = speciesIn(cast, held->second)) return CreatureCasting::species(*species);
        if (zovuv && ZovuvVariants::isRivadID(held->second)) return CreatureCasting::zovuv(*zovuv);
    }
    const std::vector<std::string> rotation = memberRotation(seats.recency);
    std::set<std::string, std::less<>> taken;
    // Members are folded before the test, so a seat under any Rivad id keeps a second unit from
    // getting Rivad.
    for (const auto& [each, member] : seats.seats) taken.emplace(asMember(member));
    std::vector<CreatureCasting> free;
    for (CreatureCasting& candidate : rotationSeats(cast, zovuv, rotation)) {
        if (!taken.contains(memberID(candidate))) free.push_back(std::move(candidate));
    }
    // Every creature is held: units share one, but never Rivad.
    if (free.empty()) free = rotationSeats(cast, std::nullopt, rotation);
    // Reached only when the cast is empty and Rivad is either not offered or already held.
    if (free.empty()) return std::nullopt;
    // Never seated ranks 0 and the rest count up from the longest ago. With rotation [a, b] the
    // candidates a, b, c rank 1, 2, 0 and c is taken; without c it is a.
    const auto rank = [&](const CreatureCasting& candidate) -> std::size_t {
        const auto at = std::find(rotation.begin(), rotation.end(), memberID(candidate));
        return at == rotation.end() ? 0 : static_cast<std::size_t>(at - rotation.begin()) + 1;
    };
    // The strict comparison keeps the earlier candidate on a tie, so never seated species come up
    // in cast order.
    std::size_t best = 0;
    for (std::size_t i = 1; i < free.size(); ++i)
        if (rank(free[i]) < rank(free[best])) best = i;
    const std::string member = memberID(free[best]);
    seats.seats[unit] = member;
    // Older entries of the member go, under any Rivad id, before it is added at the end; it then
    // stands once in the list, as the latest.
    std::erase_if(seats.recency, [&](const std::string& id) { return asMember(id) == member; });
    seats.recency.push_back(member);
    // Called after both changes, since the callback is given no data and saves the book as it
    // stands.
    persist();
    return free[best];
}

std::optional<CreatureCasting> CreatureCast::seat(const std::string& unit, Book in, const std::vector<SpeciesSpec>& cast,
                                                  std::optional<ZovuvVariant> zovuv) {
    return seatIn(book(in), unit, cast, zovuv, [this, in] {
        persistBook(in);
        persistRecency(in);
    });
}

std::optional<CreatureCasting> CreatureCast::seatRule(const std::string& unit, const std::string& poolID,
                                                      const std::vector<SpeciesSpec>& pool, std::optional<ZovuvVariant> zovuv) {
    // The pool id picks the book, so rules on one pool draw from the same seats and recency.
    return seatIn(ensureRuleBook(poolID), unit, pool, zovuv, [this, poolID] { persistRuleBook(poolID); });
}

std::optional<CreatureCasting> CreatureCast::seatProject(const std::string& unit, const std::string& sessionKey,
                                                         const std::vector<SpeciesSpec>& cast, std::optional<ZovuvVariant> zovuv) {
    const auto own = projectBook.seats.find(sessionKey);
    if (own == projectBook.seats.end()) return seat(unit, Book::project, cast, zovuv);
    // Copied before the erase, which ends the life of the entry `own` points to.
    const std::string member = own->second;
    projectBook.seats.erase(own);
    // A session seated before it knew its project hands its creature to the project, unless the
    // project already has one.
    if (!projectBook.seats.contains(unit)) {
        if (const SpeciesSpec* species = speciesIn(cast, member)) {
            // Recency stays as it is: the creature only changes its holder and was entered when
            // the session was seated.
            projectBook.seats[unit] = member;
            persistBook(Book::project);
            return CreatureCasting::species(*species);
        }
        if (zovuv && ZovuvVariants::isRivadID(member)) {
            projectBook.seats[unit] = classicMember;
            persistBook(Book::project);
            return CreatureCasting::zovuv(*zovuv);
        }
    }
    auto seated = seat(unit, Book::project, cast, zovuv);
    // `seat` saves nothing when the project already holds a valid seat, so the removal of the
    // session's own entry has to be saved here.
    persistBook(Book::project);
    return seated;
}

void CreatureCast::deferNoteProject(const std::string& key) {
    // Noted at most once a run: with more projects on screen than the list keeps, the list lets go
    // of one key for every other it takes in.
    if (!notedProjectKeys.insert(key).second || !host.executor) return;
    // The note is posted so that the project list does not change while a casting is being
    // answered. The flag is checked before `this` is used, because the object may be gone by the
    // time the task runs.
    host.executor->post([weak = std::weak_ptr<bool>(alive), this, key] {
        if (const auto living = weak.lock(); living && *living) noteProject(key);
    });
}

CreatureCasting CreatureCast::casting(const std::optional<std::string>& sessionKey,
                                      const std::optional<std::string>& projectKey,
                                      const std::optional<std::string>& paneKey, const std::optional<std::string>& source) {
    const std::vector<SpeciesSpec>& cast = seatingCast();
    // Without a session no seat is taken: the idle creature is used if known, then the single one
    // in that mode, then the first of the cast.
    if (!sessionKey) {
        if (auto rivad = rivadOf(idleSpeciesIDValue)) return *rivad;
        if (const SpeciesSpec* species = registrySpecies(idleSpeciesIDValue)) return CreatureCasting::species(*species);
        if (assignmentMode() == CreatureAssignmentMode::single) return singleCasting();
        if (cast.empty()) return emptyCastAnswer();
        return CreatureCasting::species(cast.front());
    }
    if (projectKey && std::find(recentProjectKeysValue.begin(), recentProjectKeysValue.end(), *projectKey) ==
                          recentProjectKeysValue.end()) {
        deferNoteProject(*projectKey);
    }
    if (const CreatureRule* decided = resolvedRule(*sessionKey, paneKey, projectKey, source)) {
        // A rule whose pool gives no casting does not end the search; the assignment mode decides
        // instead.
        if (auto answer = resolve(*decided).casting) return std::move(*answer);
    }
    const CreatureAssignmentMode mode = assignmentMode();
    if (mode == CreatureAssignmentMode::single) return singleCasting();
    // Leaves before any book is touched, so the saved seats outlast a time when the cast is empty.
    if (cast.empty()) return emptyCastAnswer();
    const auto zovuv = rotationZovuvSeat();
    std::optional<CreatureCasting> seated;
    switch (mode) {
    case CreatureAssignmentMode::perSession: seated = seat(*sessionKey, Book::session, cast, zovuv); break;
    case CreatureAssignmentMode::perProject:
        // Desktop app sessions share one unit here even when their project is known.
        if (agentUnit(source) == "claude-app") {
            seated = seatProject("claude-app", *sessionKey, cast, zovuv);
        } else if (projectKey) {
            seated = seatProject(*projectKey, *sessionKey, cast, zovuv);
        } else {
            // Until its project is known a session sits under its own key in the project book,
            // where `seatProject` later finds the seat and hands it over.
            seated = seat(*sessionKey, Book::project, cast, zovuv);
        }
        break;
    case CreatureAssignmentMode::perAgent:
        // An unknown source gets a unit of its own, such as "session:42", whose prefix sets it
        // apart from agent names.
        seated = seat(agentUnit(source).value_or("session:" + *sessionKey), Book::agent, cast, zovuv);
        break;
    case CreatureAssignmentMode::single: break;
    }
    return seated ? std::move(*seated) : emptyCastAnswer();
}

// Names the units `casting` would seat for these requests, without seating them, so the two
// switches must agree. Sessions decided by a rule are left out, and a unit shared by several
// appears once, at its first place.
std::vector<std::string> CreatureCast::modeUnits(const std::vector<SessionSeatRequest>& requests) {
    std::vector<std::string> units;
    const CreatureAssignmentMode mode = assignmentMode();
    for (const SessionSeatRequest& request : requests) {
        if (resolvedRule(request.sessionKey, request.paneKey, request.projectKey, request.source)) continue;
        std::optional<std::string> unit;
        switch (mode) {
        case CreatureAssignmentMode::perSession: unit = request.sessionKey; break;
        case CreatureAssignmentMode::perProject:
            unit = agentUnit(request.source) == "claude-app" ? std::optional<std::string>("claude-app")
                                                             : request.projectKey.value_or(request.sessionKey);
            break;
        case CreatureAssignmentMode::perAgent: unit = agentUnit(request.source).value_or("session:" + request.sessionKey); break;
        case CreatureAssignmentMode::single: break;
        }
        if (unit && std::find(units.begin(), units.end(), *unit) == units.end()) units.push_back(*unit);
    }
    return units;
}

// Brings Rivad onto a drawn unit without waiting for a new one to be seated. The edits are made on
// a copy, so that an unchanged book is neither saved nor published.
void CreatureCast::showRivadAtOnce(const std::vector<SessionSeatRequest>& drawn) {
    const CreatureAssignmentMode mode = assignmentMode();
    if (!rotationZovuvSeat() || mode == CreatureAssignmentMode::single) return;
    const std::vector<std::string> units = modeUnits(drawn);
    const Book which = mode == CreatureAssignmentMode::perSession   ? Book::session
                       : mode == CreatureAssignmentMode::perProject ? Book::project
                                                                    : Book::agent;
    SeatBook copy = book(which);
    // A Rivad seat held by a unit that is not drawn is given up, which frees Rivad for one that
    // is.
    std::erase_if(copy.seats, [&](const auto& seat) {
        return ZovuvVariants::isRivadID(seat.second) && std::find(units.begin(), units.end(), seat.first) == units.end();
    });
    std::optional<std::string> chosen;
    const bool rivadSeated =
        std::any_of(copy.seats.begin(), copy.seats.end(), [](const auto& seat) { return ZovuvVariants::isRivadID(seat.second); });
    if (!rivadSeated) {
        for (const std::string& unit : units) {
            const auto held = copy.seats.find(unit);
            // The first drawn unit already holding a known species gives it up. Units without a
            // seat are passed over: once Rivad is out of the recency list, the next one seated
            // gets it first if it is free.
            if (held != copy.seats.end() && registrySpecies(held->second)) {
                chosen = unit;
                break;
            }
        }
    }
    std::erase_if(copy.recency, [](const std::string& id) { return ZovuvVariants::isRivadID(id); });
    // With s1 holding a and an undrawn s9 holding Rivad, s9 loses its seat, s1 gets Rivad and the
    // recency list ends with Rivad, while a keeps its place there.
    if (chosen) {
        copy.seats[*chosen] = classicMember;
        copy.recency.push_back(classicMember);
    }
    SeatBook& current = book(which);
    bool changed = false;
    // Seats and recency are saved separately, so each is compared and written by itself; listeners
    // are told once, after both.
    if (copy.seats != current.seats) {
        current.seats = std::move(copy.seats);
        persistBook(which);
        changed = true;
    }
    if (copy.recency != current.recency) {
        current.recency = std::move(copy.recency);
        persistRecency(which);
        changed = true;
    }
    if (changed) published();
}

} // namespace torvel
