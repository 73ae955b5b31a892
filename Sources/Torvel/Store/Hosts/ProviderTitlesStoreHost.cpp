/*
 * Builds the provider title reader from callbacks instead of a host class; they capture the store
 * by reference, so it must outlive the reader.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Persistence/ProviderTitles.h"
#include "Torvel/Store/StoreCore.h"

namespace torvel {

ProviderTitles makeProviderTitles(StoreCore& store) {
    ProviderTitles::Host host;
    host.cards = [&store]() -> const ProviderTitles::Host::Sessions& { return store.sessionMap(); };
    host.editCard = [&store](const std::string& key) { return store.writableSession(key); };
    host.scheduleSave = [&store] { store.scheduleSave(); };
    // Evaluated at once, unlike the callbacks, so the store's context must already exist.
    host.context = &store.context();
    return ProviderTitles::reading(std::move(host));
}

} // namespace torvel
