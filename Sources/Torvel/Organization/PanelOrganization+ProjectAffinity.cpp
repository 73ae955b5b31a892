/*
 * Works out the group each card belongs to by default and publishes the answer to the arrangement
 * as one inventory. A pass brings one facet per card up to date, takes in a new workspace census,
 * and stops there when nothing moved. Otherwise it starts the missing folder reads in the
 * background, teaches the catalog from cards with a workspace, then picks homes for the cards. A
 * finished read is queued back, marks the runtime changed and asks for another refresh, so homes
 * can settle over several passes. Passes and landings share the runtime without a lock, so both
 * must stay on the application's thread.
 */
#include "Torvel/Organization/PanelOrganization.h"

#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Organization/PanelOrganizationHost.h"
#include "Torvel/Organization/PanelProjectRuntime.h"
#include "Torvel/Store/StoreCards.h"
#include "TorvelCore/Organization/Grouping/PanelFamily.h"
#include "TorvelCore/Organization/Grouping/PanelGrouping.h"
#include "TorvelCore/Organization/Order/CardConversationIdentity.h"
#include "TorvelCore/Organization/Projects/PanelProjectAffinity.h"
#include "TorvelCore/Organization/Projects/PanelProjectCatalogStore.h"
#include "TorvelCore/Text/Text.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>

