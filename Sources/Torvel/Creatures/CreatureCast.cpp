/*
 * Holds the fixed table of creature collections and a combined one derived from it, along with a
 * cast whose prune does nothing. Both tables are built on first use and live until exit, so the
 * returned references stay valid.
 */
#include "Torvel/Creatures/CreatureCast.h"

namespace torvel {

CreatureCast CreatureCast::standIn() {
    return CreatureCast{[](const std::set<std::string>&) {}};
}

const std::vector<CreatureCast::CollectionIdentity>& CreatureCast::builtInCollections() {
    static const std::vector<CollectionIdentity> collections{
        {"celestial", {"helion-coronatus", "ansa", "accretia-dopplerii", "halleywisp", "lunula-pallida"}},
        {"apparatus", {"frothneck", "brass-craneback", "petrella-agaris", "trutina-libralis", "gyrodon"}},
        {"desk", {"steamcap-brewling", "sandwaist", "magnetophora-bispira", "pindle", "blotkin"}},
        {"aviary", {"tuftmoon", "crookneck", "halcyon", "scoopbill", "tuxling"}},
        {"abyss", {"lure", "bell", "coil", "whorl", "pinch"}},
        {"zovuv-classic", {}},
        {"zovuv-starlight", {}},
    };
    return collections;
}

const CreatureCast::CollectionIdentity& CreatureCast::menagerie() {
    // Joins the species in table order: five collections of five make 25 ids, and the two empty
    // skins add none. Reordering the table reorders this list too.
    static const CollectionIdentity all = [] {
        CollectionIdentity menagerie{"menagerie", {}};
        for (const auto& collection : builtInCollections()) {
            menagerie.speciesIDs.insert(menagerie.speciesIDs.end(), collection.speciesIDs.begin(),
                                        collection.speciesIDs.end());
        }
        return menagerie;
    }();
    return all;
}

} // namespace torvel
