/*
 * Supplies the session names component with the hidden ids, the Herdr roster rows, the terminal
 * tab titles and a way into the driver log. Each method forwards to the part of the store that
 * owns the data.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Herdr/HerdrWitness.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "Torvel/Store/Cards/SessionNamesHost.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"
#include "Torvel/Terminal/TerminalTabTitles.h"

namespace torvel {

namespace {

class SessionNamesStoreHost final : public StoreComponentHost<SessionNamesHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    std::set<std::string> hiddenIds() override { return store.cardIdSets().hiddenSessionIds(); }
    // The rows come as a map of the caller's own, whereas terminalTabTitles() lends a reference to
    // the roster.
    std::map<std::string, HerdrWitnessAgent> rosterRowsBySession() override {
        return store.herdrWitness().rosterRowsBySession();
    }
    const TerminalTabTitleRoster& terminalTabTitles() override { return store.terminalTabTitles().roster(); }
    void driverLog(const std::string& text, StatusDriverLogCategory category) override {
        store.driverLog(text, category);
    }
};

} // namespace

std::unique_ptr<SessionNamesHost> makeSessionNamesHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<SessionNamesStoreHost>(store, cards);
}

} // namespace torvel