namespace torvel {
namespace {

using Labels = std::map<std::string, std::string>;

using KeyMemo = std::map<std::string, std::pair<PanelConversationIdentity, std::string>>;

// Memoised per source, and the reference stays good because map nodes do not move when others are
// added. The static map has no lock, so calls must come from one thread.
const std::string& familyHeader(const std::string& source) {
    static std::map<std::string, std::string> headers;
    auto found = headers.find(source);
    if (found == headers.end()) {
        found = headers.emplace(source, PanelFamily::header(PanelFamily::canonicalSource(source))).first;
    }
    return found->second;
}

// Erases the entries before `id` from `at` on, saying so in `erased`; the entry at `id` or after it.
template <typename Map>
typename Map::iterator dropBefore(Map& map, typename Map::iterator at, const std::string& id, bool& erased) {
    // With entries a, b, d and `id` c, this erases a and b and returns the iterator at d. `erased`
    // is set but never cleared, so one flag can gather several calls.
    while (at != map.end() && at->first < id) {
        at = map.erase(at);
        erased = true;
    }
    return at;
}

// The pass's workspace labels: herdr's, shared and never copied unless the pass gets to its
// inventory, with the zellij names the pass notes on top.
class PassLabels {
public:
    // Keeps a reference, so the label map passed in must outlive this object.
    explicit PassLabels(const Labels& herdr) : herdr(herdr) {}
    // The pointer leads into one of the two maps and stays valid while more names are noted. Null
    // means neither map knows the card.
    const std::string* find(const std::string& id) const {
        if (const auto found = noted.find(id); found != noted.end()) return &found->second;
        if (const auto found = herdr.find(id); found != herdr.end()) return &found->second;
        return nullptr;
    }
    void note(const std::string& id, std::string label) { noted.emplace(id, std::move(label)); }
    Labels merged() const {
        Labels all = herdr;
        // `insert` skips ids already present, so herdr's label would win over a noted one.
        all.insert(noted.begin(), noted.end());
        return all;
    }

private:
    const Labels& herdr;
    Labels noted;
};

// A live zellij pane's session name stands in for a workspace label the census did not give.
bool notedZellijLabel(const std::string& id, const SessionSnapshot& session, PassLabels& labels) {
    // True means the name was noted by this very call, which is what `facetOf` bases the scope on.
    // A card that already has a label answers false.
    if (labels.find(id) || !session.zellijPaneId || !session.zellijSessionName) return false;
    std::string name = Text::trimmed(*session.zellijSessionName);
    // A blank name would make a nameless group, and a card that has ended no longer vouches for
    // its session.
    if (name.empty() || session.isTombstone || session.exitSealed) return false;
    labels.note(id, std::move(name));
    return true;
}

// The card's facet; `keyed` is given its conversation identity and key, the key taken from
// `before` while the identity stands.
PanelProjectFacet facetOf(const std::string& id, const SessionSnapshot& session, PassLabels& labels,
                          const KeyMemo& before, KeyMemo::mapped_type& keyed) {
    PanelConversationIdentity identity = panelConversationIdentity(id, session);
    PanelProjectFacet facet;
    facet.host = identity.host;
    // Must run before the lookup below, which then finds the zellij name just noted. A card with
    // no label at all still gets the "herdr:" scope.
    facet.scope = (notedZellijLabel(id, session, labels) ? "zellij:" : "herdr:") + identity.host;
    if (const std::string* label = labels.find(id)) {
        // A label that strips to nothing leaves the workspace unset, so the card's home is sought
        // through its folders instead.
        std::string stripped = strippedWorkspaceLabel(*label);
        if (!stripped.empty()) facet.workspace = std::move(stripped);
    }
    std::vector<std::string> paths;
    if (session.source == "cowork") {
        paths = session.coworkFolderPaths;
    } else if (session.cwd) {
        paths.push_back(*session.cwd);
    }
    // Equal folder sets must give equal facets whatever their order, and `unique` removes only
    // neighbours, hence the sort first. "/b", "", "/a", "/b" becomes "/a", "/b".
    std::erase(paths, std::string());
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    facet.paths = std::move(paths);
    auto known = before.find(id);
    // The storage key is built again only for a new or changed identity. This has to come before
    // the identity is moved away on the next line.
    facet.key = known != before.end() && known->second.first == identity ? known->second.second : identity.storageKey();
    keyed = {std::move(identity), facet.key};
    facet.family = familyHeader(session.source);
    facet.association = session.projectAssociation;
    return facet;
}

// Brings the card's facet, facet source and conversation key up to date; each iterator is at the
// card's entry or where it goes. Leaves each iterator at the card's entry.
void followCard(PanelProjectRuntime& runtime, std::uint64_t revision, const std::string& id,
                const SessionSnapshot& session, PassLabels& labels,
                std::map<std::string, PanelProjectFacet>::iterator& facet,
                std::map<std::string, PanelProjectRuntime::FacetSource>::iterator& source, KeyMemo::iterator& keyMemo,
                bool& facetsMoved) {
    // Looked up before `facetOf` can note a zellij name, so the source records the label the card
    // came with.
    const std::string* label = labels.find(id);
    PanelProjectRuntime::FacetSource next{revision, label ? std::optional(*label) : std::nullopt};
    const bool hasFacet = facet != runtime.facets.end() && facet->first == id;
    const bool hasSource = source != runtime.facetSources.end() && source->first == id;
    const bool hasKey = keyMemo != runtime.conversationKeyMemo.end() && keyMemo->first == id;
    // All three entries must exist and the source must match before the card can be skipped. Its
    // zellij name is still noted, because the labels start afresh in each pass and end up in the
    // inventory.
    if (hasFacet && hasSource && hasKey && source->second == next) {
        notedZellijLabel(id, session, labels);
        return;
    }
    KeyMemo::mapped_type keyed;
    // Reads the old key memo, so the memo entry may be replaced only after this call.
    PanelProjectFacet nextFacet = facetOf(id, session, labels, runtime.conversationKeyMemo, keyed);
    if (hasKey) {
        keyMemo->second = std::move(keyed);
    } else {
        keyMemo = runtime.conversationKeyMemo.emplace_hint(keyMemo, id, std::move(keyed));
    }
    // A new revision alone does not count as movement. If a card goes from revision 4 to 5 with
    // the same facet, `facetsMoved` stays as it was and the pass may still end early.
    if (!hasFacet) {
        facet = runtime.facets.emplace_hint(facet, id, std::move(nextFacet));
        facetsMoved = true;
    } else if (nextFacet != facet->second) {
        facet->second = std::move(nextFacet);
        facetsMoved = true;
    }
    // Recorded even when the facet came out equal, or the card would be rebuilt in each later
    // pass.
    if (hasSource) {
        source->second = std::move(next);
    } else {
        source = runtime.facetSources.emplace_hint(source, id, std::move(next));
    }
}

// The cached reads of a facet's folders, missing ones left out.
std::vector<ProjectIdentityRead> cachedReads(const PanelProjectFacet& facet, const PanelProjectRuntime& runtime) {
    std::vector<ProjectIdentityRead> found;
    for (const std::string& path : facet.paths) {
        auto read = runtime.reads.find({facet.host, path});
        if (read != runtime.reads.end()) found.push_back(read->second);
    }
    return found;
}

// The count catches folders with no cached read, since `cachedReads` leaves them out: two folders
// and one read is not complete. No folders is ruled out by hand, because `all_of` is true for an
// empty list.
bool fullyRead(const PanelProjectFacet& facet, const std::vector<ProjectIdentityRead>& reads) {
    return !facet.paths.empty() && reads.size() == facet.paths.size() &&
           std::all_of(reads.begin(), reads.end(),
                       [](const ProjectIdentityRead& read) { return read.state == ProjectReadState::verified; });
}

// A card without a workspace joins a group only when every one of its folders resolves to it.
std::optional<ProjectMatch> resolvedHome(const std::vector<ProjectIdentityRead>& reads, const PanelProjectCatalog& catalog,
                                         const std::optional<ProjectMatch>& prior, bool compatible) {
    std::optional<ProjectMatch> home;
    for (const ProjectIdentityRead& read : reads) {
        ProjectAffinityInput input;
        input.matches = catalog.matches(read);
        // Holds because the caller comes here only after `fullyRead` found each read verified.
        input.readState = ProjectReadState::verified;
        input.prior = prior;
        input.priorStillCompatible = compatible;
        const std::optional<ProjectMatch> resolved = PanelProjectAffinity::resolve(input);
        // One unresolved folder, or two folders in different groups, leaves the card without a
        // home: A and A gives A, A and B gives none.
        if (!resolved || (home && home->group != resolved->group)) return std::nullopt;
        // The first match is kept unless a later one rests on a common repository, so that
        // strength is reported whatever the folder order.
        if (!home || resolved->strength == AffinityStrength::commonRepository) home = resolved;
    }
    return home;
}

} // namespace

// A reference to the arrangement's own inventory, so its contents change when a later pass
// publishes.
const PanelOrganizationInventory& PanelOrganization::panelOrganizationInventory() const {
    return host.arrangement().inventory();
}

// Computed from the cards themselves rather than the runtime's memo, so the answer does not depend
// on a pass having run.
std::map<std::string, std::string> PanelOrganization::panelConversationKeys() const {
    std::map<std::string, std::string> keys;
    for (const auto& [id, session] : host.cards().sessionMap()) {
        keys.emplace_hint(keys.end(), id, panelConversationIdentity(id, session).storageKey());
    }
    return keys;
}

void PanelOrganization::refreshPanelProjectAffinity() {
    PanelProjectRuntime& runtime = panelProjectRuntime();
    StoreCards& cards = host.cards();
    // Copied before the census may change it; a pass that ends early saves nothing.
    std::optional<PanelProjectCatalog> catalogBefore;
    // Held in a local for the whole pass, since `PassLabels` refers into it.
    const SharedWorkspaceLabels herdrLabels = herdrWorkspaces.sessionWorkspaceLabels();
    PassLabels labels(*herdrLabels);

    // The facets follow the cards in place, all three maps in id order as the cards are: only a
    // card whose revision or workspace label moved builds its facet again, and the rest cost no copy.
    // When the labels stood still and the revisions name the few cards that moved since the last
    // pass, only those are visited.
    bool facetsMoved = false;
    const std::optional<std::set<std::string>> movedCards =
        runtime.followedCards.look(cards.cardRevisions());
    // Compared before the stored labels are replaced, and replaced even if the pass ends early, so
    // the next pass measures from this one.
    const bool labelsStood = !workspaceLabelsDiffer(runtime.followedLabels, herdrLabels);
    runtime.followedLabels = herdrLabels;
    // A moved card is always still there: taking a card away moves every revision.
    bool everyMovedCardFound = true;
    const auto followOne = [&](const std::string& id) {
        const auto card = cards.sessionMap().find(id);
        if (card == cards.sessionMap().end()) {
            // Sends the pass to the full walk below, which also clears out entries whose cards are
            // gone.
            everyMovedCardFound = false;
            return;
        }
        // `followCard` needs each iterator at the card's entry or at the place it would go, which
        // is what `lower_bound` gives.
        auto facet = runtime.facets.lower_bound(id);
        auto source = runtime.facetSources.lower_bound(id);
        auto keyMemo = runtime.conversationKeyMemo.lower_bound(id);
        followCard(runtime, cards.cardRevisions().of(id), id, card->second, labels, facet, source, keyMemo,
                   facetsMoved);
    };
    if (labelsStood && movedCards) {
        for (const std::string& id : *movedCards) followOne(id);
    }
    const bool followedTheMoved = labelsStood && movedCards && everyMovedCardFound;
    if (!followedTheMoved) {
        // One walk over four maps in the same id order. With cards a, c and facets a, b, c, facet
        // b is erased when the walk reaches c. `followCard` leaves the iterators on the card's
        // entries, so each then steps past it.
        auto facet = runtime.facets.begin();
        auto source = runtime.facetSources.begin();
        auto keyMemo = runtime.conversationKeyMemo.begin();
        for (const auto& [id, session] : cards.sessionMap()) {
            facet = dropBefore(runtime.facets, facet, id, facetsMoved);
            // Thrown away on purpose: a dropped source or key alone gives no reason to go on,
            // while a dropped facet does.
            bool sourceDropped = false;
            source = dropBefore(runtime.facetSources, source, id, sourceDropped);
            keyMemo = dropBefore(runtime.conversationKeyMemo, keyMemo, id, sourceDropped);
            followCard(runtime, cards.cardRevisions().of(id), id, session, labels, facet, source, keyMemo,
                       facetsMoved);
            ++facet;
            ++source;
            ++keyMemo;
        }
        // Whatever is left lies after the last card and belongs to no card. Checked before the
        // erase, which invalidates the iterator.
        if (facet != runtime.facets.end()) facetsMoved = true;
        runtime.facets.erase(facet, runtime.facets.end());
        runtime.facetSources.erase(source, runtime.facetSources.end());
        runtime.conversationKeyMemo.erase(keyMemo, runtime.conversationKeyMemo.end());
    }

    const std::uint64_t revision = herdrWorkspaces.revision();
    const bool censusChanged = revision != runtime.censusRevision;
    if (censusChanged) {
        // Copied before `ingest`, so the comparison at the end sees what the census changed as
        // well as what the cards taught.
        catalogBefore = runtime.catalog;
        runtime.censusRevision = revision;
        if (std::optional<HerdrWorkspaceCensus> census = herdrWorkspaces.lastCensus()) runtime.catalog.ingest(*census);
        runtime.reads.clear();
        runtime.inFlight.clear();
        // Clearing the pending reads is not enough, because the same query may be started again
        // below. A read begun under generation 3 then finds its entry at 4 and is dropped.
        ++runtime.generation;
        runtime.readsChanged = true;
    }
    // The usual way out: homes, associations and inventory stand as the last full pass left them.
    if (!facetsMoved && !censusChanged && !runtime.readsChanged) return;
    if (!catalogBefore) catalogBefore = runtime.catalog;
    // The cards the pass did not visit still lend their zellij names to the labels.
    if (followedTheMoved) {
        for (const auto& [id, session] : cards.sessionMap()) notedZellijLabel(id, session, labels);
    }

    // From here the pass uses the reads at hand; one that lands later sets the flag again.
    runtime.readsChanged = false;
    // A set, so cards sharing a host and folder cost one read. Reads no facet asks for are dropped
    // next, and a pending one dropped here is ignored when it lands.
    std::set<PanelProjectQuery> queries;
    for (const auto& [id, facet] : runtime.facets) {
        for (const std::string& path : facet.paths) queries.insert({facet.host, path});
    }
    std::erase_if(runtime.reads, [&](const auto& entry) { return !queries.contains(entry.first); });
    std::erase_if(runtime.inFlight, [&](const auto& entry) { return !queries.contains(entry.first); });

    if (runtime.enabled) {
        for (const PanelProjectQuery& query : queries) {
            // A cached read counts whatever its state, so one that was not verified is not tried
            // again until a census or an invalidation removes it.
            if (runtime.reads.contains(query) || runtime.inFlight.contains(query)) continue;
            const std::uint64_t generation = runtime.generation;
            runtime.inFlight.emplace(query, generation);
            ++runtime.metadataReadCount;
            // The guard turns null when the context object is destroyed, and the landing checks it
            // before touching `this`.
            QPointer<QObject> guard(&host.context());
            runtime.runInBackground([this, guard, query, generation, files = runtime.files] {
                ProjectIdentityRead read = ProjectIdentityReader::read(query.path, query.host, files);
                // Queued to the application object, so the landing runs from its event loop and
                // not inside this pass, even if the job were run at once.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [this, guard, query, generation, read = std::move(read)]() mutable {
                        if (guard) landPanelProjectRead(query, generation, std::move(read));
                    },
                    Qt::QueuedConnection);
            });
        }
        // Comes before homes are chosen, so a card without a workspace can match what its
        // neighbours taught in this same pass. Partly read cards teach nothing.
        for (const auto& [id, facet] : runtime.facets) {
            if (!facet.workspace) continue;
            const std::vector<ProjectIdentityRead> reads = cachedReads(facet, runtime);
            if (!fullyRead(facet, reads)) continue;
            PanelProjectRoots roots;
            for (const ProjectIdentityRead& read : reads) {
                // A scratch folder's root is kept out of the catalog, but its common repository
                // still counts.
                if (!read.isScratch && read.root) roots.roots.insert(*read.root);
                if (read.commonRepository) roots.repositories.insert(*read.commonRepository);
            }
            runtime.catalog.learn(*facet.workspace, facet.scope, facet.key, roots);
        }
    }

    std::map<std::string, std::string> automaticHomes;
    bool associationsChanged = false;
    for (auto& [id, facet] : runtime.facets) {
        auto card = cards.sessionMap().find(id);
        if (card == cards.sessionMap().end()) continue;
        const std::optional<ProjectAssociation>& stored = card->second.projectAssociation;
        // An association kept for another conversation is ignored, so a card that changed
        // conversation does not inherit the old home.
        const std::optional<ProjectAssociation> prior =
            stored && stored->conversationKey == facet.key ? stored : std::nullopt;
        const std::vector<ProjectIdentityRead> reads = cachedReads(facet, runtime);
        const bool complete = fullyRead(facet, reads);
        std::set<ProjectPathIdentity> readPaths;
        for (const ProjectIdentityRead& read : reads) {
            if (read.root) readPaths.insert(*read.root);
            if (read.commonRepository) readPaths.insert(*read.commonRepository);
        }
        // Only a verified read can speak against the prior home, by sharing neither root nor
        // repository with it. With prior paths {R}, a read of root S and no repository breaks it,
        // while no reads yet, or no prior paths, leave it standing.
        const bool compatible =
            prior && (prior->paths.empty() || std::all_of(reads.begin(), reads.end(), [&](const ProjectIdentityRead& read) {
                          return read.state != ProjectReadState::verified ||
                                 (read.root && prior->paths.contains(*read.root)) ||
                                 (read.commonRepository && prior->paths.contains(*read.commonRepository));
                      }));

        std::optional<ProjectMatch> home;
        // A workspace decides outright. Without one, complete reads decide, even if they find no
        // home; the prior home serves only while reads are incomplete or the pass is disabled.
        if (facet.workspace) {
            home = ProjectMatch{*facet.workspace, AffinityStrength::directRoot};
        } else if (complete && runtime.enabled) {
            home = resolvedHome(reads, runtime.catalog, prior ? std::optional(prior->match) : std::nullopt, compatible);
        } else if (compatible) {
            home = prior->match;
        }

        if (!home) {
            // Forgotten only on full evidence. While folders are still being read, the stored
            // association stays for a later pass to judge.
            if (complete && runtime.enabled && prior) {
                cards.writableSession(id)->projectAssociation.reset();
                associationsChanged = true;
            }
        } else {
            automaticHomes.emplace(id, home->group);
            if (runtime.enabled) {
                ProjectAssociation association;
                association.conversationKey = facet.key;
                association.match = *home;
                // Incomplete reads must not shrink what was known, so the prior paths are carried
                // over. A card first seen with its folders unread stores an empty set, which a
                // later complete pass fills.
                association.paths = complete ? readPaths : prior ? prior->paths : std::set<ProjectPathIdentity>{};
                association.evidenceScope = facet.workspace ? facet.scope
                                            : prior         ? prior->evidenceScope
                                                            : "project:" + facet.host;
                association.wasStructural = facet.workspace.has_value();
                // Written only on a difference, so a settled card is left untouched and asks for
                // no save.
                if (stored != association) {
                    cards.writableSession(id)->projectAssociation = std::move(association);
                    associationsChanged = true;
                }
            }
        }
        // Copied back from the card after any write, so a facet rebuilt from the same card carries
        // the same association.
        facet.association = cards.sessionMap().at(id).projectAssociation;
    }

    PanelOrganizationInventory inventory;
    for (const auto& [id, facet] : runtime.facets) {
        inventory.conversationKeys.emplace_hint(inventory.conversationKeys.end(), id, facet.key);
        inventory.availableGroups.insert(facet.family);
    }
    // Added on their own because a home carried over from a prior association may be missing from
    // both the known labels and the live catalog entries. Must precede the move of
    // `automaticHomes` below.
    for (const auto& [id, group] : automaticHomes) inventory.availableGroups.insert(group);
    for (const std::string& known : herdrWorkspaces.knownLabels()) {
        std::string label = strippedWorkspaceLabel(known);
        if (!label.empty()) inventory.availableGroups.insert(std::move(label));
    }
    for (const auto& [label, project] : runtime.catalog.entries) {
        if (project.hasLiveEvidence()) inventory.availableGroups.insert(label);
    }
    inventory.automaticHomes = std::move(automaticHomes);
    inventory.structuralLabels = labels.merged();
    host.arrangement().setInventory(std::move(inventory));

    // Covers changes from the census and from learning alike. A disabled pass may have changed the
    // catalog in memory but does not store it.
    if (runtime.enabled && runtime.catalog != *catalogBefore) {
        (void)PanelProjectCatalogStore::save(runtime.catalog, *runtime.defaults);
    }
    if (associationsChanged && runtime.savesSessions) host.scheduleSave();
    settlePanelOrganizationMigrationIfReady();
}

