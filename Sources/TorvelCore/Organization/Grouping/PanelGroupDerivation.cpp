/*
 * Sorts sessions into the panel's groups and orders both groups and cards. The public functions
 * fill one `Inputs` and most of the work runs through `derive`: it takes out the plate, places the
 * remaining cards in two tables, lets stored homes and kept empty groups change those tables, then
 * seats the groups and orders the cards inside. Cards are passed along as pointers into the
 * caller's session table, which must stay unchanged until the call returns. The legacy mode shares
 * these steps but places cards, looks up homes and seats groups by other rules.
 */
#include "TorvelCore/Organization/Grouping/PanelGroupDerivation.h"

#include "TorvelCore/Organization/Document/OrganizationRank.h"
#include "TorvelCore/Organization/Document/OrganizationText.h"
#include "TorvelCore/Organization/Grouping/PanelFamily.h"
#include "TorvelCore/Organization/Grouping/PanelGroupSeat.h"
#include "TorvelCore/Organization/Grouping/PanelGrouping.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace torvel {

namespace {

// A card as the grouping carries it: its entry in the session table, so neither the id nor the
// snapshot is copied or looked up again.
using Card = const std::pair<const std::string, SessionSnapshot>*;
using Table = std::map<std::string, std::vector<Card>>;

// Holds references for the length of one call; it must not outlive the arguments it was built
// from.
struct Inputs {
    const PanelSessions& sessions;
    const PanelIdTexts& paneWorkspace;
    const PanelPins& pins;
    const PanelIdTexts& panePinKeys;
    const PanelSessions& cooling;
    const PanelGroupOrder& order;
    const PanelCardOrder& cardOrder;
    const PanelCardHomes& cardHomes;
    const PanelIdTexts& cardOrderKeys;
    const PanelIdTexts& conversationKeys;
    const PanelIdTexts& automaticHomes;
    const std::set<std::string>& availableGroups;
    const std::set<std::string>& keepingEmpty;
    // True leaves plate cards in their groups and the result's `pinned` list empty.
    bool includingPlate = false;
    // True groups cards without a pane label by project folder and finds homes through the pane
    // pin key.
    bool legacyGrouping = false;
};

// Null means no entry. An entry may still hold empty text, so callers that need a label check for
// that themselves. The pointer is into `map`.
const std::string* entry(const PanelIdTexts& map, const std::string& id) {
    const auto found = map.find(id);
    return found == map.end() ? nullptr : &found->second;
}

bool ascendingIds(const std::string& a, const std::string& b) { return OrganizationText::ascending(a, b); }

bool ascendingCards(Card a, Card b) { return ascendingIds(a->first, b->first); }

// A card is on the plate when it needs input, its reminder has rung, or it is cooling; one of the
// three is enough.
std::vector<std::string> sortedPlate(const Inputs& in) {
    struct Seat {
        const std::string* id;
        bool failed;
        TimePoint arrival;
    };
    std::vector<Seat> plate;
    for (const auto& [id, session] : in.sessions) {
        const auto cooled = in.cooling.find(id);
        const bool cooling = cooled != in.cooling.end();
        if (session.status != AgentActivity::needsInput && !session.reminderHasRung() && !cooling) continue;
        // A cooling card keeps the place of its last lit state.
        const SessionSnapshot& ordering = cooling ? cooled->second : session;
        plate.push_back({&id, ordering.holdsUnseenFailure(), plateArrivalReference(ordering)});
    }
    // Unseen failures come first, then the earliest arrival, then the id. A failure that arrived
    // at 10:05 stands before an ordinary card from 10:00.
    std::stable_sort(plate.begin(), plate.end(), [](const Seat& a, const Seat& b) {
        if (a.failed != b.failed) return a.failed;
        if (a.arrival != b.arrival) return a.arrival < b.arrival;
        return ascendingIds(*a.id, *b.id);
    });
    std::vector<std::string> ids;
    ids.reserve(plate.size());
    for (const Seat& seat : plate) ids.push_back(*seat.id);
    return ids;
}

// Groups left without cards are dropped, including ones that were empty before. `keepEmpty` must
// therefore run after `applyHomes`, or its groups could vanish again. Continuing from the iterator
// that `erase` returns keeps the loop valid.
void removeEverywhere(Table& table, Card id) {
    for (auto it = table.begin(); it != table.end();) {
        std::erase(it->second, id);
        it = it->second.empty() ? table.erase(it) : std::next(it);
    }
}

// `workspace` is keyed by the finished header, `bucket` by the text that `trailingHeader` later
// turns into one. A key put in the wrong table yields a different header.
struct Placement {
    Table workspace;
    Table bucket;
};

// The first rule that fits a card wins. A pane label comes first in both modes; after it the
// current mode tries the automatic home and then the family, the legacy mode the special sources,
// the project folder and finally the bucket without a pane.
void place(const Inputs& in, const std::vector<Card>& rest, Placement& tables) {
    Table folder;
    std::map<std::string, std::string> leaf;
    for (Card id : rest) {
        const SessionSnapshot& session = id->second;
        const std::string* pane = entry(in.paneWorkspace, id->first);
        // A name of only "~" strips to nothing and would head a group with no name.
        const std::string label = pane ? strippedWorkspaceLabel(*pane) : std::string();
        if (!label.empty()) {
            tables.workspace[label].push_back(id);
            continue;
        }
        if (!in.legacyGrouping) {
            const std::string* home = entry(in.automaticHomes, id->first);
            if (home && !home->empty()) {
                tables.workspace[*home].push_back(id);
            } else {
                tables.bucket[PanelFamily::bucket(PanelFamily::canonicalSource(session.source))].push_back(id);
            }
            continue;
        }
        // These sessions skip folder grouping even when their working directory would give a
        // folder. For codex this takes one of the two checks; the other two sources need none.
        if (session.source == "cowork" || session.source == "claudechat" ||
            (session.source == "codex" &&
             (PanelGrouping::isCodexAppSession(session) || PanelGrouping::isCodexManagedWorktreeSession(session)))) {
            tables.bucket[PanelGrouping::noPaneBucket(session)].push_back(id);
            continue;
        }
        const auto folderLabel = SessionSnapshot::projectFolderLabel(session.cwd);
        const auto folderPath = SessionSnapshot::projectFolderPath(session.cwd);
        if (folderLabel && folderPath) {
            const std::string path = PanelGrouping::canonicalFolderPath(*folderPath);
            // Cards are gathered by canonical path, not by folder name, so two folders both named
            // "app" stay apart until the labels are worked out below.
            folder[path].push_back(id);
            leaf[path] = *folderLabel;
            continue;
        }
        tables.bucket[PanelGrouping::noPaneBucket(session)].push_back(id);
    }
    // The cards are appended, because a pane workspace may already use the same label; both sets
    // then share one group.
    for (const auto& [path, label] : PanelGrouping::folderGroupLabels(leaf)) {
        std::vector<Card>& group = tables.workspace[label];
        const std::vector<Card>& ids = folder[path];
        group.insert(group.end(), ids.begin(), ids.end());
    }
}

// Collects the labels that a stored home or a kept empty group may name. The legacy mode accepts
// just the workspace groups that hold cards now. The current mode also accepts groups without a
// placed card, such as a pane's workspace whose cards are all on the plate.
std::unordered_set<std::string> knownGroups(const Inputs& in, const Placement& tables) {
    std::unordered_set<std::string> known;
    for (const auto& [label, ids] : tables.workspace) known.insert(label);
    if (in.legacyGrouping) return known;
    for (const auto& [bucket, ids] : tables.bucket) known.insert(PanelGrouping::trailingHeader(bucket));
    for (const auto& [id, home] : in.automaticHomes) known.insert(home);
    known.insert(in.availableGroups.begin(), in.availableGroups.end());
    for (const auto& [id, pane] : in.paneWorkspace) {
        std::string label = strippedWorkspaceLabel(pane);
        if (!label.empty()) known.insert(std::move(label));
    }
    return known;
}

// Moves cards to their stored homes. A card with no home key, no stored home or an unknown target
// keeps the group `place` gave it, so a stale home does not bring back a vanished group.
void applyHomes(const Inputs& in, std::vector<Card> rest, const std::unordered_set<std::string>& known,
                Placement& tables) {
    // `rest` is a copy, so sorting it leaves the caller's list alone.
    std::sort(rest.begin(), rest.end(), ascendingCards);
    for (Card id : rest) {
        const std::string* homeKey = entry(in.legacyGrouping ? in.panePinKeys : in.conversationKeys, id->first);
        if (!homeKey) continue;
        const std::string* target = entry(in.cardHomes.byKey, *homeKey);
        if (!target || !known.count(*target)) continue;
        // Just the workspace table is searched. A card already in its family's bucket is taken out
        // and put back, which ends in the same place.
        if (const auto group = tables.workspace.find(*target); group != tables.workspace.end() &&
                                                               std::find(group->second.begin(), group->second.end(),
                                                                         id) != group->second.end()) {
            continue;
        }
        // The card may sit in either table, so both are cleared before it is added; otherwise it
        // would be drawn in two groups.
        removeEverywhere(tables.workspace, id);
        removeEverywhere(tables.bucket, id);
        // A family header must go to the bucket table under its bucket text. Under its full header
        // in the workspace table it would form a second group with the same label beside the
        // family's own.
        const auto family = in.legacyGrouping ? std::nullopt : PanelFamily::source(*target);
        if (family) {
            tables.bucket[PanelFamily::bucket(*family)].push_back(id);
        } else {
            tables.workspace[*target].push_back(id);
        }
    }
}

// `try_emplace` leaves a group that has cards untouched and adds an empty one otherwise. Labels
// outside `known` are ignored.
void keepEmpty(const Inputs& in, const std::unordered_set<std::string>& known, Placement& tables) {
    std::vector<std::string> labels(in.keepingEmpty.begin(), in.keepingEmpty.end());
    std::sort(labels.begin(), labels.end(), ascendingIds);
    for (const std::string& label : labels) {
        if (!known.count(label)) continue;
        if (const auto family = PanelFamily::source(label)) {
            tables.bucket.try_emplace(PanelFamily::bucket(*family));
        } else {
            tables.workspace.try_emplace(label);
        }
    }
}

struct Entry {
    std::string header;
    std::vector<Card> ids;
    PanelGroupSeat::Key seat;
};

// The position in the pin list is the rank, so the first pinned header gets 0; a header that is
// not pinned gets `unranked`.
std::size_t pinIndex(const std::vector<std::string>& pinned, const std::string& header) {
    const auto found = std::find(pinned.begin(), pinned.end(), header);
    return found == pinned.end() ? unranked : static_cast<std::size_t>(found - pinned.begin());
}

// Moves the card lists out of the tables, which must not be read afterwards. The bucket text
// becomes a full header here, and that header is also what pins and the group order are looked up
// by.
std::vector<Entry> seatedEntries(const Inputs& in, Placement& tables) {
    std::vector<Entry> entries;
    entries.reserve(tables.workspace.size() + tables.bucket.size());
    for (auto& [label, ids] : tables.workspace) {
        PanelGroupSeat::Key seat = in.legacyGrouping
                                       ? PanelGroupSeat::Key{pinIndex(in.pins.pinnedWorkspaces, label),
                                                             in.order.rank(label), 0, label}
                                       : PanelGroupSeat::key(label, in.pins, in.order);
        entries.push_back({label, std::move(ids), std::move(seat)});
    }
    for (auto& [bucket, ids] : tables.bucket) {
        std::string header = PanelGrouping::trailingHeader(bucket);
        PanelGroupSeat::Key seat =
            in.legacyGrouping ? PanelGroupSeat::Key{pinIndex(in.pins.pinnedWorkspaces, header), in.order.rank(header),
                                                    PanelGrouping::unrankedTailSeat(bucket), header}
                              : PanelGroupSeat::key(header, in.pins, in.order);
        entries.push_back({std::move(header), std::move(ids), std::move(seat)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.seat < b.seat; });
    return entries;
}

// The sort values of one card, filled by `orderInside` and compared by `before`. A rank that finds
// no match keeps `unranked`.
struct CardKey {
    std::size_t pinRank = unranked;
    std::size_t cardRank = unranked;
    int statusRank = 0;
    int flareRank = 0;
    // Negated so that an ascending sort puts the latest card first: clocks 100 and 200 become -100
    // and -200, and the second card leads.
    double negatedClock = 0;
    Card id = nullptr;
};

// Finished and idle cards share rank 2; `flareRank` separates them afterwards.
int statusRank(AgentActivity status) {
    switch (status) {
    case AgentActivity::needsInput: return 0;
    case AgentActivity::working:
    case AgentActivity::workingBackground: return 1;
    case AgentActivity::finishedFlare:
    case AgentActivity::idle: return 2;
    }
    return 2;
}

// A later value counts only when the earlier ones are equal. A pin thus beats a hand-made order,
// and that beats status and time. The id comes last so that cards equal in everything else still
// get a fixed order.
bool before(const CardKey& a, const CardKey& b) {
    if (a.pinRank != b.pinRank) return a.pinRank < b.pinRank;
    if (a.cardRank != b.cardRank) return a.cardRank < b.cardRank;
    if (a.statusRank != b.statusRank) return a.statusRank < b.statusRank;
    if (a.flareRank != b.flareRank) return a.flareRank < b.flareRank;
    if (a.negatedClock != b.negatedClock) return a.negatedClock < b.negatedClock;
    return ascendingCards(a.id, b.id);
}

// Orders one group's cards. The card order is looked up by the group's header, so the same card
// can have a different rank in another group.
std::vector<std::string> orderInside(const Inputs& in, const Entry& group,
                                     const std::unordered_map<std::string, std::size_t>& sessionPins) {
    std::unordered_map<std::string, std::size_t> cardRanks;
    if (const auto list = in.cardOrder.byGroup.find(group.header); list != in.cardOrder.byGroup.end()) {
        // `try_emplace` keeps the first place of a repeated key: in a, b, a the card a has rank 0
        // and b rank 1.
        for (std::size_t index = 0; index < list->second.size(); ++index) cardRanks.try_emplace(list->second[index], index);
    }
    std::vector<CardKey> keys;
    keys.reserve(group.ids.size());
    for (Card id : group.ids) {
        const SessionSnapshot& session = id->second;
        CardKey key;
        key.id = id;
        if (const std::string* pinKey = entry(in.panePinKeys, id->first)) {
            if (const auto pin = sessionPins.find(*pinKey); pin != sessionPins.end()) key.pinRank = pin->second;
        }
        const std::string* cardKey = entry(in.cardOrderKeys, id->first);
        // A card without an order key is looked up by its session id.
        if (const auto rank = cardRanks.find(cardKey ? *cardKey : id->first); rank != cardRanks.end()) key.cardRank = rank->second;
        key.statusRank = statusRank(session.status);
        // A finished card whose flare is not suppressed gets 0 and goes before idle cards, even
        // ones with a later clock.
        key.flareRank = session.status == AgentActivity::finishedFlare && !session.flareSuppressed ? 0 : 1;
        key.negatedClock = -secondsSince1970(panelClockReference(session));
        keys.push_back(key);
    }
    std::stable_sort(keys.begin(), keys.end(), before);
    std::vector<std::string> ordered;
    ordered.reserve(keys.size());
    for (const CardKey& key : keys) ordered.push_back(key.id->first);
    return ordered;
}

// Runs the steps in a fixed order, since homes need the placed tables and seating needs the tables
// in their final state.
PanelGroups derive(const Inputs& in) {
    PanelGroups result;
    std::vector<std::string> plate = sortedPlate(in);
    // A set of its own for quick lookup; `plate` keeps the sorted order and is moved into the
    // result at the end.
    const std::unordered_set<std::string> onPlate(plate.begin(), plate.end());
    std::vector<Card> rest;
    rest.reserve(in.sessions.size());
    for (const auto& card : in.sessions) {
        // Takes the address of the table's own entry, hence the loop by reference; a copy would
        // leave a dangling pointer.
        if (in.includingPlate || !onPlate.count(card.first)) rest.push_back(&card);
    }

    Placement tables;
    place(in, rest, tables);

    // Kept labels have no effect in legacy mode. The known groups are collected only if homes or
    // kept labels will consult them.
    const bool keeping = !in.keepingEmpty.empty() && !in.legacyGrouping;
    std::unordered_set<std::string> known;
    // Taken before homes and keeping change the tables.
    if (!in.cardHomes.byKey.empty() || keeping) known = knownGroups(in, tables);
    if (!in.cardHomes.byKey.empty()) applyHomes(in, rest, known, tables);
    if (keeping) keepEmpty(in, known, tables);

    std::unordered_map<std::string, std::size_t> sessionPins;
    // A session pinned twice keeps its first, higher place.
    for (std::size_t index = 0; index < in.pins.pinnedSessions.size(); ++index) {
        sessionPins.try_emplace(in.pins.pinnedSessions[index], index);
    }
    std::vector<Entry> entries = seatedEntries(in, tables);
    result.groups.reserve(entries.size());
    for (Entry& group : entries) {
        std::vector<std::string> ids = orderInside(in, group, sessionPins);
        result.groups.push_back(PanelGroup{std::move(group.header), std::move(ids)});
    }
    // Filled just when plate cards were left out of the groups, so a card is not listed in both.
    if (!in.includingPlate) result.pinned = std::move(plate);
    return result;
}

// Static, as are the two below, so the reference stored in `Inputs` does not point to a temporary.
const PanelSessions& noSessions() {
    static const PanelSessions empty;
    return empty;
}

const PanelIdTexts& noTexts() {
    static const PanelIdTexts empty;
    return empty;
}

const std::set<std::string>& noLabels() {
    static const std::set<std::string> empty;
    return empty;
}

} // namespace

PanelGroups derivePanelGroups(const PanelSessions& sessions, const PanelIdTexts& paneWorkspace, const PanelPins& pins,
                              const PanelIdTexts& panePinKeys, const PanelSessions& cooling,
                              const PanelGroupOrder& order, const PanelCardOrder& cardOrder,
                              const PanelCardHomes& cardHomes, const PanelIdTexts& cardOrderKeys,
                              const PanelIdTexts& conversationKeys, const PanelIdTexts& automaticHomes,
                              const std::set<std::string>& availableGroups, const std::set<std::string>& keepingEmpty) {
    return derive(Inputs{sessions, paneWorkspace, pins, panePinKeys, cooling, order, cardOrder, cardHomes,
                         cardOrderKeys, conversationKeys, automaticHomes, availableGroups, keepingEmpty, false, false});
}

// Without pins, stored orders or homes, cards are ordered by status, flare, clock and id.
PanelGroups derivePanelGroups(const PanelSessions& sessions, const PanelIdTexts& paneWorkspace) {
    return derivePanelGroups(sessions, paneWorkspace, PanelPins::none(), noTexts(), noSessions(),
                             PanelGroupOrder::none(), PanelCardOrder::none(), PanelCardHomes::none(), noTexts(),
                             noTexts(), noTexts(), noLabels(), noLabels());
}

// No cooling cards are passed, so the result can be shorter than the `pinned` list of a derivation
// that has some.
std::vector<std::string> panelPlateIds(const PanelSessions& sessions) {
    return sortedPlate(Inputs{sessions, noTexts(), PanelPins::none(), noTexts(), noSessions(), PanelGroupOrder::none(),
                              PanelCardOrder::none(), PanelCardHomes::none(), noTexts(), noTexts(), noTexts(),
                              noLabels(), noLabels(), false, false});
}

// Cooling cards, automatic homes and kept empty groups are passed as empty, so they play no part
// here.
PanelGroups deriveLegacyPanelGroups(const PanelSessions& sessions, const PanelIdTexts& paneWorkspace,
                                    const PanelPins& pins, const PanelIdTexts& panePinKeys,
                                    const PanelGroupOrder& order, const PanelCardOrder& cardOrder,
                                    const PanelCardHomes& cardHomes, const PanelIdTexts& cardOrderKeys,
                                    bool includingPlate) {
    return derive(Inputs{sessions, paneWorkspace, pins, panePinKeys, noSessions(), order, cardOrder, cardHomes,
                         cardOrderKeys, noTexts(), noTexts(), noLabels(), noLabels(), includingPlate, true});
}

// A tombstone with a failure is dated by that failure; a tombstone without one falls back to the
// time it entered its bucket.
TimePoint panelClockReference(const SessionSnapshot& session) {
    if (session.isTombstone && session.failure) return session.failure->occurredAt;
    return session.enteredBucketAt;
}

// For a card that entered its bucket at 10:00 and was reminded at 10:30 this gives 10:30; if it
// needs input, the reminder is ignored and 10:00 stands.
TimePoint plateArrivalReference(const SessionSnapshot& session) {
    if (session.status != AgentActivity::needsInput && session.reminderFiredAt) return *session.reminderFiredAt;
    return panelClockReference(session);
}

} // namespace torvel
