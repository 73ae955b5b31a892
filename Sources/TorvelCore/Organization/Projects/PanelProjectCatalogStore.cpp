/*
 * Keeps the project catalogue under one user-defaults key. Saving passes its own output through
 * the decoder that loading uses, so both directions agree on what counts as readable.
 */
#include "TorvelCore/Organization/Projects/PanelProjectCatalogStore.h"

#include "TorvelCore/Organization/Document/OrganizationJSON.h"

namespace torvel::PanelProjectCatalogStore {
namespace {

std::optional<PanelProjectCatalog> decoded(std::string_view bytes) {
    const std::optional<JSON> json = JSONReading::parse(bytes);
    if (!json) return std::nullopt;
    return PanelProjectCatalog::fromJSON(*json);
}

} // namespace

PanelProjectCatalog load(const UserDefaults& defaults) {
    const std::optional<Bytes> bytes = defaults.dataForKey(catalogKey);
    if (!bytes) return {};
    // A missing key and bytes that do not decode both end as an empty catalogue, so a caller
    // cannot tell the two apart.
    return decoded(asStringView(*bytes)).value_or(PanelProjectCatalog{});
}

bool save(const PanelProjectCatalog& catalog, UserDefaults& defaults) {
    const std::string text = OrganizationJSON::text(catalog.toJSON());
    // Bytes that would not load again are never stored over a readable catalogue.
    if (!decoded(text)) return false;
    const Bytes encoded = bytesOf(text);
    if (defaults.dataForKey(catalogKey) != encoded) defaults.set(encoded, catalogKey);
    // The key is read back, so the result tells what the defaults hold now; an unchanged catalogue
    // gives true without a write.
    return defaults.dataForKey(catalogKey) == encoded;
}

} // namespace torvel::PanelProjectCatalogStore