void PanelOrganization::landPanelProjectRead(const PanelProjectQuery& query, std::uint64_t generation,
                                             ProjectIdentityRead read) {
    PanelProjectRuntime& runtime = panelProjectRuntime();
    auto pending = runtime.inFlight.find(query);
    // Drops a result whose query was cleared, is no longer wanted, or was started again under a
    // newer generation.
    if (pending == runtime.inFlight.end() || pending->second != generation) return;
    runtime.inFlight.erase(pending);
    runtime.reads.insert_or_assign(query, std::move(read));
    // Without this flag the next pass would end early, as a landed read moves neither a facet nor
    // the census.
    runtime.readsChanged = true;
    host.deferDerivedRefresh();
}

void PanelOrganization::invalidatePanelProjectIdentity(const std::string& path) {
    PanelProjectRuntime& runtime = panelProjectRuntime();
    if (!runtime.enabled) return;
    // Matches the path on any host, since the caller names no host.
    std::erase_if(runtime.reads, [&](const auto& entry) { return entry.first.path == path; });
    std::erase_if(runtime.inFlight, [&](const auto& entry) { return entry.first.path == path; });
    // A new read of this path gets the new number, so an older one still under way is refused.
    // Pending reads of other paths keep the number in their own entry and still land.
    ++runtime.generation;
    runtime.readsChanged = true;
    // Runs at once and starts the read again if a card still uses the folder. Until it lands, a
    // card without a workspace can keep its prior home.
    refreshPanelProjectAffinity();
}

} // namespace torvel
