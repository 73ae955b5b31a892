/*
 * Supplies a client table with an empty stop list, so stopping everything does nothing.
 */
#include "Torvel/Usage/CodexUsageAskClients.h"

namespace torvel {

CodexUsageAskClients CodexUsageAskClients::standIn() {
    CodexUsageAskClients clients;
    clients.clientStops = [] { return std::vector<std::function<void()>>(); };
    return clients;
}

} // namespace torvel
