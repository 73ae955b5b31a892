#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The process's one creature cast: which creature sits at which session.
struct CreatureCast {
    // A creature collection as stored settings name it: its id and its species' ids, in order.
    struct CollectionIdentity {
        std::string id;
        std::vector<std::string> speciesIDs;

        bool operator==(const CollectionIdentity&) const = default;
    };

    // Drops the seats of sessions that are no longer live.
    std::function<void(const std::set<std::string>& liveSessionKeys)> prune;

    // Until creatures exist no seat is kept, so there is nothing to prune.
    static CreatureCast standIn();

    // The five themed collections, then the two Rivad skins, which hold no species.
    static const std::vector<CollectionIdentity>& builtInCollections();
    // Every species of the built-in collections, collection after collection, under the id "menagerie".
    static const CollectionIdentity& menagerie();
};

} // namespace torvel
