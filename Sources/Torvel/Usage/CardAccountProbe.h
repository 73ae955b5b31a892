#pragma once

#include "TorvelCore/AccountUsage/Accounts/AccountIdentityFileCache.h"
#include "TorvelCore/AccountUsage/Accounts/SessionAccountRead.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace torvel {

class CardAccountProbeHost;

// Which account each local Claude Code card runs under: the card's identity file is read off the
// main thread, one probe at a time per card, and lands back as the card's account observations.
class CardAccountProbe {
public:
    // Reads a card's identity file; called off the main thread.
    using ProbeRead = std::function<SessionAccountRead(const std::string& store, const std::string& homeDir)>;

    explicit CardAccountProbe(CardAccountProbeHost& host) : host(host) {}
    CardAccountProbe(const CardAccountProbe&) = delete;
    CardAccountProbe& operator=(const CardAccountProbe&) = delete;

    // One identity probe at a time for a local Claude Code card that knows its store.
    void maybeResolveAccount(const std::string& forSession);
    const std::set<std::string>& accountProbesInFlight() const { return probesInFlight; }
    // The one identity-file cache of the process.
    static AccountIdentityFileCache& accountIdentityFileCache();
    // Tests read identity files their own way.
    ProbeRead probeRead;

private:
    void landAccountProbe(const std::string& sessionId, const std::string& store, const SessionAccountRead& read);

    CardAccountProbeHost& host;
    std::set<std::string> probesInFlight;
    // Ends with the probe: a read that lands after it is dropped.
    std::shared_ptr<const bool> alive = std::make_shared<const bool>(true);
};

} // namespace torvel
