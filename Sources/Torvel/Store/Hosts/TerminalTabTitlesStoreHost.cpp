/*
 * Connects the terminal tab titles to the store, with one call that rebuilds the session name
 * inputs and one that lends out the store's QObject.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Cards/SessionNames.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"
#include "Torvel/Terminal/TerminalTabTitlesHost.h"
#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel {

namespace {

class TerminalTabTitlesStoreHost final : public StoreComponentHost<TerminalTabTitlesHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    // The default settings are fetched at each rebuild, not held here, and must exist because the
    // pointer is dereferenced unchecked.
    void rebuildSessionNameInputs() override { store.sessionNames().rebuildSessionNameInputs(*SettingsStore::defaults()); }
    QObject& context() override { return store.context(); }
};

} // namespace

std::unique_ptr<TerminalTabTitlesHost> makeTerminalTabTitlesHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<TerminalTabTitlesStoreHost>(store, cards);
}

} // namespace torvel
